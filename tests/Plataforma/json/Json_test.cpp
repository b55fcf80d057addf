/*
 * Checks the path from records to JSON text and back: codificar and decodificar for whole values,
 * texto and analizar for trees. The library's own parse and dump serve as the reference for text,
 * numbers and escapes. Records reach JSON either through describir(), which lists their fields, or
 * through explicit aJson and desdeJson, and the form for dates has to travel through both. The
 * last tests require codificar to give the same bytes, and the same failures, as porElArbol, which
 * builds a tree first.
 */
#include "Plataforma/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::json;

// One field for each plain kind of value. The defaulted == lets a round trip be checked as a
// whole, and kMuestra fills the fields by position, so their order matters.
struct Muestra {
  Uuid id;
  Fecha fecha;
  std::string texto;
  std::optional<std::string> titulo;
  std::int64_t veces = 0;
  Bytes datos;
  bool operator==(const Muestra&) const = default;

  // The order of the fields here is the order of the keys in the text, which the tests compare
  // byte by byte.
  static constexpr auto describir() {
    return registro("muestra", campo("id", &Muestra::id), campo("fecha", &Muestra::fecha),
                    campo("texto", &Muestra::texto), campo("titulo", &Muestra::titulo),
                    campo("veces", &Muestra::veces), campo("datos", &Muestra::datos));
  }
};

// Chosen to show in the text. Dates count seconds from the start of 2001, so 86400.5 is 2001-01-02
// and half a second. The UUID goes in as lower case and comes out as upper case, and the bytes
// need both a "+" and padding in base64.
const Muestra kMuestra{*Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), Fecha{86400.5}, "hola", std::nullopt,
                       3, Bytes{1, 2, 3, 250}};

TEST(Json, WritesKeysInOrderAndLeavesAbsentOptionalsOut) {
  EXPECT_EQ(
      codificar(kMuestra),
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":86400.5,"texto":"hola","veces":3,"datos":"AQID+g=="})");
  // The ISO form drops the half second, so only the form in seconds is read back and compared
  // below.
  EXPECT_EQ(
      codificar(kMuestra, Fechas::iso8601),
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2001-01-02T00:00:00Z","texto":"hola","veces":3,"datos":"AQID+g=="})");
  EXPECT_EQ(decodificar<Muestra>(codificar(kMuestra)), kMuestra);
}

TEST(Json, ReadsNullAsAbsentAndIgnoresUnknownMembers) {
  auto m = decodificar<Muestra>(
      R"({"otro":[1],"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":86400.5,"texto":"hola","titulo":null,"veces":3,"datos":"AQID+g=="})");
  EXPECT_EQ(m, kMuestra);
}

TEST(Json, EveryDecodingFailureHasItsCase) {
  struct Caso {
    const char* nombre;
    const char* texto;
    ErrorJSON caso;
  };
  // Each text breaks one thing and keeps the rest valid. A value of the wrong JSON type is
  // tipoEquivocado, and so is 1.5 for an integer; a string of the right type whose content cannot
  // be read is valorNoValido, as with "AQ=", which lacks one padding character.
  const Caso casos[] = {
      {"not json", "{", ErrorJSON::malFormado},
      {"missing required", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"veces":3,"datos":""})",
       ErrorJSON::faltaClave},
      {"text where a number goes",
       R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"texto":"a","veces":"3","datos":""})",
       ErrorJSON::tipoEquivocado},
      {"fraction where an integer goes",
       R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"texto":"a","veces":1.5,"datos":""})",
       ErrorJSON::tipoEquivocado},
      {"bad uuid", R"({"id":"E621E1F8","fecha":1,"texto":"a","veces":1,"datos":""})", ErrorJSON::valorNoValido},
      {"bad base64", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"texto":"a","veces":1,"datos":"AQ="})",
       ErrorJSON::valorNoValido},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_FALLO(decodificar<Muestra>(c.texto), c.caso);
  }
  // The same date is fine in seconds; it fails because the ISO form wants text.
  EXPECT_FALLO(decodificar<Muestra>(
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1.5,"texto":"a","veces":1,"datos":""})",
                   Fechas::iso8601),
               ErrorJSON::tipoEquivocado);
}

