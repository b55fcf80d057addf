/*
 * Tries the two layout readers in turn on one list of lines and puts the zone into the details of
 * the booking found. It also holds the helpers those readers are written with: compiling fixed
 * patterns, turning matches into group lists, and reading and writing dates. Group lists hold
 * copies, so they stay valid after the searched text is gone.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/LectorDeBillete.h"
#include "SirelNucleo/Viaje/Foto/LectorDeHotel.h"
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::LectorDeReserva {

using plataforma::texto::Patron;

namespace {

Grupos textos(const Patron::Coincidencia& c, std::string_view texto) {
  Grupos salida;
  salida.reserve(c.grupos.size());
  for (const auto& g : c.grupos) {
    // A group that took no part still gets its empty place, since callers pick groups by index and
    // a skipped one would shift those after it.
    if (g)
      salida.emplace_back(std::string(g->en(texto)));
    else
      salida.emplace_back();
  }
  return salida;
}

}  // namespace

Patron fijo(std::string_view expresion, Patron::Mayusculas mayusculas) {
  std::optional<Patron> p = Patron::compilar(expresion, mayusculas);
  if (!p) throw std::logic_error("a fixed pattern does not compile: " + std::string(expresion));
  return std::move(*p);
}

std::string grupo(const Grupos& grupos, std::size_t i) { return i < grupos.size() && grupos[i] ? *grupos[i] : ""; }

std::string fechaYHora(const DiaDeFoto& dia, std::optional<std::string_view> hora) {
  // Room for the longest case: three signed 64-bit numbers of up to 20 characters, two hyphens and
  // the closing null make 63.
  char texto[64];
  std::snprintf(texto, sizeof texto, "%04lld-%02lld-%02lld", static_cast<long long>(dia.anio),
                static_cast<long long>(dia.mes), static_cast<long long>(dia.dia));
  std::string salida = texto;
  if (hora) {
    salida += 'T';
    // Counts characters, not bytes, because \d in ICU also matches digits outside ASCII. 5 October
    // 2025 with "9:30" gives "2025-10-05T09:30".
    if (plataforma::texto::contarCaracteres(*hora) == 4) salida += '0';
    salida += *hora;
  }
  return salida;
}

std::optional<Grupos> grupos(const Patron& patron, std::string_view texto, std::optional<std::size_t> desde) {
  const std::optional<Patron::Coincidencia> c = patron.primera(texto, desde.value_or(0));
  if (!c) return std::nullopt;
  return textos(*c, texto);
}

std::optional<Grupos> grupos(std::string_view patron, std::string_view texto, std::optional<std::size_t> desde) {
  const std::optional<Patron> p = Patron::compilar(patron, Patron::Mayusculas::ignorar);
  if (!p) return std::nullopt;
  return grupos(*p, texto, desde);
}

std::vector<Grupos> todos(const Patron& patron, std::string_view texto, std::optional<std::size_t> desde) {
  std::vector<Grupos> salida;
  for (const Patron::Coincidencia& c : patron.todas(texto, desde.value_or(0))) salida.push_back(textos(c, texto));
  return salida;
}

std::vector<Grupos> todos(std::string_view patron, std::string_view texto, std::optional<std::size_t> desde) {
  const std::optional<Patron> p = Patron::compilar(patron, Patron::Mayusculas::ignorar);
  if (!p) return {};
  return todos(*p, texto, desde);
}

std::optional<DiaDeFoto> dia(std::string_view diaDelMes, std::string_view mes, std::string_view anio) {
  const std::optional<std::int64_t> d = TextoFoto::entero(diaDelMes);
  const std::optional<std::int64_t> a = TextoFoto::entero(anio);
  if (!d || !a) return std::nullopt;
  // Folding here lets callers pass the month as printed or already folded.
  const std::optional<int> m = MesesFoto::mes(TextoFoto::doblar(mes));
  if (!m) return std::nullopt;
  return DiaDeFoto::real(*a, *m, *d);
}

std::optional<Reserva> reserva(std::string_view texto, const DiaDeFoto& hoy, const plataforma::tiempo::Zona& zona) {
  const std::vector<std::string> lineas = TextoFoto::lineas(texto);
  std::optional<Reserva> hallada = LectorDeBillete::reserva(lineas, zona);
  // Only the hotel reader takes `hoy`, as it does not read the printed year of its days.
  if (!hallada) hallada = LectorDeHotel::reserva(lineas, hoy, zona);
  // Set here once for both readers; a booking without details is returned without the zone.
  if (hallada && hallada->detalles) hallada->detalles->zona = zona.id();
  return hallada;
}

}  // namespace sirel::LectorDeReserva
