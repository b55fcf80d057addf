#include "Plataforma/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::json;

struct Muestra {
  Uuid id;
  Fecha fecha;
  std::string texto;
  std::optional<std::string> titulo;
  std::int64_t veces = 0;
  Bytes datos;
  bool operator==(const Muestra&) const = default;
};

void to_json(Json& j, const Muestra& m) {
  j["id"] = m.id;
  j["fecha"] = m.fecha;
  j["texto"] = m.texto;
  poner(j, "titulo", m.titulo);
  j["veces"] = m.veces;
  j["datos"] = bytesComoJson(m.datos);
}

void from_json(const Json& j, Muestra& m) {
  m.id = requerido<Uuid>(j, "id");
  m.fecha = requerido<Fecha>(j, "fecha");
  m.texto = requerido<std::string>(j, "texto");
  m.titulo = opcional<std::string>(j, "titulo");
  m.veces = requerido<std::int64_t>(j, "veces");
  m.datos = bytesDesdeJson(requerido<Json>(j, "datos"), "datos");
}

const Muestra kMuestra{*Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), Fecha{86400.5}, "hola", std::nullopt,
                       3, Bytes{1, 2, 3, 250}};

TEST(Json, WritesKeysInOrderAndLeavesAbsentOptionalsOut) {
  EXPECT_EQ(
      codificar(kMuestra),
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":86400.5,"texto":"hola","veces":3,"datos":"AQID+g=="})");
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
    const Json j = Json::parse(t);
    EXPECT_EQ(texto(j), j.dump()) << t;
    EXPECT_EQ(analizar(texto(j)), j) << t;
  }
}

TEST(Json, NumbersReadBackExactlyInNoMoreDigitsThanTheLibraryWrites) {
  std::mt19937_64 azar(11);
  for (int i = 0; i < 20000; ++i) {
    double d;
    if (i % 2) {
      const std::uint64_t bits = azar();
      std::memcpy(&d, &bits, sizeof d);
      if (!std::isfinite(d)) continue;
    } else {  // the kind of numbers stores hold: times, amounts, coordinates
      d = std::ldexp(static_cast<double>(azar() % 100000000), static_cast<int>(azar() % 60) - 40);
    }
    const Json j = d;
    const std::string escrito = texto(j);
    EXPECT_EQ(analizar(escrito).get<double>(), d) << escrito;
    // The fewest digits that read back; the library's are sometimes one more, and where two are
    // as short the last one may differ.
    EXPECT_LE(escrito.size(), j.dump().size()) << escrito << " / " << j.dump();
  }
}

TEST(Json, RefusesToWriteTextThatIsNotUtf8) {
  const char* const malos[] = {"\xff", "a\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xe2\x82 ", "\x80",
                               "dieciséis bytes y luego\xff", "ocho+ocho bytes limpios\xc3"};
  for (const char* m : malos) {
    EXPECT_FALLO(texto(Json(std::string(m))), ErrorJSON::valorNoValido);
    EXPECT_FALLO(texto(Json::object({{std::string(m), 1}})), ErrorJSON::valorNoValido);
    EXPECT_ANY_THROW((void)Json(std::string(m)).dump(-1, ' ', false, Json::error_handler_t::strict))
        << "the library agrees";
  }
  EXPECT_EQ(texto(Json(std::string("\xf0\x9f\x98\x80\xef\xbf\xbd"))), "\"\xf0\x9f\x98\x80\xef\xbf\xbd\"");
}

TEST(Json, LenientListsDropWhatDoesNotDecode) {
  auto j = analizar(R"([1, "dos", 3, 4.5, null])");
  EXPECT_EQ(listaIndulgente<std::int64_t>(j), (std::vector<std::int64_t>{1, 3}));
  EXPECT_TRUE(listaIndulgente<std::int64_t>(analizar("{}")).empty());
}

}  // namespace
