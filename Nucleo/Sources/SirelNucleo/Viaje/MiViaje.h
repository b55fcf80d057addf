// A trip's bookings (flights, stays, activities, rentals) and the trip that holds them, kept as
// one sealed JSON document "viaje.sirel" in the trip's folder. The trip is a plain value: the
// caller reads the file, changes the value and writes it back whole; nothing here touches the
// file by itself.
//
// JSON, read strictly: "id", "tipo" and "titulo" of a booking and "nombre" and "reservas" of the
// trip are required; every other field is written only when present and a missing or null key
// reads as absent. A wrong kind of value, an unknown booking kind, a malformed UUID, a date
// that is not a number, or any element of "reservas" that does not decode fails the whole trip
// with Fallo<ErrorJSON>: nothing is dropped or repaired. Unknown keys are ignored. Ids are
// written in upper case and read in any case; instants as seconds since 2001-01-01.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/DetallesDeReserva.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// Coded as its raw value, the case name: "vuelo", "hotel", "actividad", "alquiler".
enum class TipoDeReserva { vuelo, hotel, actividad, alquiler };

inline constexpr auto kCasosDeTipoDeReserva = plataforma::json::casos<TipoDeReserva>({{TipoDeReserva::vuelo, "vuelo"},
                                                                                     {TipoDeReserva::hotel, "hotel"},
                                                                                     {TipoDeReserva::actividad, "actividad"},
                                                                                     {TipoDeReserva::alquiler, "alquiler"}});
constexpr const auto& casosDe(TipoDeReserva) { return kCasosDeTipoDeReserva; }

inline constexpr std::array<TipoDeReserva, 4> kTiposDeReserva = kCasosDeTipoDeReserva.todos();

inline std::string_view valorCrudo(TipoDeReserva tipo) { return kCasosDeTipoDeReserva.crudo(tipo); }
// Nothing for any text but the four raw values, compared exactly (nothing trimmed).
inline std::optional<TipoDeReserva> tipoDeReserva(std::string_view crudo) { return kCasosDeTipoDeReserva.caso(crudo); }

// One booking, identified by `id` (a place made from it keeps the same id). Built from every
// field in order, none checked, trimmed or filled in. Equality and hashing take every field.
struct Reserva {
  plataforma::base::Uuid id;
  TipoDeReserva tipo = TipoDeReserva::actividad;
  std::string titulo;
  std::optional<std::string> direccion;
  std::optional<Coordenadas> coordenadas;
  std::optional<std::string> telefono;
  std::optional<std::string> correo;
  std::optional<std::string> numeroDeReserva;  // the booking reference
  std::optional<plataforma::tiempo::Fecha> desde;
  std::optional<plataforma::tiempo::Fecha> hasta;
  std::optional<std::string> nota;
  std::optional<std::string> habitacion;
  std::optional<std::string> redWifi;
  std::optional<std::string> claveWifi;
  std::optional<DetallesDeReserva> detalles;

  Reserva() = default;
  Reserva(plataforma::base::Uuid id_, TipoDeReserva tipo_, std::string titulo_,
          std::optional<std::string> direccion_ = std::nullopt, std::optional<Coordenadas> coordenadas_ = std::nullopt,
          std::optional<std::string> telefono_ = std::nullopt, std::optional<std::string> correo_ = std::nullopt,
          std::optional<std::string> numeroDeReserva_ = std::nullopt,
          std::optional<plataforma::tiempo::Fecha> desde_ = std::nullopt,
          std::optional<plataforma::tiempo::Fecha> hasta_ = std::nullopt, std::optional<std::string> nota_ = std::nullopt,
          std::optional<std::string> habitacion_ = std::nullopt, std::optional<std::string> redWifi_ = std::nullopt,
          std::optional<std::string> claveWifi_ = std::nullopt,
          std::optional<DetallesDeReserva> detalles_ = std::nullopt)
      : id(id_), tipo(tipo_), titulo(std::move(titulo_)), direccion(std::move(direccion_)), coordenadas(coordenadas_),
        telefono(std::move(telefono_)), correo(std::move(correo_)), numeroDeReserva(std::move(numeroDeReserva_)),
        desde(desde_), hasta(hasta_), nota(std::move(nota_)), habitacion(std::move(habitacion_)),
        redWifi(std::move(redWifi_)), claveWifi(std::move(claveWifi_)), detalles(std::move(detalles_)) {}

