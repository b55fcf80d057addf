#include "SirelNucleo/Funciones/Madrid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace {

using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using sirel::zonaMadrid;
using sirel::Madrid::fechaCorta;

Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto} + seconds{segundo};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

TEST(Madrid, TheDefaultZone) {
  EXPECT_EQ(zonaMadrid().id(), "Europe/Madrid");
  EXPECT_EQ(&zonaMadrid(), &zonaMadrid());
}

TEST(Madrid, ShortDateOfTheDayInTheZone) {
  struct Caso {
    Fecha fecha;
    std::string enMadrid;
    const char* enUtc;
  };
  const std::vector<Caso> casos = {
      {utc(2025, 3, 5, 23, 30), "06/03/2025", "05/03/2025"},      // winter: Madrid an hour ahead
      {utc(2025, 3, 5, 22, 59, 59), "05/03/2025", "05/03/2025"},
      {utc(2025, 7, 31, 21, 59, 59), "31/07/2025", "31/07/2025"},  // summer: two hours ahead
      {utc(2025, 7, 31, 22, 0), "01/08/2025", "31/07/2025"},
      {utc(2025, 12, 31, 22, 59, 59), "31/12/2025", "31/12/2025"},
      {utc(2025, 12, 31, 23, 0), "01/01/2026", "31/12/2025"},
      // The spring-forward day: it starts at 23:00 UTC and ends at 22:00 UTC.
      {utc(2025, 3, 29, 22, 59, 59), "29/03/2025", "29/03/2025"},
      {utc(2025, 3, 29, 23, 0), "30/03/2025", "29/03/2025"},
      {utc(2025, 3, 30, 21, 59, 59), "30/03/2025", "30/03/2025"},
      {utc(2025, 3, 30, 22, 0), "31/03/2025", "30/03/2025"},
      // The fall-back day: it starts at 22:00 UTC and ends at 23:00 UTC.
      {utc(2025, 10, 25, 21, 59, 59), "25/10/2025", "25/10/2025"},
      {utc(2025, 10, 25, 22, 0), "26/10/2025", "25/10/2025"},
      {utc(2025, 10, 26, 22, 59, 59), "26/10/2025", "26/10/2025"},
      {utc(2025, 10, 26, 23, 0), "27/10/2025", "26/10/2025"},
      {Fecha{0}, "01/01/2001", "01/01/2001"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(fechaCorta(c.fecha, zonaMadrid()), c.enMadrid) << c.fecha.desde2001;
    EXPECT_EQ(fechaCorta(c.fecha, Zona::utc()), c.enUtc) << c.fecha.desde2001;
  }
  EXPECT_EQ(fechaCorta(utc(2025, 3, 5, 12), *Zona::conId("Pacific/Kiritimati")), "06/03/2025");
}

TEST(Madrid, YearsArePaddedToFourDigits) {
  const plataforma::tiempo::Calendario calendario(Zona::utc());
  EXPECT_EQ(fechaCorta(*calendario.fecha({999, 5, 1, 12, 0, 0}), Zona::utc()), "01/05/0999");
  EXPECT_EQ(fechaCorta(*calendario.fecha({42, 1, 9, 12, 0, 0}), Zona::utc()), "09/01/0042");
}

TEST(Madrid, ADayTheCalendarCannotGiveIsZeros) {
  EXPECT_EQ(fechaCorta(Fecha{std::numeric_limits<double>::quiet_NaN()}, zonaMadrid()), "00/00/0000");
  EXPECT_EQ(fechaCorta(Fecha{std::numeric_limits<double>::infinity()}, zonaMadrid()), "00/00/0000");
}

}  // namespace
