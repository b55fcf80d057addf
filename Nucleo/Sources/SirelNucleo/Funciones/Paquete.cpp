/*
 * Builds the text a note is exported as, along with its subtitles, its file name and the small
 * rules of the player. `markdown` and `texto` both start from `partes`, which turns the selection
 * into titled pieces, and differ in how they join them; `markdown` also adds the cleaned title and
 * the date with its offset. `srt` works from the segments alone and writes its times through
 * `tiempo`. Nothing is kept between calls except the constant list of formats, so the functions
 * can be called in any order, though translated titles follow the current locale.
 */
#include "SirelNucleo/Funciones/Paquete.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "Plataforma/texto/Locales.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {
namespace {

namespace textos = plataforma::texto;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::ComponentesDeFecha;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// The Spanish text is itself the key that is looked up, so rewording a literal here also calls for
// a change in the core's texts.
std::string traducido(const char* espanol) { return textos::traducir(textos::kDominioNucleo, espanol); }

// `titulo` is shown only when an export has several parts; a lone part goes out as bare `texto`.
struct Parte {
  std::string titulo;
  std::string texto;
};

// The order of the tests is the order of the export. A chosen part that the note lacks is skipped
// without notice, so the list can be shorter than the selection, or empty; the note's own text
// goes in even when blank.
std::vector<Parte> partes(const Nota& nota, const Seleccion& seleccion) {
  std::vector<Parte> lista;
  if (seleccion.texto) lista.push_back({traducido("Lo que dije"), nota.texto});
  if (seleccion.mejorado && nota.mejorado) lista.push_back({"Mejorado", *nota.mejorado});
  if (seleccion.traduccion && nota.traduccion) {
    std::optional<Idioma> idioma;
    if (nota.idiomaTraduccion) idioma = Idiomas::con(*nota.idiomaTraduccion);
    // The language is named in the reader's locale. Without a stored code, or with one that
    // `Idiomas::con` does not resolve, the plain title stands in.
    std::string titulo =
        idioma ? textos::traducirCon(textos::kDominioNucleo, "En %@",
                                     {Idioma::enIdioma(*idioma, textos::localeActual(), true)})
               : traducido("Traducción");
    lista.push_back({std::move(titulo), *nota.traduccion});
  }
  return lista;
}

// Joins the pieces of the title with single spaces, so "  Acta   lunes " becomes "Acta lunes". A
// title with nothing but blanks counts as absent, which lets `markdown` fall back to the dated
// one.
std::optional<std::string> tituloLimpio(const Nota& nota) {
  if (!nota.titulo) return std::nullopt;
  std::string limpio;
  for (std::string_view pieza : textos::trocearEnEspacios(*nota.titulo)) {
    if (pieza.empty()) continue;
    if (!limpio.empty()) limpio += ' ';
    limpio += pieza;
  }
  if (limpio.empty()) return std::nullopt;
  return limpio;
}

// A day the calendar cannot place (an instant that is not finite) reads as all zeros.
ComponentesDeFecha componentes(Fecha fecha, const Zona& zona) {
  return Calendario(zona).componentes(fecha).value_or(ComponentesDeFecha{});
}

// Internet date-time of the wall-clock time in `zona` and its offset from UTC ("Z" for none);
// nothing for an instant that form cannot hold (not finite, or its local year outside 0000 to
// 9999, where the offset arithmetic would also overflow).
std::optional<std::string> fechaConDesfase(Fecha fecha, const Zona& zona) {
  if (!std::isfinite(fecha.desde2001)) return std::nullopt;
  const std::optional<ComponentesDeFecha> calculado = Calendario(zona).componentes(fecha);
  if (!calculado || calculado->anio < 0 || calculado->anio > 9999) return std::nullopt;
  const ComponentesDeFecha& local = *calculado;
  // The offset comes from reading the local wall clock as if it were UTC and taking away the real
  // instant: 14:30 local for an instant of 12:30 UTC differs by 7200 s, giving "+02:00". The floor
  // keeps a fraction of a second in the instant out of the difference.
  const std::optional<Fecha> comoUtc = Calendario(Zona::utc()).fecha(local);
  // Years up to 9999 are within 3e11 s of 2001: the difference is exact and small.
  const long long desfase = comoUtc ? std::llround(comoUtc->desde2001 - std::floor(fecha.desde2001)) : 0;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", local.anio, local.mes, local.dia, local.hora,
                local.minuto, local.segundo);
  std::string resultado = texto;
  if (desfase == 0) return resultado + "Z";
  // The sign is set aside first so that division and remainder work on a positive number: -12600 s
  // gives 210 minutes, written "-03:30". Seconds past a whole minute are dropped, as the form has
  // no place for them.
  const long long minutos = (desfase < 0 ? -desfase : desfase) / 60;
  std::snprintf(texto, sizeof texto, "%c%02lld:%02lld", desfase < 0 ? '-' : '+', minutos / 60, minutos % 60);
  return resultado + texto;
}