TEST(Json, NonFiniteNumbersFailToEncode) {
  Muestra m = kMuestra;
  m.fecha = Fecha{std::nan("")};
  EXPECT_FALLO(codificar(m), ErrorJSON::noFinito);
  EXPECT_FALLO(codificar(std::vector<double>{1.0, INFINITY}), ErrorJSON::noFinito);
  // The byte FF never occurs in UTF-8. The failure is about the value, not about a number, so its
  // case differs from the two above.
  EXPECT_FALLO(codificar(std::string("\xff")), ErrorJSON::valorNoValido);
}

TEST(Json, WritesWhatTheLibraryWrites) {
  const char* const textos[] = {
      R"({"a":[1,-2,0,3.5,1.0,0.1,1e-07,1e21,12345678901234567890,-9223372036854775808,true,false,null]})",
      R"([86400.5,700000000.0,5e-324,1.7976931348623157e308,-0.0,0.30000000000000004,123.456,-1.5e-300,2.5e15])",
      R"({"texto":"x\"y\\z\n\t\r\b\f\u0001\u001f\u007f / é ñ 😀 \u2028","":"","vacío":{},"lista":[]})",
      R"([[[[{"b":{"c":[{"d":"e"}]}}]]],{"orden":1,"de":2,"claves":3}])",
  };
  for (const char* t : textos) {
    // The library parses, so an error in analizar cannot hide one in texto; the two are then
    // checked together below.
    const Json j = Json::parse(t);
    EXPECT_EQ(texto(j), j.dump()) << t;
    EXPECT_EQ(analizar(texto(j)), j) << t;
  }
}

// Texts that mix plain runs of every length with escapes and multi-byte characters at every
// offset, so that each position of an eight-byte block holds the first byte to look at.
TEST(Json, WritesTextsAsTheLibraryDoesWhereverTheSpecialBytesFall) {
  std::mt19937 azar(8);
  const std::vector<std::string> trozos = {"a", "bcdefgh", "0123456789abcdefghij", "\"", "\\", "\n", "\x01",
                                           "\x1f", "\x7f", " ", "\u00E9", "\u20AC", "\U0001F600", "/"};
  for (int ronda = 0; ronda < 3000; ++ronda) {
    std::string t;
    // Whole pieces are joined, so the text is always valid UTF-8 and the library's dump does not
    // throw.
    for (std::size_t n = azar() % 12; n > 0; --n) t += trozos[azar() % trozos.size()];
    const Json j = t;
    // Stops at the first difference, since one fault could otherwise be reported thousands of
    // times.
    ASSERT_EQ(texto(j), j.dump()) << t;
  }
}

