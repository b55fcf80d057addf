// Renders a dictation through a template: the body laid out by the template's kind (paragraphs,
// a bullet list or labelled fields), the title with the day's date, and the greeting and
// closing added unless the user already said one. Pure functions; any thread.
//
// Words are those of Palabras::trocear and their folded forms; sentences those of
// Palabras::frases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Plantillas/Plantilla.h"

namespace sirel::Formas {

// A phrase of a table: its folded words.
using Frase = std::vector<std::string_view>;

// Greetings ("hola", "buenos días", "estimada", …) and closings ("un saludo", "gracias", "un
// abrazo", "atentamente", …) that the user may have said already.
const std::vector<Frase>& saludos();
const std::vector<Frase>& despedidas();

// Where one field's name stands in a text: `campo` indexes the template's field names, and the
// name's words run from word `desde` to just before word `hasta`.
struct PosicionDeCampo {
  int campo = 0;
  int desde = 0;
  int hasta = 0;
  friend bool operator==(const PosicionDeCampo&, const PosicionDeCampo&) = default;
};

// The finished text: title (with every "{fecha}" replaced by `fecha`, the date as
// Madrid::fechaCorta writes it), greeting, body, closing, the empty ones left out, joined by a
// blank line.
std::string dar(const Plantilla& plantilla, std::string_view dictado, std::string_view fecha);

// One "- Piece" line per piece of `texto` cut at ".", ",", ";" and line feeds (a full stop
// inside a number cuts too), each trimmed of spaces and tabs and capitalised; empty pieces
// dropped.
std::string lista(std::string_view texto);

// One "Name: value" line per field name, in the template's order; a value is what was dictated
// after the name up to the next name found, "—" when the name was not found or nothing follows
// it. What came before the first name found makes a last line "Notas: …".
std::string campos(const std::vector<std::string>& nombres, std::string_view texto);

// The positions of the field names found in the words of a text, ordered by `desde`. Each field
// is found at most once, at the first start where its words stand and none is taken by a field
// found before it (fields are searched in the template's order).
std::vector<PosicionDeCampo> posiciones(const std::vector<std::string>& nombres,
                                        const std::vector<PalabraEnTexto>& palabras);

// Whether the first words of `texto` are, folded, the words of one phrase of `tabla`.
bool empieza(std::string_view texto, const std::vector<Frase>& tabla);

}  // namespace sirel::Formas
