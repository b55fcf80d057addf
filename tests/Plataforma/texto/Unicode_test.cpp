#include "Plataforma/texto/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace unicode = plataforma::texto;

std::vector<std::string> trozos(std::string_view texto) {
  std::vector<std::string> salida;
  for (const unicode::Rango& r : unicode::caracteres(texto)) salida.emplace_back(r.en(texto));
  return salida;
}

TEST(Unicode, CharactersAreWhatAReaderSees) {
  struct Caso {
    std::string texto;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"e\u0301s", {"e\u0301", "s"}},                        // a combining accent stays on its letter
      {"n\u0303\u0301", {"n\u0303\u0301"}},                  // several of them
      {"a\r\nb", {"a", "\r\n", "b"}},                        // CRLF is one character
      {"\n\r", {"\n", "\r"}},                                // LF then CR is two
      {"x\U0001F468\u200D\U0001F469\u200D\U0001F467y",       // a joined family emoji
       {"x", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "y"}},
      {"\U0001F1EA\U0001F1F8\U0001F1EB\U0001F1F7", {"\U0001F1EA\U0001F1F8", "\U0001F1EB\U0001F1F7"}},  // flags
      {"\u1100\u1161\u11A8", {"\u1100\u1161\u11A8"}},        // Hangul jamo form one syllable
      {"a\xFF" "b", {"a", "\xFF", "b"}},                     // ill-formed bytes still covered
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(trozos(c.texto), c.esperado) << c.texto;
    // The ranges tile the text with no gap.
    std::size_t fin = 0;
    for (const unicode::Rango& r : unicode::caracteres(c.texto)) {
      EXPECT_EQ(r.inicio, fin);
      fin = r.fin;
    }
    EXPECT_EQ(fin, c.texto.size());
  }
}

TEST(Unicode, LettersAndNumbersByProperty) {
  struct Caso {
    std::string caracter;
    bool alfabetico;
    bool numerico;
  };
  const std::vector<Caso> casos = {
      {"a", true, false},          {"\u00D1", true, false},  // Ñ
      {"\u4E2D", true, false},     {"\u05D0", true, false},  // Han, Hebrew
      {"7", false, true},          {"\u0663", false, true},  // Arabic-Indic three
      {"\uFF15", false, true},     {"\u00BD", false, true},  // full-width five, one half
      {"\u00B2", false, true},     {"\u216B", true, true},   // superscript two, Roman twelve
      {"'", false, false},         {"\u2019", false, false}, {"-", false, false},
      {" ", false, false},         {"\U0001F600", false, false},
      {"\u0301", false, false},    {"", false, false},       {"\xC3", false, false},
  };
  for (const Caso& c : casos) {
    const char32_t punto = unicode::primerPunto(c.caracter);
    EXPECT_EQ(unicode::esAlfabetico(punto), c.alfabetico) << c.caracter;
    EXPECT_EQ(unicode::esNumerico(punto), c.numerico) << c.caracter;
  }
  EXPECT_EQ(unicode::primerPunto("\u00F1o"), U'\u00F1');
  EXPECT_EQ(unicode::primerPunto(""), U'\uFFFD');
  EXPECT_EQ(unicode::primerPunto("\xE2\x80"), U'\uFFFD');  // truncated sequence
}

