/*
 * Tests the catalogue of banknote and coin photos: finding a currency, ordering the chooser,
 * listing pieces with and without photos, and reading the JSON document strictly. It then covers
 * what is derived from a photo's file name, namely web addresses, cache names and the credit line,
 * and which cached files to delete once a size cap is passed. Small hand-made catalogues fix the
 * lookup rules, while the shipped one is checked for consistency. Escaping and hashing are
 * compared with Python, and the deletion choice with a brute-force search.
 */
#include "SirelNucleo/Viaje/FotosDeDinero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <cmath>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using sirel::CatalogoDeDinero;
using sirel::EnCurso;
using sirel::FotoDeDinero;
using sirel::FotosDeDinero;
using sirel::MonedaConFotos;
using sirel::PaginaOficial;
using sirel::PiezaDeDinero;
using sirel::TipoDePieza;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using Texto = std::vector<std::string>;

// Encodes one code point, the range choosing one to four bytes. For U+20AC the third branch gives
// E2 from the top four bits, then 82 and AC from six bits each. Surrogates and values above
// U+10FFFF are not filtered, so callers must pass real characters.
std::string utf8(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (c >> 18));
    r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
  return r;
}

const FotoDeDinero kFoto{"Billete de 20 €.jpg", "Ana", "CC BY-SA 4.0"};

// The parameters put piezas before enCurso, the reverse of the struct's own order, so that most
// rows can leave out the optional parts. The braces below must follow the struct.
MonedaConFotos moneda(std::string codigo, std::string nombre, std::vector<PiezaDeDinero> piezas = {},
                      std::optional<EnCurso> enCurso = std::nullopt, std::optional<PaginaOficial> oficial = std::nullopt) {
  return {std::move(codigo), std::move(nombre), std::move(enCurso), std::move(piezas), std::move(oficial)};
}

// Each currency is there for one rule of the lookups or of the chooser's order.
CatalogoDeDinero::Fichero fixture() {
  return {"Wikimedia Commons",
          {
              moneda("USD", "Dólar", {{TipoDePieza::billete, "1", {kFoto}}}),
              moneda("EUR", "Euro", {{TipoDePieza::moneda, "2", {kFoto}}}),
              moneda("GBP", "Libra"),  // no pieces
              moneda("usd", "Aaa minúsculas", {{TipoDePieza::billete, "5", {}}}),  // never found
              moneda("USD", "Segundo dólar", {{TipoDePieza::billete, "2", {}}}),
              moneda("CAD", "dólar"),  // equal to "Dólar" only beyond the accent
              moneda("AUD", "Dólar"),  // equal to the first: keeps catalogue order
          }};
}

// The asked code is put in capitals and then compared with the stored codes as they are, so "usd"
// finds "USD" and the entry stored in lower case is out of reach. Of two entries with the same
// code the first wins. The opening currency must also have pieces: "gbp" is found, yet opens on
// EUR.
TEST(FotosDeDinero, LookupsAndTheOpeningCurrency) {
  const CatalogoDeDinero c(fixture());
  struct Caso {
    const char* codigo;
    const char* nombre;  // of the currency found; "" for none
    const char* inicial;
  };
  const Caso casos[] = {
      {"USD", "Dólar", "USD"}, {"usd", "Dólar", "USD"}, {"Usd", "Dólar", "USD"},
      {"eur", "Euro", "EUR"},  {"gbp", "Libra", "EUR"},  // no pieces
      {"XXX", "", "EUR"},      {"", "", "EUR"},
  };
  for (const Caso& k : casos) {
    const MonedaConFotos* m = c.moneda(k.codigo);
    // A null result is shown as an empty name, so a missing currency and a wrong one are told
    // apart in one comparison.
    EXPECT_EQ(m ? m->nombre : "", k.nombre) << k.codigo;
    EXPECT_EQ(c.inicial(k.codigo), k.inicial) << k.codigo;
  }
}

