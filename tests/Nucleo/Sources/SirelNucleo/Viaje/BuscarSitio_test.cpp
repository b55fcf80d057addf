#include "SirelNucleo/Viaje/BuscarSitio.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace sirel;

TEST(BuscarSitio, UnderstandsSpokenRequests) {
  struct Caso {
    const char* dicho;
    std::optional<std::string> busqueda;
    bool llevame;
  } casos[] = {
      {"Llévame a la playa Larga", "playa Larga", true},
      {"¿Cómo llego al museo del Mar?", "museo del Mar", true},
      {"Cómo se llega a la estación, por favor", "estación", true},
      {"Busca el museo del Mar", "museo del Mar", false},
      // No preposition is dropped after a search order.
      {"busca a mi amigo", "a mi amigo", false},
      {"Busca hacia el norte", "hacia el norte", false},
      // The preposition goes first, then the article; each at most once and only in that order.
      {"Llévame hasta el hotel", "hotel", true},
      {"Llévame el hotel", "hotel", true},
      {"Llévame a al hotel", "al hotel", true},
      {"Llévame la a playa", "a playa", true},
      {"Guíanos hacia los museos", "museos", true},
      {"Llévame", std::nullopt, true},
      {"llévame, por favor", std::nullopt, true},
      {"", std::nullopt, false},
      {" \n\t ", std::nullopt, false},
      {"por favor", std::nullopt, false},
      // The order must open the request; the courtesy words go only at its end.
      {"Por favor llévame al puerto", "Por favor llévame al puerto", false},
      {"Quiero ir a casa", "casa", true},
      {"ir al museo", "museo", true},
      {"Irme a casa", "Irme a casa", false},
      {"Añade el Café Central", "Café Central", false},
      {"Vamos al «Mercado».", "Mercado", true},
      {"¡Llévame al centro!", "centro", true},
      // Runs of white space become single spaces.
      {"busca  la\n\ntorre   del \t Oro", "torre del Oro", false},
      // A word of punctuation only is a word: it stops the preposition and article.
      {"Llévame ... al puerto", "al puerto", true},
      // Only spaces, tabs and the twelve marks are trimmed, and only at the ends.
      {"Busca Prado, «Madrid»", "Prado, «Madrid", false},
      {"Busca -Prado-", "-Prado-", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dicho);
    const PeticionDeSitio p = BuscarSitio::entender(c.dicho);
    EXPECT_EQ(p.busqueda, c.busqueda);
    EXPECT_EQ(p.llevame, c.llevame);
  }
}

TEST(BuscarSitio, KindFromTheMapCategoryWords) {
  struct Caso {
    std::optional<std::string> categoria;
    TipoDeSitio tipo;
  } casos[] = {
      {"fast_food", TipoDeSitio::restaurante},
      {"Fast Food", TipoDeSitio::otros},  // two words, neither a category
      {std::nullopt, TipoDeSitio::otros},
      {"", TipoDeSitio::otros},
      {"park", TipoDeSitio::zonaTuristica},
      {"terminal", TipoDeSitio::transporte},  // transporte's row comes first
      {"MUSEUM", TipoDeSitio::museo},
      {"Café", TipoDeSitio::restaurante},
      {"bar hotel", TipoDeSitio::hotel},  // the table's order decides, not the words'
      {"beach, nationalpark", TipoDeSitio::playa},
      {"playa", TipoDeSitio::otros},  // the Spanish kind words are not categories
      {"theme_park", TipoDeSitio::zonaTuristica},
      {"theme park", TipoDeSitio::zonaTuristica},  // "park"
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.categoria.value_or("(none)"));
    EXPECT_EQ(BuscarSitio::tipo(c.categoria), c.tipo);
    EXPECT_EQ(Candidato("x", std::nullopt, c.categoria).tipo(), c.tipo);
  }
}

TEST(BuscarSitio, SearchWithoutLinkWords) {
  struct Caso {
    const char* texto;
    std::optional<std::string> alternativa;
  } casos[] = {
      {"Museo del Mar", "Museo Mar"},
      {"Mar", std::nullopt},
      {"de la", std::nullopt},
      {"", std::nullopt},
      {"Playa  de\n las Américas", "Playa Américas"},
      {"¿Del Prado?", "Prado?"},  // the words left stay as written
      {"Torre, y Oro", "Torre, Oro"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(BuscarSitio::alternativa(c.texto), c.alternativa);
  }
}

TEST(BuscarSitio, FoldedWordsKeepTheUnderscore) {
  struct Caso {
    const char* texto;
    std::vector<std::string> palabras;
  } casos[] = {
      {"¿Cómo LLEGO?", {"como", "llego"}},
      {"fast_food", {"fast_food"}},
      {"Straße", {"strasse"}},
      {"Año2024-x", {"ano2024", "x"}},
      {"", {}},
      {"¡¿...?!", {}},
      {"a\xff"
       "b",
       {"a", "b"}},  // an ill-formed byte is a break
      {"naïve  Ⅻ", {"naive", "ⅻ"}},  // a Roman numeral is a number
      {"कार", {"क", "र"}},  // a spacing vowel sign is a mark, and marks are breaks
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(BuscarSitio::palabras(c.texto), c.palabras);
  }
}

TEST(Candidato, BecomesANewPlace) {
  const Candidato c(" \tHotel Sol \n", "Calle Mayor 1", "hotel", Coordenadas{40.4, -3.7}, "Madrid", "España",
                    "+34 900 000 000", "https://hotelsol.example");
  const Sitio s = c.sitio();
  // City and country stay out; e-mail, hours, note, plan day, visited and photos are absent.
  EXPECT_EQ(s, Sitio(s.id, TipoDeSitio::hotel, "Hotel Sol", "Calle Mayor 1", Coordenadas{40.4, -3.7},
                     "+34 900 000 000", std::nullopt, "https://hotelsol.example"));
  EXPECT_NE(c.sitio().id, s.id);

  for (const Coordenadas mala : {Coordenadas{91, 0}, Coordenadas{0, -180.5}, Coordenadas{NAN, 0}}) {
    Candidato otro("Faro");
    otro.coordenadas = mala;
    EXPECT_EQ(otro.sitio().coordenadas, std::nullopt);
  }
}

TEST(Candidato, EqualAndHashedOverEveryField) {
  const Candidato a("Faro", std::nullopt, "landmark", Coordenadas{1, 2}, "Cádiz");
  Candidato b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Candidato>{}(a), std::hash<Candidato>{}(b));
  b.pais = "España";
  EXPECT_NE(a, b);
  EXPECT_NE(std::hash<Candidato>{}(a), std::hash<Candidato>{}(b));
}

}  // namespace
