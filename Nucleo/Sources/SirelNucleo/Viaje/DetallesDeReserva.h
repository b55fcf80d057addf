// What only some bookings have: the facts of a hotel stay, a flight's ticket and legs, and the
// zone in which the booking's dates were read. Plain values kept inside a booking; nothing is
// validated, trimmed or derived when a field is set.
//
// JSON, read strictly: every field is optional (written only when present, a missing or null
// key reads as absent) except a leg's "vuelo", "origen" and "destino". A value of the wrong
// kind, a meal that is not one of the four raw values, a leg without a required key, a
// fractional or out-of-range "habitaciones" fails with Fallo<ErrorJSON>, and with it the
// booking that holds it. Unknown keys are ignored. Instants take the document's date form.
// The computed `id`, `enlaceDelEstado` and `zonaDeLectura` are never written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

// One flight leg, in travel order within its booking. Identified in lists by `id()`.
struct Tramo {
  // The host of the public flight-status pages (a setting: enlaceDelEstado takes another).
  static constexpr std::string_view kAnfitrionDelEstado = "www.flightradar24.com";

  std::string vuelo;  // airline designator and number as written, spaces allowed
  std::optional<std::string> compania;
  std::string origen;   // airport code
  std::string destino;  // airport code
  std::optional<plataforma::tiempo::Fecha> salida;
  std::optional<plataforma::tiempo::Fecha> llegada;
  std::optional<std::string> aeropuertoSalida;
  std::optional<std::string> aeropuertoLlegada;
  std::optional<std::string> terminalSalida;
  std::optional<std::string> terminalLlegada;
  std::optional<std::string> duracion;
  std::optional<std::string> avion;
  std::optional<std::string> asiento;
  std::optional<std::string> cabina;
  std::optional<std::string> facturado;

  Tramo() = default;
  // The first four fields; the other eleven start absent.
  Tramo(std::string vuelo_, std::optional<std::string> compania_, std::string origen_, std::string destino_)
      : vuelo(std::move(vuelo_)), compania(std::move(compania_)), origen(std::move(origen_)),
        destino(std::move(destino_)) {}

  // "<vuelo>-<origen>-<salida>", the first two as stored, the departure as seconds since 1970
  // in the shortest fixed-notation digits that read back to the same double, with a point and
  // always a fraction ("1700000000.0", "1700000000.25"); "0.0" without a departure. Legs with
  // the same code, origin and departure share an id.
  std::string id() const;

  // "https://<anfitrion>/data/flights/<code>", where the code is `vuelo` without its U+0020
  // spaces, in small letters, and must be two ASCII letters or digits, at least one a letter,
  // then one to four ASCII digits, nothing else. Nothing for any other code, or when the
  // result is not a URL.
  std::optional<plataforma::red::Url> enlaceDelEstado(std::string_view anfitrion = kAnfitrionDelEstado) const;

  friend bool operator==(const Tramo&, const Tramo&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "tramo", campo("vuelo", &Tramo::vuelo), campo("compania", &Tramo::compania), campo("origen", &Tramo::origen),
        campo("destino", &Tramo::destino), campo("salida", &Tramo::salida), campo("llegada", &Tramo::llegada),
        campo("aeropuertoSalida", &Tramo::aeropuertoSalida), campo("aeropuertoLlegada", &Tramo::aeropuertoLlegada),
        campo("terminalSalida", &Tramo::terminalSalida), campo("terminalLlegada", &Tramo::terminalLlegada),
        campo("duracion", &Tramo::duracion), campo("avion", &Tramo::avion), campo("asiento", &Tramo::asiento),
        campo("cabina", &Tramo::cabina), campo("facturado", &Tramo::facturado));
  }
};

// `DetallesDeReserva{}` has every field absent. An absent list differs from an empty one.
struct DetallesDeReserva {
  // Coded as its raw value, the case name: "desayuno", "almuerzo", "cena", "todoIncluido".
  enum class Comida { desayuno, almuerzo, cena, todoIncluido };

  std::optional<std::string> pin;
  std::optional<std::string> horasEntrada;  // as written
  std::optional<std::string> horasSalida;   // as written
  std::optional<std::int64_t> habitaciones;
  std::optional<std::string> grupo;   // the party, as written
  std::optional<std::string> precio;  // as written, currency included
  std::optional<std::vector<Comida>> comidas;
  std::optional<plataforma::tiempo::Fecha> cancelarGratisHasta;
  std::optional<bool> cancelarGratisSiempre;
  std::optional<std::string> billete;
  std::optional<std::vector<Tramo>> tramos;
  std::optional<std::string> zona;  // IANA identifier of the zone the dates were read in

  // The zone of `zona` when the time-zone data knows it; otherwise `delAparato`, the device's
  // current zone (never the core's Madrid default).
  plataforma::tiempo::Zona zonaDeLectura(const plataforma::tiempo::Zona& delAparato) const;

  friend bool operator==(const DetallesDeReserva&, const DetallesDeReserva&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    using D = DetallesDeReserva;
    return plataforma::json::registro(
        "detalles", campo("pin", &D::pin), campo("horasEntrada", &D::horasEntrada),
        campo("horasSalida", &D::horasSalida), campo("habitaciones", &D::habitaciones), campo("grupo", &D::grupo),
        campo("precio", &D::precio), campo("comidas", &D::comidas),
        campo("cancelarGratisHasta", &D::cancelarGratisHasta),
        campo("cancelarGratisSiempre", &D::cancelarGratisSiempre), campo("billete", &D::billete),
        campo("tramos", &D::tramos), campo("zona", &D::zona));
  }
};

inline constexpr auto kCasosDeComida =
    plataforma::json::casos<DetallesDeReserva::Comida>({{DetallesDeReserva::Comida::desayuno, "desayuno"},
                                                       {DetallesDeReserva::Comida::almuerzo, "almuerzo"},
                                                       {DetallesDeReserva::Comida::cena, "cena"},
                                                       {DetallesDeReserva::Comida::todoIncluido, "todoIncluido"}});
constexpr const auto& casosDe(DetallesDeReserva::Comida) { return kCasosDeComida; }

inline constexpr std::array<DetallesDeReserva::Comida, 4> kComidas = kCasosDeComida.todos();

inline std::string_view valorCrudo(DetallesDeReserva::Comida comida) { return kCasosDeComida.crudo(comida); }
// Nothing for any text but the four raw values, compared exactly.
inline std::optional<DetallesDeReserva::Comida> comida(std::string_view crudo) { return kCasosDeComida.caso(crudo); }

}  // namespace sirel

template <>
struct std::hash<sirel::Tramo> : plataforma::json::HashPorCampos<sirel::Tramo> {};

template <>
struct std::hash<sirel::DetallesDeReserva> : plataforma::json::HashPorCampos<sirel::DetallesDeReserva> {};
