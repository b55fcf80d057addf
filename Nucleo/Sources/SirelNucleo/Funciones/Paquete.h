// A note as it leaves the application: Markdown with front matter, plain text, SubRip subtitles
// from its timed segments, and the export file names. Pure functions; the caller writes and
// shares the files. PDF and Word, which FormatoTexto also names, are made outside the core.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Hash.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Nota.h"
#include "SirelNucleo/Funciones/Segmento.h"

namespace sirel {

// What the user chose to take out of a note. Only `texto`, `mejorado` and `traduccion` reach
// the text exports; audio and the spoken translation are the caller's business.
struct Seleccion {
  bool audio = false;
  bool texto = true;
  bool mejorado = false;
  bool traduccion = false;
  bool traduccionLeida = false;

  bool vacia() const { return !audio && !texto && !mejorado && !traduccion && !traduccionLeida; }

  friend bool operator==(const Seleccion&, const Seleccion&) = default;
};

// The export formats the caller offers, in this order.
enum class FormatoTexto { mensaje, pdf, word, subtitulos, markdown };

inline constexpr auto kFormatosDeTexto = plataforma::json::casos<FormatoTexto>({{FormatoTexto::mensaje, "mensaje"},
                                                                                {FormatoTexto::pdf, "pdf"},
                                                                                {FormatoTexto::word, "word"},
                                                                                {FormatoTexto::subtitulos, "subtitulos"},
                                                                                {FormatoTexto::markdown, "markdown"}});
constexpr const auto& casosDe(FormatoTexto) { return kFormatosDeTexto; }

inline std::string_view valorCrudo(FormatoTexto formato) { return kFormatosDeTexto.crudo(formato); }
// Nothing for any text but the five raw values.
inline std::optional<FormatoTexto> formatoTexto(std::string_view crudo) { return kFormatosDeTexto.caso(crudo); }
// Every case, in order.
const std::vector<FormatoTexto>& todosLosFormatosDeTexto();
// "Mensaje", "PDF" and "Word" as they are; the subtitles and Markdown names from the core's
// texts for the current locale.
std::string nombre(FormatoTexto formato);

namespace Paquete {

// The Markdown text: front matter ("fecha" as ISO 8601 with the offset of `zona`, left out for
// a date that form cannot hold: not finite, or a local year outside 0000 to 9999; "titulo"
// quoted for YAML, "origen: Velmoria"), the title as a heading, then the chosen parts.
std::string markdown(const Nota& nota, const Seleccion& seleccion, const plataforma::tiempo::Zona& zona);

// The chosen parts as plain text: one part alone, several with their titles; empty when none.
std::string texto(const Nota& nota, const Seleccion& seleccion);

// The field names of Seleccion that make sense for this note ("texto" always).
std::set<std::string> opciones(const Nota& nota);

// SubRip subtitles, one block per segment in the order given, numbered from 1. A negative, NaN
// or infinite time is written as 0.
std::string srt(const std::vector<Segmento>& segmentos);

// "Velmoria dd-MM-yyyy HH.mm.<extension>" with the wall-clock time of `fecha` in `zona`.
std::string nombreFichero(plataforma::tiempo::Fecha fecha, std::string_view extension,
                          const plataforma::tiempo::Zona& zona);

}  // namespace Paquete

// The note player's rules.
namespace Escuchar {

inline constexpr float velocidades[] = {1.0F, 1.5F, 2.0F};

// 1 -> 1.5 -> 2 -> 1; any other speed gives 1.
float siguiente(float velocidad);
// "1×", "1,5×", "2×"; "0×" for zero of either sign.
std::string rotulo(float velocidad);
// `desde` + `segundos`, kept within 0 and `duracion` (a negative duration counts as 0).
double saltar(double desde, double segundos, double duracion);

}  // namespace Escuchar
}  // namespace sirel

template <>
struct std::hash<sirel::Seleccion> {
  std::size_t operator()(const sirel::Seleccion& s) const noexcept {
    std::size_t semilla = 0;
    for (bool campo : {s.audio, s.texto, s.mejorado, s.traduccion, s.traduccionLeida}) {
      plataforma::base::mezclarHash(semilla, campo);
    }
    return semilla;
  }
};
