/*
 * Tests the travel phrases, the table from country to main language, and the choice of the
 * language to speak. The phrase tests pin the order of the list, its grouping by theme and what
 * makes two phrases equal. The language tests follow a country code through the table and then
 * through the choice, which tries the country's language, then the last one used, then a default,
 * and reports why it chose. The last test covers the labels and raw texts of another small
 * enumeration.
 */
#include "SirelNucleo/Viaje/FrasesDeViaje.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "SirelNucleo/Viaje/IdiomaParaHablar.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/PuestoPor.h"

namespace {

using sirel::FraseDeViaje;
using sirel::FrasesDeViaje;
using sirel::IdiomaParaHablar;
using sirel::TemaDeFrase;
using Motivo = sirel::IdiomaParaHablar::Motivo;

TEST(FrasesDeViaje, TwentyPhrasesGroupedByThemeInDeclarationOrder) {
  const std::vector<FraseDeViaje>& todas = FrasesDeViaje::todas();
  ASSERT_EQ(todas.size(), 20u);
  // Themes never go back: each theme's phrases stand together, in declaration order.
  const std::vector<std::pair<TemaDeFrase, std::size_t>> esperados = {{TemaDeFrase::urgencias, 6},
                                                                     {TemaDeFrase::saludo, 4},
                                                                     {TemaDeFrase::comer, 4},
                                                                     {TemaDeFrase::moverse, 3},
                                                                     {TemaDeFrase::alojamiento, 3}};
  // Runs on across the themes and is not reset, so the counts 6, 4, 4, 3 and 3 must use up exactly
  // the 20 phrases.
  std::size_t i = 0;
  for (const auto& [tema, cuantas] : esperados) {
    for (std::size_t k = 0; k < cuantas; ++k, ++i) EXPECT_EQ(todas[i].tema, tema) << todas[i].texto;
  }
  EXPECT_EQ(todas.front().texto, "Necesito un médico.");
  // Index 8 is the third greeting, after the six emergency phrases. With the first and last
  // phrases it pins positions inside the list, not only the themes.
  EXPECT_EQ(todas[8].texto, "No hablo su idioma. ¿Habla español o inglés?");
  EXPECT_EQ(todas.back().texto, "¿Cuál es la clave del wifi?");
  // The identity is the text: no two share one.
  std::set<std::string> ids;
  for (const FraseDeViaje& f : todas) ids.insert(f.id());
  EXPECT_EQ(ids.size(), todas.size());
  // The set uses the hash and the equality of whole phrases, while the ids above compare only the
  // texts.
  EXPECT_EQ(std::unordered_set<FraseDeViaje>(todas.begin(), todas.end()).size(), todas.size());
}

TEST(FrasesDeViaje, PhrasesAreEqualOnlyWithBothFieldsEqual) {
  const FraseDeViaje gracias{TemaDeFrase::saludo, "Gracias."};
  EXPECT_EQ(gracias, (FraseDeViaje{TemaDeFrase::saludo, "Gracias."}));
  // Equal phrases must have equal hashes, or an unordered set could hold the same phrase twice.
  EXPECT_EQ(std::hash<FraseDeViaje>{}(gracias), std::hash<FraseDeViaje>{}(FraseDeViaje{TemaDeFrase::saludo, "Gracias."}));
  EXPECT_NE(gracias, (FraseDeViaje{TemaDeFrase::comer, "Gracias."}));
  // Only the full stop differs: texts are compared exactly.
  EXPECT_NE(gracias, (FraseDeViaje{TemaDeFrase::saludo, "Gracias"}));
}

TEST(TemaDeFrase, RawTextsAndLabels) {
  struct Caso {
    TemaDeFrase tema;
    const char* crudo;
    const char* nombre;
  };
  const Caso casos[] = {{TemaDeFrase::urgencias, "urgencias", "Urgencias"},
                        {TemaDeFrase::saludo, "saludo", "Saludar y entenderse"},
                        {TemaDeFrase::comer, "comer", "Comer"},
                        {TemaDeFrase::moverse, "moverse", "Moverse"},
                        {TemaDeFrase::alojamiento, "alojamiento", "Alojamiento"}};
  // The position in the table must match kTemasDeFrase, and the raw text must lead back to the
  // same theme.
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].crudo);
    EXPECT_EQ(sirel::kTemasDeFrase[i], casos[i].tema);
    EXPECT_EQ(sirel::valorCrudo(casos[i].tema), casos[i].crudo);
    EXPECT_EQ(sirel::temaDeFrase(casos[i].crudo), casos[i].tema);
    EXPECT_EQ(sirel::nombre(casos[i].tema), casos[i].nombre);
  }
  // Raw texts are matched exactly, without trimming or changing case. "Comer" is the label of a
  // theme whose raw text is "comer".
  for (const char* ajeno : {"Urgencias", "URGENCIAS", " saludo", "saludo ", "", "Comer"}) {
    EXPECT_EQ(sirel::temaDeFrase(ajeno), std::nullopt) << ajeno;
  }
}

TEST(FrasesDeViaje, LanguageOfACountry) {
  struct Caso {
    const char* pais;
    std::optional<std::string> codigo;
  };
  // The country code may be in either case but is not trimmed or shortened. A country gets one
  // language even where several are spoken, such as German for CH, and the tag need not name the
  // country itself: gb gives en-US.
  const Caso casos[] = {
      {"gb", "en-US"}, {"FR", "fr-FR"}, {"fr", "fr-FR"}, {"Mx", "es-ES"}, {"CH", "de-DE"},
      {"BR", "pt-BR"}, {"TN", "ar-SA"}, {"CN", "zh-CN"}, {"MT", "en-US"},
      {"SE", std::nullopt},   // a built-in country without an entry
      {"", std::nullopt},     {"FRA", std::nullopt}, {" FR", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pais);
    const auto idioma = FrasesDeViaje::idioma(c.pais);
    // Both must be present or both absent. After this, one check of idioma is enough before
    // reading either.
    ASSERT_EQ(idioma.has_value(), c.codigo.has_value());
    if (idioma) {
      EXPECT_EQ(idioma->codigo, *c.codigo);
    }
  }
}