// The rest follows the names under the given locale: Aaa, dólar, Dólar, Dólar, Euro, Libra,
// Segundo. The code asked for goes in front if the lookup finds it, but is left out of the rest by
// exact comparison. So "gbp" gives eight entries from seven currencies, and "USD" gives six
// because two entries share that code.
TEST(FotosDeDinero, ChooserOrder) {
  const CatalogoDeDinero c(fixture());
  struct Caso {
    const char* que;
    const char* primera;
    Texto codigos;
  };
  const Caso casos[] = {
      {"a code not in the catalogue: nothing in front", "XXX",
       {"usd", "CAD", "USD", "AUD", "EUR", "GBP", "USD"}},
      {"the first, left out of the rest", "EUR", {"EUR", "usd", "CAD", "USD", "AUD", "GBP", "USD"}},
      {"lower case in front as given, the code still in its place", "gbp",
       {"gbp", "usd", "CAD", "USD", "AUD", "EUR", "GBP", "USD"}},
      {"every currency of that exact code left out", "USD", {"USD", "usd", "CAD", "AUD", "EUR", "GBP"}},
  };
  for (const Caso& k : casos) EXPECT_EQ(c.paraElegir(k.primera, "es_ES"), k.codigos) << k.que;
  // With no currencies the opening code is still EUR although looking it up gives null, so a
  // caller cannot take the opening code as proof that the currency exists.
  const CatalogoDeDinero vacio(CatalogoDeDinero::Fichero{"x", {}});
  EXPECT_TRUE(vacio.paraElegir("EUR", "es_ES").empty());
  EXPECT_EQ(vacio.inicial("EUR"), "EUR");
  EXPECT_EQ(vacio.moneda("EUR"), nullptr);
}

// The neighbour is the position plus the step, given only if it falls from 0 up to but not
// including the count. The start itself need not be in range: 5 with step -3 in a list of 3 gives
// 2, and -2 with step 2 gives 0. A list of 0 has no neighbour for any of the steps tried, even 0.
TEST(FotosDeDinero, NeighbourInTheChooser) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  struct Caso {
    std::int64_t posicion, de, paso;
    std::optional<std::int64_t> vecina;
  };
  const Caso casos[] = {
      {1, 3, 1, 2},           {2, 3, 1, std::nullopt},   {0, 3, -1, std::nullopt}, {5, 3, -3, 2},
      {0, 0, 0, std::nullopt}, {7, 0, -7, std::nullopt}, {-2, 3, 2, 0},
      {kMax, kMax, 1, std::nullopt},  // the sum overflows
      {kMin, 3, -1, std::nullopt},    // so does this one
      {kMax, kMax, -1, kMax - 1},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FotosDeDinero::vecina(c.posicion, c.de, c.paso), c.vecina) << c.posicion << " " << c.de << " " << c.paso;
}

// Having a photo here means having a piece in the catalogue, whatever its list of photos holds:
// the 50 note has an empty list and still counts.
TEST(FotosDeDinero, PiecesOfACurrency) {
  const PiezaDeDinero b20{TipoDePieza::billete, "20", {kFoto}};
  const PiezaDeDinero b50{TipoDePieza::billete, "50", {}};
  const PiezaDeDinero m1{TipoDePieza::moneda, "1", {kFoto}};
  // Of the five note values in circulation, 20 and 50 match a piece, which leaves three without
  // one. The total asked of cuantas is then 2 pieces plus 3 values, 5.
  const MonedaConFotos m = moneda("EUR", "Euro", {b20, m1, b50}, EnCurso{{"5", "20", "5", "20 €", "50"}, {"1", "2"}});
  EXPECT_EQ(m.billetes(), (std::vector<PiezaDeDinero>{b20, b50}));
  EXPECT_EQ(m.monedas(), (std::vector<PiezaDeDinero>{m1}));
  EXPECT_EQ(m.conFoto(TipoDePieza::billete), m.billetes());
  // Repetitions kept; "20 €" is not "20".
  EXPECT_EQ(m.sinFoto(TipoDePieza::billete), (Texto{"5", "5", "20 €"}));
  EXPECT_EQ(m.cuantas(TipoDePieza::billete), 5);
  EXPECT_EQ(m.sinFoto(TipoDePieza::moneda), (Texto{"2"}));
  EXPECT_EQ(m.abrirEn(), TipoDePieza::billete);
  EXPECT_EQ(b20.id(), "billete 20");

  // Notes in circulation do not make the currency open on notes; that takes a note among the
  // pieces, and otherwise it opens on coins.
  const MonedaConFotos vacia = moneda("GBP", "Libra", {}, EnCurso{{"5", "10"}, {}});
  EXPECT_TRUE(vacia.billetes().empty());
  EXPECT_EQ(vacia.sinFoto(TipoDePieza::billete), (Texto{"5", "10"}));
  EXPECT_EQ(vacia.cuantas(TipoDePieza::billete), 2);
  EXPECT_EQ(vacia.abrirEn(), TipoDePieza::moneda);

  // Without circulation data nothing is reported as lacking a photo, and the count is just the
  // number of pieces.
  const MonedaConFotos sinCurso = moneda("JPY", "Yen", {m1});
  EXPECT_TRUE(sinCurso.sinFoto(TipoDePieza::moneda).empty());
  EXPECT_EQ(sinCurso.cuantas(TipoDePieza::moneda), 1);
  EXPECT_EQ(sinCurso.abrirEn(), TipoDePieza::moneda);  // coins only

  // A value in NFC and one decomposed are the same value.
  const MonedaConFotos acentos = moneda("X", "X", {{TipoDePieza::billete, "ñ", {}}}, EnCurso{{"n\u0303"}, {}});
  EXPECT_TRUE(acentos.sinFoto(TipoDePieza::billete).empty());
}

