/*
 * Covers the tide service from request to display. `direccion` and `clave` are both built from the
 * local day, `leer` turns the reply into the highs and lows of today and tomorrow, `proximas` and
 * `altura` prepare them for showing, and `caducada` reads the day back out of the key. The key's
 * layout is therefore shared between `clave` and `caducada`, and the two must change together.
 */
#include "SirelNucleo/Viaje/Tiempo/Mareas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"

namespace sirel::Mareas {

namespace {

using Doc = nlohmann::json;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

// Goes through the calendar and does not round the instant down, because the offset from UTC
// varies by zone and can change within the day.
std::optional<Fecha> inicioDeHoy(const Calendario& calendario, Fecha ahora) {
  const auto c = calendario.componentes(ahora);
  if (!c) return std::nullopt;
  return calendario.fecha({c->anio, c->mes, c->dia, 0, 0, 0});
}

// Treats a JSON null like a missing member. The pointer leads into the document and is good only
// while that lives.
const Doc* miembro(const Doc& objeto, const char* clave) {
  const auto it = objeto.find(clave);
  if (it == objeto.end() || it->is_null()) return nullptr;
  return &*it;
}

// `notes` must already be known to be text, since `get_ref` throws otherwise; `leer` checks it
// first.
std::optional<std::string> credito(const Doc* licencia) {
  if (!licencia) return std::nullopt;
  const Doc* notas = miembro(*licencia, "notes");
  if (!notas) return std::nullopt;
  const std::string& t = notas->get_ref<const std::string&>();
  constexpr std::string_view kInicio = "credit \"";
  for (std::size_t en = t.find(kInicio); en != std::string::npos; en = t.find(kInicio, en + 1)) {
    const std::size_t desde = en + kInicio.size();
    const std::size_t hasta = t.find('"', desde);
    if (hasta == std::string::npos) return std::nullopt;
    // An empty credit is passed over and the search goes on: with `credit ""` followed by `credit
    // "X"` the result is X.
    if (hasta > desde) return t.substr(desde, hasta - desde);
  }
  return std::nullopt;
}

struct Punto {
  Fecha hora;
  double nivel;
};

}  // namespace

plataforma::red::Url direccion(double latitud, double longitud, Fecha ahora, const plataforma::tiempo::Zona& zona,
                          std::string_view anfitrion) {
  const Fecha hoy = inicioDeHoy(Calendario(zona), ahora).value_or(ahora);
  // Three hours before local midnight. An extreme is recognised by its neighbours on both sides,
  // so a high tide just after midnight needs earlier samples.
  const Fecha inicio = hoy.mas(-10'800);
  // 54 hours in all: on days of 24 hours this runs from 21:00 yesterday to 03:00 on the day after
  // tomorrow, a margin of three hours at each end.
  const Fecha fin = inicio.mas(194'400);
  return plataforma::red::Url::analizar("https://" + std::string(anfitrion) + "/tides/timeline?latitude=" +
                                   ReglasMET::coordenada(latitud) + "&longitude=" + ReglasMET::coordenada(longitud) +
                                   "&start=" + plataforma::tiempo::fechaISO8601(inicio) + "&end=" + plataforma::tiempo::fechaISO8601(fin))
      .value();
}

std::optional<plataforma::red::Url> pagina(std::string_view anfitrion) {
  // Only a host (and port): a path, query, fragment or user would lead somewhere else.
  if (anfitrion.empty() || anfitrion.find_first_of("/?#@\\") != std::string_view::npos) return std::nullopt;
  return plataforma::red::Url::analizar("https://" + std::string(anfitrion) + "/");
}

// The local day is part of the key, so after midnight the previous day's reply no longer matches.
// The padding gives the ten characters that `caducada` looks for.
std::string clave(double latitud, double longitud, Fecha ahora, const plataforma::tiempo::Zona& zona) {
  const auto c = Calendario(zona).componentes(ahora).value_or(plataforma::tiempo::ComponentesDeFecha{});
  char dia[48];
  std::snprintf(dia, sizeof dia, "%04d-%02d-%02d", c.anio, c.mes, c.dia);
  return ReglasMET::clave(latitud, longitud) + "," + dia;
}

std::optional<Fecha> fecha(std::string_view texto) {
  // With a fraction: "…:ss.fff…" before the zone; the rest reads as without one.
  if (texto.size() > 20 && texto[19] == '.') {
    std::size_t fin = 20;
    while (fin < texto.size() && texto[fin] >= '0' && texto[fin] <= '9') ++fin;
    if (fin == 20) return std::nullopt;
    double fraccion = 0;
    const std::string_view cifras = texto.substr(19, fin - 19);  // ".fff"
    const std::string cero = "0" + std::string(cifras);
    std::from_chars(cero.data(), cero.data() + cero.size(), fraccion);
    const auto sin = plataforma::tiempo::fechaDesdeISO8601(std::string(texto.substr(0, 19)) + std::string(texto.substr(fin)));
    if (!sin) return std::nullopt;
    return sin->mas(fraccion);
  }
  return plataforma::tiempo::fechaDesdeISO8601(texto);
}

// Returns positions in `niveles`, not levels. Equal neighbours collapse into the first of them: 1,
// 2, 2, 1 has one high, at index 1. The first and last remaining values are never extremes, as
// they lack a neighbour.
Extremos extremos(const std::vector<double>& niveles) {
  std::vector<std::pair<double, std::size_t>> limpios;
  for (std::size_t i = 0; i < niveles.size(); ++i) {
    if (!std::isfinite(niveles[i])) continue;
    if (!limpios.empty() && limpios.back().first == niveles[i]) continue;
    limpios.emplace_back(niveles[i], i);
  }
  Extremos r;
  if (limpios.size() < 3) return r;
  for (std::size_t k = 1; k + 1 < limpios.size(); ++k) {
    const double antes = limpios[k - 1].first, este = limpios[k].first, despues = limpios[k + 1].first;
    if (este > antes && este > despues) r.pleamares.push_back(limpios[k].second);
    else if (este < antes && este < despues) r.bajamares.push_back(limpios[k].second);
  }
  return r;
}

std::optional<MareasDelSitio> leer(plataforma::base::VistaDeBytes cuerpo, Fecha ahora, const plataforma::tiempo::Zona& zona) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  const Doc d = Doc::parse(cuerpo.begin(), cuerpo.end(), nullptr, false);
  if (d.is_discarded() || !d.is_object()) return std::nullopt;
  const Doc* datum = miembro(d, "datum");
  const Doc* unidades = miembro(d, "units");
  const Doc* distancia = miembro(d, "distance");
  const Doc* estacion = miembro(d, "station");
  const Doc* linea = miembro(d, "timeline");
  if (!datum || !datum->is_string() || !unidades || !unidades->is_string() || !distancia || !distancia->is_number() ||
      !estacion || !estacion->is_object() || !linea || !linea->is_array())
    return std::nullopt;
  const Doc* nombre = miembro(*estacion, "name");
  const Doc* licencia = miembro(*estacion, "license");
  if (!nombre || !nombre->is_string() || (licencia && !licencia->is_object())) return std::nullopt;
  const Doc* comercial = licencia ? miembro(*licencia, "commercial_use") : nullptr;
  const Doc* notas = licencia ? miembro(*licencia, "notes") : nullptr;
  if ((comercial && !comercial->is_boolean()) || (notas && !notas->is_string())) return std::nullopt;
  std::vector<Punto> puntos;
  for (const Doc& p : *linea) {
    if (!p.is_object()) return std::nullopt;
    const Doc* hora = miembro(p, "time");
    const Doc* nivel = miembro(p, "level");
    if (!hora || !hora->is_string() || !nivel || !nivel->is_number()) return std::nullopt;
    // A point with the wrong shape rejects the whole reply, but one whose time is text that cannot
    // be read is merely skipped.
    if (const auto f = fecha(hora->get_ref<const std::string&>())) puntos.push_back({*f, nivel->get<double>()});
  }

  const double km = distancia->get<double>();
  // The licence may be absent as far as the shape goes, yet the reply is refused here unless
  // commercial use is expressly true. A station at exactly 25 km is still accepted.
  if (!comercial || !comercial->get<bool>() || !std::isfinite(km) || km > 25 ||
      unidades->get_ref<const std::string&>() != "meters")
    return std::nullopt;
  if (puntos.size() < 3) return std::nullopt;

  std::vector<double> niveles;
  niveles.reserve(puntos.size());
  for (const Punto& p : puntos) niveles.push_back(p.nivel);
  const Extremos e = extremos(niveles);
  std::vector<MareaExtrema> lista;
  for (std::size_t i : e.pleamares) lista.push_back({puntos[i].hora, puntos[i].nivel, true});
  for (std::size_t i : e.bajamares) lista.push_back({puntos[i].hora, puntos[i].nivel, false});

  const Calendario calendario(zona);
  const auto hoy = inicioDeHoy(calendario, ahora);
  std::optional<Fecha> pasado;
  // The day after tomorrow is asked for by date, leaving the calendar to carry day 32 into the
  // next month, so days of 23 or 25 hours still end at midnight.
  if (hoy)
    if (const auto c = calendario.componentes(*hoy)) pasado = calendario.fecha({c->anio, c->mes, c->dia + 2, 0, 0, 0});
  const Fecha desde = hoy.value_or(ahora);
  // If today cannot be worked out, both limits equal `ahora` and the filter below empties the
  // list.
  const Fecha hasta = pasado.value_or(desde);
  // The start is included and the end is not: a tide at 00:00 the day after tomorrow is dropped.
  std::erase_if(lista, [&](const MareaExtrema& m) { return m.hora < desde || !(m.hora < hasta); });
  std::stable_sort(lista.begin(), lista.end(), [](const MareaExtrema& a, const MareaExtrema& b) { return a.hora < b.hora; });

  MareasDelSitio r;
  r.estacion = nombre->get<std::string>();
  r.distanciaKm = km;
  r.nivelDeReferencia = datum->get<std::string>();
  r.credito = credito(licencia);
  r.extremos = std::move(lista);
  return r;
}

// Gives at most one high and one low, the earlier first. A tide at exactly `ahora` still counts as
// coming, and the input may be in any order.
std::vector<MareaExtrema> proximas(const std::vector<MareaExtrema>& extremos, Fecha ahora) {
  std::vector<MareaExtrema> futuras;
  for (const auto& m : extremos)
    if (!(m.hora < ahora)) futuras.push_back(m);
  std::stable_sort(futuras.begin(), futuras.end(), [](const MareaExtrema& a, const MareaExtrema& b) { return a.hora < b.hora; });
  std::vector<MareaExtrema> r;
  const auto alta = std::find_if(futuras.begin(), futuras.end(), [](const MareaExtrema& m) { return m.pleamar; });
  const auto baja = std::find_if(futuras.begin(), futuras.end(), [](const MareaExtrema& m) { return !m.pleamar; });
  if (alta != futuras.end()) r.push_back(*alta);
  if (baja != futuras.end()) r.push_back(*baja);
  std::stable_sort(r.begin(), r.end(), [](const MareaExtrema& a, const MareaExtrema& b) { return a.hora < b.hora; });
  return r;
}

std::string altura(double metros) {
  // 1.234 becomes "1,23 m". -0.004 rounds to negative zero, which would print as "-0,00" without
  // the next line.
  double redondeado = std::round(metros * 100) / 100;
  if (redondeado == 0) redondeado = 0;  // drops the sign of a negative zero
  char texto[64];
  const auto fin = std::to_chars(texto, texto + sizeof texto, redondeado, std::chars_format::fixed, 2).ptr;
  std::string r(texto, fin);
  std::replace(r.begin(), r.end(), '.', ',');
  return r + " m";
}

// A dated key is judged by its day alone and `entrada.expira` is ignored, so a stale reply for a
// day still running stays available when the service fails.
bool caducada(const std::string& clave, const GuardadoDeRed& entrada, Fecha ahora) {
  const std::size_t coma = clave.rfind(',');
  int anio = 0, mes = 0, dia = 0;
  const std::string_view d = coma == std::string::npos ? std::string_view() : std::string_view(clave).substr(coma + 1);
  const bool conFecha = d.size() == 10 && d[4] == '-' && d[7] == '-' &&
                        std::from_chars(d.data(), d.data() + 4, anio).ptr == d.data() + 4 &&
                        std::from_chars(d.data() + 5, d.data() + 7, mes).ptr == d.data() + 7 &&
                        std::from_chars(d.data() + 8, d.data() + 10, dia).ptr == d.data() + 10;
  if (!conFecha) return ReglasMET::caducada(entrada, ahora);
  // Day D has ended everywhere by D+2 00:00 UTC (the zones run from UTC-12 to UTC+14).
  const auto fin = Calendario(plataforma::tiempo::Zona::utc()).fecha({anio, mes, dia + 2, 0, 0, 0});
  // From the limit itself onwards the entry is expired. If the calendar cannot place the date, the
  // entry is kept.
  return fin && !(ahora < *fin);
}

}  // namespace sirel::Mareas