// The title between double quotes: backslashes doubled, then quotes escaped. Characters that a
// YAML double-quoted scalar may not hold raw (control characters, U+FFFE, U+FFFF) are written as
// YAML escapes, so that the front matter stays readable.
std::string entreComillas(std::string_view titulo) {
  std::string resultado = "\"";
  for (std::size_t i = 0; i < titulo.size(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative where `char` is signed, and
    // would pass the `c < 0x20` test as control characters.
    const auto c = static_cast<unsigned char>(titulo[i]);
    char escape[16];
    if (c == '\\') {
      resultado += "\\\\";
    } else if (c == '"') {
      resultado += "\\\"";
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      resultado += escape;
    } else if (c == 0xC2 && i + 1 < titulo.size() && static_cast<unsigned char>(titulo[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(titulo[i + 1]) <= 0x9F && static_cast<unsigned char>(titulo[i + 1]) != 0x85) {
      // U+0080 to U+009F take two bytes in UTF-8, 0xC2 and then a byte equal to the code point, so
      // that second byte is what the escape prints. U+0085 stays raw because YAML accepts it. The
      // extra `++i` consumes the second byte.
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(titulo[i + 1]));
      resultado += escape;
      ++i;
    } else if (c == 0xEF && titulo.substr(i, 2) == "\xEF\xBF" && i + 2 < titulo.size() &&
               (static_cast<unsigned char>(titulo[i + 2]) == 0xBE || static_cast<unsigned char>(titulo[i + 2]) == 0xBF)) {
      // These two code points are the bytes EF BF BE and EF BF BF. Skipping two here, plus the
      // loop's own step, passes over all three.
      resultado += static_cast<unsigned char>(titulo[i + 2]) == 0xBE ? "\\uFFFE" : "\\uFFFF";
      i += 2;
    } else {
      resultado += static_cast<char>(c);
    }
  }
  return resultado + "\"";
}

std::string tiempo(double segundos) {
  // Beyond this the milliseconds no longer fit; no recording lasts 290,000 years.
  constexpr double kMaximo = 9.0e15;
  // Written as a negation because every comparison with NaN is false: `segundos <= 0` would let
  // NaN through.
  if (!(segundos > 0) || !std::isfinite(segundos)) segundos = 0;
  if (segundos > kMaximo) segundos = kMaximo;
  // Rounding to whole milliseconds comes before the split, so a carry reaches the larger units:
  // 59.9996 s becomes 60000 ms and prints "00:01:00,000". The cap above keeps the product at 9e18,
  // under the `long long` limit of about 9.22e18.
  const auto ms = static_cast<long long>(std::round(segundos * 1000));
  char texto[64];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld:%02lld,%03lld", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60,
                ms % 1000);
  return texto;
}

}  // namespace

// Built on the first call, and the reference stays valid afterwards. Nothing ties this list to the
// enum, so a new case has to be added here by hand.
const std::vector<FormatoTexto>& todosLosFormatosDeTexto() {
  static const std::vector<FormatoTexto> todos = {FormatoTexto::mensaje, FormatoTexto::pdf, FormatoTexto::word,
                                                  FormatoTexto::subtitulos, FormatoTexto::markdown};
  return todos;
}

std::string nombre(FormatoTexto formato) {
  switch (formato) {
    case FormatoTexto::mensaje:
      return "Mensaje";
    case FormatoTexto::pdf:
      return "PDF";
    case FormatoTexto::word:
      return "Word";
    case FormatoTexto::subtitulos:
      return traducido("Subtítulos (.srt)");
    case FormatoTexto::markdown:
      return traducido("Markdown (.md)");
  }
  // Reached only by a value outside the enumerators.
  return {};
}

