/*
 * Reads a forecast reply into steps, then tells a step as a moment and a run of steps as daily
 * summaries. Parsing is all or nothing: helpers throw NoEsLaForma at the first wrong shape, and
 * serie turns that into an empty result. Later stages are lenient, leaving out a missing reading
 * or a day without temperatures. For the days, dias groups steps by local date, pairs each with
 * its share of rain from lluvia, and passes each group to resumen.
 */
#include "SirelNucleo/Viaje/Tiempo/SerieMET.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "Plataforma/json/Json.h"

namespace sirel::LectorMET {

namespace {

using Doc = nlohmann::json;
using plataforma::tiempo::Fecha;

// Thrown while walking a body that is not the reply's shape; caught in `serie`.
struct NoEsLaForma {};

// Treats a null member as absent, so optional parts may be null. The pointer leads into the
// document and is valid only while that lives.
const Doc* miembro(const Doc& objeto, const char* clave) {
  const auto it = objeto.find(clave);
  if (it == objeto.end() || it->is_null()) return nullptr;
  return &*it;
}

const Doc& objetoRequerido(const Doc& objeto, const char* clave) {
  const Doc* m = miembro(objeto, clave);
  if (!m || !m->is_object()) throw NoEsLaForma{};
  return *m;
}

const Doc* objetoOpcional(const Doc& objeto, const char* clave) {
  const Doc* m = miembro(objeto, clave);
  if (m && !m->is_object()) throw NoEsLaForma{};
  return m;
}

// A value that is not a number rejects the whole reply, even under a name that is not used here;
// null counts as such, since this loop does not go through miembro.
Detalles detalles(const Doc& objeto) {
  Detalles d;
  for (const auto& [clave, valor] : objeto.items()) {
    if (!valor.is_number()) throw NoEsLaForma{};
    const double v = valor.get<double>();
    if (clave == "air_temperature") d.airTemperature = v;
    else if (clave == "wind_speed") d.windSpeed = v;
    else if (clave == "wind_speed_of_gust") d.windSpeedOfGust = v;
    else if (clave == "wind_from_direction") d.windFromDirection = v;
    else if (clave == "precipitation_amount") d.precipitationAmount = v;
  }
  return d;
}

std::optional<Proximas> proximas(const Doc& datos, const char* clave) {
  const Doc* p = objetoOpcional(datos, clave);
  if (!p) return std::nullopt;
  Proximas r;
  if (const Doc* s = objetoOpcional(*p, "summary")) {
    // A period may lack its summary, but a summary that is present must carry a text code.
    const Doc* codigo = miembro(*s, "symbol_code");
    if (!codigo || !codigo->is_string()) throw NoEsLaForma{};
    r.summary = Resumen{codigo->get<std::string>()};
  }
  if (const Doc* d = objetoOpcional(*p, "details")) r.details = detalles(*d);
  return r;
}

Paso paso(const Doc& p) {
  if (!p.is_object()) throw NoEsLaForma{};
  const Doc* hora = miembro(p, "time");
  if (!hora || !hora->is_string()) throw NoEsLaForma{};
  const auto fecha = ::plataforma::tiempo::fechaDesdeISO8601(hora->get_ref<const std::string&>());
  if (!fecha) throw NoEsLaForma{};
  const Doc& datos = objetoRequerido(p, "data");
  Paso r;
  r.time = *fecha;
  r.data.instant = detalles(objetoRequerido(objetoRequerido(datos, "instant"), "details"));
  r.data.next1Hours = proximas(datos, "next_1_hours");
  r.data.next6Hours = proximas(datos, "next_6_hours");
  r.data.next12Hours = proximas(datos, "next_12_hours");
  return r;
}

std::optional<double> precipitacion(const std::optional<Proximas>& p) {
  if (!p || !p->details) return std::nullopt;
  return p->details->precipitationAmount;
}

const std::string* codigo(const std::optional<Proximas>& p) {
  return p && p->summary ? &p->summary->symbolCode : nullptr;
}

bool terminaEn(const std::string& s, std::string_view fin) {
  return s.size() >= fin.size() && std::string_view(s).substr(s.size() - fin.size()) == fin;
}

// The start of the day holding `fecha`, and of the next one; nothing when the calendar cannot
// place it.
std::optional<std::pair<Fecha, Fecha>> diaDe(const plataforma::tiempo::Calendario& calendario, Fecha fecha) {
  const auto c = calendario.componentes(fecha);
  if (!c) return std::nullopt;
  const auto inicio = calendario.fecha({c->anio, c->mes, c->dia, 0, 0, 0});
  // The next midnight is asked of the calendar because a clock-change day does not last 24 hours.
  // On a month's last day this relies on the calendar carrying, say, 32 January over to 1
  // February.
  const auto siguiente = calendario.fecha({c->anio, c->mes, c->dia + 1, 0, 0, 0});
  if (!inicio || !siguiente) return std::nullopt;
  return std::pair{*inicio, *siguiente};
}

}  // namespace

std::optional<std::vector<Paso>> serie(std::string_view cuerpo) {
  // The final false makes a syntax error give a discarded document instead of an exception.
  const Doc documento = Doc::parse(cuerpo.begin(), cuerpo.end(), nullptr, false);
  if (documento.is_discarded() || !documento.is_object()) return std::nullopt;
  try {
    const Doc* lista = miembro(objetoRequerido(documento, "properties"), "timeseries");
    if (!lista || !lista->is_array()) return std::nullopt;
    std::vector<Paso> pasos;
    pasos.reserve(lista->size());
    for (const Doc& p : *lista) pasos.push_back(paso(p));
    return pasos;
  } catch (const NoEsLaForma&) {
    return std::nullopt;
  }
}

std::optional<MomentoDelTiempo> momento(const Paso& p) {
  const auto& d = p.data.instant;
  if (!d.airTemperature || !std::isfinite(*d.airTemperature)) return std::nullopt;
  MomentoDelTiempo m;
  m.hora = p.time;
  m.temperatura = *d.airTemperature;
  // The six-hour period serves only when the one-hour one is absent altogether. Symbol and rain
  // come from the same period, so lluviaMm may cover one hour or six.
  const std::optional<Proximas>& periodo = p.data.next1Hours ? p.data.next1Hours : p.data.next6Hours;
  if (const std::string* c = codigo(periodo)) {
    m.simbolo = SimbolosMET::base(*c);
    m.descripcion = SimbolosMET::descripcion(*m.simbolo);
    if (terminaEn(*c, "_day")) m.deDia = true;
    else if (terminaEn(*c, "_night")) m.deDia = false;
  }
  m.lluviaMm = precipitacion(periodo);
  m.viento = Viento::deMetrosPorSegundo(d.windSpeed, d.windSpeedOfGust, d.windFromDirection);
  return m;
}

// Picks the amount that fits the gap to the next step, so that a day's sum does not count the same
// rain twice. Three hourly steps with 0.5 mm for one hour and 3 mm for six add 1.5 mm, not 9. The
// last step has no gap to go by and prefers its six-hour amount.
double lluvia(const Paso& p, std::optional<Fecha> siguiente) {
  const auto unaHora = precipitacion(p.data.next1Hours);
  const auto seisHoras = precipitacion(p.data.next6Hours);
  if (!siguiente) return seisHoras ? *seisHoras : unaHora.value_or(0);
  if (siguiente->desde2001 - p.time.desde2001 <= 3600) return unaHora.value_or(0);
  return seisHoras.value_or(0);
}

std::optional<DiaDelTiempo> resumen(Fecha dia, const std::vector<std::pair<const Paso*, double>>& pasos) {
  DiaDelTiempo r;
  bool conTemperatura = false;
  for (const auto& [p, _] : pasos) {
    const auto& t = p->data.instant.airTemperature;
    if (!t || !std::isfinite(*t)) continue;
    r.maxima = conTemperatura ? std::max(r.maxima, *t) : *t;
    r.minima = conTemperatura ? std::min(r.minima, *t) : *t;
    conTemperatura = true;
  }
  if (!conTemperatura) return std::nullopt;
  r.dia = dia;

  // Adding hours counts elapsed time, so on a clock-change day midday is 13:00 or 11:00 local.
  const Fecha mediodia = dia.mas(12 * 3600);
  // The list cannot be empty here, since a temperature was found. The strict comparison below
  // keeps the earlier entry on a tie: with steps at 11:00 and 13:00 around a 12:00 midday, the one
  // listed first stays.
  const Paso* cercano = pasos.front().first;
  for (const auto& [p, _] : pasos)
    if (std::abs(p->time.desde2001 - mediodia.desde2001) < std::abs(cercano->time.desde2001 - mediodia.desde2001))
      cercano = p;
  const auto& d = cercano->data;
  const std::optional<Proximas>& periodo = d.next6Hours ? d.next6Hours : d.next1Hours ? d.next1Hours : d.next12Hours;
  if (const std::string* c = codigo(periodo)) {
    r.simbolo = SimbolosMET::base(*c);
    r.descripcion = SimbolosMET::descripcion(*r.simbolo);
  }

  // Rain and wind also count steps that had no usable temperature.
  for (const auto& [_, mm] : pasos) r.lluviaMm += mm;
  for (const auto& [p, _] : pasos) {
    const auto& v = p->data.instant.windSpeed;
    if (!v) continue;
    const auto kmh = Viento::kmhDe(*v);
    if (kmh && (!r.vientoMaxKmh || *kmh > *r.vientoMaxKmh)) r.vientoMaxKmh = kmh;
  }
  return r;
}

std::vector<DiaDelTiempo> dias(const std::vector<Paso>& serie, Fecha ahora, const plataforma::tiempo::Zona& zona) {
  const plataforma::tiempo::Calendario calendario(zona);
  const auto hoy = diaDe(calendario, ahora);
  if (!hoy) return {};

  // Groups hold pointers into serie, which must stay unchanged until the summaries are made. The
  // map's order puts the days in sequence even if the steps are not.
  std::map<Fecha, std::vector<std::pair<const Paso*, double>>> grupos;
  // Steps come mostly in order: the calendar is asked once per day, not once per step.
  Fecha inicio, fin;
  bool conDia = false;
  for (std::size_t i = 0; i < serie.size(); ++i) {
    const Paso& p = serie[i];
    // The day is half-open: a step at exactly fin belongs to the next one. If the calendar cannot
    // place a step, it is skipped and the next step asks again.
    if (!conDia || p.time < inicio || !(p.time < fin)) {
      const auto dia = diaDe(calendario, p.time);
      conDia = dia.has_value();
      if (!conDia) continue;
      inicio = dia->first;
      fin = dia->second;
    }
    // The following step is taken from the whole series, so the last step of a day still sees its
    // true gap across midnight.
    const std::optional<Fecha> siguiente = i + 1 < serie.size() ? std::optional(serie[i + 1].time) : std::nullopt;
    grupos[inicio].emplace_back(&p, lluvia(p, siguiente));
  }

  std::vector<DiaDelTiempo> resultado;
  int elegidos = 0;
  // Starting at today's midnight drops earlier days. The count covers groups, not results: if one
  // of five has no usable temperature, four days are returned and no sixth is tried.
  for (auto it = grupos.lower_bound(hoy->first); it != grupos.end() && elegidos < 5; ++it, ++elegidos)
    if (auto r = resumen(it->first, it->second)) resultado.push_back(std::move(*r));
  return resultado;
}

}  // namespace sirel::LectorMET
