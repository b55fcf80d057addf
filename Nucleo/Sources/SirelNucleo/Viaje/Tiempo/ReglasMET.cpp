/*
 * Forms the address, cache key and agent text of a forecast request, and judges stored replies by
 * their expiry. The address and the key write positions through the same rounding, so positions
 * that share a key also ask for the same address. An expiry comes from a strictly read HTTP date
 * or a short default; quePedir compares it with the present, and caducada allows a further margin.
 */
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Lanzamiento/ServidorDeLaApp.h"

namespace sirel::ReglasMET {

namespace {

// Accepts digits alone, so a sign or a blank fails; valor may hold a partial number after a
// failure and counts only when the result is true.
bool digitos(std::string_view t, std::size_t desde, std::size_t cuantos, int& valor) {
  if (desde + cuantos > t.size()) return false;
  valor = 0;
  for (std::size_t i = desde; i < desde + cuantos; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    valor = valor * 10 + (t[i] - '0');
  }
  return true;
}

template <std::size_t N>
int indiceDe(const std::array<std::string_view, N>& nombres, std::string_view t) {
  for (std::size_t i = 0; i < N; ++i)
    if (nombres[i] == t) return static_cast<int>(i);
  return -1;
}

// "Www, DD Mmm YYYY HH:MM:SS GMT" (RFC 9110's preferred form), nothing else.
std::optional<plataforma::tiempo::Fecha> leerFechaHTTP(std::string_view t) {
  static constexpr std::array<std::string_view, 7> kDias = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr std::array<std::string_view, 12> kMeses = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The length is tested first, which keeps the fixed positions inside the text. The day name only
  // has to be one of the seven; it is not compared with the date.
  if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' ||
      t[22] != ':' || t.substr(25) != " GMT" || indiceDe(kDias, t.substr(0, 3)) < 0)
    return std::nullopt;
  // An unknown month gives -1 + 1 = 0, rejected below before mes - 1 indexes the month lengths.
  const int mes = indiceDe(kMeses, t.substr(8, 3)) + 1;
  int dia, anio, hora, minuto, segundo;
  if (mes == 0 || !digitos(t, 5, 2, dia) || !digitos(t, 12, 4, anio) || !digitos(t, 17, 2, hora) ||
      !digitos(t, 20, 2, minuto) || !digitos(t, 23, 2, segundo))
    return std::nullopt;
  // February has 29 here, so the leap test settles that day: 2000 passes, 1900 does not.
  static constexpr int kDiasDelMes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
  if (dia < 1 || dia > kDiasDelMes[mes - 1] || (mes == 2 && dia == 29 && !bisiesto) || hora > 23 || minuto > 59 ||
      segundo > 59)
    return std::nullopt;
  return plataforma::tiempo::Calendario(plataforma::tiempo::Zona::utc()).fecha({anio, mes, dia, hora, minuto, segundo});
}

}  // namespace

std::string coordenada(double grados) {
  // For example, 59.91273 scales to 599127.3, rounds to 599127 and is written "59.9127".
  const double redondeado = std::round(grados * 10000) / 10000;
  char texto[64];
  const auto r = std::to_chars(texto, texto + sizeof texto, redondeado, std::chars_format::fixed, 4);
  return std::string(texto, r.ptr);
}

plataforma::red::Url direccion(double latitud, double longitud, std::string_view anfitrion) {
  // The parsed result is taken without a test, so anfitrion must be a host that gives a valid
  // address.
  return plataforma::red::Url::analizar("https://" + std::string(anfitrion) + "/weatherapi/locationforecast/2.0/complete?lat=" +
                                   coordenada(latitud) + "&lon=" + coordenada(longitud))
      .value();
}

std::string clave(double latitud, double longitud) { return coordenada(latitud) + "," + coordenada(longitud); }

std::string sitioDelProducto() { return "https://" + std::string(kServidorDeLaApp); }

std::string agente(std::string_view version, std::string_view sitio) {
  return "Velmoria/" + std::string(version) + " " + std::string(sitio);
}

const plataforma::red::Url& pagina() {
  static const plataforma::red::Url url = plataforma::red::Url::analizar("https://" + std::string(kAnfitrion) + "/doc/License").value();
  return url;
}

plataforma::tiempo::Fecha fechaHTTP(const std::optional<std::string>& texto, plataforma::tiempo::Fecha ahora) {
  if (texto)
    if (const auto f = leerFechaHTTP(plataforma::texto::recortarBlancos(*texto))) return *f;
  return ahora.mas(1800);
}

PeticionDeRed quePedir(const GuardadosDeRed& mapa, const std::string& clave, plataforma::tiempo::Fecha ahora) {
  const auto it = mapa.find(clave);
  if (it == mapa.end()) return PeticionDeRed::pedir(std::nullopt);
  if (it->second.expira > ahora) return PeticionDeRed::noHaceFalta();
  return PeticionDeRed::pedir(it->second.modificado);
}

bool esJSON(plataforma::base::VistaDeBytes cuerpo) {
  std::size_t i = 0;
  while (i < cuerpo.size() && (cuerpo[i] == ' ' || cuerpo[i] == '\t' || cuerpo[i] == '\n' || cuerpo[i] == '\r')) ++i;
  // Turns away bare values such as 12 or "text", which are valid JSON on their own, and spares the
  // full check for a body that starts like a web page.
  if (i == cuerpo.size() || (cuerpo[i] != '{' && cuerpo[i] != '[')) return false;
  return nlohmann::json::accept(cuerpo.begin(), cuerpo.end());
}

bool caducada(const GuardadoDeRed& entrada, plataforma::tiempo::Fecha ahora) {
  return entrada.expira.mas(kConservarCaducado) < ahora;
}

}  // namespace sirel::ReglasMET
