/*
 * Reads a number from one word, in digits or as a Spanish number word. valor tries entero first
 * and then looks in the table of escritos, which needs the word already folded.
 */
#include "SirelNucleo/Funciones/Avisos/Numeros.h"

#include <charconv>

namespace sirel::Numeros {

const std::unordered_map<std::string, std::int64_t>& escritos() {
  static const std::unordered_map<std::string, std::int64_t> tabla = {
      {"un", 1},          {"una", 1},          {"uno", 1},           {"dos", 2},          {"tres", 3},
      {"cuatro", 4},      {"cinco", 5},        {"seis", 6},          {"siete", 7},        {"ocho", 8},
      {"nueve", 9},       {"diez", 10},        {"once", 11},         {"doce", 12},        {"trece", 13},
      {"catorce", 14},    {"quince", 15},      {"dieciseis", 16},    {"diecisiete", 17},  {"dieciocho", 18},
      {"diecinueve", 19}, {"veinte", 20},      {"veintiuno", 21},    {"veintidos", 22},   {"veintitres", 23},
      {"veinticuatro", 24}, {"veinticinco", 25}, {"veintiseis", 26}, {"veintisiete", 27}, {"veintiocho", 28},
      {"veintinueve", 29}, {"treinta", 30},    {"primero", 1},
  };
  return tabla;
}

std::optional<std::int64_t> entero(std::string_view texto) {
  // from_chars takes a "-" but not a "+".
  if (!texto.empty() && texto.front() == '+') {
    texto.remove_prefix(1);
    // Without this check "+-5" would lose its plus sign and be read as -5.
    if (!texto.empty() && texto.front() == '-') return std::nullopt;
  }
  if (texto.empty() || (texto.front() == '-' && texto.size() == 1)) return std::nullopt;
  std::int64_t valor = 0;
  const char* fin = texto.data() + texto.size();
  const auto [donde, error] = std::from_chars(texto.data(), fin, valor);
  // The whole text must be used: "10h" stops at the "h" and gives nothing, as does a number too
  // large for 64 bits.
  if (error != std::errc() || donde != fin) return std::nullopt;
  return valor;
}

std::optional<std::int64_t> valor(std::string_view palabra) {
  if (auto n = entero(palabra)) return n;
  const auto& tabla = escritos();
  // The table has std::string keys, so the lookup needs a string built from the view.
  const auto it = tabla.find(std::string(palabra));
  if (it == tabla.end()) return std::nullopt;
  return it->second;
}

}  // namespace sirel::Numeros