// For odd `i` any finite double at all (nothing when the bits make no finite one), for even `i`
// the kind of numbers stores hold: times, amounts, coordinates.
std::optional<double> alAzar(std::mt19937_64& azar, int i) {
  // A whole number below 1e8 times a power of two from -40 to 19. The scaling is exact, so the
  // values run from tiny fractions to about 5.2e13.
  if (i % 2 == 0) return std::ldexp(static_cast<double>(azar() % 100000000), static_cast<int>(azar() % 60) - 40);
  const std::uint64_t bits = azar();
  double d;
  // Copying the bytes is the defined way to see them as a double; reading through a cast pointer
  // would not be.
  std::memcpy(&d, &bits, sizeof d);
  // When all the exponent bits are set the pattern is an infinity or a NaN, which JSON cannot
  // write.
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

TEST(Json, NumbersReadBackExactlyInNoMoreDigitsThanTheLibraryWrites) {
  std::mt19937_64 azar(11);
  for (int i = 0; i < 20000; ++i) {
    const std::optional<double> x = alAzar(azar, i);
    if (!x) continue;
    const double d = *x;
    const Json j = d;
    const std::string escrito = texto(j);
    EXPECT_EQ(analizar(escrito).get<double>(), d) << escrito;
    // The fewest digits that read back; the library's are sometimes one more, and where two are
    // as short the last one may differ.
    EXPECT_LE(escrito.size(), j.dump().size()) << escrito << " / " << j.dump();
  }
}

TEST(Json, RefusesToWriteTextThatIsNotUtf8) {
  // In order: a byte that never occurs, an overlong zero, a surrogate (U+D800), a value above
  // U+10FFFF, a sequence cut by the end and one cut by a space, and a continuation byte alone. The
  // last two put the bad byte after 24 and 23 good ones, past the first eight-byte blocks.
  const char* const malos[] = {"\xff", "a\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xe2\x82 ", "\x80",
                               "dieciséis bytes y luego\xff", "ocho+ocho bytes limpios\xc3"};
  for (const char* m : malos) {
    EXPECT_FALLO(texto(Json(std::string(m))), ErrorJSON::valorNoValido);
    // Keys are checked as well as values.
    EXPECT_FALLO(texto(Json::object({{std::string(m), 1}})), ErrorJSON::valorNoValido);
    EXPECT_ANY_THROW((void)Json(std::string(m)).dump(-1, ' ', false, Json::error_handler_t::strict))
        << "the library agrees";
  }
  // The highest lengths and the replacement character itself are valid input and pass unchanged.
  EXPECT_EQ(texto(Json(std::string("\xf0\x9f\x98\x80\xef\xbf\xbd"))), "\"\xf0\x9f\x98\x80\xef\xbf\xbd\"");
}

TEST(Json, LenientListsDropWhatDoesNotDecode) {
  auto j = analizar(R"([1, "dos", 3, 4.5, null])");
  // 4.5 is dropped, not cut to 4, and null is dropped too.
  EXPECT_EQ(listaIndulgente<std::int64_t>(j), (std::vector<std::int64_t>{1, 3}));
  EXPECT_TRUE(listaIndulgente<std::int64_t>(analizar("{}")).empty());
}

// A record of every rule a description offers, an enumeration with a table, and one record
// with explicit code holding described ones, so that the document's form reaches them.
enum class Color { rojo, verde };
inline constexpr auto kColores = casos<Color>({{Color::rojo, "rojo"}, {Color::verde, "verde"}});
// The argument's value is not used; its type lets overload resolution find the table, which is why
// the function sits in the same namespace as Color.
constexpr const auto& casosDe(Color) { return kColores; }

struct Ficha {
  Color color = Color::rojo;
  std::vector<std::int64_t> numeros;         // strict
  std::vector<std::int64_t> sueltos;         // lenient
  std::string nota = "sin nota";             // read as the default when missing
  std::optional<std::vector<Fecha>> cuando;  // optional
  std::map<std::string, Color> porNombre;
  bool operator==(const Ficha&) const = default;

  // A plain field is strict: one bad element fails the whole record. indulgente() drops the bad
  // elements instead, and conDefecto() keeps the member's initialiser when the key is missing or
  // null.
  static constexpr auto describir() {
    return registro("ficha", campo("color", &Ficha::color), campo("numeros", &Ficha::numeros),
                    campo("sueltos", &Ficha::sueltos).indulgente(), campo("nota", &Ficha::nota).conDefecto(),
                    campo("cuando", &Ficha::cuando), campo("porNombre", &Ficha::porNombre));
  }
};

// Has no describir(), so its JSON comes from the two functions below.
struct Carpeta {
  std::vector<Ficha> fichas;
  Fecha creada;
  bool operator==(const Carpeta&) const = default;
};
// The keys go out in the reverse of the declared order, so the expected text shows that this code
// ran. `forma` must be handed on at each call, or the dates inside the records would not follow
// the document's form.
void aJson(Json& j, const Carpeta& c, const Forma& forma) {
  escribir(j["creada"], c.creada, forma);
  escribir(j["fichas"], c.fichas, forma);
}
void desdeJson(const Json& j, Carpeta& c, const Forma& forma) {
  c.creada = requerido<Fecha>(j, "creada", forma);
  c.fichas = requerido<std::vector<Ficha>>(j, "fichas", forma);
}

}  // namespace

// A specialisation of std::hash cannot be declared inside the unnamed namespace, so that is closed
// here and opened again after it.
template <>
struct std::hash<Ficha> : plataforma::json::HashPorCampos<Ficha> {};