TEST(Unicode, FoldsCaseAndDiacriticsOnly) {
  struct Caso {
    std::string texto;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"Canci\u00F3n", "cancion"},
      {"Cancio\u0301n", "cancion"},  // decomposed gives the same
      {"A\u00D1O", "ano"},           // ñ loses its tilde, as Spanish folding does
      {"a\u00F1o", "ano"},
      {"ping\u00FCino", "pinguino"},
      {"\u00C1RBOL \u00C9XITO", "arbol exito"},
      {"Stra\u00DFe", "strasse"},
      {"\u0130stanbul", "istanbul"},                         // the dot of İ goes with the accents
      {"\u0386\u03B8\u03AE\u03BD\u03B1", "\u03B1\u03B8\u03B7\u03BD\u03B1"},  // Άθήνα
      {"Ti\u1EBFng Vi\u1EC7t", "tieng viet"},
      {"\uD55C\uAD6D\uC5B4", "\uD55C\uAD6D\uC5B4"},          // Hangul stays composed
      {"\uFF21\uFF22", "\uFF41\uFF42"},                      // no width folding
      {"  Hola, \u00BFqu\u00E9?  ", "  hola, \u00BFque?  "},  // nothing trimmed or dropped
      {"2025 \u00BD", "2025 \u00BD"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(unicode::plegar(c.texto), c.esperado) << c.texto;
  EXPECT_EQ(unicode::plegar("a\xFF"), "a\uFFFD");
}

TEST(Unicode, CaseAndNormalForms) {
  EXPECT_EQ(unicode::minusculas("\u00C1RBOL Y \u00D1AND\u00DA"), "\u00E1rbol y \u00F1and\u00FA");
  EXPECT_EQ(unicode::nfc("e\u0301n\u0303"), "\u00E9\u00F1");
  EXPECT_EQ(unicode::nfd("\u00E9\u00F1"), "e\u0301n\u0303");
  EXPECT_EQ(unicode::nfc("\u00E9"), "\u00E9");
}

TEST(Unicode, CapitalsOfASCIIAgreeWithTheFullConversion) {
  // Every ASCII byte alone against the same byte followed by "é", which goes through ICU.
  for (int c = 0; c < 0x80; ++c) {
    const std::string solo(1, static_cast<char>(c));
    EXPECT_EQ(unicode::mayusculas(solo) + "\u00C9", unicode::mayusculas(solo + "\u00E9")) << c;
  }
  const std::pair<const char*, const char*> casos[] = {
      {"usd", "USD"}, {"Eur-1 z{}", "EUR-1 Z{}"}, {"", ""}, {"stra\u00DFe", "STRASSE"}, {"\u01C6a", "\u01C4A"},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(unicode::mayusculas(texto), esperado) << texto;
}

TEST(Unicode, FirstCharacterCase) {
  EXPECT_EQ(unicode::primeraEnMayuscula("ßa"), "SSa");
  EXPECT_EQ(unicode::primeraEnMayuscula("él"), "Él");
  EXPECT_EQ(unicode::primeraEnMinuscula("Árabe (Árabe)"), "árabe (Árabe)");
  EXPECT_EQ(unicode::primeraEnMayuscula(""), "");
  EXPECT_TRUE(unicode::esBlanco(U'\t'));
  EXPECT_TRUE(unicode::esBlanco(U' '));
  EXPECT_FALSE(unicode::esBlanco(U'\n'));
  EXPECT_TRUE(unicode::esEspacio(U'\n'));
}

TEST(Unicode, TrimsSpacesWithOrWithoutLineBreaks) {
  EXPECT_EQ(unicode::recortarEspacios(" \t\n\u00A0hola mundo\r\n\u2028 "), "hola mundo");
  EXPECT_EQ(unicode::recortarEspacios(" \n "), "");
  EXPECT_EQ(unicode::recortarBlancos("\t \u00A0\u3000600 000\u2009\t"), "600 000");
  EXPECT_EQ(unicode::recortarBlancos("\n600\r\n"), "\n600\r\n");
  EXPECT_EQ(unicode::recortarBlancos(" \t "), "");
}

TEST(Unicode, PunctuationAndSymbolsByCategory) {
  for (char32_t p : {U'.', U',', U'-', U'¿', U'¡', U'—', U'«', U'»', U'“', U':', U'_', U'(', U'\u2026'}) {
    EXPECT_TRUE(unicode::esPuntuacion(p)) << static_cast<unsigned>(p);
    EXPECT_FALSE(unicode::esSimbolo(p)) << static_cast<unsigned>(p);
  }
  for (char32_t s : {U'$', U'€', U'+', U'=', U'^', U'©', U'\U0001F600'}) {
    EXPECT_TRUE(unicode::esSimbolo(s)) << static_cast<unsigned>(s);
    EXPECT_FALSE(unicode::esPuntuacion(s)) << static_cast<unsigned>(s);
  }
  for (char32_t o : {U'a', U'Ñ', U'7', U' ', U'\u0301', U'\n'}) {
    EXPECT_FALSE(unicode::esPuntuacion(o) || unicode::esSimbolo(o)) << static_cast<unsigned>(o);
  }
}

TEST(Unicode, TrimsByClass) {
  EXPECT_EQ(unicode::recortarSi("¡¿«Hola, mundo!»?", unicode::esPuntuacion), "Hola, mundo");
  EXPECT_EQ(unicode::recortarSi("$5€", unicode::esPuntuacion), "$5€");
  EXPECT_EQ(unicode::recortarSi("...", unicode::esPuntuacion), "");
  EXPECT_EQ(unicode::recortarSi(".\xFF.", unicode::esPuntuacion), "\xFF");  // ill-formed bytes stay
  EXPECT_EQ(unicode::sinDelanteSi(" ¿—: hola?", unicode::esPuntuacion), " ¿—: hola?");
  EXPECT_EQ(unicode::sinDelanteSi("¿—: hola?", unicode::esPuntuacion), " hola?");
  EXPECT_EQ(unicode::sinDelanteSi("", unicode::esPuntuacion), "");
}

TEST(Unicode, ReplacesIllFormedStretchesOnly) {
  const std::string r = "\uFFFD";
  struct Caso {
    const char* porque;
    std::string texto;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"well-formed stays", "a\u00F1o \u20AC \U0001F600", "a\u00F1o \u20AC \U0001F600"},
      {"empty", "", ""},
      {"lone continuation byte", "a\x80z", "a" + r + "z"},
      {"two lone bytes are two", "\x80\xBF", r + r},
      {"cut sequence at the end is one", "x\xE2\x82", "x" + r},
      {"cut sequence then ASCII", "\xF0\x9F\x98" "a", r + "a"},
      {"overlong encoding, byte by byte", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"invalid lead byte", "\xFF" "b", r + "b"},
      {"at the start", "\x80" "abc", r + "abc"},
  };
  for (const Caso& c : casos) {
    const std::string limpio = unicode::conReemplazos(c.texto);
    EXPECT_EQ(limpio, c.esperado) << c.porque;
    EXPECT_TRUE(unicode::esUtf8(limpio)) << c.porque;
  }
}

TEST(Unicode, SplitsAndFoldsFromManyThreadsAtOnce) {
  const std::string texto = "Canci\u00F3n \r\n e\u0301 \U0001F1EA\U0001F1F8 a\u00F1o";
  const std::vector<std::string> esperado = trozos(texto);
  std::vector<std::thread> hilos;
  std::vector<int> malos(8, 0);
  for (int h = 0; h < 8; ++h) {
    hilos.emplace_back([&, h] {
      for (int i = 0; i < 300; ++i) {
        if (trozos(texto) != esperado || unicode::plegar(texto) != "cancion \r\n e \U0001F1EA\U0001F1F8 ano") {
          ++malos[static_cast<std::size_t>(h)];
        }
      }
    });
  }
  for (std::thread& h : hilos) h.join();
  EXPECT_EQ(malos, std::vector<int>(8, 0));
}

// --- Compatibility forms and cuts by character ----------------------------------------------

TEST(Unicode, CompatibilityFormFoldsWidthsAndLigatures) {
  const std::pair<std::string, std::string> casos[] = {
      {"\uFF28\uFF4F\uFF4C\uFF41", "Hola"},  // full-width letters
      {"\uFB01n", "fin"},                      // a ligature
      {"x\u00B2", "x2"},                       // a superscript
      {"\u2460", "1"},                         // a circled digit
      {"e\u0301", "\u00E9"},                  // composed, as in form C
      {"\u00A0", " "},                         // a no-break space
      {"\uFF1C\uFF1E", "<>"},                 // full-width angle brackets become the ASCII ones
      {"a\xFF", "a\uFFFD"},                   // ill-formed bytes
      {"", ""},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(unicode::nfkc(texto), esperado) << texto;
}

TEST(Unicode, CutsByUserPerceivedCharacters) {
  struct Caso {
    std::string texto;
    std::size_t n;
    std::string esperado;
  } casos[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 10, "abc"},
      {"abc", 0, ""},
      {"", 5, ""},
      {"e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301"},          // accents stay on their letters
      {"a\r\nb", 2, "a\r\n"},                                  // CRLF is one character
      {"\U0001F1EA\U0001F1F8\U0001F1EB\U0001F1F7", 1, "\U0001F1EA\U0001F1F8"},  // one flag
  };
  for (const auto& c : casos) EXPECT_EQ(unicode::primerosCaracteres(c.texto, c.n), c.esperado) << c.texto << " " << c.n;
}

}  // namespace

