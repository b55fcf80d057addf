#include "Plataforma/tiempo/Calendario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::ComponentesDeFecha;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// An instant from UTC components, worked out without the calendar under test.
Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto} + seconds{segundo};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

Zona zona(const char* id) {
  std::optional<Zona> z = Zona::conId(id);
  if (!z) ADD_FAILURE() << "unknown zone " << id;
  return z.value_or(Zona::utc());
}

TEST(Calendario, ZonesByIdentifier) {
  ASSERT_TRUE(Zona::conId("Europe/Madrid"));
  EXPECT_EQ(Zona::conId("Europe/Madrid")->id(), "Europe/Madrid");
  EXPECT_EQ(*Zona::conId("Europe/Madrid"), *Zona::conId("Europe/Madrid"));
  EXPECT_FALSE(*Zona::conId("Europe/Madrid") == Zona::utc());
  EXPECT_EQ(Zona::utc().id(), "UTC");
  for (const char* malo : {"", "Europa/Madrid", "Nowhere", "Etc/Unknown", "Europe/Madrid\xFF"}) {
    EXPECT_FALSE(Zona::conId(malo)) << malo;
  }
}

TEST(Calendario, ComponentsInTheZoneAcrossClockChanges) {
  struct Caso {
    const char* zona;
    Fecha fecha;
    ComponentesDeFecha esperado;
  };
  const std::vector<Caso> casos = {
      {"UTC", utc(2025, 3, 5, 23, 30), {2025, 3, 5, 23, 30, 0}},
      {"Europe/Madrid", utc(2025, 3, 5, 23, 30), {2025, 3, 6, 0, 30, 0}},   // winter: an hour ahead
      {"Europe/Madrid", utc(2025, 7, 1, 22, 30), {2025, 7, 2, 0, 30, 0}},   // summer: two
      {"Europe/Madrid", utc(2025, 3, 30, 0, 59, 59), {2025, 3, 30, 1, 59, 59}},  // just before spring forward
      {"Europe/Madrid", utc(2025, 3, 30, 1, 0, 0), {2025, 3, 30, 3, 0, 0}},
      {"Europe/Madrid", utc(2025, 10, 26, 0, 59, 59), {2025, 10, 26, 2, 59, 59}},  // just before falling back
      {"Europe/Madrid", utc(2025, 10, 26, 1, 0, 0), {2025, 10, 26, 2, 0, 0}},
      {"America/New_York", utc(2025, 1, 1, 4, 59, 59), {2024, 12, 31, 23, 59, 59}},
      {"Asia/Kolkata", utc(2025, 1, 1, 18, 29), {2025, 1, 1, 23, 59, 0}},
      {"UTC", Fecha{0}, {2001, 1, 1, 0, 0, 0}},
      {"UTC", utc(2001, 1, 1).mas(-0.25), {2000, 12, 31, 23, 59, 59}},  // fractions round down
      {"UTC", Fecha::desdeUnix(-0.5), {1969, 12, 31, 23, 59, 59}},
      {"UTC", Fecha::desdeUnix(59.999), {1970, 1, 1, 0, 0, 59}},
      {"UTC", utc(2024, 2, 29, 12), {2024, 2, 29, 12, 0, 0}},
      {"UTC", utc(1600, 3, 1), {1600, 3, 1, 0, 0, 0}},
      // Before 15 October 1582 days count in the Julian calendar, as the platform's do.
      {"UTC", utc(1582, 10, 15), {1582, 10, 15, 0, 0, 0}},
      {"UTC", utc(1582, 10, 14), {1582, 10, 4, 0, 0, 0}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Calendario(zona(c.zona)).componentes(c.fecha), c.esperado) << c.zona << " " << c.fecha.desde2001;
  }
}

TEST(Calendario, InstantsTheCalendarCannotPlace) {
  const Calendario calendario(Zona::utc());
  EXPECT_FALSE(calendario.componentes(Fecha{std::numeric_limits<double>::quiet_NaN()}));
  EXPECT_FALSE(calendario.componentes(Fecha{std::numeric_limits<double>::infinity()}));
  EXPECT_FALSE(calendario.componentes(Fecha{-std::numeric_limits<double>::infinity()}));
  EXPECT_FALSE(calendario.componentes(Fecha{1e300}));
  EXPECT_TRUE(calendario.componentes(utc(9999, 12, 31)));
}

TEST(Calendario, InstantFromWallClockTime) {
  const Calendario madrid(zona("Europe/Madrid"));
  EXPECT_EQ(madrid.fecha({2025, 3, 6, 0, 30, 0}), utc(2025, 3, 5, 23, 30));
  EXPECT_EQ(madrid.fecha({2025, 7, 2, 0, 30, 0}), utc(2025, 7, 1, 22, 30));
  EXPECT_EQ(madrid.fecha({2025, 3, 30, 2, 30, 0}), utc(2025, 3, 30, 1, 30));    // skipped: 03:30 CEST
  EXPECT_EQ(madrid.fecha({2025, 10, 26, 2, 30, 0}), utc(2025, 10, 26, 0, 30));  // twice: the first
  EXPECT_EQ(madrid.fecha({2024, 13, 1, 0, 0, 0}), madrid.fecha({2025, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Calendario(Zona::utc()).fecha({2001, 1, 1, 0, 0, 0}), Fecha{0});
  // There and back for a spread of instants.
  for (double s = -2e9; s < 2e9; s += 123'456'789.5) {
    const Fecha f{std::floor(s)};
    EXPECT_EQ(madrid.fecha(*madrid.componentes(f)), f) << s;
  }
}

TEST(Calendario, ThreadsWithDifferentZonesDoNotMix) {
  const Fecha f = utc(2025, 3, 5, 23, 30);
  const std::vector<std::pair<Zona, int>> zonas = {
      {zona("Europe/Madrid"), 6}, {Zona::utc(), 5}, {zona("Pacific/Kiritimati"), 6}, {zona("Pacific/Pago_Pago"), 5}};
  std::vector<std::thread> hilos;
  std::vector<int> malos(8, 0);
  for (std::size_t h = 0; h < malos.size(); ++h) {
    hilos.emplace_back([&, h] {
      for (std::size_t i = 0; i < 400; ++i) {
        const auto& [z, dia] = zonas[(h + i) % zonas.size()];
        if (Calendario(z).componentes(f)->dia != dia) ++malos[h];
      }
    });
  }
  for (std::thread& h : hilos) h.join();
  EXPECT_EQ(malos, std::vector<int>(malos.size(), 0));
}

}  // namespace
