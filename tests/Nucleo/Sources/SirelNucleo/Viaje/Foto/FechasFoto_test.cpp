/*
 * Checks how dates and times are found in the lines of a photo's text and reduced to a first and a
 * last moment. Text is folded and cut into tokens, days and times are read from the tokens, and a
 * time is attached to the last day seen before it. Two small helpers run that path, one for whole
 * lines and one for a single date. Today's date is passed in as a parameter, so a date without a
 * year reads the same whenever the tests run.
 */
#include "SirelNucleo/Viaje/Foto/FechasFoto.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {
namespace {

using Lineas = std::vector<std::string>;
using FechasFoto::Hora;
constexpr auto nada = std::nullopt;
// Today for every case that does not bring its own. It lies early in a leap year, so a later month
// such as March or May written without a year falls in 2024.
constexpr DiaDeFoto kHoy{2024, 2, 1};

FechasFoto::Extremos leer(const Lineas& lineas, DiaDeFoto hoy = kHoy) {
  return FechasFoto::desdeHasta(LineaFoto::de(lineas), hoy);
}

// Folds and tokenises the text as the readers expect, then accepts exactly one day. An empty
// result therefore means either no date or more than one.
std::optional<DiaDeFoto> unDia(const std::string& texto, DiaDeFoto hoy = kHoy) {
  const auto dias = FechasFoto::diasDe(TextoFoto::fichas(TextoFoto::doblar(texto)), hoy);
  if (dias.size() != 1) return std::nullopt;
  return dias.front();
}

TEST(FechasFotoDesdeHasta, FirstAndLastMoment) {
  // A lone moment fills the start and leaves the end empty. Times go to the day before them: in
  // "15/03/2024 10:00 18/03/2024" the 15th gets 10:00 and the 18th stays without a time. Lines
  // about issue, validity or booking dates are skipped whole, yet they do not break the link
  // between an earlier day and a later time. In "del 5 al 8 de marzo" the month belongs to the 8
  // alone, so the 5 is no date.
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> desde;
    std::optional<std::string> hasta;
  } casos[] = {
      {"check-in and check-out", {"Check-in: 15/03/2024 14:00", "Check-out: 18/03/2024 11:00"},
       "2024-03-15T14:00", "2024-03-18T11:00"},
      {"skipped lines only", {"Fecha de emisi\u00F3n: 01/02/2024", "V\u00E1lido hasta 31/12/2025"}, nada, nada},
      {"a skipped line among others", {"Emitido 01/02/2024", "Llegada 15/03/2024"}, "2024-03-15", nada},
      {"two times on one day", {"15/03/2024 10:00 - 12:00"}, "2024-03-15T10:00", "2024-03-15T12:00"},
      {"two days and one time", {"15/03/2024 10:00 18/03/2024"}, "2024-03-15T10:00", "2024-03-18"},
      {"a time joins the previous day", {"Llegada 15/03/2024", "Hora: 14:30"}, "2024-03-15T14:30", nada},
      {"a skipped line keeps the previous day", {"Llegada 15/03/2024", "Booked on 01/01/2024", "Hora: 14:30"},
       "2024-03-15T14:30", nada},
      {"a time before any date is lost", {"Hora: 09:00", "15/03/2024"}, "2024-03-15", nada},
      {"seconds are no time", {"15/03/2024 10:30:00"}, "2024-03-15", nada},
      {"date and time in one token", {"2024-03-15T10:00"}, nada, nada},
      {"a single date", {"Fecha 03.04.24"}, "2024-04-03", nada},
      {"the month name, day before", {"del 5 al 8 de marzo"}, "2024-03-08", nada},
      {"earliest and latest whatever their order", {"20/03/2024", "10/03/2024", "15/03/2024"}, "2024-03-10",
       "2024-03-20"},
      {"the untimed day first, then its times", {"15/03/2024", "16/03/2024 09:00"}, "2024-03-15",
       "2024-03-16T09:00"},
      {"no dates", {"Hotel Sol", "Calle Mayor 5"}, nada, nada},
  };
  for (const auto& c : casos) {
    const auto [desde, hasta] = leer(c.lineas);
    EXPECT_EQ(desde, c.desde) << c.nombre;
    EXPECT_EQ(hasta, c.hasta) << c.nombre;
  }
}

