// The flight number, the route (two airport codes) and the booking reference in the lines of a
// photographed ticket or confirmation (TextoFoto::lineas). Codes, flight numbers and references
// are ASCII: a text with any other character is none of them. Each finder gives nothing when
// no line qualifies and never fails. Pure functions; any thread (the word sets are built once,
// on first use).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel::ClavesFoto {

// Folded words: those that mark a flight line, and the labels that introduce a reference.
const std::unordered_set<std::string_view>& vuelos();
const std::unordered_set<std::string_view>& localizadores();

// Origin and destination.
using Ruta = std::pair<std::string, std::string>;

// The flight number as written in its token. First, on the lines that hold a flight word, the
// first token, or 2-character token joined with the next one ("IB" "3456"), for which
// codigo(_, 1, false) holds; then, on every line, the first token for which codigo(_, 3, true)
// holds.
std::optional<std::string> vuelo(std::span<const LineaFoto> lineas);

// The route of one line: the first two bracketed airport codes ("(MAD) … (BCN)"); else, piece
// by piece (cut at white space characters), a piece "MAD-BCN" or "MAD/BCN" cut at its first "-" or "/", or
// three pieces "MAD" separator "BCN", the separators being "-", "→", ">", "/" and "to" exactly.
std::optional<Ruta> rutaDe(std::string_view linea);

// The booking reference in capitals: on the first line whose tokens include a label (only its
// first label counts), the first later token for which valido holds and that is not the flight
// number once in capitals; when there is none and the line ends with ":", the first token of
// the next line under the same test. Nothing when no line gives one.
std::optional<std::string> localizador(std::span<const LineaFoto> lineas, const std::optional<std::string>& vuelo);

// Exactly three ASCII capitals.
bool iata(std::string_view texto);

// The shape of a flight number: ASCII, `min` + 2 to 6 characters, an airline designator of two
// ASCII capitals (`letras`) or of a capital and a digit in either order or two capitals (not
// `letras`), then ASCII digits only.
bool codigo(std::string_view texto, std::size_t min, bool letras);

// The shape of a booking reference: six ASCII capitals, or 5 to 20 ASCII letters, digits and
// "-" with at least one digit.
bool valido(std::string_view texto);

}  // namespace sirel::ClavesFoto
