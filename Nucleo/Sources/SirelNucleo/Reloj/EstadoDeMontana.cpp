/*
 * Reduces a route to a summary for display and to a dictionary for the watch, and reads that
 * dictionary back. The summary holds formatted or whole numbers, while the dictionary carries the
 * route's own doubles. `empaquetar` and `desempaquetar` share their keys only as literals, so a
 * key changed in one must change in the other.
 */
#include "SirelNucleo/Reloj/EstadoDeMontana.h"

#include <cmath>

#include "Plataforma/texto/FormatoDeNumero.h"
#include "Plataforma/texto/Locales.h"
#include "SirelNucleo/Montana/FichaParaEncontrarme.h"

namespace sirel {

namespace propiedades = plataforma::propiedades;
using plataforma::tiempo::Fecha;

EstadoDeMontana::EstadoDeMontana(const Recorrido& recorrido, std::string_view locale) {
  const std::string l = locale.empty() ? plataforma::texto::localeActual() : std::string(locale);
  const plataforma::texto::FormatoDeNumero formato(l, {1, 1, plataforma::decimal::Redondeo::mitadAPar, true});
  // Metres to kilometres, ties going to the even digit: 12250 m is 12.25 km and is written as
  // 12.2, with the locale's own separator.
  km_ = formato.escribir(recorrido.distancia() / 1000);
  // Cut toward zero; a climb no integer holds (absurd heights of an imported file) shows 0.
  const double cortada = std::trunc(recorrido.subida());
  // `entero` rounds, hence the cut beforehand: a climb of 812.9 shows 812, not 813.
  subida_ = FichaParaEncontrarme::entero(cortada).value_or(0);
  if (const auto u = recorrido.ultimo()) {
    if (u->altitud) altura_ = FichaParaEncontrarme::entero(*u->altitud);
    // The fix holds the charge as a fraction, so 0.5 becomes 50. Unlike the climb, a value that
    // `entero` cannot turn into an integer stays absent instead of showing 0.
    if (u->bateria) bateria_ = FichaParaEncontrarme::entero(*u->bateria * 100);
    hora_ = u->hora;
  }
}

propiedades::Diccionario MontanaParaElReloj::empaquetar(const std::optional<Recorrido>& recorrido,
                                                        const plataforma::tiempo::Zona& zona,
                                                        std::string_view calendario) {
  // `desempaquetar` finds no "montana" in an empty dictionary and gives nothing, so the absence of
  // a route survives the trip.
  if (!recorrido) return {};
  propiedades::Diccionario d;
  d["nombre"] = recorrido->nombre;
  d["metros"] = recorrido->distancia();
  d["subida"] = recorrido->subida();
  d["ficha"] = FichaParaEncontrarme::texto(*recorrido, zona, calendario);
  if (const auto u = recorrido->ultimo()) {
    d["hora"] = u->hora.unix();
    if (u->altitud) d["altura"] = *u->altitud;
    if (u->bateria) d["bateria"] = *u->bateria;
  }
  return {{"montana", std::move(d)}};
}

propiedades::Diccionario MontanaParaElReloj::empaquetar(const std::optional<Recorrido>& recorrido) {
  return empaquetar(recorrido, plataforma::tiempo::Zona::actual());
}

std::optional<MontanaEnElReloj> MontanaParaElReloj::desempaquetar(const propiedades::Diccionario& mensaje) {
  const propiedades::Valor* montana = propiedades::buscar(mensaje, "montana");
  // Points into `mensaje`, as do the strings found below; they are copied into the result before
  // returning.
  const propiedades::Diccionario* d = montana ? montana->diccionario() : nullptr;
  if (!d) return std::nullopt;
  auto real = [&](std::string_view clave) -> std::optional<double> {
    const propiedades::Valor* v = propiedades::buscar(*d, clave);
    return v ? v->real() : std::nullopt;
  };
  auto texto = [&](std::string_view clave) -> const std::string* {
    const propiedades::Valor* v = propiedades::buscar(*d, clave);
    return v ? v->texto() : nullptr;
  };
  const std::string* nombre = texto("nombre");
  const std::optional<double> metros = real("metros"), subida = real("subida");
  const std::string* ficha = texto("ficha");
  // The required four are checked together before anything is built, so a half-filled state never
  // leaves here.
  if (!nombre || !metros || !subida || !ficha) return std::nullopt;
  MontanaEnElReloj m;
  m.nombre_ = *nombre;
  m.metros_ = *metros;
  m.subida_ = *subida;
  m.ficha_ = *ficha;
  m.altura_ = real("altura");
  // Still a fraction here, not the percentage that EstadoDeMontana holds.
  m.bateria_ = real("bateria");
  if (const auto hora = real("hora")) m.hora_ = Fecha::desdeUnix(*hora);
  return m;
}

}  // namespace sirel
