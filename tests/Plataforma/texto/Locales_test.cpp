#include "Plataforma/texto/Locales.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace plataforma::texto;

TEST(Locales, LanguageNames) {
  EXPECT_EQ(idiomaDe("es_MX"), "es");
  EXPECT_EQ(idiomaDe("es-ES"), "es");
  EXPECT_EQ(idiomaDe("_US"), "");
  EXPECT_EQ(idiomaDe(""), "");
  EXPECT_EQ(nombreDeIdioma("de-DE", "en"), "German (Germany)");
  EXPECT_EQ(nombreDeIdioma("pt-BR", "fr_FR"), "portugais (Brésil)");
  // No names: an unknown language, or a locale with no data of its own.
  EXPECT_EQ(nombreDeIdioma("xx-YY", "en"), std::nullopt);
  EXPECT_EQ(nombreDeIdioma("de-DE", "zz_ZZ"), std::nullopt);
  EXPECT_EQ(nombreDeIdioma("de-DE", ""), std::nullopt);
}

TEST(Locales, RegionNames) {
  struct Caso {
    const char* codigo;
    const char* locale;
    std::optional<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"ES", "es_ES", "Espa\u00F1a"},
      {"es", "es_ES", "Espa\u00F1a"},          // either case
      {"ES", "en", "Spain"},
      {"GB", "de", "Vereinigtes K\u00F6nigreich"},
      {"EA", "es", "Ceuta y Melilla"},
      {"419", "es", "Latinoam\u00E9rica"},     // a UN M.49 area
      {"AA", "es_ES", std::nullopt},           // ICU gives the code back
      {"999", "en", std::nullopt},
      {"ESP", "es_ES", std::nullopt},          // neither shape
      {"E1", "es_ES", std::nullopt},
      {"", "es_ES", std::nullopt},
      {"ES", "zz_ZZ", std::nullopt},           // a locale with no names of its own
  };
  for (const Caso& c : casos) EXPECT_EQ(nombreDeRegion(c.codigo, c.locale), c.esperado) << c.codigo << " " << c.locale;
}

}  // namespace
