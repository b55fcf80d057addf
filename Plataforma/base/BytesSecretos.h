// Bytes whose storage is wiped when it is freed: derived keys, shared secrets, passwords.
// Every buffer the vector lets go of (on destruction, on growth, on an exception unwinding past
// it) is overwritten first, so no path leaves a copy behind in freed memory. A BytesSecretos
// reads as a VistaDeBytes wherever one is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plataforma::base {

namespace detalle {
void borrar(void* p, std::size_t n) noexcept;
}  // namespace detalle

template <typename T>
struct AsignadorQueBorra {
  using value_type = T;
  AsignadorQueBorra() = default;
  template <typename U>
  AsignadorQueBorra(const AsignadorQueBorra<U>&) noexcept {}

  T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    detalle::borrar(p, n * sizeof(T));
    std::allocator<T>{}.deallocate(p, n);
  }
  template <typename U>
  friend bool operator==(const AsignadorQueBorra&, const AsignadorQueBorra<U>&) noexcept {
    return true;
  }
};

using BytesSecretos = std::vector<std::uint8_t, AsignadorQueBorra<std::uint8_t>>;

// The bytes of a text (a password), into wiping storage.
inline BytesSecretos secretoDe(std::string_view texto) { return BytesSecretos(texto.begin(), texto.end()); }

}  // namespace plataforma::base