TEST(FrasesDeViaje, EveryEntryIsABuiltInCountryAndASupportedLanguage) {
  const auto& mapa = FrasesDeViaje::idiomaPrincipal();
  EXPECT_EQ(mapa.size(), 30u);
  std::size_t sinEntrada = 0;
  // Counts the built-in countries that the map lacks. As the loop below finds each of the 30
  // entries among the built-in ones, 30 and 12 imply 42 countries, so adding a country or an entry
  // means changing these numbers.
  for (const sirel::Pais& p : sirel::Paises::todos()) sinEntrada += mapa.count(p.codigo) == 0 ? 1 : 0;
  EXPECT_EQ(sinEntrada, 12u);
  for (const auto& [pais, etiqueta] : mapa) {
    SCOPED_TRACE(pais);
    EXPECT_NE(sirel::Paises::pais(pais), nullptr);
    const auto idioma = FrasesDeViaje::idioma(pais);
    ASSERT_TRUE(idioma.has_value());
    // The lookup must return the very tag in the map. A tag with no supported language would
    // already fail at the assertion above.
    EXPECT_EQ(idioma->codigo, etiqueta);
  }
}

TEST(IdiomaParaHablar, ChoosesTheCountrysLanguageThenTheLastThenEnglish) {
  using O = std::optional<std::string>;
  struct Caso {
    const char* nombre;
    O pais, ultimo;
    std::string codigo;
    Motivo motivo;
  };
  // A country whose language is Spanish is passed over as if it had none. An empty last language
  // counts as missing, but any other text is taken as it stands, even "xx-YY".
  const Caso casos[] = {
      {"country in lower case", "fr", "de-DE", "fr-FR", Motivo::pais},
      {"a Spanish-speaking country gives way to the last", "MX", "it-IT", "it-IT", Motivo::ultimo},
      {"Spain and an empty last", "ES", "", "en-US", Motivo::defecto},
      {"a country without an entry and no last", "SE", std::nullopt, "en-US", Motivo::defecto},
      {"no country", std::nullopt, "pt-BR", "pt-BR", Motivo::ultimo},
      {"the last is not checked", "SE", "xx-YY", "xx-YY", Motivo::ultimo},
      {"nothing at all", std::nullopt, std::nullopt, "en-US", Motivo::defecto},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The reason is compared with the code, since en-US can be the country's language as well as
    // the default.
    EXPECT_EQ(IdiomaParaHablar::elegir(c.pais, c.ultimo), (IdiomaParaHablar::Eleccion{c.codigo, c.motivo}));
  }
  EXPECT_EQ(IdiomaParaHablar::porDefecto, "en-US");
}

TEST(IdiomaParaHablar, TheLookupGetsTheCodeUnchangedAndOnlySpanishTagsAreSkipped) {
  std::vector<std::string> pedidos;
  // Records the codes it is asked for, so the test can check both the text passed and the number
  // of calls.
  const auto buscar = [&](std::string_view codigo) -> std::optional<std::string> {
    pedidos.emplace_back(codigo);
    if (codigo == "xx") return "es-419";
    if (codigo == "yy") return "es";      // no hyphen: not Spanish by the rule
    if (codigo == "zz") return "eS-ES";
    return std::nullopt;
  };
  // "es-419" starts with "es-" and is skipped, so the last language wins. The next two tags do not
  // start with exactly that, one for lack of a hyphen and one for its capital, and are chosen as
  // the country's.
  EXPECT_EQ(IdiomaParaHablar::elegir("xx", "de-DE", buscar), (IdiomaParaHablar::Eleccion{"de-DE", Motivo::ultimo}));
  EXPECT_EQ(IdiomaParaHablar::elegir("yy", "de-DE", buscar), (IdiomaParaHablar::Eleccion{"es", Motivo::pais}));
  EXPECT_EQ(IdiomaParaHablar::elegir("zz", std::nullopt, buscar), (IdiomaParaHablar::Eleccion{"eS-ES", Motivo::pais}));
  EXPECT_EQ(IdiomaParaHablar::elegir(std::nullopt, std::nullopt, buscar).motivo, Motivo::defecto);
  // Three codes for four calls: without a country the lookup is not asked. The codes arrive in
  // lower case, as they were given.
  EXPECT_EQ(pedidos, (std::vector<std::string>{"xx", "yy", "zz"}));
  EXPECT_EQ(sirel::valorCrudo(Motivo::ultimo), "ultimo");
}

TEST(PuestoPor, LabelsAndRawTexts) {
  EXPECT_EQ(sirel::texto(sirel::PuestoPor::viaje), "Puesto por el país del viaje");
  EXPECT_EQ(sirel::texto(sirel::PuestoPor::ubicacion), "Puesto por tu ubicación");
  EXPECT_EQ(sirel::puestoPor("ubicacion"), sirel::PuestoPor::ubicacion);
  // A capital or an accent is enough to make a raw text unknown, and the answer is then empty.
  for (const char* ajeno : {"Viaje", "ubicación", "", "usuario"}) EXPECT_EQ(sirel::puestoPor(ajeno), std::nullopt) << ajeno;
}

}  // namespace