// --- Punctuation, letter case and cutting at white space -------------------------------------

namespace {

namespace unicode = plataforma::texto;

TEST(Unicode, PunctuationAlphanumericsAndCapitalsByCategory) {
  struct Caso {
    char32_t punto;
    bool puntuacion;
    bool alfanumerico;
    bool mayuscula;
    bool letraONumero;
  };
  const std::vector<Caso> casos = {
      {U'a', false, true, false, true},       {U'\u00C1', false, true, true, true},    // Á
      {U'\u0301', false, true, false, false}, {U'7', false, true, false, true},         // a combining acute is a mark
      {U'.', true, false, false, false},      {U'\u00BF', true, false, false, false},  // ¿
      {U'\u00AB', true, false, false, false}, {U'\u2026', true, false, false, false},  // «, …
      {U'-', true, false, false, false},      {U'_', true, false, false, false},       // dash, connector
      {U'$', false, false, false, false},     {U'+', false, false, false, false},      // symbols are neither
      {U' ', false, false, false, false},     {U'\u2160', false, true, true, true},    // Roman one is an upper-case number
      {U'\u0903', false, true, false, false},                                          // a spacing mark (Mc)
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(unicode::esPuntuacion(c.punto), c.puntuacion) << static_cast<std::uint32_t>(c.punto);
    EXPECT_EQ(unicode::esAlfanumerico(c.punto), c.alfanumerico) << static_cast<std::uint32_t>(c.punto);
    EXPECT_EQ(unicode::esMayuscula(c.punto), c.mayuscula) << static_cast<std::uint32_t>(c.punto);
    EXPECT_EQ(unicode::esLetraONumero(c.punto), c.letraONumero) << static_cast<std::uint32_t>(c.punto);
  }
}

TEST(Unicode, SmallLettersByProperty) {
  const struct {
    char32_t punto;
    bool minuscula;
  } casos[] = {
      {U'a', true},        {U'\u00F1', true},  {U'\u00DF', true},   // ñ, ß
      {U'\u00AA', true},   {U'\u2170', true},                       // ª and small Roman one: Lowercase, not Ll
      {U'A', false},       {U'7', false},       {U'\u0301', false},  {U'\u01C5', false},  // Dž is title case
      {U'\u4E00', false},                                             // a letter without case
  };
  for (const auto& c : casos)
    EXPECT_EQ(unicode::esMinuscula(c.punto), c.minuscula) << static_cast<std::uint32_t>(c.punto);
}

TEST(Unicode, TrimsPunctuationOrAnythingButLettersAndNumbers) {
  struct Caso {
    std::string texto;
    std::string sinPuntuacion;
    std::string soloAlfanumerico;
  };
  const std::vector<Caso> casos = {
      {"\u00BFcoma?", "coma", "coma"},
      {"\u00ABhola,\u00BB", "hola", "hola"},
      {"$5.", "$5", "5"},                       // a symbol is not punctuation
      {"(e\u0301)", "e\u0301", "e\u0301"},       // the accent stays on its letter
      {"s.a.", "s.a", "s.a"},                   // only the ends go
      {"\u2026", "", ""},
      {"+-+", "+-+", ""},
      {"", "", ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(unicode::recortarPuntuacion(c.texto), c.sinPuntuacion) << c.texto;
    EXPECT_EQ(unicode::recortarNoAlfanumericos(c.texto), c.soloAlfanumerico) << c.texto;
  }
}

TEST(Unicode, CutsAtRunsOfWhiteSpace) {
  using Piezas = std::vector<std::string_view>;
  EXPECT_EQ(unicode::trocearEnEspacios("  hola \t\n\u00A0mundo\r\n\u2028fin "), (Piezas{"hola", "mundo", "fin"}));
  EXPECT_EQ(unicode::trocearEnEspacios("uno"), (Piezas{"uno"}));
  EXPECT_EQ(unicode::trocearEnEspacios(" \n "), Piezas{});
  EXPECT_EQ(unicode::trocearEnEspacios(""), Piezas{});
  EXPECT_EQ(unicode::trocearEnEspacios("a\xFF b"), (Piezas{"a\xFF", "b"}));
}

}  // namespace

namespace {

TEST(Unicode, FindsTheCharacterBeforeAPositionWithoutSplittingTheRest) {
  namespace unicode = plataforma::texto;
  const std::string texto = "ab\r\ne\u0301\U0001F1EA\U0001F1F8\U0001F1EB\U0001F1F7";
  // Walking back from the end meets the characters a reader sees, flags paired from the start.
  std::vector<std::string> haciaAtras;
  for (std::size_t fin = texto.size(); fin > 0;) {
    const unicode::Rango r = unicode::caracterAntesDe(texto, fin);
    haciaAtras.emplace_back(r.en(texto));
    fin = r.inicio;
  }
  std::vector<std::string> esperado = trozos(texto);
  std::reverse(esperado.begin(), esperado.end());
  EXPECT_EQ(haciaAtras, esperado);
  // A position inside a character gives that whole character.
  EXPECT_EQ(unicode::caracterAntesDe(texto, 6).en(texto), "e\u0301");
  EXPECT_EQ(unicode::caracterAntesDe(texto, 3).en(texto), "\r\n");
}

// ASCII text takes a short road; these are the places where ASCII meets what still joins it.
TEST(Unicode, ASCIINextToJoiningCharactersIsSplitAsEverywhere) {
  namespace unicode = plataforma::texto;
  const struct {
    std::string texto;
    std::vector<std::string> caracteres;
  } casos[] = {
      {"ab c", {"a", "b", " ", "c"}},
      {"\r\r\n\n", {"\r", "\r\n", "\n"}},
      {"a\u0301b", {"a\u0301", "b"}},   // a mark after an ASCII letter joins it
      {"\u0600ab", {"\u0600a", "b"}},   // so does an ASCII letter after a prepended sign
      {"a\u200Db", {"a\u200D", "b"}},   // and a joiner
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(trozos(c.texto), c.caracteres);
    std::vector<std::string> haciaAtras;
    for (std::size_t fin = c.texto.size(); fin > 0;) {
      const unicode::Rango r = unicode::caracterAntesDe(c.texto, fin);
      haciaAtras.emplace_back(r.en(c.texto));
      fin = r.inicio;
    }
    std::reverse(haciaAtras.begin(), haciaAtras.end());
    EXPECT_EQ(haciaAtras, c.caracteres);
  }
  EXPECT_EQ(unicode::caracterAntesDe("a\u0301", 1).en("a\u0301"), "a\u0301");
  EXPECT_EQ(unicode::caracterAntesDe("\u0600a", 3).en("\u0600a"), "\u0600a");
  EXPECT_EQ(unicode::plegar("Hola MUNDO, 123 @[`{"), "hola mundo, 123 @[`{");
}

// Latin letters take a short road too; the same meeting places, and folds by the letter.
TEST(Unicode, LatinLettersNextToJoiningCharactersAreSplitAsEverywhere) {
  namespace unicode = plataforma::texto;
  const struct {
    std::string texto;
    std::vector<std::string> caracteres;
  } casos[] = {
      {"\u00F1and\u00FA", {"\u00F1", "a", "n", "d", "\u00FA"}},
      {"\u00E1\r\n\u00E9\r", {"\u00E1", "\r\n", "\u00E9", "\r"}},
      {"\u00F1\u0301a", {"\u00F1\u0301", "a"}},            // a mark after a Latin letter joins it
      {"\u0600\u00F1a", {"\u0600\u00F1", "a"}},            // a Latin letter after a prepended sign
      {"\u00E9\u200Db", {"\u00E9\u200D", "b"}},            // a joiner
      {"\u00F1\u0903\u00F1", {"\u00F1\u0903", "\u00F1"}},  // a spacing mark
      {"\u00E9\U0001F1EA\U0001F1F8\u00E9", {"\u00E9", "\U0001F1EA\U0001F1F8", "\u00E9"}},
      {"\u00E9\xFF\u00E9\xC3", {"\u00E9", "\xFF", "\u00E9", "\xC3"}},  // ill-formed bytes
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(trozos(c.texto), c.caracteres);
    std::vector<std::string> haciaAtras;
    for (std::size_t fin = c.texto.size(); fin > 0;) {
      const unicode::Rango r = unicode::caracterAntesDe(c.texto, fin);
      haciaAtras.emplace_back(r.en(c.texto));
      fin = r.inicio;
    }
    std::reverse(haciaAtras.begin(), haciaAtras.end());
    EXPECT_EQ(haciaAtras, c.caracteres);
  }
  EXPECT_EQ(unicode::caracterAntesDe("\u00F1\u0301", 2).en("\u00F1\u0301"), "\u00F1\u0301");
  EXPECT_EQ(unicode::caracterAntesDe("\u0600\u00F1", 4).en("\u0600\u00F1"), "\u0600\u00F1");
  EXPECT_EQ(unicode::caracterAntesDe("\u00E1\r\n", 3).en("\u00E1\r\n"), "\r\n");
  const struct {
    std::string texto;
    std::string plegado;
  } pliegues[] = {
      {"\u00D1AND\u00DA \u00C4rger \u00C7\u00E0", "nandu arger ca"},
      {"Stra\u00DFe \u0130stanbul \u01C4", "strasse istanbul \u01C6"},  // folds longer than the letter
      {"\u0149 \u01F0", "\u02BCn j"},
      {"\u00D1\u0301u \u00C1\u0488", "nu a\u0488"},  // a nonspacing mark goes, an enclosing one stays
      {"\u00C1RBOL\xFF", "arbol\uFFFD"},
  };
  for (const auto& p : pliegues) EXPECT_EQ(unicode::plegar(p.texto), p.plegado) << p.texto;
}

// Marks go before case folds, so the iota subscript (U+0345, which folds to a small iota) goes
// with the other marks instead of becoming a letter.
TEST(Unicode, TheIotaSubscriptGoesAsAMark) {
  const struct {
    const char* texto;
    const char* plegado;
  } casos[] = {
      {"\u1FB3", "\u03B1"},                // small alpha with ypogegrammeni
      {"\u1FBC", "\u03B1"},                // capital alpha with prosgegrammeni
      {"\u1FF3", "\u03C9"},                // small omega with ypogegrammeni
      {"\u1F80", "\u03B1"},                // with a breathing too
      {"\u03B1\u0345", "\u03B1"},          // decomposed
      {"\u0345", ""},                      // alone
      {"\u0391\u0399", "\u03B1\u03B9"},    // a written iota stays
      {"\u1FB3\u03B9 \u1FBC", "\u03B1\u03B9 \u03B1"},
  };
  for (const auto& c : casos) EXPECT_EQ(unicode::plegar(c.texto), c.plegado) << c.texto;
}

// Against the former order, computed here with ICU: decomposition, case folding, decomposition
// again, nonspacing marks removed, composition. Every scalar of the first plane folds as it did,
// but for those whose decomposition holds U+0345, which fold as they did without it.
TEST(Unicode, EveryOtherScalarFoldsAsBefore) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
  ASSERT_TRUE(U_SUCCESS(error));
  const auto antes = [&](const icu::UnicodeString& texto) {
    icu::UnicodeString s = nfd->normalize(texto, error);
    s.foldCase(U_FOLD_CASE_DEFAULT);
    s = nfd->normalize(s, error);
    icu::UnicodeString sinMarcas;
    for (int32_t i = 0; i < s.length();) {
      const UChar32 c = s.char32At(i);
      if (u_charType(c) != U_NON_SPACING_MARK) sinMarcas.append(c);
      i += U16_LENGTH(c);
    }
    std::string utf8;
    nfc->normalize(sinMarcas, error).toUTF8String(utf8);
    return utf8;
  };
  int conIota = 0;
  for (UChar32 c = 0; c < 0x10000; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    const icu::UnicodeString uno(c);
    icu::UnicodeString descompuesto = nfd->normalize(uno, error);
    if (descompuesto.indexOf(static_cast<UChar32>(0x345)) >= 0) {
      ++conIota;
      descompuesto.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x345)), icu::UnicodeString());
    }
    std::string texto;
    uno.toUTF8String(texto);
    ASSERT_EQ(unicode::plegar(texto), antes(descompuesto)) << "U+" << std::hex << c;
  }
  ASSERT_TRUE(U_SUCCESS(error));
  EXPECT_GT(conIota, 30);  // the Greek letters with ypogegrammeni or prosgegrammeni, and U+0345
}

}  // namespace

