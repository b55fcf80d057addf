// The receipt reader: what the text recognised in a receipt (a shop ticket, a bill, an invoice)
// says of what it was for, the total paid, its currency and its day. It never fails: whatever
// it cannot find stays absent, an amount it cannot read is skipped; its time grows with the
// text's length. Words are compared whole and folded (TextoFoto::palabras): a list entry of
// several words matches them in a row. Pure functions; any thread (the word lists and the
// currency codes are built once, on first use).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Plataforma/decimal/Decimal.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/Foto/LineaFoto.h"
#include "SirelNucleo/Viaje/Tique/DatosDeTique.h"

namespace sirel::LectorDeTique {

using plataforma::decimal::Decimal;
using Lista = std::span<const std::string_view>;

// The words of a receipt's heading, those that announce the total, and those of lines whose
// amounts are not the total; each entry one or more folded words.
Lista cabecera();
Lista totales();
Lista fuera();

// The currency codes a receipt is read with, in capitals: the keys of the country money
// table's currency names (DineroDePaises).
const std::unordered_set<std::string>& codigos();

// An amount printed on a line, and whether it was printed with exactly two cents digits.
struct Importe {
  Decimal valor;
  bool conCentimos = false;
  friend bool operator==(const Importe&, const Importe&) = default;
};

// One line with what the steps look at, worked out once: of the amounts of the line
// (importes), only the two that total() can take.
struct LineaDeTique {
  const LineaFoto* linea;                   // its text, words and tokens
  std::optional<Decimal> ultimo;            // the last amount, absent when there is none
  std::optional<Decimal> mayorConCentimos;  // the largest printed with cents
  explicit LineaDeTique(const LineaFoto& linea);
};

// The lines of a receipt's text (TextoFoto::lineas), each cut and folded once for every step.
// Its lines point into its own storage: neither copied nor moved.
struct LineasDeTique {
  std::vector<LineaFoto> fotos;
  std::vector<LineaDeTique> lineas;  // one per line of `fotos`, in order
  explicit LineasDeTique(std::string_view texto);
  LineasDeTique(const LineasDeTique&) = delete;
  LineasDeTique& operator=(const LineasDeTique&) = delete;
};

// The fields of `texto`: the total (total) and its currency (moneda of the total's line, else
// of every line), the concept (concepto), and the day of the first moment written
// (FechasFoto::desdeHasta, dates without a year placed by `hoy`; lines of issue or purchase
// dates are skipped, so a receipt dated only there gets no day).
DatosDeTique leer(std::string_view texto, DiaDeFoto hoy);

// Whether a word of `lista` (or its words in a row) stands among the words of `linea`.
bool tiene(std::string_view linea, Lista lista);
bool tiene(const LineaDeTique& linea, Lista lista);

// The amounts of the tokens of `linea` (TextoFoto::fichas) that ImporteDeTique::valor reads,
// in order.
std::vector<Importe> importes(std::string_view linea);

// The total and the index of the line it was read from. First, over the lines with a total word
// and no `fuera` word: the last amount of the line (or, when it has none, of the next line
// when that has no `fuera` word, which is then the total's line); the largest above zero wins,
// the earlier among equals. Failing that, the largest amount printed with cents on a line
// without a `fuera` word. Otherwise nothing.
std::pair<std::optional<Decimal>, std::optional<std::size_t>> total(std::span<const LineaDeTique> lineas);

// The first token, in line order, that is a code of codigos() as written (in capitals); else
// the code of the first symbol of ImporteDeTique::simbolos that a line holds; else nothing.
std::optional<std::string> moneda(std::span<const LineaDeTique> lineas);

// Among the first five lines, the first with more than two letters, at least half of its
// characters letters, no word of cabecera or totales and no amount: its first 60 characters.
std::optional<std::string> concepto(std::span<const LineaDeTique> lineas);

// The day of a moment "YYYY-MM-DD…": its first 10 characters split at "-" (empty pieces
// dropped), the pieces that read as integers (TextoFoto::entero) as year, month and day when
// there are exactly three and they make a real day.
std::optional<DiaDeFoto> dia(std::string_view momento);

}  // namespace sirel::LectorDeTique
