/*
 * Turns the matches of a data detector into items of a note, and the items into links or
 * appointments. buscar cuts each match out of the text and keeps its kind; enlace then serves
 * phones and addresses, and cita serves dates. Each item owns a copy of its text, so it outlives
 * both the note's text and the detector.
 */
#include "SirelNucleo/Funciones/DatosDeNota.h"

#include "Plataforma/red/ConstructorDeUrl.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Enlaces.h"

namespace sirel::DatosDeNota {
namespace {

namespace detector = plataforma::detector;

bool nombraHora(std::string_view trozo) {
  const std::string minusculas = plataforma::texto::minusculas(trozo);
  // Any colon counts, whether or not digits surround it.
  return minusculas.find("a las ") != std::string::npos || minusculas.find("a la una") != std::string::npos ||
         minusculas.find(':') != std::string::npos;
}

}  // namespace

std::vector<Dato> buscar(std::string_view texto, const detector::DetectorDeDatos& detector) {
  std::vector<Dato> datos;
  // The matches come in text order: one walk of the text finds every position.
  plataforma::texto::BytesDeUtf16 bytes(texto);
  for (const detector::Coincidencia& c : detector.buscar(texto)) {
    const std::optional<std::size_t> desde = bytes.byte(c.desde);
    // The detector counts UTF-16 units but the text is cut by bytes: after "ñ ", a match at unit 2
    // starts at byte 3. dato.desde keeps the unit count.
    const std::optional<std::size_t> hasta = bytes.byte(c.desde + c.largo);
    if (!desde || !hasta || *hasta < *desde) continue;
    Dato dato;
    dato.trozo = std::string(texto.substr(*desde, *hasta - *desde));
    dato.desde = c.desde;
    switch (c.tipo) {
      case detector::TipoDeDato::fecha:
        dato.tipo = Tipo::fecha;
        dato.fecha = c.fecha;
        dato.conHora = nombraHora(dato.trozo);
        break;
      case detector::TipoDeDato::direccion:
        dato.tipo = Tipo::direccion;
        break;
      case detector::TipoDeDato::telefono:
        dato.tipo = Tipo::telefono;
        break;
      default:
        // Continues the loop, not the switch, so other kinds of match never reach push_back.
        continue;
    }
    datos.push_back(std::move(dato));
  }
  return datos;
}

std::vector<Dato> buscar(std::string_view texto, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona) {
  return buscar(texto, detector::DetectorDelSistema(ahora, zona));
}

const plataforma::detector::DetectorDeDatos& detectorSinFechas() {
  // Built on the first call and shared from then on; relative dates would be read from the fixed
  // instant.
  static const detector::DetectorDelSistema compartido(plataforma::tiempo::Fecha{0}, zonaMadrid());
  return compartido;
}

std::optional<plataforma::red::Url> enlace(const Dato& dato) {
  switch (dato.tipo) {
    case Tipo::telefono:
      return Enlaces::telefono(dato.trozo);
    case Tipo::direccion: {
      static const plataforma::red::Url mapas = *plataforma::red::Url::analizar("https://maps.apple.com/");
      try {
        return plataforma::red::ConstructorDeUrl(mapas).consulta("q", dato.trozo).url();
      } catch (...) {
        // A failure while building the link becomes nothing, so callers see no exception from it.
        return std::nullopt;
      }
    }
    case Tipo::fecha:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Aviso> cita(const Dato& dato, const std::optional<std::string>& titulo) {
  if (dato.tipo != Tipo::fecha || !dato.fecha) return std::nullopt;
  std::string limpio = titulo ? plataforma::texto::recortarEspacios(*titulo) : std::string();
  // A missing title and a blank one both end up here.
  if (limpio.empty()) limpio = "Nota";
  return Aviso{Aviso::Tipo::cita, std::move(limpio), dato.fecha, dato.conHora};
}

}  // namespace sirel::DatosDeNota