namespace {

TEST(UnicodePuntos, CodePointsCoverTheText) {
  using plataforma::texto::Punto;
  // "a", "é" (2 bytes), "😀" (4 bytes), an ill-formed byte, "b".
  const std::string texto = "a\xC3\xA9\xF0\x9F\x98\x80\xFF" "b";
  EXPECT_EQ(plataforma::texto::puntos(texto),
            (std::vector<Punto>{{{0, 1}, U'a'}, {{1, 3}, U'\u00E9'}, {{3, 7}, U'\U0001F600'}, {{7, 8}, U'\uFFFD'},
                                {{8, 9}, U'b'}}));
  EXPECT_TRUE(plataforma::texto::puntos("").empty());
}

}  // namespace

namespace {

TEST(UnicodeMinusculasSinDiacriticos, DropsOnlyTheCombiningDiacriticalMarks) {
  struct Caso {
    const char* nombre;
    std::string texto;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"accents and case", "CAF\u00C9 \u00D1and\u00FA", "cafe nandu"},
      {"already decomposed", "Confirmacio\u0301n", "confirmacion"},
      {"cedilla and dieresis", "Fran\u00C7ais ping\u00FCino", "francais pinguino"},
      {"the dot of capital I", "\u0130stanbul", "istanbul"},
      {"sharp s is lowered, not folded", "Stra\u00DFE", "stra\u00DFe"},
      {"Greek tonos goes", "\u0386\u03B8\u03AE\u03BD\u03B1", "\u03B1\u03B8\u03B7\u03BD\u03B1"},
      {"a mark outside the block stays", "\u05D0\u05B4", "\u05D0\u05B4"},
      {"Hangul stays decomposed", "\uD55C", "\u1112\u1161\u11AB"},
      {"no width folding", "\uFF21", "\uFF41"},
      {"ASCII", "Check-IN 14:00", "check-in 14:00"},
      {"empty", "", ""},
      {"ill-formed bytes", "A\xFF", "a\uFFFD"},
  };
  for (const Caso& c : casos) EXPECT_EQ(unicode::minusculasSinDiacriticos(c.texto), c.esperado) << c.nombre;
}

}  // namespace
