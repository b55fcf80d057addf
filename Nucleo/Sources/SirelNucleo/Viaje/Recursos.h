// The resource files of the reference tables: JSON documents in Viaje/Recursos/, embedded in
// the library when it is built (each one listed by name in the top CMakeLists.txt, through
// sirel_recursos; a listed file that is missing fails the build), so nothing is read from disk
// at run time.
//
// Each table decodes its resource once, on first use, with a pure decoder that throws
// plataforma::json::FalloJSON for a document it refuses, and keeps the result in a
// function-local constant (the language's one-time initialisation: any thread may be first,
// exactly one decodes, all see the finished table):
//
//   const Catalogo& catalogo() {
//     static const Catalogo c = recursos::cargar("enchufes", Catalogo::decodificar);
//     return c;
//   }
//
// A resource that is missing or does not decode is a broken build, not a condition callers
// handle: the program stops at that first use, without a message unless the table gives one.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace sirel::recursos {

// The bytes of Viaje/Recursos/<nombre>.json exactly as the build embedded them (they live as
// long as the program); nothing for a name the build does not list. Any thread.
std::optional<std::string_view> incrustado(std::string_view nombre);

// Stops the program with std::abort, after writing `mensaje` and a line break to stderr when
// one is given. Nothing else is written.
[[noreturn]] void detener(const char* mensaje = nullptr) noexcept;

// `decodificar(bytes)`, or the program stopped as detener(mensaje) when the decoder throws
// anything (FalloJSON for a document it refuses).
template <typename Decodificar>
auto decodificarODetener(std::string_view bytes, Decodificar&& decodificar, const char* mensaje = nullptr) noexcept
    -> decltype(std::forward<Decodificar>(decodificar)(bytes)) {
  try {
    return std::forward<Decodificar>(decodificar)(bytes);
  } catch (...) {
    detener(mensaje);
  }
}

// The table decoded from the resource `nombre`, or the program stopped as detener(mensaje)
// when the resource is not embedded or does not decode.
template <typename Decodificar>
auto cargar(std::string_view nombre, Decodificar&& decodificar, const char* mensaje = nullptr) noexcept
    -> decltype(std::forward<Decodificar>(decodificar)(std::string_view{})) {
  const std::optional<std::string_view> bytes = incrustado(nombre);
  if (!bytes) detener(mensaje);
  return decodificarODetener(*bytes, std::forward<Decodificar>(decodificar), mensaje);
}

}  // namespace sirel::recursos