// The page is chosen first and checked afterwards. An absent page gives way to the one of the
// other kind, but a page that is present and unsuitable gives nothing, even if the other is good.
// The scheme must be https in lower case.
TEST(FotosDeDinero, OfficialPage) {
  struct Caso {
    const char* que;
    std::optional<PaginaOficial> oficial;
    TipoDePieza tipo;
    std::optional<std::string> pagina;
  };
  const Caso casos[] = {
      {"none", std::nullopt, TipoDePieza::billete, std::nullopt},
      {"the kind asked", PaginaOficial{"https://b.example/", "https://m.example/"}, TipoDePieza::moneda,
       "https://m.example/"},
      {"the other kind when the asked one is absent", PaginaOficial{std::nullopt, "https://m.example/"},
       TipoDePieza::billete, "https://m.example/"},
      {"neither", PaginaOficial{}, TipoDePieza::billete, std::nullopt},
      {"plain http", PaginaOficial{"http://b.example/", std::nullopt}, TipoDePieza::billete, std::nullopt},
      {"a scheme in capitals", PaginaOficial{"HTTPS://b.example/", std::nullopt}, TipoDePieza::billete, std::nullopt},
      {"not an address", PaginaOficial{"https://b example/", std::nullopt}, TipoDePieza::billete, std::nullopt},
      {"no scheme", PaginaOficial{"b.example/x", std::nullopt}, TipoDePieza::billete, std::nullopt},
      {"the asked one is bad: no fallback", PaginaOficial{"ftp://b.example/", "https://m.example/"},
       TipoDePieza::billete, std::nullopt},
  };
  // The currency has no pieces and no circulation data, which shows that the page depends on
  // neither.
  for (const Caso& c : casos)
    EXPECT_EQ(moneda("EUR", "Euro", {}, std::nullopt, c.oficial).paginaOficial(c.tipo), c.pagina) << c.que;
}

