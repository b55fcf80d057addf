// The name of the booking or place a photo shows: a flight's own name, or the first line of the
// photo that may be a name, tidied. Characters are user-perceived characters; a letter is one
// whose first code point is Alphabetic. Pure functions; any thread (the header words are built
// once, on first use).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "SirelNucleo/Viaje/Foto/ClavesFoto.h"
#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel::NombreFoto {

// The folded header words that cannot make a name on their own ("tarjeta", "booking", …).
const std::unordered_set<std::string_view>& encabezado();

// With `tipo` "vuelo" and a flight number: "Vuelo " and the number, then " ", the origin,
// " → " and the destination when there is a route. Otherwise arreglar of the first line for
// which candidato holds, or nothing.
std::optional<std::string> nombre(std::span<const LineaFoto> lineas, const std::optional<std::string>& tipo,
                                  const std::optional<std::string>& vuelo,
                                  const std::optional<ClavesFoto::Ruta>& ruta);

// Whether the line may be a name: at least 3 letters, at most 60 characters, no ASCII digit,
// no "@", no "http" or "www." in its fold, not one dotted word (a "." and no space), and a word
// outside encabezado.
bool candidato(const LineaFoto& linea);
bool candidato(std::string_view linea);

// The line's pieces between white space joined by single spaces; when the line has no
// lower-case character and more than one upper-case one, each piece with its first character
// in capitals and the rest in small letters ("HOTEL MAJESTIC" gives "Hotel Majestic").
std::string arreglar(std::string_view linea);

}  // namespace sirel::NombreFoto