namespace {

TEST(Descripcion, WritesFieldsInOrderAndReadsEachByItsRule) {
  // The 1970 date lies before 2001, so in seconds it is a negative number; both forms are read
  // back below.
  const Ficha f{Color::verde, {1, 2}, {3}, "hola", std::vector<Fecha>{Fecha::desdeUnix(0)}, {{"b", Color::rojo}}};
  const std::string escrito = codificar(f, Fechas::iso8601);
  EXPECT_EQ(escrito,
            R"({"color":"verde","numeros":[1,2],"sueltos":[3],"nota":"hola","cuando":["1970-01-01T00:00:00Z"],)"
            R"("porNombre":{"b":"rojo"}})");
  EXPECT_EQ(decodificar<Ficha>(escrito, Fechas::iso8601), f);
  EXPECT_EQ(decodificar<Ficha>(codificar(f)), f);

  // One text for several rules: "x" and 2.5 leave the lenient list, a null note becomes the
  // default, and the missing `cuando` is absent.
  const Ficha leida =
      decodificar<Ficha>(R"({"color":"rojo","numeros":[],"sueltos":[1,"x",2.5,4],"nota":null,"porNombre":{}})");
  EXPECT_EQ(leida.sueltos, (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(leida.nota, "sin nota");
  EXPECT_FALSE(leida.cuando);
  // An object where the lenient list belongs gives an empty list, while the strict `numeros` fails
  // on the same input in the next test.
  EXPECT_TRUE(decodificar<Ficha>(R"({"color":"rojo","numeros":[],"sueltos":{},"porNombre":{}})").sueltos.empty());
}

// An unknown name for a colour is valorNoValido, but a number in its place is tipoEquivocado. A
// failure inside a list or a map keeps its own case. The last text is wrong only because it is
// read with ISO dates, where 1 is no date.
TEST(Descripcion, EveryFailureHasItsCase) {
  const struct {
    const char* texto;
    ErrorJSON caso;
  } casos[] = {
      {R"([])", ErrorJSON::tipoEquivocado},
      {R"({"numeros":[],"sueltos":[],"porNombre":{}})", ErrorJSON::faltaClave},
      {R"({"color":"azul","numeros":[],"sueltos":[],"porNombre":{}})", ErrorJSON::valorNoValido},
      {R"({"color":1,"numeros":[],"sueltos":[],"porNombre":{}})", ErrorJSON::tipoEquivocado},
      {R"({"color":"rojo","numeros":[1,"2"],"sueltos":[],"porNombre":{}})", ErrorJSON::tipoEquivocado},
      {R"({"color":"rojo","numeros":[1.5],"sueltos":[],"porNombre":{}})", ErrorJSON::tipoEquivocado},
      {R"({"color":"rojo","numeros":{},"sueltos":[],"porNombre":{}})", ErrorJSON::tipoEquivocado},
      {R"({"color":"rojo","numeros":[],"sueltos":[],"porNombre":{"a":"azul"}})", ErrorJSON::valorNoValido},
      {R"({"color":"rojo","numeros":[],"sueltos":[],"porNombre":[]})", ErrorJSON::tipoEquivocado},
      {R"({"color":"rojo","numeros":[],"sueltos":[],"porNombre":{},"cuando":[1]})", ErrorJSON::tipoEquivocado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_FALLO(decodificar<Ficha>(c.texto, Fechas::iso8601), c.caso);
  }
}

TEST(Descripcion, TheDocumentsFormReachesRecordsInsideExplicitCode) {
  // One date sits in the explicit record and one in a described record inside it, a second apart,
  // so the text shows that the form reached both.
  const Carpeta c{{Ficha{Color::rojo, {}, {}, "", std::vector<Fecha>{Fecha{1}}, {}}}, Fecha{0}};
  EXPECT_EQ(codificar(c, Fechas::iso8601),
            R"({"creada":"2001-01-01T00:00:00Z","fichas":[{"color":"rojo","numeros":[],"sueltos":[],"nota":"",)"
            R"("cuando":["2001-01-01T00:00:01Z"],"porNombre":{}}]})");
  EXPECT_EQ(codificar(c), R"({"creada":0.0,"fichas":[{"color":"rojo","numeros":[],"sueltos":[],"nota":"",)"
                          R"("cuando":[1.0],"porNombre":{}}]})");
  EXPECT_EQ(decodificar<Carpeta>(codificar(c, Fechas::iso8601), Fechas::iso8601), c);
  // Written in seconds and read as ISO: the reader does not guess the form from the value.
  EXPECT_FALLO(decodificar<Carpeta>(codificar(c), Fechas::iso8601), ErrorJSON::tipoEquivocado);
}

TEST(Descripcion, TheHashReadsEveryFieldAndTellsAbsentFromEmpty) {
  const Ficha base{Color::rojo, {1}, {2}, "n", std::nullopt, {}};
  // One copy for each field of Ficha, each changed in that field alone. A new field needs another
  // copy here, or nothing shows that the hash reads it.
  std::vector<Ficha> distintas(6, base);
  distintas[0].color = Color::verde;
  distintas[1].numeros = {2};
  distintas[2].sueltos = {};
  distintas[3].nota = "m";
  // An empty list against an absent one, which must not hash alike.
  distintas[4].cuando = std::vector<Fecha>{};
  distintas[5].porNombre = {{"a", Color::rojo}};
  const std::hash<Ficha> hash;
  EXPECT_EQ(hash(base), hash(Ficha(base)));
  for (const auto& d : distintas) EXPECT_NE(hash(d), hash(base));
}

TEST(Descripcion, CaseTablesGoBothWays) {
  EXPECT_EQ(kColores.crudo(Color::verde), "verde");
  EXPECT_EQ(kColores.caso("rojo"), Color::rojo);
  // Names are matched exactly, capitals included.
  EXPECT_FALSE(kColores.caso("Rojo"));
  EXPECT_EQ(kColores.todos(), (std::array<Color, 2>{Color::rojo, Color::verde}));
  EXPECT_EQ(Json(Color::verde), "verde");  // the library's own conversions take the table too
  EXPECT_EQ(Json("rojo").get<Color>(), Color::rojo);
}

// The old way, through a whole tree: what every stored file has been written as.
template <typename T>
std::string porElArbol(const T& valor, Fechas fechas = Fechas::segundosDesde2001) {
  // Failures have to leave here as the same ErrorJSON cases that codificar gives, because
  // mismoFallo below checks both ways against one case.
  return traducirFallos([&] {
    Json j;
    escribir(j, valor, Forma{fechas});
    return texto(j);
  });
}

// Gathers the kinds of field whose writing has edge cases: absent values inside lists and maps,
// integers of several widths, a long decimal, and records nested both by description and by
// explicit code.
struct Raros {
  std::vector<double> reales;
  std::vector<std::optional<double>> huecos;
  std::vector<std::string> textos;
  std::optional<plataforma::decimal::Decimal> importe;
  std::int32_t pequeno = 0;
  std::uint64_t grande = 0;
  std::int64_t negativo = 0;
  bool si = false;
  std::map<std::string, std::optional<std::string>> notas;
  std::optional<Muestra> muestra;
  std::vector<Carpeta> carpetas;

  static constexpr auto describir() {
    return registro("raros", campo("reales", &Raros::reales), campo("huecos", &Raros::huecos),
                    campo("textos", &Raros::textos), campo("importe", &Raros::importe),
                    campo("pequeno", &Raros::pequeno), campo("grande", &Raros::grande),
                    campo("negativo", &Raros::negativo), campo("si", &Raros::si), campo("notas", &Raros::notas),
                    campo("muestra", &Raros::muestra), campo("carpetas", &Raros::carpetas));
  }
};

TEST(Descripcion, ValuesAreWrittenInTheBytesOfTheirTree) {
  Raros r;
  // Includes both zeros, the smallest subnormal, the largest finite double, and small and large
  // powers of ten, since the digits, the sign and the notation must all match the tree's.
  r.reales = {0.0, -0.0, 0.1, -1.5, 1.0, 1e-7, 1e-5, 0.0001, 1e15, 1e16, 123456789012345680.0, 1e21, 5e-324,
              1.7976931348623157e308, -2.2250738585072014e-308, 0.30000000000000004, 86400.5, 42.66611, -3.7038,
              999999999999999.9, 100000000000000000.0};
  r.huecos = {std::nullopt, 2.5, std::nullopt};
  // The last text needs its length given: it holds a zero byte, where construction from a plain
  // literal would stop. 3 + 1 + 6 characters make the 10.
  r.textos = {"", "x\"y\\z\n\t\r\b\f\x01\x1f\x7f / \u00E9 \u20AC \U0001F600 \u2028", "ocho+ocho bytes limpios\"",
              std::string("nul\0dentro", 10)};
  // 41 digits, far more than a double can hold, so any passage through a double would change the
  // text.
  r.importe = plataforma::decimal::Decimal::desdeJSON("-12345678901234567890.000000000000000000001");
  r.pequeno = -7;
  // The ends of both 64-bit ranges: the first does not fit a signed integer and the second does
  // not fit an unsigned one.
  r.grande = std::numeric_limits<std::uint64_t>::max();
  r.negativo = std::numeric_limits<std::int64_t>::min();
  r.si = true;
  r.notas = {{"b", "dos"}, {"a", std::nullopt}, {"\u00F1", "e\u00F1e"}};
  r.muestra = kMuestra;
  // Explicit code inside a described record, with described records inside it again, and a date
  // long before 2001.
  r.carpetas = {Carpeta{{Ficha{Color::verde, {1, -2}, {}, "n", std::vector<Fecha>{Fecha{0.25}}, {{"z", Color::rojo}}}},
                        Fecha{-1e9}}};
  for (const Fechas f : {Fechas::segundosDesde2001, Fechas::iso8601}) {
    EXPECT_EQ(codificar(r, f), porElArbol(r, f));
    EXPECT_EQ(codificar(kMuestra, f), porElArbol(kMuestra, f));
    EXPECT_EQ(codificar(r.carpetas, f), porElArbol(r.carpetas, f));
  }
  EXPECT_EQ(codificar(Raros{}), porElArbol(Raros{}));
  // An absent value that is the whole document must be written as null; there is no key to leave
  // out.
  EXPECT_EQ(codificar(std::optional<Raros>{}), "null");

  // Any double at all, and the kind stores hold.
  std::mt19937_64 azar(5);
  // All the numbers go into one list, so each is also written next to its neighbours and the whole
  // text is compared once.
  Raros muchos;
  for (int i = 0; i < 20000; ++i)
    if (const auto d = alAzar(azar, i)) muchos.reales.push_back(*d);
  EXPECT_EQ(codificar(muchos), porElArbol(muchos));
}

TEST(Descripcion, WritingRefusesWhatTheTreeRefused) {
  // Each value below is wrong in one place: a NaN inside an optional, bad UTF-8 in a map's value
  // and then in its key, and two dates.
  Raros nan;
  nan.huecos = {1.0, std::nan("")};
  Raros utf8;
  utf8.notas = {{"k", "\xc3"}};
  Raros clave;
  clave.notas = {{"\xff", "v"}};
  Muestra lejos = kMuestra;
  // A finite number, but about 31.7 million years after 2001, which the ISO form refuses.
  lejos.fecha = Fecha{1e15};
  Muestra nunca = kMuestra;
  nunca.fecha = Fecha{INFINITY};
  // Requires the same case from both ways of writing, so neither can become more lenient than the
  // other.
  const auto mismoFallo = [](const auto& valor, Fechas f, ErrorJSON caso) {
    EXPECT_FALLO(codificar(valor, f), caso);
    EXPECT_FALLO(porElArbol(valor, f), caso);
  };
  mismoFallo(nan, Fechas::segundosDesde2001, ErrorJSON::noFinito);
  mismoFallo(utf8, Fechas::segundosDesde2001, ErrorJSON::valorNoValido);
  mismoFallo(clave, Fechas::segundosDesde2001, ErrorJSON::valorNoValido);
  mismoFallo(lejos, Fechas::iso8601, ErrorJSON::valorNoValido);
  // An infinite date is noFinito in both forms, while the one that is merely too far is
  // valorNoValido.
  mismoFallo(nunca, Fechas::iso8601, ErrorJSON::noFinito);
  mismoFallo(nunca, Fechas::segundosDesde2001, ErrorJSON::noFinito);
}

}  // namespace
