/*
 * Checks the text that conEstilos and conPatron give for one fixed instant across locales, zones,
 * styles, calendars and threads. Apart from the Thai dates, results are compared as whole strings,
 * so a change in the locale data behind the formatter shows up here as a failure. The last test
 * runs the same checks from four threads at once, because formatters are kept between calls and a
 * stale one would give another zone's hour or another pattern.
 */
#include "Plataforma/tiempo/FormatoDeFecha.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace plataforma::tiempo;

// 2024-03-05T14:07:09Z: a Tuesday, 15:07:09 in Madrid, 09:07:09 in New York.
constexpr Fecha kMartes = Fecha::desdeUnix(1'709'647'629);

// An identifier that conId does not accept falls back to UTC, so a missing zone shows as a wrong
// hour (14:07 instead of 15:07 for Madrid) and not as an exception.
Zona zona(const char* id) { return Zona::conId(id).value_or(Zona::utc()); }

TEST(FormatoDeFecha, StylesInSpanishAndEnglish) {
  struct Caso {
    const char* locale;
    const char* zona;
    Estilo deFecha, deHora;
    std::string esperado;
  };
  // Kathmandu is 5 h 45 min ahead of UTC, so 14:07 becomes 19:52 and an offset cut to whole hours
  // would fail. The English times have U+202F, a narrow no-break space, before AM; a plain space
  // would not match.
  const std::vector<Caso> casos = {
      {"es_ES", "Europe/Madrid", Estilo::corto, Estilo::ninguno, "5/3/24"},
      {"es_ES", "Europe/Madrid", Estilo::medio, Estilo::ninguno, "5 mar 2024"},
      {"es_ES", "Europe/Madrid", Estilo::largo, Estilo::ninguno, "5 de marzo de 2024"},
      {"es_ES", "Europe/Madrid", Estilo::completo, Estilo::ninguno, "martes, 5 de marzo de 2024"},
      {"es_ES", "Europe/Madrid", Estilo::ninguno, Estilo::corto, "15:07"},
      {"es_ES", "Europe/Madrid", Estilo::ninguno, Estilo::medio, "15:07:09"},
      {"es_ES", "Europe/Madrid", Estilo::ninguno, Estilo::largo, "15:07:09 CET"},
      {"es_ES", "Europe/Madrid", Estilo::corto, Estilo::corto, "5/3/24, 15:07"},
      {"es_ES", "Asia/Kathmandu", Estilo::ninguno, Estilo::corto, "19:52"},
      {"en_US", "America/New_York", Estilo::corto, Estilo::ninguno, "3/5/24"},
      {"en_US", "America/New_York", Estilo::ninguno, Estilo::corto, "9:07\u202FAM"},
      {"en_US", "America/New_York", Estilo::largo, Estilo::corto, "March 5, 2024 at 9:07\u202FAM"},
      {"en_US", "America/New_York", Estilo::completo, Estilo::completo,
       "Tuesday, March 5, 2024 at 9:07:09\u202FAM Eastern Standard Time"},
      {"es_ES", "Europe/Madrid", Estilo::ninguno, Estilo::ninguno, ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(conEstilos(kMartes, zona(c.zona), c.deFecha, c.deHora, c.locale), c.esperado)
        << c.locale << " " << c.zona << " " << static_cast<int>(c.deFecha) << "/" << static_cast<int>(c.deHora);
  }
  EXPECT_EQ(conEstilos(Fecha{std::numeric_limits<double>::quiet_NaN()}, zona("UTC"), Estilo::corto, Estilo::corto,
                       "es_ES"),
            "");
}

TEST(FormatoDeFecha, CalendarsPinnedOrTheLocalesOwn) {
  const Zona madrid = zona("Europe/Madrid");
  // Thai readers count Buddhist years unless the caller pins the Gregorian calendar.
  EXPECT_NE(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "th_TH").find("2567"), std::string::npos);
  EXPECT_NE(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "th_TH", "gregorian").find("2024"),
            std::string::npos);
  // The Buddhist year is the Gregorian one plus 543: 2024 + 543 = 2567.
  EXPECT_EQ(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "es_ES", "buddhist"), "5 de marzo de 2567 BE");
  EXPECT_EQ(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "es_ES@calendar=buddhist"),
            "5 de marzo de 2567 BE");
  // An unknown calendar name still gives the Gregorian date, while one holding ';' and '=' gives
  // empty text.
  EXPECT_EQ(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "es_ES", "desconocido"), "5 de marzo de 2024");
  EXPECT_EQ(conEstilos(kMartes, madrid, Estilo::largo, Estilo::ninguno, "es_ES", "a;b=c"), "");
}

// Formatters are kept per thread: switching zones, recipes and threads never mixes them up.
TEST(FormatoDeFecha, KeptFormattersNeverMixZonesOrRecipes) {
  const Zona madrid = zona("Europe/Madrid"), nuevaYork = zona("America/New_York"), tokio = zona("Asia/Tokyo");
  const auto comprobar = [&] {
    // From the second round on, the calls meet whatever formatters the earlier rounds kept or
    // displaced.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
      EXPECT_EQ(conPatron(kMartes, madrid, "HH:mm", "es_ES"), "15:07");
      EXPECT_EQ(conPatron(kMartes, nuevaYork, "HH:mm", "es_ES"), "09:07");
      EXPECT_EQ(conEstilos(kMartes, tokio, Estilo::ninguno, Estilo::corto, "es_ES"), "23:07");
      EXPECT_EQ(conPatron(kMartes, madrid, "HH:mm", "es_ES"), "15:07");
      EXPECT_EQ(conPatron(kMartes, madrid, "EEEE d 'de' MMMM", "es_ES"), "martes 5 de marzo");
      EXPECT_EQ(conPatron(kMartes, madrid, "EEEE d MMMM", "en_US"), "Tuesday 5 March");
      // More recipes than a thread keeps: the first ones are built again, alike.
      for (std::size_t i = 0; i < 10; ++i) {
        // Ten distinct patterns, "H" plus i spaces, with the zone alternating: i = 3 is Tokyo and
        // must give "23" and three spaces.
        EXPECT_EQ(conPatron(kMartes, i % 2 ? tokio : madrid, "H" + std::string(i, ' '), "es_ES"),
                  (i % 2 ? "23" : "15") + std::string(i, ' '));
      }
    }
  };
  std::vector<std::thread> hilos;
  // Each thread copies the lambda, but the copies refer to the zones of this frame, so the joins
  // must come before it ends.
  for (int i = 0; i < 4; ++i) hilos.emplace_back(comprobar);
  for (auto& h : hilos) h.join();
  EXPECT_EQ(conPatron(kMartes, madrid, "", "es_ES"), "");
}

}  // namespace
