// Instants written by an ICU date pattern ("EEEE d 'de' MMMM") in a locale and a time zone, as
// the platform's date formatter writes them (Gregorian calendar, Julian days before October
// 1582). A new formatter is made on each call: nothing is shared between threads.
#pragma once

#include <string>
#include <string_view>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::tiempo {

// `fecha` written with `patron` in the locale `localizacion` ("es_ES") and `zona`. An instant
// that is not finite, or a pattern ICU refuses, gives the empty text.
std::string conPatron(Fecha fecha, const Zona& zona, std::string_view patron, std::string_view localizacion);

}  // namespace plataforma::tiempo
