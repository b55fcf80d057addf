// What the text recognised in a photo says of a booking or a place: eleven optional texts. An
// absent field means nothing was found; an empty text counts as present. Its JSON form is an
// object with the field names as keys and a text for each present field; reading it, a missing
// key or a null is an absent field and other keys are ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct Reserva;
struct Sitio;

struct DatosDeFoto {
  std::optional<std::string> tipo;       // "vuelo", "hotel", "alquiler" or "actividad"
  std::optional<std::string> tipoSitio;  // "hotel", "transporte", "restaurante", "museo", "playa", "zonaTuristica"
  std::optional<std::string> nombre;
  std::optional<std::string> desde;  // "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM"
  std::optional<std::string> hasta;  // the same form
  std::optional<std::string> vuelo;  // "IB3456"
  std::optional<std::string> localizador;  // in capitals
  std::optional<std::string> direccion;
  std::optional<std::string> telefono;
  std::optional<std::string> correo;
  std::optional<std::string> web;

  friend bool operator==(const DatosDeFoto&, const DatosDeFoto&) = default;

  // All eleven absent.
  bool vacio() const { return *this == DatosDeFoto{}; }

  // The present fields, by field name.
  std::map<std::string, std::string> campos() const;
  // The fields named in `campos`; other keys are ignored.
  static DatosDeFoto desdeCampos(const std::map<std::string, std::string>& campos);

  // --- Into the travel notebook's records: pure, never failing, any thread ------------------

  // A new booking (a new random id): kind from `tipo` (its raw name exactly; "hotel" when
  // absent or none), title from `nombre` (empty when absent), address, telephone and e-mail as
  // they are, `localizador` as the booking reference, `desde` and `hasta` through instante() in
  // `zona`, and a note of "Vuelo" (the flight number, unless the title already holds it,
  // case included) and "Web". No position, room, wifi or details.
  Reserva reserva(const plataforma::tiempo::Zona& zona) const;
  // A new place (a new random id): kind from `tipoSitio` (its raw name exactly; "otros" when
  // absent or none), name from `nombre` (empty when absent), address, telephone, e-mail and web
  // as they are, and a note "Reserva: <localizador>". Nothing else.
  Sitio sitio() const;

  // The instant of a date-time text "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM" in `zona`'s Gregorian
  // calendar: the text is cut at every "T" and the date at every "-", the time at every ":",
  // empty pieces dropped and pieces that are not integers (TextoFoto::entero) skipped; it takes
  // exactly three date numbers naming a real day (DiaDeFoto::real) and, with exactly two
  // pieces, exactly two time numbers, hour 0 to 23 and minute 0 to 59 (with one piece, or three
  // or more, the time is 12:00). Nothing otherwise. A local time that a clock change skips or
  // repeats maps as the calendar maps it (Calendario::fecha).
  static std::optional<plataforma::tiempo::Fecha> instante(std::string_view texto,
                                                           const plataforma::tiempo::Zona& zona);

  // "<label>: <value>" for each pair with a value (an empty one included), in order, joined by
  // line feeds; nothing when no pair has a value.
  static std::optional<std::string> nota(
      const std::vector<std::pair<std::string_view, std::optional<std::string>>>& pares);

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "datosDeFoto", campo("tipo", &DatosDeFoto::tipo), campo("tipoSitio", &DatosDeFoto::tipoSitio),
        campo("nombre", &DatosDeFoto::nombre), campo("desde", &DatosDeFoto::desde),
        campo("hasta", &DatosDeFoto::hasta), campo("vuelo", &DatosDeFoto::vuelo),
        campo("localizador", &DatosDeFoto::localizador), campo("direccion", &DatosDeFoto::direccion),
        campo("telefono", &DatosDeFoto::telefono), campo("correo", &DatosDeFoto::correo),
        campo("web", &DatosDeFoto::web));
  }
};

}  // namespace sirel
