// The peak memory of a piece of work, for tests that catch memory growing faster than the input.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pruebas {

// Whether the build's allocator lets resident memory stand for what the work holds: under
// AddressSanitizer every block is padded and freed blocks are kept for a while.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoriaMedible = false;
#else
inline constexpr bool kMemoriaMedible = true;
#endif

// How far a forked child's resident memory rises above what it held at the start while it runs
// `trabajo`, in bytes: its peak (VmHWM, reset first) less its resident memory (VmRSS) before.
// Nothing, with a test failure added, when the child could not run or report.
std::optional<std::size_t> picoDeMemoria(const std::function<void()>& trabajo);

// picoDeMemoria of `grande` less that of `pequeno`: what the larger input costs at the peak,
// without the costs both runs share (tables built on first use, the allocator's own start).
// Nothing, with a test failure added, when either run failed.
std::optional<double> crecimientoDeMemoria(const std::function<void()>& pequeno, const std::function<void()>& grande);

// What `leer` costs at its peak per byte of its text: crecimientoDeMemoria of `leer` over `pieza`
// repeated to 64 KiB and to 4 MiB, over the difference of their sizes. The texts are built
// before the children fork, so they are not counted.
std::optional<double> memoriaPorByte(std::string_view pieza, const std::function<void(const std::string&)>& leer);

}  // namespace pruebas
