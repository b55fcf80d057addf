// Reads one short Spanish sentence as a reminder ("Recuérdame mañana a las 8 que tengo que
// llamar a Juan") or the mention of an appointment ("Reunión con Marta el lunes a las 10").
//
// A sentence is a reminder when it opens with an order to remind (FraseDicha::sacarOrden), and
// an appointment when, without one, any of its words is "cita", "reunión" or "quedada"; any
// other sentence gives nothing. The interval, hour, part of the day and day are then read in
// that order from the words left free and resolved in the Gregorian calendar of `zona`
// (Resolver); the words nobody took are the title ("Recordatorio" or "Cita" when none are
// left). A date that cannot be resolved leaves `fecha` absent. Never fails; keeps nothing
// between calls; any thread may call it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Avisos/Aviso.h"

namespace sirel {

struct InterpreteDeAvisos {
  plataforma::tiempo::Zona zona;
  // The current instant; called once per sentence that is a reminder or an appointment, from
  // the caller's thread.
  std::function<plataforma::tiempo::Fecha()> reloj;

  // The folded words that mark an appointment: "cita", "reunion", "quedada".
  static const std::unordered_set<std::string_view>& palabrasDeCita();

  // The reminder or appointment in `frase`, or nothing.
  std::optional<Aviso> entender(std::string_view frase) const;

  // What the user asked the voice assistant to be reminded of: nothing for a text without a
  // letter or a number; else what entender reads in it, or failing that in "recuérdame " + the
  // text (so no order word is needed).
  std::optional<Aviso> pedido(std::string_view texto) const;
};

}  // namespace sirel
