/*
 * Builds the card by appending lines to one string, stopping after the name lines when the route
 * has no fix. Values from the last fix pass through entero, so an unusable altitude or battery
 * drops its own line and not the card. One coordinate string serves both the readable line and the
 * map link, so the two cannot disagree.
 */
#include "SirelNucleo/Montana/FichaParaEncontrarme.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "Plataforma/texto/FormatoDeNumero.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/tiempo/FormatoDeFecha.h"

namespace sirel {

namespace {

// The longest finite double takes 309 digits before the point; with sign, point and six decimals
// that is 317 characters, so the buffer cannot run out.
void fijo6(std::string& salida, double valor) {
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, 6);
  salida.append(buffer, r.ptr);
}

}  // namespace

// 2.5 gives 3 and -2.5 gives -3. The range is tested before the cast because converting an
// out-of-range double to an integer is undefined behaviour.
std::optional<std::int64_t> FichaParaEncontrarme::entero(double valor) {
  if (!std::isfinite(valor)) return std::nullopt;
  const double r = std::round(valor);
  // 2^63 is exactly representable; every double below it and at least -2^63 fits.
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string FichaParaEncontrarme::coordenadas(const PuntoDeRuta& punto) {
  std::string c;
  fijo6(c, punto.latitud);
  // The decimals use a point in any locale, so this comma can only separate latitude from
  // longitude.
  c += ',';
  fijo6(c, punto.longitud);
  return c;
}

std::string FichaParaEncontrarme::texto(const Recorrido& recorrido, const plataforma::tiempo::Zona& zona,
                                        std::string_view calendario) {
  std::string s = "Ubicación actual: «" + recorrido.nombre + "».\nCurrent location: " + recorrido.nombre + ".";
  const std::optional<PuntoDeRuta> u = recorrido.ultimo();
  if (!u) return s;

  const std::string cal = plataforma::texto::calendarioOActual(calendario);
  s += "\nÚltima posición / Last position: ";
  s += plataforma::tiempo::conEstilos(u->hora, zona, plataforma::tiempo::Estilo::medio,
                                      plataforma::tiempo::Estilo::corto, "es_ES", cal);
  if (u->altitud) {
    if (const auto m = entero(*u->altitud)) s += "\nAltura / Altitude: " + std::to_string(*m) + " m";
  }
  if (u->bateria) {
    // The battery is a fraction: 0.834 becomes 83.4 and is written as 83.
    if (const auto b = entero(*u->bateria * 100)) s += "\nBatería / Battery: " + std::to_string(*b) + " %";
  }
  // Static, so it is built once, on the first card with a fix; the language makes that
  // initialisation safe between threads.
  static const plataforma::texto::FormatoDeNumero kKm("es_ES", {1, 1, plataforma::decimal::Redondeo::mitadAPar, true});
  s += "\nAndado / Walked: " + kKm.escribir(recorrido.distancia() / 1000) + " km";
  const std::string c = coordenadas(*u);
  s += "\nCoordenadas / Coordinates: " + c;
  s += "\nhttps://maps.apple.com/?ll=" + c;
  return s;
}

}  // namespace sirel