// A missing required key, a wrong type and an unknown word for the kind give three different
// errors, and each failing row breaks just one thing so that its error has one cause.
TEST(FotosDeDinero, DocumentsAreReadStrictly) {
  // This document must be sound as it stands, since the rows start from it. It also holds allowed
  // oddities: an unknown key, an empty author, and an official page for notes but none for coins.
  // An empty author is accepted while a missing one is an error.
  const Json base = Json::parse(R"({"fuente": "F", "otra": 1, "monedas": [{"codigo": "EUR", "nombre": "Euro",
      "enCurso": {"billetes": ["5"], "monedas": ["1"]}, "oficial": {"billetes": "https://x.example/"},
      "piezas": [{"tipo": "billete", "valor": "5", "fotos": [{"fichero": "a.jpg", "autor": "", "licencia": "L"}]}]}]})");
  using Caso = pruebas::viaje::CasoDeLectura<CatalogoDeDinero::Fichero>;
  const Caso casos[] = {
      {"sound, an unknown key ignored", [](Json&) {}, std::nullopt,
       [](const CatalogoDeDinero::Fichero& f) { return f.monedas.size() == 1 && f.monedas[0].piezas.size() == 1; }},
      {"null optionals", [](Json& j) { j["monedas"][0]["enCurso"] = nullptr; j["monedas"][0]["oficial"] = nullptr; },
       std::nullopt, [](const CatalogoDeDinero::Fichero& f) { return !f.monedas[0].enCurso && !f.monedas[0].oficial; }},
      {"an empty catalogue", [](Json& j) { j["monedas"] = Json::array(); }, std::nullopt,
       [](const CatalogoDeDinero::Fichero& f) { return f.monedas.empty(); }},
      {"no source", [](Json& j) { j.erase("fuente"); }, ErrorJSON::faltaClave},
      {"no pieces", [](Json& j) { j["monedas"][0].erase("piezas"); }, ErrorJSON::faltaClave},
      {"no coins in circulation", [](Json& j) { j["monedas"][0]["enCurso"].erase("monedas"); }, ErrorJSON::faltaClave},
      {"a photo without author", [](Json& j) { j["monedas"][0]["piezas"][0]["fotos"][0].erase("autor"); },
       ErrorJSON::faltaClave},
      {"a value as a number", [](Json& j) { j["monedas"][0]["piezas"][0]["valor"] = 5; }, ErrorJSON::tipoEquivocado},
      {"a value in circulation as a number", [](Json& j) { j["monedas"][0]["enCurso"]["billetes"][0] = 5; },
       ErrorJSON::tipoEquivocado},
      {"a kind with a capital", [](Json& j) { j["monedas"][0]["piezas"][0]["tipo"] = "Billete"; },
       ErrorJSON::valorNoValido},
      {"a page as a number", [](Json& j) { j["monedas"][0]["oficial"]["monedas"] = 1; }, ErrorJSON::tipoEquivocado},
  };
  pruebas::viaje::comprobarLecturas<CatalogoDeDinero::Fichero>(base, casos);
}

// Guards the data rather than the code: editing the catalogue can break these checks without any
// change to the lookup.
TEST(FotosDeDinero, ShippedCatalogue) {
  const auto& monedas = FotosDeDinero::monedas();
  ASSERT_FALSE(monedas.empty());
  for (const MonedaConFotos& m : monedas) {
    SCOPED_TRACE(m.codigo);
    EXPECT_EQ(m.codigo, plataforma::texto::mayusculas(m.codigo));
    // Comparing addresses demands that the lookup return this very entry of the shared catalogue.
    // A second entry with the same code would fail here, as the lookup stops at the first.
    EXPECT_EQ(FotosDeDinero::moneda(plataforma::texto::minusculas(m.codigo)), &m);
    ASSERT_TRUE(m.enCurso.has_value());
    EXPECT_FALSE(m.enCurso->billetes.empty());
    EXPECT_FALSE(m.enCurso->monedas.empty());
  }
  EXPECT_EQ(FotosDeDinero::catalogo().fichero().fuente, "Wikimedia Commons");
  EXPECT_EQ(FotosDeDinero::paraElegir("EUR").front(), "EUR");
  // EUR is moved to the front rather than added, so the size stays equal to the number of
  // currencies. A repeated EUR entry would make the list shorter.
  EXPECT_EQ(FotosDeDinero::paraElegir("EUR").size(), monedas.size());
}

TEST(FotosDeDinero, Notices) {
  // No catalogue translates them under the tests' locale.
  EXPECT_EQ(FotosDeDinero::avisoSinFotos(), "No hay fotos libres de los billetes ni de las monedas de esta moneda.");
  EXPECT_EQ(FotosDeDinero::avisoSinBilletes(), "No hay fotos libres de sus billetes.");
  EXPECT_EQ(FotosDeDinero::avisoSinMonedas(), "No hay fotos libres de sus monedas.");
  // Two calls must refer to one and the same string, so the function has to return a reference to
  // something that outlives the call.
  EXPECT_EQ(&FotosDeDinero::avisoSinMonedas(), &FotosDeDinero::avisoSinMonedas());
}

