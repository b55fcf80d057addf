/*
 * Keeps a position in a list of sentences with the best score of each, and works out the results
 * afresh from those on every call. The fields are public, so the methods test `actual` and the
 * length of `notas` before indexing instead of relying on the equal lengths the constructor sets
 * up. Moves go through `ir`, which clamps; `apuntar` then writes at the position reached.
 */
#include "SirelNucleo/Practicar/TandaDePractica.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace sirel {
namespace {

// The score of sentence `i`; nothing also where `notas` is shorter than the sentences.
std::optional<int> notaDe(const std::vector<std::optional<int>>& notas, std::size_t i) {
  return i < notas.size() ? notas[i] : std::nullopt;
}

}  // namespace

// `frases` is declared before `notas`, so the list has already been moved in when its size is
// read; the order of the two fields matters here.
TandaDePractica::TandaDePractica(std::vector<std::string> lista) : frases(std::move(lista)), notas(frases.size()) {}

std::optional<std::string> TandaDePractica::frase() const {
  if (actual < 0 || static_cast<std::size_t>(actual) >= frases.size()) return std::nullopt;
  return frases[static_cast<std::size_t>(actual)];
}

// The size turns signed before the subtraction: an empty batch gives -1, where unsigned arithmetic
// would wrap to a huge number.
bool TandaDePractica::esLaUltima() const { return actual >= static_cast<std::int64_t>(frases.size()) - 1; }

bool TandaDePractica::terminada() const {
  if (frases.empty()) return false;
  for (std::size_t i = 0; i < frases.size(); ++i)
    if (!notaDe(notas, i)) return false;
  return true;
}

void TandaDePractica::apuntar(std::int64_t puntos) {
  if (actual < 0 || static_cast<std::size_t>(actual) >= notas.size()) return;
  // Clamped while still 64 bits wide, so narrowing to int cannot change the value: 250 becomes
  // 100, -5 becomes 0.
  const int nueva = static_cast<int>(std::clamp<std::int64_t>(puntos, 0, 100));
  std::optional<int>& nota = notas[static_cast<std::size_t>(actual)];
  if (!nota || nueva > *nota) nota = nueva;
}

void TandaDePractica::ir(std::int64_t posicion) {
  // Not -1 for an empty batch: std::clamp needs its upper bound to be no lower than 0.
  const std::int64_t ultima = frases.empty() ? 0 : static_cast<std::int64_t>(frases.size()) - 1;
  actual = std::clamp<std::int64_t>(posicion, 0, ultima);
}

// A position set far out of range steps without overflowing.
void TandaDePractica::siguiente() { ir(actual < std::numeric_limits<std::int64_t>::max() ? actual + 1 : actual); }

void TandaDePractica::anterior() { ir(actual > std::numeric_limits<std::int64_t>::min() ? actual - 1 : actual); }

std::optional<int> TandaDePractica::media() const {
  std::int64_t suma = 0;
  std::int64_t cuantas = 0;
  for (const std::optional<int>& nota : notas) {
    if (!nota) continue;
    suma += *nota;
    ++cuantas;
  }
  if (cuantas == 0) return std::nullopt;
  // Integer division drops the fraction: 90 and 85 add up to 175, which gives 87.
  return static_cast<int>(suma / cuantas);
}

std::int64_t TandaDePractica::dichasBien() const {
  std::int64_t cuantas = 0;
  for (std::size_t i = 0; i < frases.size(); ++i) {
    const std::optional<int> nota = notaDe(notas, i);
    if (nota && *nota >= bien) ++cuantas;
  }
  return cuantas;
}

std::vector<std::string> TandaDePractica::dificiles() const {
  std::vector<std::string> salida;
  for (std::size_t i = 0; i < frases.size(); ++i) {
    const std::optional<int> nota = notaDe(notas, i);
    if (!nota || *nota < bien) salida.push_back(frases[i]);
  }
  return salida;
}

}  // namespace sirel
