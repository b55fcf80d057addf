#include "Plataforma/texto/Locales.h"

#include <gtest/gtest.h>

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

}  // namespace