// A file name is composed to NFC, its spaces become underscores, and the UTF-8 bytes left outside
// letters, digits and - . _ ~ are written as %XX. A tab is not a space here and becomes %09.
TEST(FotosDeDinero, AddressesAndCacheNames) {
  struct Caso {
    const char* fichero;
    const char* codificado;
  };
  const Caso casos[] = {
      {"Billete de 20 €.jpg", "Billete_de_20_%E2%82%AC.jpg"},
      {"Pièce 1 (2€).jpg", "Pi%C3%A8ce_1_%282%E2%82%AC%29.jpg"},
      {"Pie\u0300ce 1 (2€).jpg", "Pi%C3%A8ce_1_%282%E2%82%AC%29.jpg"},  // decomposed: composed first
      {"a\tb\nc", "a%09b%0Ac"},
      {"100%/x_y~z", "100%25%2Fx_y~z"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(FotosDeDinero::codificado(c.fichero), c.codificado) << c.fichero;
  EXPECT_EQ(FotosDeDinero::direccion("Billete de 20 €.jpg", 500),
            "https://commons.wikimedia.org/wiki/Special:FilePath/Billete_de_20_%E2%82%AC.jpg?width=500");
  // An empty name and a negative width go into the address as they are; neither is rejected or
  // corrected.
  EXPECT_EQ(FotosDeDinero::direccion("", -3), "https://commons.wikimedia.org/wiki/Special:FilePath/?width=-3");
  EXPECT_EQ(FotosDeDinero::pagina("Billete de 20 €.jpg"),
            "https://commons.wikimedia.org/wiki/File:Billete_de_20_%E2%82%AC.jpg");

  // The name is the first 32 hex digits of the SHA-256 of "500|abc", with the width in front so
  // that two sizes of one photo do not share a file. These fixed values also protect existing
  // caches, since another recipe would no longer find files saved before.
  EXPECT_EQ(FotosDeDinero::nombreEnCache("abc", 500), "69d09b47d1c2349fe9faef23f0e0cd3b.img");
  EXPECT_EQ(FotosDeDinero::nombreEnCache("abc", 1280), "e116e068bf6d1fb246d798c5e03b0d55.img");
  // The prefix "dentro|" takes the place of the width and there is no extension, which keeps this
  // name apart from the cached ones.
  EXPECT_EQ(FotosDeDinero::nombreDentro("abc"), "774e59caa3b8d49cd63695a1cf5cc923");
  // Composing before hashing gives one cache entry to a name however its accents were typed.
  EXPECT_EQ(FotosDeDinero::nombreEnCache("ñ", FotosDeDinero::anchoGrande),
            FotosDeDinero::nombreEnCache("n\u0303", FotosDeDinero::anchoGrande));
  EXPECT_EQ(FotosDeDinero::nombreDentro("ñ"), FotosDeDinero::nombreDentro("n\u0303"));
  // That is 200 × 1024 × 1024 bytes.
  EXPECT_EQ(FotosDeDinero::topeDeCache, 209715200);
}

// White space around the author, line breaks included, is trimmed, and if nothing is left the
// whole "Foto:" part goes with its separator. The licence part stays even when empty, which is why
// two spaces come before the dot.
TEST(FotosDeDinero, CreditLine) {
  struct Caso {
    const char* que;
    FotoDeDinero foto;
    const char* credito;
  };
  const Caso casos[] = {
      {"an author", {"a.jpg", "Ana", "CC0"}, "Foto: Ana · Licencia: CC0 · Fuente"},
      {"an author trimmed", {"a.jpg", " \n Ana Pi\t", "CC0"}, "Foto: Ana Pi · Licencia: CC0 · Fuente"},
      {"a blank author", {"a.jpg", " \r\n ", "CC0"}, "Licencia: CC0 · Fuente"},
      {"an empty licence stays", {"a.jpg", "", ""}, "Licencia:  · Fuente"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FotosDeDinero::credito(c.foto, "Fuente"), c.credito) << c.que;
  // Without a second argument the source shown is Wikimedia Commons.
  EXPECT_EQ(FotosDeDinero::credito({"a.jpg", "", "CC0"}), "Licencia: CC0 · Wikimedia Commons");
}

// Random names of letters, composed and decomposed accents, Hangul, symbols, spaces, controls
// and astral characters, against Python's quote and hashlib.
TEST(FotosDeDinero, EscapingAndCacheNamesAgainstPython) {
  // The mix makes composition matter: e followed by U+0301 becomes é, U+212B becomes Å, the three
  // Hangul jamo join into one syllable, and U+0323 must be sorted before U+0301. U+00A0 is not the
  // plain space, so it is escaped instead of becoming an underscore.
  const char32_t pool[] = {U'a',    U'Z',    U'0',    U' ',    U'\t',   U'\n',   U'%',    U'/',    U'_',
                           U'~',    U'-',    U'.',    U'(',    U'+',    U'é',    U'ñ',    U'e',    U'\u0301',
                           U'\u0303', U'\u0323', U'Å',   U'\u212B', U'€',    U'ß',    U'Ω',    U'\u1100',
                           U'\u1161', U'\u11A8', U'가',  U'中',   U'😀',   U'\U0001D11E', U'\u00A0', U'ø'};
  std::mt19937 azar(35);
  std::vector<std::string> nombres;
  for (int i = 0; i < 400; ++i) {
    std::u32string n;
    // Lengths run from 0 to 11, so empty names are tried too.
    const int largo = static_cast<int>(azar() % 12);
    for (int j = 0; j < largo; ++j) n += pool[azar() % std::size(pool)];
    std::string bytes;
    for (char32_t c : n) bytes += utf8(c);
    nombres.push_back(bytes);
  }
  std::string entrada;
  // Names travel as hex because they may contain tabs and line breaks, which would upset a format
  // of one name per line. An empty name is simply an empty line.
  for (const auto& n : nombres) entrada += pruebas::aHex(plataforma::base::Bytes(n.begin(), n.end())) + "\n";
  // The steps must stay in this order: normalise, replace spaces, then quote. The hashes take the
  // normalised name before spaces are replaced, so a name with a space is hashed with the space.
  const char* kOraculo = R"(
import sys, unicodedata, hashlib, urllib.parse
for linea in open(sys.argv[1]):
    n = unicodedata.normalize('NFC', bytes.fromhex(linea.strip()).decode('utf-8'))
    c = urllib.parse.quote(n.replace(' ', '_'), safe='-._~')
    h = lambda t: hashlib.sha256(t.encode('utf-8')).hexdigest()[:32]
    print('\t'.join([c, h('500|' + n) + '.img', h('1280|' + n) + '.img', h('dentro|' + n)]))
)";
  const std::optional<std::string> salida = pruebas::conPython(kOraculo, entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream respuestas(*salida);
  for (const std::string& n : nombres) {
    std::string linea, codificado, c500, c1280, dentro;
    // Answers are matched to names by position alone. Stopping at the first missing line avoids a
    // string of misleading failures.
    ASSERT_TRUE(std::getline(respuestas, linea));
    std::istringstream campos(linea);
    std::getline(campos, codificado, '\t');
    std::getline(campos, c500, '\t');
    std::getline(campos, c1280, '\t');
    std::getline(campos, dentro, '\t');
    // Shows the name in hex on failure, since control characters and lone accents would be
    // unreadable.
    SCOPED_TRACE(pruebas::aHex(plataforma::base::Bytes(n.begin(), n.end())));
    EXPECT_EQ(FotosDeDinero::codificado(n), codificado);
    // The Python side uses the literal widths 500 and 1280, so these two lines also fix the values
    // of the constants.
    EXPECT_EQ(FotosDeDinero::nombreEnCache(n, FotosDeDinero::anchoCuadricula), c500);
    EXPECT_EQ(FotosDeDinero::nombreEnCache(n, FotosDeDinero::anchoGrande), c1280);
    EXPECT_EQ(FotosDeDinero::nombreDentro(n), dentro);
  }
}

// Entries are taken from the least recently used on, with ties settled by composed name and then
// by given order, until the total is at or below the cap. In "ties by name" the total is 30 and
// the cap 15: removing c leaves 20, removing a leaves 10, and b stays.
TEST(FotosDeDinero, WhatToDeleteFromTheCache) {
  using G = FotosDeDinero::Guardada;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  struct Caso {
    const char* que;
    std::vector<G> guardadas;
    std::int64_t tope;
    Texto borrar;
  };
  // Each entry is name, bytes and time of use. With a cap of zero, y survives because it has 0
  // bytes and the total is already 0 once x and z are gone. In the saturating row the total is
  // held at kMax, so taking off x leaves 0 and the walk ends.
  const Caso casos[] = {
      {"empty", {}, 0, {}},
      {"exactly at the cap", {{"a", 60, 1}, {"b", 40, 2}}, 100, {}},
      {"one byte above", {{"b", 40, 2}, {"a", 61, 1}}, 100, {"a"}},
      {"up to the first that brings it under", {{"A", 100, 1}, {"B", 50, 2}, {"C", 10, 3}}, 60, {"A"}},
      {"ties by name", {{"b", 10, 1}, {"a", 10, 1}, {"c", 10, 0}}, 15, {"c", "a"}},
      {"ties by the composed name", {{"o\u0301", 10, 1}, {"p", 10, 1}}, 10, {"p"}},
      {"equal composed names keep their order", {{"o\u0301", 10, 1}, {"ó", 10, 1}, {"a", 10, 2}}, 15,
       {"o\u0301", "ó"}},
      {"everything for a cap of zero", {{"x", 1, 5}, {"y", 0, 9}, {"z", 1, 7}}, 0, {"x", "z"}},
      {"a sum beyond 64 bits saturates", {{"x", kMax, 1}, {"y", kMax, 2}, {"z", 5, 3}}, kMax - 1, {"x"}},
      {"a number before a NaN", {{"n", 10, std::nan("")}, {"m", 10, 3}}, 10, {"m"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(FotosDeDinero::aBorrar(c.guardadas, c.tope), c.borrar) << c.que;
}

// Against trying every prefix of the least-recently-used order.
TEST(FotosDeDinero, WhatToDeleteAgainstBruteForce) {
  std::mt19937 azar(7);
  for (int vuelta = 0; vuelta < 300; ++vuelta) {
    std::vector<FotosDeDinero::Guardada> g;
    const int n = static_cast<int>(azar() % 9);
    // Five letters, three digits and four times of use make ties and even equal names frequent.
    // The names are plain ASCII, so comparing them byte by byte below agrees with comparing
    // composed names.
    for (int i = 0; i < n; ++i)
      g.push_back({std::string(1, static_cast<char>('a' + azar() % 5)) + std::to_string(i % 3),
                   static_cast<std::int64_t>(azar() % 50), static_cast<double>(azar() % 4)});
    const auto tope = static_cast<std::int64_t>(azar() % 150);
    std::vector<std::size_t> orden(g.size());
    std::iota(orden.begin(), orden.end(), 0);
    // The index comes last in the key, so entries equal in time and name keep their given order
    // although std::sort is not stable.
    std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
      return std::tie(g[a].usado, g[a].nombre, a) < std::tie(g[b].usado, g[b].nombre, b);
    });
    std::int64_t total = 0;
    for (const auto& e : g) total += e.bytes;
    // The shortest prefix after whose removal the total is at or below the cap, skipping
    // nothing: every later entry met above the cap is taken too.
    Texto esperado;
    for (std::size_t k = 0; k <= orden.size(); ++k) {
      std::int64_t resto = total;
      for (std::size_t i = 0; i < k; ++i) resto -= g[orden[i]].bytes;
      // With 30 bytes in three equal entries and a cap of 15, k = 0 leaves 30, k = 1 leaves 20 and
      // k = 2 leaves 10, so two names are expected. Removing everything is the last resort and
      // ends the search in any case.
      if (resto <= tope || k == orden.size()) {
        for (std::size_t i = 0; i < k; ++i) esperado.push_back(g[orden[i]].nombre);
        break;
      }
    }
    EXPECT_EQ(FotosDeDinero::aBorrar(g, tope), esperado) << "round " << vuelta;
  }
}

}  // namespace
