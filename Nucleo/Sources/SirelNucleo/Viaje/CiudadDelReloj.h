// A world-clock city of the travel notebook. A plain value; identified by `id`, equal and hashed
// over every field (doubles compare numerically, and both zeros hash alike).
//
// JSON: "id", "nombre", "zona", "latitud" and "longitud" required, "puestaSola" written only
// when present; a missing key or a value of the wrong kind fails with Fallo<ErrorJSON>, and with
// it the notebook that holds the city.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Calendario.h"

namespace sirel {

struct CiudadDelReloj {
  plataforma::base::Uuid id;
  std::string nombre;  // shown on the clock and in the hour-difference text
  std::string zona;    // an IANA identifier such as "Europe/Madrid"
  double latitud = 0;  // degrees, north positive
  double longitud = 0; // degrees, east positive
  // Set by the caller for a city put on the list without the user choosing it; nothing in the
  // core reads it.
  std::optional<bool> puestaSola;

  CiudadDelReloj() = default;
  // Every field but `puestaSola`, which starts absent.
  CiudadDelReloj(plataforma::base::Uuid id_, std::string nombre_, std::string zona_, double latitud_, double longitud_)
      : id(id_), nombre(std::move(nombre_)), zona(std::move(zona_)), latitud(latitud_), longitud(longitud_) {}

  friend bool operator==(const CiudadDelReloj&, const CiudadDelReloj&) = default;

  // The zone named by `zona`; Madrid's when the time-zone data knows no zone by that name, so a
  // clock with a bad identifier behaves as a Madrid clock everywhere. Never throws.
  plataforma::tiempo::Zona zonaHoraria() const;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("ciudad", campo("id", &CiudadDelReloj::id),
                                      campo("nombre", &CiudadDelReloj::nombre), campo("zona", &CiudadDelReloj::zona),
                                      campo("latitud", &CiudadDelReloj::latitud),
                                      campo("longitud", &CiudadDelReloj::longitud),
                                      campo("puestaSola", &CiudadDelReloj::puestaSola));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::CiudadDelReloj> : plataforma::json::HashPorCampos<sirel::CiudadDelReloj> {};
