#include "SirelNucleo/Viaje/Tique/ImporteDeTique.h"

#include <array>
#include <string>

#include "Plataforma/texto/Unicode.h"

namespace sirel::ImporteDeTique {
namespace {

namespace unicode = plataforma::texto;

bool esCifra(char c) { return c >= '0' && c <= '9'; }

// The length of the symbol or "-" that `texto` begins with (al final: ends with), or 0.
std::size_t simboloEn(std::string_view texto, bool alFinal) {
  if (alFinal ? texto.ends_with('-') : texto.starts_with('-')) return 1;
  for (const auto& [simbolo, codigo] : simbolos())
    if (alFinal ? texto.ends_with(simbolo) : texto.starts_with(simbolo)) return simbolo.size();
  return 0;
}

}  // namespace

std::span<const std::pair<std::string_view, std::string_view>> simbolos() {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> tabla = {{
      {"\u20AC", "EUR"},
      {"\u00A3", "GBP"},
      {"$", "USD"},
      {"\u00A5", "JPY"},
      {"\u20B9", "INR"},
      {"\u0E3F", "THB"},
      {"\u20A9", "KRW"},
      {"\u20BA", "TRY"},
      {"\u20B1", "PHP"},
      {"\u20AB", "VND"},
      {"\u20AA", "ILS"},
  }};
  return tabla;
}

// Symbols are whole code points, so cutting them off by their bytes cuts what a character walk
// would: a symbol with a mark after it leaves the mark, which no later step takes.
std::optional<Decimal> valor(std::string_view texto) {
  while (!texto.empty() && !esCifra(texto.front())) {
    const std::size_t n = simboloEn(texto, false);
    if (n == 0) return std::nullopt;
    texto.remove_prefix(n);
  }
  while (!texto.empty() && !esCifra(texto.back())) {
    const std::size_t n = simboloEn(texto, true);
    if (n == 0) return std::nullopt;
    texto.remove_suffix(n);
  }
  if (texto.empty()) return std::nullopt;
  for (const char c : texto)
    if (!esCifra(c) && c != '.' && c != ',') return std::nullopt;

  const std::size_t separador = texto.find_last_of(".,");
  if (separador == std::string_view::npos) {
    if (texto.size() > 6) return std::nullopt;
    return Decimal::desdeTexto(texto);
  }
  std::string entera;
  for (const char c : texto.substr(0, separador))
    if (esCifra(c)) entera += c;
  if (entera.empty() || entera.size() > 9) return std::nullopt;
  const std::string_view despues = texto.substr(separador + 1);
  if (despues.size() == 1 || despues.size() == 2) return Decimal::desdeTexto(entera + "." + std::string(despues));
  if (despues.size() == 3) return Decimal::desdeTexto(entera + std::string(despues));
  return std::nullopt;
}

bool conCentimos(std::string_view texto) {
  // By characters: a digit with a mark on it is no digit.
  std::string guardado;
  for (const unicode::Rango& r : unicode::caracteres(texto)) {
    const std::string_view c = r.en(texto);
    if (c.size() == 1 && (esCifra(c[0]) || c[0] == '.' || c[0] == ',')) guardado += c[0];
  }
  const std::size_t separador = guardado.find_last_of(".,");
  return separador != std::string::npos && guardado.size() - separador - 1 == 2;
}

}  // namespace sirel::ImporteDeTique