TEST(FechasFotoDias, NumericAndNamedDates) {
  // With the year last, the day comes first unless the second number is above 12: "03/04/2024" is
  // 3 April, while "12/25/2024" can only be 25 December. Both parts above 12 give no date. The
  // separator must be the same throughout, and a numeric date needs its year, so "3/4" is nothing.
  const struct {
    const char* texto;
    std::optional<DiaDeFoto> esperado;
    // Matters for the dates written without a year, whose year is worked out from it.
    DiaDeFoto hoy;
  } casos[] = {
      {"03/04/2024", DiaDeFoto{2024, 4, 3}, kHoy},
      {"12/25/2024", DiaDeFoto{2024, 12, 25}, kHoy},   // second number above 12
      {"2024-04-03", DiaDeFoto{2024, 4, 3}, kHoy},
      {"03.04.24", DiaDeFoto{2024, 4, 3}, kHoy},
      {"3/4", nada, kHoy},
      {"31/04/2024", nada, kHoy},
      {"13/13/2024", nada, kHoy},
      {"2024/4/3", DiaDeFoto{2024, 4, 3}, kHoy},
      {"2024-04-003", nada, kHoy},                    // year first takes two-digit month and day
      {"03-04-2024.", DiaDeFoto{2024, 4, 3}, kHoy},   // the token's trailing dot is an edge
      {"03/04-2024", nada, kHoy},                     // "/" is the separator: two pieces
      {"003/04/2024", nada, kHoy},
      {"03/04/202", nada, kHoy},
      {"3 de abril de 2024", DiaDeFoto{2024, 4, 3}, kHoy},
      {"April 3rd, 2024", DiaDeFoto{2024, 4, 3}, kHoy},
      {"3 avril 2024", DiaDeFoto{2024, 4, 3}, kHoy},
      {"1er janvier 2025", DiaDeFoto{2025, 1, 1}, kHoy},
      {"3\u00BA de mayo", DiaDeFoto{2024, 5, 3}, kHoy},
      {"5 de enero", DiaDeFoto{2025, 1, 5}, DiaDeFoto{2024, 12, 20}},
      {"1 de diciembre", DiaDeFoto{2024, 12, 1}, DiaDeFoto{2024, 12, 20}},
      {"29 de febrero", nada, DiaDeFoto{2025, 6, 1}},
      {"31 de abril de 2024", nada, kHoy},            // a year makes it no date, not next year's
      {"Sept. 12", DiaDeFoto{2024, 9, 12}, kHoy},
      {"32 de mayo", nada, kHoy},
      {"mayo", nada, kHoy},
  };
  for (const auto& c : casos) EXPECT_EQ(unDia(c.texto, c.hoy), c.esperado) << c.texto;
  // A two-digit year is always of this century.
  EXPECT_EQ(FechasFoto::numerica("03/04/99"), (DiaDeFoto{2099, 4, 3}));
}

