/*
 * Checks the languages the program offers and how one is chosen, named and stored. Idiomas finds
 * an entry of a fixed table from a code or from the device's list of preferences, and Idioma
 * derives its parts and its readable names from the code and the stored Spanish name. Two small
 * rules are tested as well: the words for what is missing to work offline, and which languages
 * translated calls accept.
 */
#include "SirelNucleo/Idiomas/Idioma.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "Plataforma/texto/Locales.h"
#include "SirelNucleo/Idiomas/DisponibleSinInternet.h"
#include "SirelNucleo/Idiomas/LlamadasTraducidas.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;

// Written out by hand, so they check the table instead of repeating it. Equality covers the name
// too, so a changed name in the table breaks the tests that use these.
const Idioma kAleman{"de-DE", "Alemán"};
const Idioma kPortugal{"pt-PT", "Portugués (Portugal)"};
const Idioma kBrasil{"pt-BR", "Portugués (Brasil)"};

TEST(Idiomas, TheTableInItsOrder) {
  const auto& todos = Idiomas::todos();
  // Must be an ASSERT: a longer table would make the loop below read past the end of codigos.
  ASSERT_EQ(todos.size(), 20u);
  const char* codigos[] = {"es-ES", "en-US", "fr-FR", "de-DE", "it-IT", "pt-PT", "pt-BR", "nl-NL", "pl-PL", "ru-RU",
                           "uk-UA", "tr-TR", "ar-SA", "zh-CN", "ja-JP", "ko-KR", "hi-IN", "id-ID", "th-TH", "vi-VN"};
  for (std::size_t i = 0; i < todos.size(); ++i) EXPECT_EQ(todos[i].codigo, codigos[i]);
  EXPECT_EQ(todos[12], (Idioma{"ar-SA", "Árabe"}));
  EXPECT_EQ(Idiomas::espanol(), todos[0]);
  EXPECT_EQ(Idiomas::ingles(), todos[1]);
}

