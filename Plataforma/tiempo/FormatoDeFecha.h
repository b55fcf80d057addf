// Instants written in a locale and a time zone as the platform's date formatter writes them:
// by an ICU date pattern ("EEEE d 'de' MMMM"), or in the locale's own date and time styles
// (ICU's short, medium, long and full). The calendar is the locale's own (Gregorian for
// "es_ES", with Julian days before October 1582) unless the caller pins one.
//
// Threads: any. Each thread keeps the few formatters it used last, so that writing many
// instants with the same pattern or styles and locale builds one formatter, not one each.
#pragma once

#include <string>
#include <string_view>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"

namespace plataforma::tiempo {

// `fecha` written with `patron` in the locale `localizacion` ("es_ES") and `zona`. An instant
// that is not finite, or a pattern ICU refuses, gives the empty text.
std::string conPatron(Fecha fecha, const Zona& zona, std::string_view patron, std::string_view localizacion);

// A date or time style: `ninguno` leaves that half out; the others are ICU's (and the
// platform's) short, medium, long and full forms ("5/3/24", "5 mar 2024", "5 de marzo de
// 2024", "martes, 5 de marzo de 2024" for the date in "es_ES").
enum class Estilo { ninguno, corto, medio, largo, completo };

// `fecha` written in the styles `deFecha` and `deHora` of the locale `localizacion` in `zona`,
// date and time joined as the locale joins them. `calendario` pins a calendar by ICU's name
// ("gregorian", "buddhist", "japanese", …; a name ICU does not know gives the Gregorian);
// empty keeps the locale's own, or the one its "@calendar=" keyword names. Both styles
// `ninguno`, or an instant that is not finite, give the empty text.
std::string conEstilos(Fecha fecha, const Zona& zona, Estilo deFecha, Estilo deHora, std::string_view localizacion,
                       std::string_view calendario = {});

}  // namespace plataforma::tiempo
