// Personal data taken out of practice text before it goes to an AI: the learner's own names,
// e-mail addresses written or spelt out in words, long numbers, and the phone numbers and postal
// addresses the data detector finds, each stretch replaced by one mark. Dates stay. Pure
// functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/detector/DetectorDeDatos.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel::SinDatosPersonales {

// What every redacted stretch becomes: "[", U+2026 HORIZONTAL ELLIPSIS, "]".
inline constexpr std::string_view tapado = "[\u2026]";

// A cleaned text and the number of stretches replaced in it.
struct Limpio {
  std::string texto;
  std::int64_t quitados = 0;

  friend bool operator==(const Limpio&, const Limpio&) = default;
};

// `texto` with every stretch the finders below give (names, written e-mail addresses, long
// numbers, spelt-out addresses) and every occurrence of each phone number and postal address
// that `detector` finds, merged by `unir`, replaced by `tapado`. A text with nothing to take out
// comes back as it is, with 0. Never throws but for lack of memory.
Limpio limpiar(std::string_view texto, const std::vector<std::string>& nombresPropios,
               const plataforma::detector::DetectorDeDatos& detector);
// The same with the system's data detector.
Limpio limpiar(std::string_view texto, const std::vector<std::string>& nombresPropios);

// Every finder gives byte ranges into `texto`, in the order found, and never cuts a
// user-perceived character.

// Every word of `texto` (Palabras::trocear) whose folded form is the folded form of a word of
// one of `nombres`; words of one character (initials) are never taken: "María José" takes every
// "maria", "María" or "jose".
std::vector<RangoDeTexto> rangosDeNombres(std::string_view texto, const std::vector<std::string>& nombres);

// The written e-mail addresses: pieces of `texto` between white space, trimmed of punctuation
// at both ends ("@" excepted), or of punctuation and symbols when that leaves no address
// ("<ana@ejemplo.es>"), that have the shape of an address (ContactoFoto::esCorreo), each taken
// where it stands.
std::vector<RangoDeTexto> rangosDeCorreos(std::string_view texto);

// Runs of eight or more digits, neighbours apart by at most one space, full stop or hyphen,
// with an ASCII letter right after them if there is one: "12345678Z", "1234 5678".
std::vector<RangoDeTexto> rangosDeNumeros(std::string_view texto);

// E-mail addresses spelt out, in any letter case: a name, the at sign said ("arroba", "at"),
// bracketed ("(arroba)", "(at)") or written with spaces around it, a domain word and one or
// more endings, each said ("punto", "dot"), bracketed or a plain ".", of two or more letters.
std::vector<RangoDeTexto> rangosDeCorreosDichos(std::string_view texto);

// The ranges sorted by start (equal starts keep their order), overlapping or touching ones
// merged into one.
std::vector<RangoDeTexto> unir(std::vector<RangoDeTexto> rangos);

}  // namespace sirel::SinDatosPersonales