namespace Paquete {

std::string markdown(const Nota& nota, const Seleccion& seleccion, const Zona& zona) {
  const std::string titulo = tituloLimpio(nota).value_or("Nota del " + Madrid::fechaCorta(nota.fecha, zona));
  std::string md = "---\n";
  if (const auto fecha = fechaConDesfase(nota.fecha, zona)) md += "fecha: " + *fecha + "\n";
  // Only the front matter needs the quoted form; the heading below takes the title as it is.
  md += "titulo: " + entreComillas(titulo) + "\n";
  md += "origen: Velmoria\n";
  md += "---\n\n";
  md += "# " + titulo + "\n\n";
  const std::vector<Parte> lista = partes(nota, seleccion);
  // A single part follows the note's title directly, without a heading of its own. With no parts
  // the loop does nothing and the text ends after the title.
  if (lista.size() == 1) return md + lista.front().texto + "\n";
  for (std::size_t i = 0; i < lista.size(); ++i) {
    // The previous part already ended its line, so one more line feed makes the blank line.
    if (i > 0) md += "\n";
    md += "## " + lista[i].titulo + "\n\n" + lista[i].texto + "\n";
  }
  return md;
}

// Two parts read "Lo que dije:", the text, a blank line, "Mejorado:" and its text. Unlike
// `markdown`, no final line feed is added.
std::string texto(const Nota& nota, const Seleccion& seleccion) {
  const std::vector<Parte> lista = partes(nota, seleccion);
  if (lista.size() == 1) return lista.front().texto;
  std::string resultado;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (i > 0) resultado += "\n\n";
    resultado += lista[i].titulo + ":\n" + lista[i].texto;
  }
  return resultado;
}

std::set<std::string> opciones(const Nota& nota) {
  std::set<std::string> resultado = {"texto"};
  if (nota.audio) resultado.insert("audio");
  if (nota.mejorado) resultado.insert("mejorado");
  // One stored translation opens two choices, the written one and the spoken one.
  if (nota.traduccion) resultado.insert({"traduccion", "traduccionLeida"});
  return resultado;
}

// A segment "Hola" from 0 to 2.5 s gives the lines "1", "00:00:00,000 --> 00:00:02,500" and
// "Hola". An empty list gives a lone line feed.
std::string srt(const std::vector<Segmento>& segmentos) {
  std::string resultado;
  for (std::size_t i = 0; i < segmentos.size(); ++i) {
    if (i > 0) resultado += "\n\n";
    resultado += std::to_string(i + 1) + "\n" + tiempo(segmentos[i].inicio) + " --> " + tiempo(segmentos[i].fin) +
                 "\n" + segmentos[i].texto;
  }
  return resultado + "\n";
}

// The pattern already ends in a dot, so `extension` comes without one. Dates within the same
// minute give the same name for the same extension.
std::string nombreFichero(Fecha fecha, std::string_view extension, const Zona& zona) {
  const ComponentesDeFecha c = componentes(fecha, zona);
  char texto[64];
  std::snprintf(texto, sizeof texto, "Velmoria %02d-%02d-%04d %02d.%02d.", c.dia, c.mes, c.anio, c.hora, c.minuto);
  return texto + std::string(extension);
}

}  // namespace Paquete

namespace Escuchar {

// Exact comparison works because 1, 1.5 and 2 have exact binary forms. The steps are written out
// here, apart from `velocidades`, so a change of speeds touches both.
float siguiente(float velocidad) {
  if (velocidad == 1.0F) return 1.5F;
  if (velocidad == 1.5F) return 2.0F;
  return 1.0F;
}

std::string rotulo(float velocidad) {
  float entera = std::round(velocidad);
  if (entera == 0) entera = 0;  // -0 as well: "0×", never "-0×"
  char texto[64];
  if (velocidad == entera) {
    std::snprintf(texto, sizeof texto, "%.0f", static_cast<double>(entera));
  } else {
    std::snprintf(texto, sizeof texto, "%.1f", static_cast<double>(velocidad));
  }
  std::string resultado = texto;
  // `snprintf` follows the C locale: a point becomes a comma here, and a comma already written
  // stays.
  for (char& c : resultado) {
    if (c == '.') c = ',';
  }
  return resultado + "\u00D7";
}

double saltar(double desde, double segundos, double duracion) {
  double posicion = desde + segundos;
  if (posicion < 0) posicion = 0;
  // The duration is corrected before it serves as the upper limit; otherwise a negative one would
  // pull the position below 0. In a note of 100 s, 95 + 15 stops at 100 and 5 - 15 at 0.
  if (duracion < 0) duracion = 0;
  if (posicion > duracion) posicion = duracion;
  return posicion;
}

}  // namespace Escuchar
}  // namespace sirel
