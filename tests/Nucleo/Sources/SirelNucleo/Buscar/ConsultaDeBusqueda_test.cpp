#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"
#include "soporte/Crecimiento.h"
#include "soporte/Soporte.h"

namespace {

using sirel::ConsultaDeBusqueda;
using Otros = std::vector<std::optional<std::string>>;

TEST(ConsultaDeBusqueda, KeepsTheTextAndTakesTheWordsOfItsFoldedForm) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::vector<std::string> palabras;
  };
  const std::vector<Caso> casos{
      {"punctuation and accents go, spaces around stay in texto", "  ¡Hola, Canción-Nueva!  ", {"hola", "cancion", "nueva"}},
      {"only punctuation", "¿?", {}},
      {"only spaces of several kinds", " \t\n\u00a0\u3000", {}},
      {"only emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8C\x8D", {}},
      {"empty", "", {}},
      {"digits stay inside a word", "vuelo IB35", {"vuelo", "ib35"}},
      {"an apostrophe splits a word", "O'Donnell", {"o", "donnell"}},
      {"sharp s folds to ss", "Straße", {"strasse"}},
      {"repeated words are kept", "de viaje de", {"de", "viaje", "de"}},
      {"ill-formed bytes break a word", "ab\xFF" "cd", {"ab", "cd"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const ConsultaDeBusqueda q(c.texto);
    EXPECT_EQ(q.texto(), c.texto);
    EXPECT_EQ(q.palabras(), c.palabras);
  }
}

TEST(ConsultaDeBusqueda, ScoresTheFourLevelsInOrder) {
  struct Caso {
    const char* nombre;
    const char* consulta;
    const char* titulo;
    Otros otros;
    std::optional<int> puntos;
  };
  const std::vector<Caso> casos{
      {"the title is the query", "madrid", "Madrid", {}, 0},
      {"case and accents fold on both sides", "Canción", "cancion", {}, 0},
      {"punctuation in the title does not count", "nueva york", "¡Nueva-York!", {}, 0},
      {"the title begins with the query", "madrid", "Madrid centro", {}, 1},
      {"a short query reaches the prefix level", "ma", "Madrid", {}, 1},
      {"the prefix is of the whole query", "madrid ce", "Madrid centro", {}, 1},
      {"a long word anywhere in the title", "centro", "Madrid centro", {}, 2},
      {"a long word inside a title word", "tro", "Madrid centro", {}, 2},
      {"a short word beginning a later title word", "ce", "Madrid centro", {}, 2},
      {"words in any order", "centro madrid", "Madrid centro", {}, 2},
      {"a short word only inside a title word fails", "ro", "Madrid centro", {}, std::nullopt},
      {"a short word inside another text's word fails too", "ro", "Madrid centro", {"barroco"}, std::nullopt},
      {"a short word beginning another text's word", "ro", "Madrid centro", {"Rojo"}, 3},
      {"words split between title and other texts", "madrid hotel", "Madrid", {"Hotel Sol"}, 3},
      {"the same without other texts", "madrid hotel", "Madrid", {}, std::nullopt},
      {"an absent other text is skipped", "hotel", "Madrid", {std::nullopt, "hotel"}, 3},
      {"an empty title and nothing else", "x", "", {}, std::nullopt},
      {"an empty title with a matching other text", "sol", "", {"", "Sol"}, 3},
      {"a word found nowhere", "playa", "Madrid", {"Hotel Sol"}, std::nullopt},
      {"a word does not span two other texts", "olmad", "", {"sol", "madrid"}, std::nullopt},
      {"a query without words matches nothing", "¿?", "¿?", {"?"}, std::nullopt},
      {"a one-letter word counts one character, accents folded", "é", "Éxito", {}, 1},
      {"a short non-ASCII word begins a word", "ñu", "el ñandú", {}, std::nullopt},
      {"a short non-ASCII word begins a word that has it", "ña", "el ñandú", {}, 2},
      {"a three-letter Greek word inside a word", "λλη", "Ελλάδα", {}, std::nullopt},
      {"the iota subscript is a mark that goes", "\u1FB3", "\u03B1", {}, 0},
      {"so it is no written iota", "\u03B1\u03B9", "\u1FB3", {}, std::nullopt},
      {"a written iota is not there", "\u03C9\u03B9", "\u1FF3", {}, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(ConsultaDeBusqueda(c.consulta).puntos(c.titulo, c.otros), c.puntos);
  }
}

// A word counts characters, not bytes, and a prefix ends between characters: "e" followed by a
// spacing mark is one character, so neither a one-letter word nor a one-letter query stops
// inside it. Devanagari keeps its spacing vowel signs after folding.
TEST(ConsultaDeBusqueda, CountsAndCutsByCharacters) {
  const std::string ka = "\xE0\xA4\x95";       // DEVANAGARI LETTER KA
  const std::string aa = "\xE0\xA4\xBE";       // DEVANAGARI VOWEL SIGN AA, a spacing mark
  const std::string kaa = ka + aa;             // one character
  // Two characters: the word rule takes the beginning of a word.
  EXPECT_EQ(ConsultaDeBusqueda(kaa + kaa).puntos("x", {"y " + kaa + kaa + ka}), 3);
  EXPECT_EQ(ConsultaDeBusqueda(kaa + kaa).puntos("x", {"y " + ka + kaa + kaa}), std::nullopt);
  // "ka" alone is not a prefix of "kaa" by characters.
  EXPECT_EQ(ConsultaDeBusqueda(ka).puntos(kaa + ka), std::nullopt);
  EXPECT_EQ(ConsultaDeBusqueda(kaa).puntos(kaa + ka), 1);
  // Three characters of six bytes each reach the substring rule.
  EXPECT_EQ(ConsultaDeBusqueda(kaa + kaa + kaa).puntos("x" + kaa + kaa + kaa + "y"), 2);
}

TEST(ConsultaDeBusqueda, SinRemovesTheGivenWordsAndKeepsTheText) {
  const ConsultaDeBusqueda q("De viaje, la playa");
  const auto sin = q.sin({"de", "la"});
  EXPECT_EQ(sin.texto(), "De viaje, la playa");
  EXPECT_EQ(sin.palabras(), (std::vector<std::string>{"viaje", "playa"}));
  EXPECT_EQ(sin.puntos("viaje playa"), 0);
  EXPECT_EQ(sin.puntos("viaje playa sol"), 1);
  EXPECT_EQ(q.puntos("viaje playa"), std::nullopt);  // the original still asks for "de" and "la"
  const auto vacia = ConsultaDeBusqueda("de la de").sin({"de", "la"});
  EXPECT_TRUE(vacia.palabras().empty());
  EXPECT_EQ(vacia.puntos("de la de"), std::nullopt);
  EXPECT_EQ(ConsultaDeBusqueda("de, De").sin({"viaje"}).palabras(), (std::vector<std::string>{"de", "de"}));
}

// A second scorer written apart from ours, in Python's own Unicode tables, over a generated
// table of queries, titles and other texts. The pieces keep to Latin, Greek and Cyrillic
// letters, digits, punctuation and emoji, where Python's and ICU's Unicode versions agree.
constexpr const char* kSegundoPuntuador = R"(
import json, sys, unicodedata

def forma(s):
    s = unicodedata.normalize('NFD', s)
    s = ''.join(c for c in s if unicodedata.category(c) != 'Mn')
    s = unicodedata.normalize('NFC', s.casefold())
    s = ''.join(c if unicodedata.category(c)[0] in 'LMN' else ' ' for c in s)
    return ' '.join(p for p in s.split(' ') if p)

def aparece(p, t):
    if len(p) < 3:
        return any(w.startswith(p) for w in t.split(' '))
    return p in t

def puntos(q, titulo, otros):
    palabras = [p for p in forma(q).split(' ') if p]
    if not palabras:
        return '-'
    t = forma(titulo)
    unidas = ' '.join(palabras)
    if t == unidas:
        return '0'
    if t.startswith(unidas):
        return '1'
    if all(aparece(p, t) for p in palabras):
        return '2'
    junto = ' '.join([t] + [forma(o) for o in otros if o is not None])
    if all(aparece(p, junto) for p in palabras):
        return '3'
    return '-'

for q, titulo, otros in json.load(open(sys.argv[1], encoding='utf-8')):
    print(puntos(q, titulo, otros))
)";

TEST(ConsultaDeBusqueda, EveryLevelEqualsThatOfAnIndependentScorer) {
  const std::vector<std::string> piezas{
      "Madrid", "madrid", "MADRID", "ma", "Ma", "m", "centro", "tro", "ro", "Álava", "alava", "ÁRBOL", "árbol",
      "Canción", "cancion", "Ñandú", "ñu", "ña", "niño", "Straße", "STRASSE", "ss", "ß", "O'Donnell", "o",
      "Nueva-York", "york", "IB35", "ib", "35", "3", "2026", "½", "de", "la", "el", "a", "é", "e", "Éxito",
      "Ελλάδα", "ελλ", "λλη", "Москва", "моск", "ск", "Ёлка", "ё", "İstanbul", "istanbul", "ǅemal", "Œuvre",
      "œ", "ﬁn", "fin", "hotel", "Hotel Sol", "sol", "playa", "viaje", "¿Dónde?", "¡Hola!", "-", "—", "…",
      "\xF0\x9F\x98\x80", "\xF0\x9F\x87\xAA\xF0\x9F\x87\xB8", "👍🏽", "  ", "\t", "\n", "llaves", "coche",
      "e\xCC\x81", "n\xCC\x83o", "Zürich", "zur", "ZÜ", "café", "CAFE", "x", "",
  };
  std::mt19937 azar(20261227);
  auto pieza = [&] { return piezas[azar() % piezas.size()]; };
  // Joins `cuantas` pieces with varied breaks, and remembers the last pieces taken.
  std::vector<std::string> tomadas;
  auto juntar = [&](std::size_t cuantas) {
    static const char* const kSeparadores[] = {" ", " ", "-", ", ", "'", "", "  "};
    std::string s;
    for (std::size_t i = 0; i < cuantas; ++i) {
      if (i) s += kSeparadores[azar() % 7];
      tomadas.push_back(pieza());
      s += tomadas.back();
    }
    return s;
  };
  plataforma::json::Json tabla = plataforma::json::Json::array();
  std::vector<std::tuple<std::string, std::string, Otros>> filas;
  for (int i = 0; i < 4000; ++i) {
    tomadas.clear();
    std::string titulo = juntar(azar() % 4);
    const std::size_t delTitulo = tomadas.size();
    Otros otros;
    for (auto n = azar() % 3; n > 0; --n) {
      if (azar() % 5 == 0) otros.emplace_back(std::nullopt);
      else otros.emplace_back(juntar(azar() % 4));
    }
    // Queries are mostly made of what the record holds, so that every level shows up often.
    auto tomada = [&](std::size_t desde, std::size_t hasta) {
      return hasta > desde ? tomadas[desde + azar() % (hasta - desde)] : pieza();
    };
    std::string consulta;
    switch (azar() % 6) {
      case 0: consulta = titulo; break;
      case 1: consulta = titulo.substr(0, azar() % (titulo.size() + 1)); break;
      case 2: consulta = tomada(0, delTitulo); break;
      case 3: consulta = tomada(0, delTitulo) + " " + tomada(delTitulo, tomadas.size()); break;
      case 4: consulta = tomada(delTitulo, tomadas.size()); consulta = consulta.substr(azar() % (consulta.size() + 1)); break;
      default: consulta = pieza() + " " + pieza();
    }
    // A cut inside a character would not be text; Python reads only well-formed UTF-8.
    while (!plataforma::texto::esUtf8(consulta)) consulta.pop_back();
    plataforma::json::Json fila = plataforma::json::Json::array();
    fila.push_back(consulta);
    fila.push_back(titulo);
    plataforma::json::Json js = plataforma::json::Json::array();
    for (const auto& o : otros) js.push_back(o ? plataforma::json::Json(*o) : plataforma::json::Json(nullptr));
    fila.push_back(js);
    tabla.push_back(fila);
    filas.emplace_back(std::move(consulta), std::move(titulo), std::move(otros));
  }
  const auto salida = pruebas::conPython(kSegundoPuntuador, tabla.dump());
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream lineas(*salida);
  int niveles[5] = {};
  for (const auto& [consulta, titulo, otros] : filas) {
    std::string esperado;
    ASSERT_TRUE(std::getline(lineas, esperado));
    const auto nuestro = ConsultaDeBusqueda(consulta).puntos(titulo, otros);
    EXPECT_EQ(nuestro ? std::to_string(*nuestro) : "-", esperado) << "query \"" << consulta << "\", title \"" << titulo << "\"";
    ++niveles[nuestro ? *nuestro : 4];
  }
  // The table reaches every level.
  for (int n : niveles) EXPECT_GT(n, 100);
}

// A query of many words reads the text once for all of them: it must say what asking word by
// word says. Texts and queries mix ASCII, folded Latin, Greek, Cyrillic, CJK without spaces,
// Devanagari with its spacing vowel signs and a letter with an enclosing mark, and the query's
// words are mostly cut from the text's words, by code points, so that cuts inside a character
// and words found or missed by one character all show up.
TEST(ConsultaDeBusqueda, ManyWordsAreFoundAsEachAloneIs) {
  const std::string kaa = "\xE0\xA4\x95\xE0\xA4\xBE";  // DEVANAGARI KA and the spacing sign AA
  const std::vector<std::string> piezas{
      "ma", "madrid", "mar", "a", "ab", "abc", "aba", "ababa", "b", "ba", "ca", "cab", "ñandu", "ña", "ñ", "n",
      "ελλαδα", "ελ", "λλ", "москва", "мо", "ск", "日本語", "日本", "本", "東京", "語学", kaa, kaa + kaa,
      kaa + "\xE0\xA4\x95", "\xE0\xA4\x95", "e\xE2\x83\x9D" "x", "e", "ex", "ib35", "35", "3", "x", "xx", "xxx",
  };
  std::mt19937 azar(51);
  const auto pieza = [&] { return piezas[azar() % piezas.size()]; };
  // Cuts `w` between code points.
  const auto trozo = [&](const std::string& w) {
    std::vector<std::size_t> cortes{0};
    for (std::size_t i = 1; i <= w.size(); ++i)
      if (i == w.size() || (static_cast<unsigned char>(w[i]) & 0xC0) != 0x80) cortes.push_back(i);
    const std::size_t a = cortes[azar() % cortes.size()];
    const std::size_t b = cortes[azar() % cortes.size()];
    return w.substr(std::min(a, b), std::max(a, b) - std::min(a, b));
  };
  int si = 0;
  int no = 0;
  for (int ronda = 0; ronda < 3000; ++ronda) {
    std::string crudo;
    for (auto n = 1 + azar() % 12; n > 0; --n) {
      crudo += pieza();
      crudo += azar() % 4 == 0 ? "" : " ";  // glued pieces make longer words
    }
    const std::string texto = plataforma::texto::formaDeComparacion(crudo);
    const auto deTexto = ConsultaDeBusqueda(texto).palabras();
    std::string pregunta;
    for (auto n = 9 + azar() % 12; n > 0; --n) {
      const std::string& w = deTexto[azar() % deTexto.size()];
      switch (azar() % 8) {
        case 0: pregunta += pieza(); break;
        case 1: pregunta += w; break;
        case 2: pregunta += trozo(w); break;
        default: pregunta += w.substr(0, azar() % (w.size() + 1)); break;
      }
      pregunta += ' ';
    }
    while (!plataforma::texto::esUtf8(pregunta)) pregunta.pop_back();
    const ConsultaDeBusqueda q(pregunta);
    const bool esperado = std::all_of(q.palabras().begin(), q.palabras().end(),
                                      [&](const std::string& p) { return ConsultaDeBusqueda::aparece(p, texto); });
    ASSERT_EQ(q.todasEn(texto), esperado) << "query \"" << pregunta << "\", text \"" << texto << "\"";
    (esperado ? si : no)++;
    if (q.palabras().empty()) continue;
    // The query without some of its words reads the same way.
    const auto menos = q.sin({q.palabras().front()});
    const bool esperadoSin = std::all_of(menos.palabras().begin(), menos.palabras().end(),
                                         [&](const std::string& p) { return ConsultaDeBusqueda::aparece(p, texto); });
    ASSERT_EQ(menos.todasEn(texto), esperadoSin) << "query \"" << pregunta << "\" without its first word";
  }
  EXPECT_GT(si, 300);
  EXPECT_GT(no, 300);
}

// Sixteen times the query's words against sixteen times the text costs about sixteen times
// the time, not its square. The short words begin words only found at the text's end, and the
// long ones are found only there too, so that asking word by word would read the text each time.
TEST(ConsultaDeBusqueda, ManyWordsCostTheQueryPlusTheText) {
  const auto caso = [](std::size_t palabras) {
    std::mt19937 azar(static_cast<std::uint32_t>(palabras));
    const auto letra = [&](char desde) { return static_cast<char>(desde + static_cast<char>(azar() % 13)); };
    std::string texto;
    std::string pregunta;
    for (std::size_t i = 0; i < 4 * palabras; ++i) {
      // Words from "a" to "m" first, then the last quarter from "n" to "z".
      const char desde = i < 3 * palabras ? 'a' : 'n';
      std::string w;
      for (int k = 0; k < 6; ++k) w += letra(desde);
      texto += w + ' ';
      if (i >= 3 * palabras) pregunta += (i % 2 == 0 ? w.substr(0, 2) : w.substr(1, 4)) + ' ';
    }
    return std::pair{ConsultaDeBusqueda(pregunta), plataforma::texto::formaDeComparacion(texto)};
  };
  const auto [pocas, corto] = caso(150);
  const auto [muchas, largo] = caso(16 * 150);
  ASSERT_TRUE(pocas.todasEn(corto));
  ASSERT_TRUE(muchas.todasEn(largo));
  const double razon = pruebas::razonDeTiempos([&] { EXPECT_TRUE(pocas.todasEn(corto)); },
                                               [&] { EXPECT_TRUE(muchas.todasEn(largo)); }, 16);
  EXPECT_LT(razon, 40) << "16 times the words and the text took " << razon << " times the time";
}

}  // namespace
