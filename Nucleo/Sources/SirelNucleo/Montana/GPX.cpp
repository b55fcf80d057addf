/*
 * Writes a route as GPX text in one pass, and reads one back in two stages. First the XML events
 * fill a Lector with raw points and candidate names, unjudged; then importar filters the points,
 * settles the start time and name, and replays the points into a new Recorrido. Keeping the stages
 * apart lets the start time come from a later point than the first.
 */
#include "SirelNucleo/Montana/GPX.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "Plataforma/base/Numero.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/Iso8601.h"

namespace sirel {

using plataforma::tiempo::Fecha;

std::string mensaje(const FalloGPX& fallo) {
  using plataforma::texto::kDominioNucleo;
  using plataforma::texto::traducir;
  switch (fallo.caso()) {
    case ErrorGPX::noEsGPX:
      return traducir(kDominioNucleo, "Ese fichero no es un recorrido GPX.");
    case ErrorGPX::sinPuntos:
      return traducir(kDominioNucleo, "El recorrido no trae ningún punto válido.");
  }
  return {};
}

namespace {

// Marks a coordinate that is missing or unreadable, so the point can still be collected and is
// judged later by validas() in importar.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 0001-01-01T00:00:00Z: the schema's dates have no year 0000.
constexpr Fecha kPrimerAnio = Fecha::desdeUnix(-62'135'596'800.0);

// A code point XML 1.0 lets a document carry.
bool cabeEnXML(char32_t c) {
  // Leaves out the control characters other than tab, line feed and carriage return, the
  // surrogates, and U+FFFE and U+FFFF.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::string escapado(std::string_view nombre) {
  std::string s;
  s.reserve(nombre.size());
  for (const plataforma::texto::Punto& p : plataforma::texto::puntos(nombre)) {
    // The original bytes are kept to tell a real U+FFFD in the name from one that stands for
    // damaged input.
    const std::string_view bytes = nombre.substr(p.rango.inicio, p.rango.fin - p.rango.inicio);
    // An ill-formed stretch reads as U+FFFD without being its three bytes: dropped as well.
    if (!cabeEnXML(p.valor) || (p.valor == 0xFFFD && bytes != "\xEF\xBF\xBD")) continue;
    switch (p.valor) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\r': s += "&#13;"; break;  // a reader turns a raw one into a line feed
      default: s += bytes;
    }
  }
  return s;
}

// `valor` with `decimales` fraction digits, as "%.Nf" writes it in the C locale.
void fijo(std::string& salida, double valor, int decimales) {
  // Large enough for any finite double: 309 digits, a sign, a point and the at most eight decimals
  // asked for here.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, decimales);
  salida.append(buffer, r.ptr);
}

void hora(std::string& salida, Fecha fecha) {
  // Writes nothing at all when the date does not fit, since an empty time element would not be
  // valid.
  if (!plataforma::tiempo::cabeEnISO8601(fecha) || fecha < kPrimerAnio) return;
  salida += "<time>";
  salida += plataforma::tiempo::fechaISO8601(fecha);
  salida += "</time>";
}

double coordenada(const plataforma::xml::Atributos& atributos, std::string_view nombre) {
  const auto valor = atributos.valor(nombre);
  if (!valor) return kNaN;
  return plataforma::base::numeroDecimal(*valor).value_or(kNaN);
}

}  // namespace

void GPX::Lector::inicio(std::string_view elemento, const plataforma::xml::Atributos& atributos) {
  // Dropping the text at each tag keeps the line breaks and indentation between elements out of
  // the next value.
  texto_.clear();
  if (elemento == "gpx") {
    esGPX = true;
  } else if (elemento == "trk" || elemento == "rte") {
    // Never set back to false: a name that follows the first track is no longer taken for the
    // file's.
    dentroDePista_ = true;
  } else if (elemento == "trkpt" || elemento == "rtept") {
    actual_ = Bruto{coordenada(atributos, "lat"), coordenada(atributos, "lon"), std::nullopt, std::nullopt};
  }
}

void GPX::Lector::texto(std::string_view trozo, bool enCDATA) {
  // Appended, because one element's text may arrive in several pieces.
  if (!enCDATA) texto_ += trozo;
}

void GPX::Lector::fin(std::string_view elemento) {
  const std::string v = plataforma::texto::recortarEspacios(texto_);
  if (elemento == "ele") {
    if (actual_) {
      // A height that is not finite is no height: read as absent, so the route still stores.
      const auto e = plataforma::base::numeroDecimal(v);
      actual_->ele = e && std::isfinite(*e) ? e : std::nullopt;
    }
  } else if (elemento == "time") {
    // Without an open point this is some other time, such as the one in the metadata, and is
    // ignored.
    if (actual_) actual_->hora = plataforma::tiempo::fechaDesdeISO8601ConFraccion(v);
  } else if (elemento == "name") {
    // A name inside a point is the point's own and is skipped. Elsewhere the first non-empty name
    // wins for its destination.
    if (!actual_ && !v.empty()) {
      std::optional<std::string>& destino = dentroDePista_ ? nombre : nombreDelFichero_;
      if (!destino) destino = v;
    }
  } else if (elemento == "trkpt" || elemento == "rtept") {
    if (actual_) puntos.push_back(*actual_);
    // Closed here so that a later height or time cannot attach to a finished point.
    actual_.reset();
  } else if (elemento == "gpx") {
    // Done at the end, when it is certain that no track or route gave a name.
    if (!nombre) nombre = nombreDelFichero_;
  }
  texto_.clear();
}

std::string GPX::exportar(const Recorrido& recorrido) {
  const std::string n = escapado(recorrido.nombre);
  std::string s;
  // An estimate that saves reallocations; a longer document still grows as needed.
  s.reserve(300 + 2 * n.size() + recorrido.puntos().size() * 110);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<gpx version=\"1.1\" creator=\"Velmoria\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  s += "<metadata><name>" + n + "</name>";
  hora(s, recorrido.inicio);
  s += "</metadata>\n";
  s += "<trk><name>" + n + "</name><trkseg>\n";
  for (const PuntoDeRuta& p : recorrido.puntos()) {
    s += "<trkpt lat=\"";
    fijo(s, p.latitud, 8);
    s += "\" lon=\"";
    const std::size_t lon = s.size();
    // The written text is compared, not the number, because 179.999999999 also rounds to
    // "180.00000000" at eight decimals.
    fijo(s, p.longitud, 8);
    // The schema keeps longitudes below 180: the same meridian is written as -180.
    if (std::string_view(s).substr(lon) == "180.00000000") s.insert(lon, 1, '-');
    s += "\">";
    if (p.altitud && std::isfinite(*p.altitud)) {
      s += "<ele>";
      fijo(s, *p.altitud, 1);
      s += "</ele>";
    }
    hora(s, p.hora);
    s += "</trkpt>\n";
  }
  s += "</trkseg></trk>\n";
  s += "</gpx>\n";
  return s;
}

Recorrido GPX::importar(std::string_view documento) {
  Lector lector;
  try {
    plataforma::xml::analizar(documento, lector);
  } catch (const plataforma::xml::FalloXML&) {
    throw FalloGPX(ErrorGPX::noEsGPX);
  }
  if (!lector.esGPX) throw FalloGPX(ErrorGPX::noEsGPX);

  std::vector<Lector::Bruto> validos;
  validos.reserve(lector.puntos.size());
  // Filtered before the start time is chosen, so the time of a rejected point cannot become the
  // route's start.
  for (Lector::Bruto& b : lector.puntos)
    if (Coordenadas{b.lat, b.lon}.validas()) validos.push_back(std::move(b));
  if (validos.empty()) throw FalloGPX(ErrorGPX::sinPuntos);

  // The first usable point with a time sets the start; if none has one, the start is the Unix
  // epoch.
  Fecha inicio = Fecha::desdeUnix(0);
  for (const Lector::Bruto& b : validos) {
    if (b.hora) {
      inicio = *b.hora;
      break;
    }
  }
  std::string nombre = lector.nombre ? *lector.nombre
                                     : plataforma::texto::traducir(plataforma::texto::kDominioNucleo, "Recorrido");
  Recorrido r(plataforma::base::Uuid::nuevo(), std::move(nombre), inicio);
  // alturaCabe depends on the totals so far, so it has to be asked for each point just before that
  // point is added.
  for (const Lector::Bruto& b : validos) {
    // A height that would make a total infinite is left out, as one that is not a number is,
    // so that every imported route stores.
    const std::optional<double> ele = b.ele && r.alturaCabe(*b.ele) ? b.ele : std::nullopt;
    // A point without a time takes the route's start. The zero is the precision, and meter does
    // not filter on it.
    r.meter(PuntoDeRuta{b.lat, b.lon, ele, b.hora.value_or(inicio), 0, std::nullopt});
  }
  return r;
}

// Views the same bytes as text without copying them; the encoding is left to the XML reader.
Recorrido GPX::importar(plataforma::base::VistaDeBytes documento) {
  return importar(std::string_view(reinterpret_cast<const char*>(documento.data()), documento.size()));
}

}  // namespace sirel
