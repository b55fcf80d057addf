// Lets an AI fill the photo fields that the keyword reader left empty without letting it invent
// anything: the two texts of the request (a fixed instruction and the photo text with today's
// day), and the merge of the reply, which takes a value only for an empty field and only when
// the photo text bears it out. Nothing here touches the network; the application sends the
// request through the AI road and hands back the reply's text. Pure functions, never failing;
// any thread (the two sets of kinds are built once, on first use).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"

namespace sirel::IAFoto {

// The instruction of every request: one line, no line break at its end.
extern const std::string_view instrucciones;

// The accepted values of "tipo" and of "tipoSitio", compared letter for letter.
const std::unordered_set<std::string_view>& tipos();
const std::unordered_set<std::string_view>& tiposSitio();

// "Hoy es YYYY-MM-DD.", an empty line, then `texto` as it is: no tags, nothing replaced.
std::string contenido(std::string_view texto, DiaDeFoto hoy);

// `datos` with each field it lacks taken from the reply's object when the value is a string
// that, trimmed of white space, is not empty and passes aceptable against `texto`. A present
// field is never replaced; names outside the eleven fields are ignored. Afterwards a `hasta`
// that is not after `desde` in text order is removed, wherever either came from. A reply
// without an object gives `datos` unchanged. The photo text is normalised once per call.
DatosDeFoto completar(const DatosDeFoto& datos, std::string_view respuesta, std::string_view texto);

// The members of the JSON object from the first "{" to the last "}" of `respuesta` (standard
// JSON, UTF-8); nothing when there is no such span, it does not parse (ill-formed UTF-8
// included) or it is not an object.
std::optional<std::map<std::string, plataforma::json::Json>> objeto(std::string_view respuesta);

// Whether `valor` is accepted for the field `campo`: "tipo" and "tipoSitio" among their kinds;
// "desde" and "hasta" by fechaEnTexto; "telefono" with at least 9 ASCII digits that run
// unbroken within the text's digits; "web" when sinEsquema of it is in the text (esta);
// "nombre", "vuelo", "localizador", "direccion" and "correo" of at most 120 characters and in
// the text (esta); any other name never.
bool aceptable(std::string_view campo, std::string_view valor, std::string_view texto);

// Whether the moment `valor` ("YYYY-MM-DD" or "YYYY-MM-DDTHH:MM") is a real day whose day of
// the month is a number of the text and, with a time, whose hour and minute are a time written
// in the text (a 12-hour time counts as its 24-hour value).
bool fechaEnTexto(std::string_view valor, std::string_view texto);

// Whether `valor` occurs in `texto` once both are folded and their white space runs made single
// spaces (across line breaks, in any case, without accents). A value that normalises to nothing
// (only spaces, or marks that the fold removes) is never borne out.
bool esta(std::string_view valor, std::string_view texto);

// `valor` without a leading "https://", else without a leading "http://" (exact case), else
// unchanged.
std::string_view sinEsquema(std::string_view valor);

}  // namespace sirel::IAFoto
