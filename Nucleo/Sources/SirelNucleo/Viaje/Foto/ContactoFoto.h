// The contact fields of a booking or a place in the text recognised in a photo: a postal
// address, a phone number, an e-mail address and a web address. The finders take the text's
// lines (TextoFoto::lineas), look at words (TextoFoto::palabras, folded) and tokens
// (TextoFoto::fichas), give nothing when no line qualifies and never fail. Each finder also
// takes lines already cut into their pieces (LineaFoto), as a reader of a whole photo hands
// them over; the results are the same. Pure functions; any thread (the word sets are built
// once, on first use).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel::ContactoFoto {

// Folded words: those that mark a phone line, the labels that introduce an address, the kinds
// of street.
const std::unordered_set<std::string_view>& telefonos();
const std::unordered_set<std::string_view>& etiquetas();
const std::unordered_set<std::string_view>& vias();

// The address: sinEtiqueta of the first line for which esDireccion holds, followed by ", " and
// the next line when the address has no postal code (a word of four or five ASCII digits) and
// empiezaPorPostal holds for that next line. Nothing when no line is an address line, or when
// the first one gives an empty address (no later line is tried).
std::optional<std::string> direccion(std::span<const std::string> lineas);
std::optional<std::string> direccion(std::span<const LineaFoto> lineas);

// Whether `linea` is an address line: it has words, no "@" and no "http" in its fold, and its
// first word is a label, or a kind of street followed by another word, or a house number (at
// most five ASCII digits) followed somewhere by a kind of street.
bool esDireccion(std::string_view linea);
bool esDireccion(const LineaFoto& linea);

// `linea` without its address label when its first word is one: the text after the first ":",
// else after the first space, else nothing, trimmed of tabs and space separators. Any other
// line unchanged.
std::string sinEtiqueta(std::string_view linea);

// Whether `linea` has two tokens or more, the first of four or five ASCII digits and the second
// beginning with a letter of any script ("28001 Madrid").
bool empiezaPorPostal(std::string_view linea);
bool empiezaPorPostal(const LineaFoto& linea);

// The phone number as written: on the first line that holds a phone word or begins with "+",
// the first run of tramos with 9 to 15 ASCII digits. A phone line without one does not stop
// the search.
std::optional<std::string> telefono(std::span<const std::string> lineas);
std::optional<std::string> telefono(std::span<const LineaFoto> lineas);

// The runs of `texto` made of ASCII digits and " ", "+", "-", "(", ")", ".", each cut from its
// first digit or "+" to its last digit; runs without a digit are dropped. Pieces of `texto`.
std::vector<std::string> tramos(std::string_view texto);

// The first token of the lines, in order, for which esCorreo holds, in small letters.
std::optional<std::string> correo(std::span<const std::string> lineas);
std::optional<std::string> correo(std::span<const LineaFoto> lineas);

// Whether the whole text has the shape of an e-mail address: only ASCII letters, digits and
// ".", "_", "%", "+", "-", "@"; something before the first "@"; after it, no second "@" and a
// "." that neither begins nor ends the domain.
bool esCorreo(std::string_view texto);

// The web address of the first token, line after line, for which webDe gives one (`sola` when
// the token is the only one of its line). Always begins with "http://" or "https://" in some
// letter case.
std::optional<std::string> web(std::span<const std::string> lineas);
std::optional<std::string> web(std::span<const LineaFoto> lineas);

// The web address `ficha` stands for, judged on its small letters: nothing when it holds "@";
// itself when it begins with "http://" or "https://"; "https://" and itself when it begins
// with "www." and is longer than five bytes, or when it is alone on its line (`sola`) and is a
// domain name.
std::optional<std::string> webDe(std::string_view ficha, bool sola);

// Whether `texto` is a bare domain name: two or more pieces between dots, none empty, each of
// ASCII letters, digits and "-", the last of two or more ASCII letters.
bool dominio(std::string_view texto);

}  // namespace sirel::ContactoFoto