// The generator writes real days in every order and separator the reader knows; each must read
// back as the generator's day.
TEST(FechasFotoDias, RandomRealDaysInEveryWriting) {
  // The fixed seed keeps the sequence the same from run to run, so a failing text can be produced
  // again.
  std::mt19937 azar(20240201);
  // One row per month, indexed by mes - 1; the columns serve the Spanish, English and last writing
  // below. Names are in their folded form, without accents. The last column also holds an
  // abbreviation with a dot and one short form, to cover those spellings.
  const char* nombres[12][3] = {
      {"enero", "january", "janvier"}, {"febrero", "february", "fevrier"}, {"marzo", "march", "mars"},
      {"abril", "april", "avril"},     {"mayo", "may", "mai"},             {"junio", "june", "juin"},
      {"julio", "july", "juillet"},    {"agosto", "august", "aout"},       {"septiembre", "september", "sept."},
      {"octubre", "october", "octobre"}, {"noviembre", "november", "novembre"}, {"diciembre", "december", "dez"},
  };
  // Works out the month length with its own leap-year rule and not with DiaDeFoto, so the reader's
  // calendar is not checked against itself.
  auto largo = [](int anio, int mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    return mes == 2 && bisiesto ? 29 : dias[mes - 1];
  };
  for (int vez = 0; vez < 2000; ++vez) {
    // The years stay between 2000 and 2099 because one writing keeps just two digits, and those
    // are read as this century: 47 must come back as 2047.
    const int anio = std::uniform_int_distribution<int>(2000, 2099)(azar);
    const int mes = std::uniform_int_distribution<int>(1, 12)(azar);
    const int dia = std::uniform_int_distribution<int>(1, largo(anio, mes))(azar);
    const DiaDeFoto esperado{anio, mes, dia};
    // Three separators and seven writings have no common factor, so every pairing comes up once in
    // each 21 rounds.
    const char sep = "/.-"[vez % 3];
    char texto[96];
    switch (vez % 7) {
      case 0:
        std::snprintf(texto, sizeof texto, "%04d%c%02d%c%02d", anio, sep, mes, sep, dia);
        break;
      case 1:
        std::snprintf(texto, sizeof texto, "%d%c%d%c%04d", dia, sep, mes, sep, anio);
        break;
      case 2:
        std::snprintf(texto, sizeof texto, "%02d%c%02d%c%02d", dia, sep, mes, sep, anio % 100);
        break;
      case 3:  // month first is read only when the day cannot be a month
        // With a day up to 12 the month-first text would be read the other way round: 5 March as
        // "3/5/2024" would come back as 3 May. Such days are written day first instead.
        if (dia <= 12) {
          std::snprintf(texto, sizeof texto, "%d%c%d%c%04d", dia, sep, mes, sep, anio);
        } else {
          std::snprintf(texto, sizeof texto, "%d%c%d%c%04d", mes, sep, dia, sep, anio);
        }
        break;
      case 4:
        std::snprintf(texto, sizeof texto, "%d de %s de %d", dia, nombres[mes - 1][0], anio);
        break;
      case 5:
        std::snprintf(texto, sizeof texto, "%s %d, %d", nombres[mes - 1][1], dia, anio);
        break;
      default:
        std::snprintf(texto, sizeof texto, "%d %s %d", dia, nombres[mes - 1][2], anio);
        break;
    }
    // Each text carries its year, so today's date plays no part. The assertion ends the test at
    // the first mismatch and prints the text.
    ASSERT_EQ(unDia(texto), esperado) << texto;
  }
}

// A day without its year stays in today's year up to 30 days back, and moves to the next after.
TEST(FechasFotoDias, YearOfADateWithoutOne) {
  // Two candidates count, today's year and the next. On 30 January 2025, "31 de diciembre" becomes
  // 2025, although the December just past was 30 days back. The distance is in real days, so the
  // leap day shifts the limit: 31 January is 30 days before 1 March in 2024 but before 2 March in
  // 2023.
  const struct {
    DiaDeFoto hoy;
    const char* texto;
    DiaDeFoto esperado;
  } casos[] = {
      {{2024, 12, 31}, "1 de diciembre", {2024, 12, 1}},   // 30 days back
      {{2024, 12, 31}, "30 de noviembre", {2025, 11, 30}}, // 31 days back
      {{2025, 1, 5}, "6 de diciembre", {2025, 12, 6}},     // today's year: last December is not looked at
      {{2025, 1, 5}, "5 de enero", {2025, 1, 5}},
      {{2025, 1, 30}, "31 de diciembre", {2025, 12, 31}},
      {{2024, 3, 1}, "31 de enero", {2024, 1, 31}},        // 30 days back in a leap year
      {{2023, 3, 2}, "31 de enero", {2023, 1, 31}},        // 30 days back in a common year
      {{2023, 3, 3}, "31 de enero", {2024, 1, 31}},
      {{2024, 3, 30}, "29 de febrero", {2024, 2, 29}},
      {{2024, 12, 20}, "5 de enero", {2025, 1, 5}},
  };
  for (const auto& c : casos) EXPECT_EQ(unDia(c.texto, c.hoy), c.esperado) << c.texto;
  // 29 February moved to a year without it is no date.
  EXPECT_EQ(unDia("29 de febrero", {2024, 4, 1}), nada);
}