TEST(Idiomas, Con) {
  struct Caso {
    const char* codigo;
    std::optional<Idioma> idioma;
  };
  // An exact code wins; otherwise the part before the hyphen picks the first table entry with the
  // same base. "pt" and "pt-AO" thus give Portugal, which stands before Brazil in the table.
  // Matching is case-sensitive and knows only the hyphen, so "EN-us" and "es_ES" find nothing.
  const Caso casos[] = {
      {"pt-BR", kBrasil},
      {"pt", kPortugal},
      {"pt-AO", kPortugal},
      {"en-GB", Idioma{"en-US", "Inglés"}},
      {"zh-TW", Idioma{"zh-CN", "Chino"}},
      {"es-MX", Idioma{"es-ES", "Español"}},
      {"de-DE-x-algo", kAleman},
      {"EN-us", std::nullopt},
      {"es_ES", std::nullopt},
      {"xx", std::nullopt},
      {"", std::nullopt},
      {"-ES", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(Idiomas::con(c.codigo), c.idioma) << c.codigo;
}

TEST(Idiomas, DelAparatoPrefersAnyExactMatch) {
  // An exact match later in the list beats a near one earlier: "en-GB" could give English, but
  // "fr-FR" is in the table as it stands. Near matches are tried only when no code is exact, and
  // Spanish is the last resort.
  EXPECT_EQ(Idiomas::delAparato({"en-GB", "fr-FR"}), (Idioma{"fr-FR", "Francés"}));
  EXPECT_EQ(Idiomas::delAparato({"en-GB", "xx"}), Idiomas::ingles());
  EXPECT_EQ(Idiomas::delAparato({"xx", "pt"}), kPortugal);
  EXPECT_EQ(Idiomas::delAparato({}), Idiomas::espanol());
  EXPECT_EQ(Idiomas::delAparato({"xx-YY"}), Idiomas::espanol());
}

TEST(Idioma, PartsOfTheCodeAndSpanishForms) {
  EXPECT_EQ(kBrasil.base(), "pt");
  EXPECT_EQ((Idioma{"es", "x"}).base(), "es");
  EXPECT_EQ(kBrasil.pais(), "br");
  EXPECT_EQ((Idioma{"zh-CN", "Chino"}).pais(), "cn");
  // Without a hyphen the whole code serves as the country. The last piece that is not empty is
  // used, so "es-ES-" gives "es", and a lone hyphen gives an empty text.
  EXPECT_EQ((Idioma{"es", "x"}).pais(), "es");
  EXPECT_EQ((Idioma{"", "x"}).pais(), "");
  EXPECT_EQ((Idioma{"-", "x"}).pais(), "");
  EXPECT_EQ((Idioma{"es-ES-", "x"}).pais(), "es");
  // Only the first letter is lowered; the country in brackets keeps its capital.
  EXPECT_EQ(kBrasil.enMinusculaEnEspanol(), "portugués (Brasil)");
  EXPECT_EQ(kAleman.conArticulo(), "al alemán");
  EXPECT_EQ(kPortugal.conArticulo(), "al portugués (Portugal)");
  EXPECT_EQ(kAleman.id(), "de-DE");
}

TEST(Idioma, EnIdioma) {
  struct Caso {
    Idioma idioma;
    const char* locale;
    bool aislado;
    const char* nombre;
  };
  const Idioma ingles = Idiomas::ingles(), arabe{"ar-SA", "Árabe"};
  // aislado asks for the name as it stands alone: the Spanish form then starts in lower case, and
  // a name from the locale is left as the locale writes it, so "German" keeps its capital. Without
  // it the first letter is raised, as in "Portugais".
  const Caso casos[] = {
      // Spanish readers, any region: the stored name.
      {ingles, "es_ES", true, "inglés"},
      {ingles, "es_MX", false, "Inglés"},
      {arabe, "es-419", true, "árabe"},
      {arabe, "es", false, "Árabe"},
      // Other readers: the locale's own name, capitalised unless it stands alone.
      {kAleman, "en_US", true, "German (Germany)"},
      {kAleman, "en", false, "German (Germany)"},
      {kBrasil, "fr_FR", true, "portugais (Brésil)"},
      {kBrasil, "fr_FR", false, "Portugais (Brésil)"},
      // No names there: the Spanish form.
      {kAleman, "zz_ZZ", true, "alemán"},
      {kAleman, "zz_ZZ", false, "Alemán"},
      {kAleman, "", true, "alemán"},
      {Idioma{"xx-YY", "Otro"}, "en", true, "otro"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Idioma::enIdioma(c.idioma, c.locale, c.aislado), c.nombre)
        << c.idioma.codigo << " in " << c.locale << (c.aislado ? " alone" : "");
  }
  // The current locale depends on the machine, so these results are compared with enIdioma for
  // that locale and not with fixed words.
  const auto actual = plataforma::texto::localeActual();
  EXPECT_EQ(kAleman.enMinuscula(), Idioma::enIdioma(kAleman, actual, true));
  EXPECT_EQ(kAleman.visible(), Idioma::enIdioma(kAleman, actual, false));
}

TEST(Idioma, JsonEqualityAndHash) {
  EXPECT_EQ(plataforma::json::codificar(kAleman), R"({"codigo":"de-DE","nombre":"Alemán"})");
  // Key order does not matter when reading, and unknown keys such as "x" are ignored.
  EXPECT_EQ(plataforma::json::decodificar<Idioma>(R"({"nombre":"Alemán","codigo":"de-DE","x":1})"), kAleman);
  EXPECT_FALLO(plataforma::json::decodificar<Idioma>(R"({"codigo":"de-DE"})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Idioma>(R"({"codigo":"de-DE","nombre":1})"), ErrorJSON::tipoEquivocado);
  EXPECT_NE(kAleman, (Idioma{"de-DE", "Aleman"}));
  // The third entry equals the first in code and name, so the set holds two. This needs the hash
  // to agree with equality.
  EXPECT_EQ(std::unordered_set<Idioma>({kAleman, kBrasil, Idioma{"de-DE", "Alemán"}}).size(), 2u);
}

TEST(DisponibleSinInternet, WordsForWhatIsMissing) {
  // The flags stand for understanding speech, translating and reading aloud, in that order, and
  // the missing ones are named in the same order.
  EXPECT_EQ((DisponibleSinInternet{false, true, false}.falta()),
            (std::vector<std::string>{"entender la voz", "leer en voz alta"}));
  EXPECT_EQ((DisponibleSinInternet{false, false, false}.falta()),
            (std::vector<std::string>{"entender la voz", "traducir", "leer en voz alta"}));
  const DisponibleSinInternet todo{true, true, true};
  EXPECT_TRUE(todo.completo());
  EXPECT_TRUE(todo.falta().empty());
  EXPECT_FALSE((DisponibleSinInternet{true, true, false}.completo()));
}

TEST(LlamadasTraducidas, AcceptTwoDifferentListedLanguages) {
  EXPECT_EQ(LlamadasTraducidas::codigos().size(), 9u);
  EXPECT_TRUE(LlamadasTraducidas::admite(kBrasil));
  // The code must match exactly: Brazilian Portuguese is listed, and that does not let in the
  // Portuguese of Portugal. For a pair, both must be listed and the two must differ.
  EXPECT_FALSE(LlamadasTraducidas::admite(kPortugal));
  EXPECT_FALSE(LlamadasTraducidas::admite(Idiomas::espanol(), Idiomas::espanol()));
  EXPECT_TRUE(LlamadasTraducidas::admite(Idiomas::espanol(), Idiomas::ingles()));
  EXPECT_FALSE(LlamadasTraducidas::admite(Idiomas::espanol(), kPortugal));
  EXPECT_TRUE(LlamadasTraducidas::admite(Idiomas::espanol(), kBrasil));
  // Same code, another name: two languages.
  EXPECT_TRUE(LlamadasTraducidas::admite(Idiomas::espanol(), Idioma{"es-ES", "Castellano"}));
}

}  // namespace
