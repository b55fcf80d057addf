/*
 * Tells how old the day's rates are, writes the sentence that credits their sources, and rejects
 * rates that are not above zero. The age and the readable date cut the date text with the same
 * helper but differ in what they accept: the age needs three whole numbers and falls back to 0,
 * while the readable date needs only three pieces and otherwise returns the text unchanged.
 */
#include "SirelNucleo/Viaje/CambiosDelDia.h"

#include <charconv>
#include <limits>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace sirel {
namespace {

namespace texto = plataforma::texto;

// The pieces of `t` between its "-", empty ones left out.
std::vector<std::string_view> trozos(std::string_view t) {
  std::vector<std::string_view> r;
  std::size_t desde = 0;
  // The last piece sets `hasta` to the size, so `desde` ends one past it and the loop stops.
  while (desde <= t.size()) {
    std::size_t hasta = t.find('-', desde);
    if (hasta == std::string_view::npos) hasta = t.size();
    if (hasta > desde) r.push_back(t.substr(desde, hasta - desde));
    desde = hasta + 1;
  }
  return r;
}

// An optional "+" and ASCII digits, within 64 bits.
std::optional<std::int64_t> entero(std::string_view t) {
  // std::from_chars takes a "-" but no "+", so the plus is removed by hand and a minus is refused,
  // even after a plus.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '-') return std::nullopt;
  std::int64_t v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end pointer must reach the end of the piece: "12a" reads as 12 but stops at the "a".
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace

std::int64_t CambiosDelDia::diasDeAntiguedad(plataforma::tiempo::Fecha ahora) const {
  std::vector<std::int64_t> enteros;
  for (std::string_view t : trozos(fecha))
    if (const auto v = entero(t)) enteros.push_back(*v);
  if (enteros.size() != 3) return 0;
  // The calendar is given int values, so the range is checked before the casts below could change
  // a number.
  for (std::int64_t v : enteros)
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
  const plataforma::tiempo::Calendario calendario(zonaMadrid());
  const auto medianoche = calendario.inicioDelDia(static_cast<int>(enteros[0]), static_cast<int>(enteros[1]),
                                                  static_cast<int>(enteros[2]));
  if (!medianoche) return 0;
  return calendario.diasEntre(*medianoche, ahora).value_or(0);
}

std::string CambiosDelDia::legible(std::string_view fecha) {
  const auto t = trozos(fecha);
  if (t.size() != 3) return std::string(fecha);
  std::string r(t[2]);
  r += '/';
  r += t[1];
  r += '/';
  r += t[0];
  return r;
}

std::string CambiosDelDia::textoDelCambio() const {
  std::string r = texto::traducirCon(texto::kDominioNucleo, "Cambio del día %@ (Banco Central Europeo)", {legible(fecha)});
  if (otraFuente && !otraFuente->codigos.empty()) {
    r += "; ";
    r += texto::traducirCon(texto::kDominioNucleo, "las que no publica el BCE, del %@ (currency-api, dominio público)",
                            {legible(otraFuente->fecha)});
  }
  return r;
}

void comprobarLeido(const CambiosDelDia& cambios) {
  for (const auto& [codigo, cambio] : cambios.porEuro)
    if (cambio.signo() <= 0)
      throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido,
                                        "\"porEuro\" con un cambio que no es mayor que cero: " + codigo);
}

}  // namespace sirel
