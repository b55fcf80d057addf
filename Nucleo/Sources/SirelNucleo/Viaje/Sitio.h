// The place records every part of the travel side shares: a position, the kind of a place and
// one saved place. Plain values: nothing is checked or trimmed when they are built or read;
// whoever needs a usable position asks `validas`.
//
// JSON, read strictly: a missing required key, a value of the wrong kind, a malformed UUID or
// an unknown kind fails with Fallo<ErrorJSON>, and with it whatever holds the value. Optional
// fields are written only when present; a missing or null key reads as absent. Unknown keys
// are ignored.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// A position in degrees, never validated when built or read. Equal when both numbers compare
// equal as doubles (so a NaN equals nothing).
struct Coordenadas {
  double latitud = 0;
  double longitud = 0;

  // Both finite, |latitud| <= 90 and |longitud| <= 180, bounds included.
  bool validas() const {
    return std::isfinite(latitud) && std::isfinite(longitud) && std::fabs(latitud) <= 90 && std::fabs(longitud) <= 180;
  }

  friend bool operator==(const Coordenadas&, const Coordenadas&) = default;

  // {"latitud", "longitud"}, both required numbers.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("coordenadas", campo("latitud", &Coordenadas::latitud),
                                      campo("longitud", &Coordenadas::longitud));
  }
};

// Coded as its raw value, the case name: "hotel", "playa", "zonaTuristica", "restaurante",
// "museo", "transporte", "otros" (this order is also the order of kTiposDeSitio).
enum class TipoDeSitio { hotel, playa, zonaTuristica, restaurante, museo, transporte, otros };

inline constexpr auto kCasosDeTipoDeSitio = plataforma::json::casos<TipoDeSitio>({{TipoDeSitio::hotel, "hotel"},
                                                                                 {TipoDeSitio::playa, "playa"},
                                                                                 {TipoDeSitio::zonaTuristica, "zonaTuristica"},
                                                                                 {TipoDeSitio::restaurante, "restaurante"},
                                                                                 {TipoDeSitio::museo, "museo"},
                                                                                 {TipoDeSitio::transporte, "transporte"},
                                                                                 {TipoDeSitio::otros, "otros"}});
constexpr const auto& casosDe(TipoDeSitio) { return kCasosDeTipoDeSitio; }

inline constexpr std::array<TipoDeSitio, 7> kTiposDeSitio = kCasosDeTipoDeSitio.todos();

inline std::string_view valorCrudo(TipoDeSitio tipo) { return kCasosDeTipoDeSitio.crudo(tipo); }
// Nothing for any text but the seven raw values, compared exactly (case included).
inline std::optional<TipoDeSitio> tipoDeSitio(std::string_view crudo) { return kCasosDeTipoDeSitio.caso(crudo); }
// The kind's list label, fixed Spanish text that is never translated: "Hoteles", "Playas",
// "Zonas turísticas", "Restaurantes", "Museos", "Transporte", "Otros".
std::string_view nombre(TipoDeSitio tipo);

// One saved place. Built with its first ten fields in order; `dia`, `visitado` and `fotos`
// start absent. Equality and hashing take all thirteen fields,
// so two places with the same `id` and other data differ: stores that look for "the same
// place" compare ids themselves.
struct Sitio {
  plataforma::base::Uuid id;  // a place made from a booking keeps the booking's id
  TipoDeSitio tipo = TipoDeSitio::otros;
  std::string nombre;
  std::optional<std::string> direccion;
  std::optional<Coordenadas> coordenadas;
  std::optional<std::string> telefono;
  std::optional<std::string> correo;
  std::optional<std::string> web;
  std::optional<std::string> horario;
  std::optional<std::string> nota;
  std::optional<std::int64_t> dia;  // the day of the trip plan; absent: not planned
  std::optional<bool> visitado;     // absent counts as not visited
  std::optional<std::vector<plataforma::base::Uuid>> fotos;  // an empty list stays present

  Sitio() = default;
  // Stores every value as given: the name is not trimmed, the position not checked.
  Sitio(plataforma::base::Uuid id_, TipoDeSitio tipo_, std::string nombre_,
        std::optional<std::string> direccion_ = std::nullopt, std::optional<Coordenadas> coordenadas_ = std::nullopt,
        std::optional<std::string> telefono_ = std::nullopt, std::optional<std::string> correo_ = std::nullopt,
        std::optional<std::string> web_ = std::nullopt, std::optional<std::string> horario_ = std::nullopt,
        std::optional<std::string> nota_ = std::nullopt)
      : id(id_), tipo(tipo_), nombre(std::move(nombre_)), direccion(std::move(direccion_)),
        coordenadas(coordenadas_), telefono(std::move(telefono_)), correo(std::move(correo_)), web(std::move(web_)),
        horario(std::move(horario_)), nota(std::move(nota_)) {}

  // Takes from `otro` each of direccion, coordenadas, telefono, correo, web, horario and nota
  // that this place lacks; a present field stays, even an empty text. id, tipo, nombre, dia,
  // visitado and fotos are never touched.
  void completar(const Sitio& otro);

  friend bool operator==(const Sitio&, const Sitio&) = default;

  // "id", "tipo" and "nombre" required; every other key optional. `dia` only as an integral
  // number within 64 bits.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "sitio", campo("id", &Sitio::id), campo("tipo", &Sitio::tipo), campo("nombre", &Sitio::nombre),
        campo("direccion", &Sitio::direccion), campo("coordenadas", &Sitio::coordenadas),
        campo("telefono", &Sitio::telefono), campo("correo", &Sitio::correo), campo("web", &Sitio::web),
        campo("horario", &Sitio::horario), campo("nota", &Sitio::nota), campo("dia", &Sitio::dia),
        campo("visitado", &Sitio::visitado), campo("fotos", &Sitio::fotos));
  }
};

}  // namespace sirel

// Latitude, then longitude; both zeros hash alike.
template <>
struct std::hash<sirel::Coordenadas> : plataforma::json::HashPorCampos<sirel::Coordenadas> {};

template <>
struct std::hash<sirel::Sitio> : plataforma::json::HashPorCampos<sirel::Sitio> {};