TEST(FechasFotoHoras, TwentyFourAndTwelveHourTimes) {
  // A time needs an hour and two minute digits joined by a colon or an h, so "14h", "10:5" and "2
  // pm" give nothing. With pm, 12 is added unless the hour is 12: "1:05 P.M." is 13:05 and "12:30
  // PM" stays. With am, 12 becomes 0. The suffix may be attached, separate or dotted. A text with
  // seconds is refused whole, not cut to its hour and minute.
  const struct {
    const char* texto;
    std::vector<Hora> esperado;
  } casos[] = {
      {"10:30", {{10, 30}}},
      {"9h05", {{9, 5}}},
      {"10:30pm", {{22, 30}}},
      {"12:15 a.m.", {{0, 15}}},
      {"12:00 pm", {{12, 0}}},
      {"12:30 PM", {{12, 30}}},
      {"1:05 P.M.", {{13, 5}}},
      {"11:59pm", {{23, 59}}},
      {"12:00am", {{0, 0}}},
      {"0:00 am", {{0, 0}}},
      {"7.30", {}},
      {"24:00", {}},
      {"10:5", {}},
      {"14h", {}},
      {"1030", {}},
      {"10:60", {}},
      {"2 pm", {}},
      {"10:30:00", {}},
      {"09:00 - 18:30", {{9, 0}, {18, 30}}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(FechasFoto::horasDe(TextoFoto::fichas(TextoFoto::doblar(c.texto))), c.esperado) << c.texto;
}

TEST(FechasFotoPartes, DayNumbersAndFormat) {
  // A day is one or two digits from 1 to 31, with or without an ordinal ending from several
  // languages. The tokens go in directly here, without folding, so the ordinal sign has to be
  // understood as it is. A third digit or an unknown ending refuses the token.
  const struct {
    const char* ficha;
    std::optional<std::int64_t> esperado;
  } dias[] = {
      {"3", 3}, {"03", 3}, {"31", 31}, {"3rd", 3}, {"1st", 1}, {"2nd", 2}, {"4th", 4}, {"1er", 1},
      {"1o", 1}, {"1\u00BA", 1}, {"1a", 1}, {"0", nada}, {"32", nada}, {"003", nada}, {"3x", nada},
      {"", nada}, {"th", nada},
  };
  for (const auto& c : dias) EXPECT_EQ(FechasFoto::dia(c.ficha), c.esperado) << c.ficha;
  // Month, day, hour and minute are padded to two digits, and the T appears only when there is a
  // time. A day without a time keeps the short form, so the gap stays visible to whoever reads the
  // text next.
  EXPECT_EQ(FechasFoto::formato({{2024, 3, 5}, Hora{9, 7}}), "2024-03-05T09:07");
  EXPECT_EQ(FechasFoto::formato({{2024, 12, 25}, nada}), "2024-12-25");
  EXPECT_EQ(FechasFoto::dos(0), "00");
  EXPECT_EQ(FechasFoto::dos(10), "10");
}

}  // namespace
}  // namespace sirel
