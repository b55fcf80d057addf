/*
 * Carries the texts found in a photo into and out of a key-value map, and turns them into a new
 * booking or place. The map conversions walk the field list of describir(), so a field added there
 * is covered in both directions. The record builders replace absent or unknown kinds with a
 * default and leave out a date that instante() cannot read, so one bad field does not stop the
 * rest.
 */
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"

#include <cstdint>
#include <tuple>

#include "Plataforma/base/Uuid.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// Both go over the one field list, so the keys are the JSON keys; no coding step can fail.
std::map<std::string, std::string> DatosDeFoto::campos() const {
  // The fold visits the fields one by one; a present but empty text is stored, which keeps it
  // distinct from an absent one after a round trip.
  std::map<std::string, std::string> salida;
  std::apply(
      [&](const auto&... c) {
        ((this->*(c.miembro) ? void(salida.emplace(c.clave, *(this->*(c.miembro)))) : void()), ...);
      },
      describir().campos);
  return salida;
}

// Starts with every field absent and fills those whose key is found, so desdeCampos(campos())
// gives back an equal value.
DatosDeFoto DatosDeFoto::desdeCampos(const std::map<std::string, std::string>& campos) {
  DatosDeFoto datos;
  std::apply(
      [&](const auto&... c) {
        ((void)[&] {
          if (const auto it = campos.find(c.clave); it != campos.end()) datos.*(c.miembro) = it->second;
        }(), ...);
      },
      describir().campos);
  return datos;
}

namespace {

// The pieces of `texto` between the separators `sep`, empty ones dropped.
std::vector<std::string_view> trozos(std::string_view texto, char sep) {
  std::vector<std::string_view> salida;
  std::size_t inicio = 0;
  // The bound includes the size itself; once fin is the size, inicio becomes one more and the loop
  // ends. An empty text makes one pass and yields nothing.
  while (inicio <= texto.size()) {
    std::size_t fin = texto.find(sep, inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    if (fin > inicio) salida.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  return salida;
}

// The integers among the pieces of `texto` cut at `sep`; the others are skipped.
std::vector<std::int64_t> numerosEntre(std::string_view texto, char sep) {
  std::vector<std::int64_t> salida;
  for (std::string_view trozo : trozos(texto, sep))
    if (const auto n = TextoFoto::entero(trozo)) salida.push_back(*n);
  return salida;
}

}  // namespace

// "2025-03-10T08:30" is cut into "2025-03-10" and "08:30", then into 2025, 3, 10 and 8, 30.
// "2025-marzo-10" keeps just two numbers and gives nothing.
std::optional<plataforma::tiempo::Fecha> DatosDeFoto::instante(std::string_view texto,
                                                               const plataforma::tiempo::Zona& zona) {
  const std::vector<std::string_view> partes = trozos(texto, 'T');
  if (partes.empty()) return std::nullopt;
  const std::vector<std::int64_t> fecha = numerosEntre(partes[0], '-');
  const std::vector<std::int64_t> hora =
      partes.size() == 2 ? numerosEntre(partes[1], ':') : std::vector<std::int64_t>{12, 0};
  // The counts must be checked before any indexing, because skipped pieces leave the lists
  // shorter.
  if (fecha.size() != 3 || hora.size() != 2) return std::nullopt;
  const std::optional<DiaDeFoto> dia = DiaDeFoto::real(fecha[0], fecha[1], fecha[2]);
  // A clock time out of range would carry over into another hour or day: a wrong instant.
  if (!dia || hora[0] < 0 || hora[0] > 23 || hora[1] < 0 || hora[1] > 59) return std::nullopt;
  // Narrowing to int loses nothing: the day is real, with a year from 1900 to 2100, and the time
  // is in range. Seconds are zero.
  return plataforma::tiempo::Calendario(zona).fecha({static_cast<int>(dia->anio), static_cast<int>(dia->mes),
                                                     static_cast<int>(dia->dia), static_cast<int>(hora[0]),
                                                     static_cast<int>(hora[1]), 0});
}

std::optional<std::string> DatosDeFoto::nota(
    const std::vector<std::pair<std::string_view, std::optional<std::string>>>& pares) {
  std::optional<std::string> salida;
  for (const auto& [etiqueta, valor] : pares) {
    if (!valor) continue;
    // The line feed is added before each pair but the first, so the note neither begins nor ends
    // with one.
    if (salida)
      *salida += '\n';
    else
      salida.emplace();
    salida->append(etiqueta).append(": ").append(*valor);
  }
  return salida;
}

// With the title "Vuelo IB3456" and flight "IB3456" the note leaves the number out; with the title
// "Madrid" it gets "Vuelo: IB3456". Start and end are read independently, so either may be absent
// alone.
Reserva DatosDeFoto::reserva(const plataforma::tiempo::Zona& zona) const {
  const std::string titulo = nombre.value_or("");
  std::optional<std::string> vueloEnNota;
  if (vuelo && titulo.find(*vuelo) == std::string::npos) vueloEnNota = vuelo;
  return Reserva(plataforma::base::Uuid::nuevo(),
                 tipo ? tipoDeReserva(*tipo).value_or(TipoDeReserva::hotel) : TipoDeReserva::hotel, titulo, direccion,
                 std::nullopt, telefono, correo, localizador, desde ? instante(*desde, zona) : std::nullopt,
                 hasta ? instante(*hasta, zona) : std::nullopt, nota({{"Vuelo", vueloEnNota}, {"Web", web}}));
}

// Here the web address has its own place in the record and the booking reference goes to the note,
// the reverse of reserva().
Sitio DatosDeFoto::sitio() const {
  return Sitio(plataforma::base::Uuid::nuevo(),
               tipoSitio ? tipoDeSitio(*tipoSitio).value_or(TipoDeSitio::otros) : TipoDeSitio::otros,
               nombre.value_or(""), direccion, std::nullopt, telefono, correo, web, std::nullopt,
               nota({{"Reserva", localizador}}));
}

}  // namespace sirel
