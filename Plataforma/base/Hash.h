// Hashing a record field by field, in the order its equality compares them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace plataforma::base {

// Mixes the hash of `valor` into `semilla`.
template <typename T>
void mezclarHash(std::size_t& semilla, const T& valor) {
  semilla ^= std::hash<T>{}(valor) + 0x9e3779b97f4a7c15ULL + (semilla << 6) + (semilla >> 2);
}

// Mixes the length and then every element, in order.
template <typename Lista>
void mezclarHashDeLista(std::size_t& semilla, const Lista& lista) {
  mezclarHash(semilla, lista.size());
  for (const auto& elemento : lista) mezclarHash(semilla, elemento);
}

// Mixes whether the value is there and, when it is, the value (through `mezclar`).
template <typename T, typename Mezclar>
void mezclarHashDeOpcional(std::size_t& semilla, const std::optional<T>& valor, Mezclar&& mezclar) {
  mezclarHash(semilla, valor.has_value());
  if (valor) mezclar(semilla, *valor);
}

template <typename T>
void mezclarHashDeOpcional(std::size_t& semilla, const std::optional<T>& valor) {
  mezclarHashDeOpcional(semilla, valor, [](std::size_t& s, const T& v) { mezclarHash(s, v); });
}

}  // namespace plataforma::base