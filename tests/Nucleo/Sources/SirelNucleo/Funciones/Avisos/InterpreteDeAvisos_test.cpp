/*
 * Checks the full path from a Spanish sentence to an Aviso: whether it is accepted, its kind, its
 * title, and the instant it names in a given time zone. The interpreter gets its zone and a clock
 * function from outside, so the tests run against a stopped clock. Expected instants are written
 * in UTC and worked out with std::chrono, independently of the calendar code being tested. Most of
 * the tables circle around the hard spots of local time: hours already passed, skipped or repeated
 * hours, and the ends of months and years.
 */
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"

namespace plataforma::tiempo {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of its
// type. Without std::fixed a value of hundreds of millions of seconds would print in exponent
// form, and two instants a minute apart could look equal.
void PrintTo(const Fecha& f, std::ostream* os) { *os << "Fecha{" << std::fixed << f.desde2001 << "}"; }
}  // namespace plataforma::tiempo

namespace sirel {
void PrintTo(const Aviso& a, std::ostream* os) {
  *os << "{" << valorCrudo(a.tipo) << ", \"" << a.titulo << "\", ";
  // Calls the printer above by its full name, since the date is optional and has to be unwrapped
  // first.
  if (a.fecha) plataforma::tiempo::PrintTo(*a.fecha, os);
  else *os << "sin fecha";
  *os << ", " << (a.conHora ? "con hora" : "sin hora") << "}";
}
}  // namespace sirel