  // Views computed on each call; none fails or throws.

  // Nights of a hotel stay or a rental: whole calendar days from the day of `desde` to the day
  // of `hasta` (clock times play no part; a day with a clock change counts as one), read in
  // the details' zone (DetallesDeReserva::zonaDeLectura), or in `zonaDelAparato` without
  // details. Nothing for a flight or an activity, without either date, or when `hasta`'s day
  // comes before `desde`'s.
  std::optional<std::int64_t> noches(const plataforma::tiempo::Zona& zonaDelAparato) const;
  // "Wifi: <red>" and "Contraseña: <clave>", each looked up in the core's texts under "Wifi: %@"
  // and "Contraseña: %@", one line each for the fields present (an empty one included), joined
  // by a line feed; nothing when neither is present.
  std::optional<std::string> textoDelWifi() const;
  // The booking as a place with the same id: kind hotel for a hotel, transporte for a flight,
  // otros for the rest; the title as its name; the address to go to (the address trimmed of
  // spaces and tabs when that leaves something; else, for a first flight leg with an origin,
  // "<departure airport> (<origen>)" or "<origen> airport"; else the address as stored);
  // position, telephone and e-mail copied. The other fields of a place are left absent.
  Sitio comoSitio() const;

  friend bool operator==(const Reserva&, const Reserva&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "reserva", campo("id", &Reserva::id), campo("tipo", &Reserva::tipo), campo("titulo", &Reserva::titulo),
        campo("direccion", &Reserva::direccion), campo("coordenadas", &Reserva::coordenadas),
        campo("telefono", &Reserva::telefono), campo("correo", &Reserva::correo),
        campo("numeroDeReserva", &Reserva::numeroDeReserva), campo("desde", &Reserva::desde),
        campo("hasta", &Reserva::hasta), campo("nota", &Reserva::nota), campo("habitacion", &Reserva::habitacion),
        campo("redWifi", &Reserva::redWifi), campo("claveWifi", &Reserva::claveWifi),
        campo("detalles", &Reserva::detalles));
  }
};

// The trip: its name and its bookings in stored order (a new booking goes last, a replaced one
// keeps its place). Equality over both fields.
struct MiViaje {
  static constexpr const char* kNombreDeFichero = "viaje.sirel";

  std::string nombre;
  std::vector<Reserva> reservas;

  // The sealed file `carpeta`/"viaje.sirel" under `cifrado`. Builds the value only: nothing is
  // read, written or created.
  static FicheroCifrado<MiViaje> fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado);

  // Every booking in display order, computed on each call: those with `desde` by `desde`
  // ascending (equal starts in stored order), then those without it in stored order. `hasta`
  // plays no part.
  std::vector<Reserva> ordenadas() const;
  // The bookings of ordenadas() that have not ended: whose end (`hasta`, else `desde`) is at or
  // after `ahora`, or that have no date at all.
  std::vector<Reserva> proximas(plataforma::tiempo::Fecha ahora) const;

  // Puts `reserva` in place of the first booking with its id, or last when none has it, and
  // gives true. A title that is empty once trimmed of white space and line breaks stores
  // nothing and gives false (the title is stored untrimmed).
  bool guardar(const Reserva& reserva);
  // Removes every booking with that id; the others keep their order.
  void borrar(const plataforma::base::Uuid& id);

  struct AlDia {
    Reserva reserva;  // the booking to save
    bool yaEstaba = false;
    friend bool operator==(const AlDia&, const AlDia&) = default;
  };
  // A booking read anew, matched with the first booking of the trip of the same kind whose
  // reference equals its reference trimmed of spaces and tabs (the kept one as stored; texts
  // equal when canonically equivalent). Matched: the new reading's title, times, address,
  // reference (untrimmed) and details, its position, telephone and e-mail when present, under
  // the kept booking's id, with the kept room and Wi-Fi fields always and the kept note when
  // it has one; yaEstaba true. Otherwise, or without a reference that trims to something, the
  // booking unchanged and false. Changes nothing.
  AlDia alDia(const Reserva& nueva) const;

  friend bool operator==(const MiViaje&, const MiViaje&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("viaje", campo("nombre", &MiViaje::nombre), campo("reservas", &MiViaje::reservas));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Reserva> : plataforma::json::HashPorCampos<sirel::Reserva> {};
