// Spoken place requests and the places the map search finds for them. The user asks in Spanish
// ("llévame a la playa Larga", "busca el museo del Mar"); `entender` strips the spoken order
// and says what to search for; the application searches and describes each result as a
// Candidato; `juntar` and `elegir` merge the results without repeats and pick the clear match.
//
// Every function is pure, never fails (ill-formed UTF-8 included, read as U+FFFD) and may run
// on any thread. The word tables are constant data: nothing is built at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Viaje/Candidato.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

struct PeticionDeSitio {
  std::optional<std::string> busqueda;  // never empty: absent when nothing is left to search for
  bool llevame = false;                 // a take-me phrase opened the request

  friend bool operator==(const PeticionDeSitio&, const PeticionDeSitio&) = default;
};

struct Eleccion {
  std::vector<Candidato> mostrar;    // without repeats, in the order found, at most maximoAEnsenar
  std::optional<std::size_t> claro;  // position in `mostrar` of the clear match

  friend bool operator==(const Eleccion&, const Eleccion&) = default;
};

namespace BuscarSitio {

// One kind of place, with the map service's category words and the Spanish words that name
// it, all in folded form.
struct FilaDeTipo {
  TipoDeSitio tipo;
  std::span<const std::string_view> categorias;
  std::span<const std::string_view> palabras;
};

// The rows in the order they are tried: transporte, hotel, restaurante, museo, playa,
// zonaTuristica (no row for otros).
std::span<const FilaDeTipo> tipos();
// The link words dropped by `alternativa` and from the words `elegir` scores by: de, del, la,
// el, los, las, en, y, a, al.
std::span<const std::string_view> enlaces();

// --- Reading the request ------------------------------------------------------------------

// What to search for and whether to take the user there. The text is cut at white space;
// each spoken word is compared by its folded letters and numbers alone. A closing "por
// favor" goes; then a take-me phrase at the start (llévame, quiero ir, cómo llego, … ir) goes
// with one preposition and one article after it, or else a search order (busca, añade, …)
// with one article after it. The words left, as spoken, joined by single spaces and trimmed
// of spaces, tabs and . , ; : ! ? ¡ ¿ « » " ' at both ends, are `busqueda`.
PeticionDeSitio entender(std::string_view texto);

// The same search without its link words (enlaces), as written, joined by single spaces;
// nothing when none of them was there or nothing else is.
std::optional<std::string> alternativa(std::string_view texto);

// The kind of the first row of `tipos` one of whose category words is a word of `categoria`;
// otros when none is (or no category is given).
TipoDeSitio tipo(const std::optional<std::string>& categoria);

// The words of `texto`, in order: folded for case and diacritics as Spanish is, then cut at
// every code point that is neither a letter, a number (by general category) nor "_"; no
// word is empty.
std::vector<std::string> palabras(std::string_view texto);

// --- Choosing among found places ------------------------------------------------------------

inline constexpr std::size_t maximoAEnsenar = 5;

// The place results followed by the address results, without repeats: a place found by both
// searches stays in its place-result form.
std::vector<Candidato> juntar(const std::vector<Candidato>& lugares, const std::vector<Candidato>& direcciones);

// The candidates shown (without repeats, the first maximoAEnsenar) and the clear match among
// them for `busqueda`: the only one when there is one; otherwise the one best scored by
// `nota`, when no other shares its score. The search words are those of `busqueda` that are
// not link words, repeats counted.
Eleccion elegir(std::string_view busqueda, const std::vector<Candidato>& candidatos);

// The first candidate of each repeat key, in order.
std::vector<Candidato> sinRepetidos(const std::vector<Candidato>& candidatos);

// The folded words of the name joined by one space, "|", then "-" without coordinates, or the
// latitude and longitude in thousandths of a degree rounded half away from zero, joined by
// ",". The thousandths are written as integers (-0 as 0); one beyond the 64-bit range, which
// only a position far outside the globe gives, in its shortest double form.
std::string claveDeRepeticion(const Candidato& candidato);

// One point for each search word among the words of the candidate's name and address; a
// word that names the candidate's kind counts nothing; any other word disqualifies it
// (nothing).
std::optional<std::int64_t> nota(const Candidato& de, const std::vector<std::string>& buscadas);
}  // namespace BuscarSitio

}  // namespace sirel