namespace {

using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using sirel::Aviso;
using sirel::InterpreteDeAvisos;
using Tipo = sirel::Aviso::Tipo;

// An instant from UTC components, worked out without the calendar under test.
Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0) {
  using namespace std::chrono;
  // The date alone is midnight UTC, and the time is added to it. Madrid is two hours ahead in
  // summer and one in winter, so 16:00 there on 4 June is written utc(2025, 6, 4, 14).
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

// The clock captures the instant by value and returns the same one at each call. The zone name
// must be one that conId finds, because the result is dereferenced at once.
InterpreteDeAvisos interprete(const char* zona, Fecha ahora) {
  return InterpreteDeAvisos{*Zona::conId(zona), [ahora] { return ahora; }};
}

// Wednesday 4 June 2025, 16:00 in Madrid (summer time, UTC+2).
const Fecha kMiercoles = utc(2025, 6, 4, 14);

TEST(InterpreteDeAvisos, WorkedExamples) {
  struct Caso {
    const char* frase;
    std::optional<Aviso> aviso;
  };
  // An order makes a recordatorio even when the sentence also names an appointment, as in "apunta
  // la cita del médico". Without an order, a word such as "cita" or "reunión" is needed, or there
  // is no answer. When no words are left for the title, "Recordatorio" is used. A day without an
  // hour gets 9:00 local time, 07:00 UTC here, with conHora false; "por la mañana" gives the same
  // instant but with conHora true.
  const std::vector<Caso> casos = {
      {"Recuérdame mañana a las 8 que tengo que llamar a Juan",
       Aviso{Tipo::recordatorio, "Tengo que llamar a Juan", utc(2025, 6, 5, 6), true}},
      {"Avísame en 10 minutos de sacar la ropa", Aviso{Tipo::recordatorio, "Sacar la ropa", utc(2025, 6, 4, 14, 10), true}},
      {"Tengo cita con el dentista mañana", Aviso{Tipo::cita, "Cita con el dentista", utc(2025, 6, 5, 7), false}},
      {"Reunión con Marta el lunes a las 5", Aviso{Tipo::cita, "Reunión con Marta", utc(2025, 6, 9, 15), true}},
      {"Recordatorio", Aviso{Tipo::recordatorio, "Recordatorio", std::nullopt, false}},
      {"Compra pan", std::nullopt},
      {"", std::nullopt},
      {"Por favor, recuérdame llamar a Juan", std::nullopt},  // an order must open the sentence
      {"Por favor, recuérdame la cita", Aviso{Tipo::cita, "Por favor recuérdame la cita", std::nullopt, false}},
      {"Tengo reunión el martes a las 5", Aviso{Tipo::cita, "Reunión", utc(2025, 6, 10, 15), true}},
      {"Tengo una cita", Aviso{Tipo::cita, "Tengo una cita", std::nullopt, false}},
      {"Pon un recordatorio para mañana", Aviso{Tipo::recordatorio, "Recordatorio", utc(2025, 6, 5, 7), false}},
      {"Mañana quedada con los del trabajo",
       Aviso{Tipo::cita, "Quedada con los del trabajo", utc(2025, 6, 5, 7), false}},
      {"cita", Aviso{Tipo::cita, "Cita", std::nullopt, false}},
      {"Recuérdame a las 10:30 de pagar la luz.", Aviso{Tipo::recordatorio, "Pagar la luz", utc(2025, 6, 5, 8, 30), true}},
      {"Avísame de que mañana por la mañana viene el técnico",
       Aviso{Tipo::recordatorio, "Viene el técnico", utc(2025, 6, 5, 7), true}},
      {"recuérdame llamar a Juan a las 25", Aviso{Tipo::recordatorio, "Llamar a Juan a las 25", std::nullopt, false}},
      {"apunta la cita del médico el 5 de mayo de 2026 a las 9 y cuarto",
       Aviso{Tipo::recordatorio, "La cita del médico", utc(2026, 5, 5, 7, 15), true}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(interprete("Europe/Madrid", kMiercoles).entender(c.frase), c.aviso) << c.frase;
  }
}

// Phrases read against a fixed clock: the resolved instant and whether it carries a time.
struct Caso {
  const char* frase;
  std::optional<Fecha> fecha;
  bool conHora;
};

void comprobar(const char* zona, Fecha ahora, const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    // The added order gets each phrase accepted as a reminder, so a case with an expected nullopt
    // is about the date and not about the sentence being refused.
    const std::optional<Aviso> aviso = interprete(zona, ahora).entender(std::string("Recuérdame ") + c.frase);
    // aviso is dereferenced below, so a missing one must stop here. ASSERT_TRUE leaves just this
    // helper: the rest of this table is skipped, but the test goes on with its next comprobar
    // call.
    ASSERT_TRUE(aviso) << c.frase;
    EXPECT_EQ(aviso->fecha, c.fecha) << zona << ": " << c.frase;
    EXPECT_EQ(aviso->conHora, c.conHora) << zona << ": " << c.frase;
  }
}

// A weekday said on that same weekday means a week later, unless "este" is said. A day of the
// month may be today, and once passed it moves to the next month, or to the next year if the month
// was named. With a year it stays put, even in the past. A date that does not exist gives no
// instant at all; it is not shifted to a nearby day.
TEST(InterpreteDeAvisos, DaysAndTimesOnAnOrdinaryWednesday) {
  // An hour with no day means its next occurrence, strictly after now: at 16:00, "a las 16" is
  // tomorrow. Hours 1 to 6 without a part of the day are moved to the afternoon, so "a las 5" is
  // 17:00, while "a las 7" stays 07:00. Parts of the day have hours of their own: morning 9:00,
  // "mediodía" 14:00, afternoon 17:00, night 21:00. An interval in days can be combined with an
  // hour; one in hours counts from the clock.
  comprobar("Europe/Madrid", kMiercoles,
            {
                {"mañana", utc(2025, 6, 5, 7), false},
                {"el viernes", utc(2025, 6, 6, 7), false},
                {"a las 10", utc(2025, 6, 5, 8), true},            // passed today: tomorrow
                {"a las 17", utc(2025, 6, 4, 15), true},
                {"a las 16", utc(2025, 6, 5, 14), true},           // now counts as passed
                {"esta noche", utc(2025, 6, 4, 19), true},
                {"a mediodía", utc(2025, 6, 5, 12), true},
                {"dentro de 3 días a las 8", utc(2025, 6, 7, 6), true},
                {"dentro de 2 horas", utc(2025, 6, 4, 16), true},
                {"el miércoles", utc(2025, 6, 11, 7), false},      // a week on
                {"este miércoles", utc(2025, 6, 4, 7), false},     // today
                {"el 4", utc(2025, 6, 4, 7), false},               // today counts
                {"el 3", utc(2025, 7, 3, 7), false},
                {"el 3 de junio", utc(2026, 6, 3, 7), false},
                {"el 3 de junio de 2025", utc(2025, 6, 3, 7), false},  // a year is never moved
                {"el 31", utc(2025, 7, 31, 7), false},             // June has 30 days
                {"el 31 de junio", std::nullopt, false},
                {"el 30 de febrero", std::nullopt, false},
                {"el 29 de febrero", std::nullopt, false},
                {"esta mañana", utc(2025, 6, 4, 7), true},          // past, but said as today
                {"por la mañana", utc(2025, 6, 5, 7), true},
                {"mañana a las 10", utc(2025, 6, 5, 8), true},
                {"el lunes a las 10", utc(2025, 6, 9, 8), true},
                {"a las 5", utc(2025, 6, 4, 15), true},             // 1 to 6 are afternoon hours
                {"a las 7", utc(2025, 6, 5, 5), true},
                {"a las 24", utc(2025, 6, 4, 22), true},            // midnight starting tomorrow
                {"a las 12 de la noche", utc(2025, 6, 5, 10), true},  // noon, as read
                {"a las 12 de la madrugada", utc(2025, 6, 4, 22), true},
                {"a la una del mediodía", utc(2025, 6, 5, 11), true},
                {"a las 8 de la tarde", utc(2025, 6, 4, 18), true},
                {"pasado mañana a las 9 de la noche", utc(2025, 6, 6, 19), true},
                {"a las 24 de la noche", std::nullopt, false},      // no hour 24 on a clock
                {"en 0 minutos", kMiercoles, true},
                {"dentro de media hora", utc(2025, 6, 4, 14, 30), true},
                {"el día 12 por la tarde", utc(2025, 6, 12, 15), true},
                {"el jueves que viene a las 9 menos cuarto", utc(2025, 6, 5, 6, 45), true},
                {"en 2 días y mañana", utc(2025, 6, 5, 7), false},  // the day said wins over days
                {"en 5000000000 semanas", std::nullopt, false},     // beyond the calendar
                {"en 9999999999999999999 horas", std::nullopt, false},  // no number: no interval
                {"el 5 de mayo de 99999999999", std::nullopt, false},
            });
}

// Two routes lead to a skipped 02:30 and end differently. Setting the time on the named day gives
// 01:00 UTC, which is 03:00 on the new clock. Moving today's passed 02:30 on by a day gives 01:30
// UTC, or 03:30. Hours are elapsed time: three hours after 23:00 the wall clock shows 03:00.
// "dentro de 1 día" is a calendar day and lands on 9:00.
TEST(InterpreteDeAvisos, SpringForwardInMadrid) {
  // Saturday 29 March 2025, 23:00 (UTC+1); at 02:00 the clocks jump to 03:00 (UTC+2).
  comprobar("Europe/Madrid", utc(2025, 3, 29, 22),
            {
                {"mañana", utc(2025, 3, 30, 7), false},
                {"mañana a las 10", utc(2025, 3, 30, 8), true},
                {"dentro de 1 día", utc(2025, 3, 30, 7), false},
                {"en 3 horas", utc(2025, 3, 30, 1), true},
                {"el lunes a las 9", utc(2025, 3, 31, 7), true},
                // A time of day set on the day that skips it: the instant the clocks jump.
                {"mañana a las 2 y media de la madrugada", utc(2025, 3, 30, 1), true},
                // Today's 02:30 has passed; a day later it does not exist and moves on by the gap.
                {"a las 2 y media de la madrugada", utc(2025, 3, 30, 1, 30), true},
            });
  // Sunday 30 March, 00:30 (UTC+1), before the jump.
  comprobar("Europe/Madrid", utc(2025, 3, 29, 23, 30),
            {
                {"a las 2 y media de la madrugada", utc(2025, 3, 30, 1), true},
                {"a las 3 de la madrugada", utc(2025, 3, 30, 1), true},
                {"hoy", utc(2025, 3, 30, 7), false},
            });
}

// 02:30 happens twice that night, at 00:30 UTC and at 01:30 UTC, and the first is the one chosen.
// At the second 02:15 that instant already lies behind, so a bare "a las 2 y media" goes to the
// 27th, although the clock will show 02:30 again in a quarter of an hour. Saying "esta madrugada"
// keeps it on the same day even though it has passed. "en 24 horas" lands at 19:00, an hour
// earlier on the wall clock than it started.
TEST(InterpreteDeAvisos, FallBackInMadrid) {
  // Saturday 25 October 2025, 20:00 (UTC+2); at 03:00 the clocks go back to 02:00 (UTC+1).
  comprobar("Europe/Madrid", utc(2025, 10, 25, 18),
            {
                {"mañana", utc(2025, 10, 26, 8), false},
                {"mañana a las 10", utc(2025, 10, 26, 9), true},
                {"en 24 horas", utc(2025, 10, 26, 18), true},
                {"mañana a las 2 y media de la madrugada", utc(2025, 10, 26, 0, 30), true},  // the first
                {"a las 2 y media de la madrugada", utc(2025, 10, 26, 0, 30), true},
                {"a las 3 de la madrugada", utc(2025, 10, 26, 2), true},
            });
  // Sunday 26 October, 02:15 the second time (UTC+1): the first 02:30 has passed.
  comprobar("Europe/Madrid", utc(2025, 10, 26, 1, 15),
            {
                {"a las 2 y media de la madrugada", utc(2025, 10, 27, 1, 30), true},
                {"esta madrugada a las 2 y media", utc(2025, 10, 26, 0, 30), true},
                {"hoy a las 10", utc(2025, 10, 26, 9), true},
            });
}

// A bare day of the month is tried in the current month and then in the next, no further: "el 30"
// said on 31 January does not reach March. From mid-April "el 31" is May's, since April has none.
// "el 31" on the day itself still counts, though its 9:00 was nine hours earlier.
TEST(InterpreteDeAvisos, MonthEnds) {
  // Friday 31 January 2025, 18:00 (UTC+1).
  comprobar("Europe/Madrid", utc(2025, 1, 31, 17),
            {
                {"mañana", utc(2025, 2, 1, 8), false},
                {"el 31", utc(2025, 1, 31, 8), false},
                {"el 30", std::nullopt, false},  // passed, and February has no 30th
                {"el 1", utc(2025, 2, 1, 8), false},
                {"el 28 a las 10", utc(2025, 2, 28, 9), true},
                {"dentro de una semana", utc(2025, 2, 7, 8), false},
                {"el lunes", utc(2025, 2, 3, 8), false},
            });
  // Tuesday 15 April 2025, 12:00 (UTC+2).
  comprobar("Europe/Madrid", utc(2025, 4, 15, 10), {{"el 31", utc(2025, 5, 31, 7), false}});
  // 29 February: today or later in a leap year, never past it.
  comprobar("Europe/Madrid", utc(2024, 2, 10, 11), {{"el 29 de febrero", utc(2024, 2, 29, 8), false}});
  // The day has passed for 2024, and the one other year tried, 2025, has no 29 February. The
  // search does not run on to 2028.
  comprobar("Europe/Madrid", utc(2024, 3, 10, 11), {{"el 29 de febrero", std::nullopt, false}});
}

// Day, month, weekday and hour must each carry over into 2026. "en 2 horas" ends at 23:00 UTC on
// 31 December, which is already midnight of the new year in Madrid, so the expected value shows
// the old year.
TEST(InterpreteDeAvisos, YearEnd) {
  // Wednesday 31 December 2025, 22:00 (UTC+1).
  comprobar("Europe/Madrid", utc(2025, 12, 31, 21),
            {
                {"mañana a las 10", utc(2026, 1, 1, 9), true},
                {"el 5 de enero", utc(2026, 1, 5, 8), false},
                {"el 15", utc(2026, 1, 15, 8), false},  // December's has passed
                {"el viernes", utc(2026, 1, 2, 8), false},
                {"a las 8", utc(2026, 1, 1, 7), true},
                {"en 2 horas", utc(2025, 12, 31, 23), true},
                {"el 31 de diciembre", utc(2025, 12, 31, 8), false},
                {"dentro de 3 días", utc(2026, 1, 3, 8), false},
            });
}

// In both zones the local date and the UTC date differ, so code that took "today" from UTC would
// fail. In New York it is still the 8th while UTC has the 9th: "esta noche" is 21:00 local, 02:00
// UTC. In Tokyo, 23:00 passed half an hour ago, so "a las 11 de la noche" goes to 1 January, 14:00
// UTC.
TEST(InterpreteDeAvisos, OtherZones) {
  // Saturday 8 March 2025, 20:00 in New York (UTC−5); the clocks jump at 02:00 on Sunday.
  comprobar("America/New_York", utc(2025, 3, 9, 1),
            {
                {"mañana", utc(2025, 3, 9, 13), false},
                {"mañana a las 10", utc(2025, 3, 9, 14), true},
                {"esta noche", utc(2025, 3, 9, 2), true},
                {"mañana a las 2 y media de la madrugada", utc(2025, 3, 9, 7), true},
                {"a las 2 y media de la madrugada", utc(2025, 3, 9, 7, 30), true},
            });
  // Wednesday 31 December 2025, 23:30 in Tokyo (UTC+9): already the new year's eve's last hour.
  comprobar("Asia/Tokyo", utc(2025, 12, 31, 14, 30),
            {
                {"mañana", utc(2026, 1, 1, 0), false},
                {"a las 11 de la noche", utc(2026, 1, 1, 14), true},
                {"el jueves", utc(2026, 1, 1, 0), false},
            });
}

// One reading per answer keeps the whole calculation on a single instant, even if midnight passes
// meanwhile. A refused sentence costs no reading although it contains "mañana", so the refusal
// comes before dates are resolved. An accepted one reads the clock even when it names no date.
TEST(InterpreteDeAvisos, ReadsTheClockOnlyForAnAnswer) {
  std::atomic<int> lecturas = 0;
  // The lambda holds the counter by reference, so the counter is declared first and outlives the
  // interpreter.
  const InterpreteDeAvisos interprete{*Zona::conId("Europe/Madrid"), [&] {
                                        ++lecturas;
                                        return kMiercoles;
                                      }};
  EXPECT_FALSE(interprete.entender("Compra pan mañana"));
  EXPECT_EQ(lecturas, 0);
  EXPECT_TRUE(interprete.entender("Recuérdame comprar pan"));
  EXPECT_EQ(lecturas, 1);
  EXPECT_TRUE(interprete.entender("Cita mañana"));
  EXPECT_EQ(lecturas, 2);
}

TEST(Aviso, EqualityAndItsKind) {
  const Aviso a{Tipo::cita, "Cita", utc(2025, 6, 5, 7), false};
  // The extra parentheses are needed because the preprocessor does not see braces as grouping:
  // their commas would split the macro's arguments. The lines below change one field at a time, so
  // a field left out of the comparison shows up on its own line.
  EXPECT_EQ(a, (Aviso{Tipo::cita, "Cita", utc(2025, 6, 5, 7), false}));
  EXPECT_NE(a, (Aviso{Tipo::cita, "Cita", utc(2025, 6, 5, 7), true}));
  EXPECT_NE(a, (Aviso{Tipo::recordatorio, "Cita", utc(2025, 6, 5, 7), false}));
  EXPECT_NE(a, (Aviso{Tipo::cita, "cita", utc(2025, 6, 5, 7), false}));
  EXPECT_NE(a, (Aviso{Tipo::cita, "Cita", std::nullopt, false}));

  // Each kind must survive the trip to text and back, both as a raw value and as JSON.
  for (Tipo tipo : {Tipo::recordatorio, Tipo::cita}) {
    EXPECT_EQ(sirel::tipoDeAviso(sirel::valorCrudo(tipo)), tipo);
    EXPECT_EQ(plataforma::json::decodificar<Tipo>(plataforma::json::codificar(tipo)), tipo);
  }
  // The round trip alone would still pass if the text were renamed on both sides; this fixes the
  // stored spelling.
  EXPECT_EQ(plataforma::json::codificar(Tipo::cita), "\"cita\"");
  EXPECT_EQ(sirel::tipoDeAviso("Cita"), std::nullopt);
  // An unknown name and a value of the wrong type raise the same error, whereas tipoDeAviso
  // answers an unknown name with nullopt.
  EXPECT_THROW(plataforma::json::decodificar<Tipo>("\"aviso\""), plataforma::json::FalloJSON);
  EXPECT_THROW(plataforma::json::decodificar<Tipo>("1"), plataforma::json::FalloJSON);
}

}  // namespace
