#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/json/JsonOrdenado.h"
#include "soporte/Crecimiento.h"
#include "soporte/Soporte.h"

namespace {

using namespace plataforma::json;
using plataforma::decimal::Decimal;

Decimal d(std::string_view t) { return Decimal::desdeJSON(t); }

// Decimals in every shape a record holds them, beside a double.
struct Cuenta {
  Decimal cantidad;
  std::optional<Decimal> propina;
  std::vector<Decimal> partes;
  std::map<std::string, Decimal> porEuro;
  double otro = 0;
  bool operator==(const Cuenta&) const = default;

  static constexpr auto describir() {
    return registro("cuenta", campo("cantidad", &Cuenta::cantidad), campo("propina", &Cuenta::propina),
                    campo("partes", &Cuenta::partes), campo("porEuro", &Cuenta::porEuro), campo("otro", &Cuenta::otro));
  }
};

TEST(DecimalEnJson, WritesTheShortestExactDigits) {
  const Cuenta c{d("1.50"), std::nullopt, {d("0.1"), d("1e30"), Decimal(-2), d("0.0000001")},
                 {{"JPY", d("161.50")}, {"USD", d("1.0921")}}, 0.5};
  const std::string escrito = codificar(c);
  EXPECT_EQ(escrito, R"({"cantidad":1.5,"partes":[0.1,1e30,-2,1e-7],"porEuro":{"JPY":161.5,"USD":1.0921},"otro":0.5})");
  EXPECT_EQ(decodificar<Cuenta>(escrito), c);
  Cuenta conPropina = c;
  conPropina.propina = d("-0.25");
  EXPECT_EQ(decodificar<Cuenta>(codificar(conPropina)), conPropina);
  // A request body, with its members in order, writes the same digits.
  EXPECT_EQ(textoOrdenado(Json(c)),
            R"({"cantidad":1.5,"otro":0.5,"partes":[0.1,1e30,-2,1e-7],"porEuro":{"JPY":161.5,"USD":1.0921}})");
}

TEST(DecimalEnJson, ReadsEveryNumberByItsOwnDigits) {
  struct Caso {
    const char* nombre;
    const char* numero;
  };
  const Caso casos[] = {
      {"17 digits that a double rounds", "0.10000000000000001"},
      {"17 digits, a double's shortest", "0.30000000000000004"},
      {"30 digits", "123456789012345.678901234567891"},
      {"30-digit integer", "123456789012345678901234567890"},
      {"an integer beyond 64 bits", "18446744073709551616"},
      {"a negative integer beyond 64 bits", "-9223372036854775809"},
      {"100 digits", "0.1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"},
      {"below a double's range", "1e-400"},
      {"a double's subnormal", "4.9406564584124654e-324"},
      {"a written zero with digits", "-0.000"},
      {"an exponent", "1.0823E+2"},
      {"a plain rate", "1.0823"},
      {"a small integer", "42"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string documento = std::string(R"({"cantidad":)") + c.numero + R"(,"partes":[)" + c.numero + "," +
                                  c.numero + R"(],"porEuro":{"X":)" + c.numero + R"(},"otro":)" + c.numero + "}";
    const Cuenta leida = decodificar<Cuenta>(documento);
    const Decimal esperado = d(c.numero);
    EXPECT_EQ(leida.cantidad, esperado) << leida.cantidad;
    EXPECT_EQ(leida.partes, (std::vector<Decimal>{esperado, esperado}));
    EXPECT_EQ(leida.porEuro.at("X"), esperado);
    EXPECT_EQ(leida.otro, std::strtod(c.numero, nullptr));  // a double field reads as it always did
    // Written back as the same digits, and read again as the same value.
    EXPECT_EQ(decodificar<Cuenta>(codificar(leida)), leida);
    EXPECT_NE(codificar(leida).find(":" + esperado.texto() + ","), std::string::npos) << codificar(leida);
  }
  // A document that is one number.
  EXPECT_EQ(decodificar<Decimal>("123456789012345678901234567890.5"), d("123456789012345678901234567890.5"));
  EXPECT_EQ(decodificar<std::vector<Decimal>>("[0.10000000000000001,2]"), (std::vector<Decimal>{d("0.10000000000000001"), Decimal(2)}));
}

TEST(DecimalEnJson, ARepeatedKeyTakesTheLastValueAndOnlyItsDigits) {
  // The first value's digits, and the container that held them, are gone: the second value
  // is read, whether it is a long number, a short one or another list.
  EXPECT_EQ(decodificar<Cuenta>(R"({"cantidad":1.00000000000000000001,"cantidad":2.5,"partes":[],"porEuro":{},"otro":0})")
                .cantidad,
            d("2.5"));
  EXPECT_EQ(decodificar<Cuenta>(R"({"cantidad":2.5,"cantidad":1.00000000000000000001,"partes":[],"porEuro":{},"otro":0})")
                .cantidad,
            d("1.00000000000000000001"));
  const Cuenta c = decodificar<Cuenta>(
      R"({"cantidad":0,"partes":[1.00000000000000000001,3.00000000000000000003],"partes":[1.5,3.1],"porEuro":{"A":2.00000000000000000002},"porEuro":{"A":2.2},"otro":0})");
  EXPECT_EQ(c.partes, (std::vector<Decimal>{d("1.5"), d("3.1")}));
  EXPECT_EQ(c.porEuro.at("A"), d("2.2"));
}

TEST(DecimalEnJson, RefusesWhatIsNoNumberOrBeyondTheLimits) {
  const auto con = [](const std::string& cantidad) {
    return R"({"cantidad":)" + cantidad + R"(,"partes":[],"porEuro":{},"otro":0})";
  };
  EXPECT_FALLO(decodificar<Cuenta>(con(R"("1.5")")), ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(decodificar<Cuenta>(con("true")), ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(decodificar<Cuenta>(con("null")), ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(decodificar<Cuenta>(R"({"partes":[],"porEuro":{},"otro":0})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(decodificar<Cuenta>(con(std::string(101, '9'))), ErrorJSON::valorNoValido);
  EXPECT_FALLO(decodificar<Cuenta>(con("1e-1001")), ErrorJSON::valorNoValido);
  // Beyond a double's range the JSON reader refuses the number for every document.
  EXPECT_FALLO(decodificar<Cuenta>(con("1e400")), ErrorJSON::valorNoValido);
  // An optional decimal that is null is absent; a lenient list drops what is no decimal.
  EXPECT_EQ(decodificar<std::optional<Decimal>>("null"), std::nullopt);
  const Documento lista(R"([1.5,"2",3e-1001,4])");
  const Documento::Leyendo leyendo(lista);
  EXPECT_EQ(listaIndulgente<Decimal>(lista.arbol()), (std::vector<Decimal>{d("1.5"), d("4")}));
}

TEST(DecimalEnJson, TreesWithoutTextsKeepWhatTheyHold) {
  // Written into a tree and read back from it, with no text in between.
  const Decimal largo = d("-123456789012345678901234567890.123");
  Json j;
  escribir(j, largo);
  EXPECT_EQ(leer<Decimal>(j), largo);
  EXPECT_EQ(Json(largo).get<Decimal>(), largo);
  EXPECT_EQ(texto(Json::array({Json(largo)})), "[-123456789012345678901234567890.123]");
  // A double put in a tree reads as its shortest digits.
  EXPECT_EQ(leer<Decimal>(Json(0.1)), d("0.1"));
  EXPECT_EQ(leer<Decimal>(Json(-5)), Decimal(-5));
  EXPECT_FALLO(leer<Decimal>(Json(std::numeric_limits<double>::infinity())), ErrorJSON::valorNoValido);
  // A tree parsed without its texts gives the double's digits; through its Documento, the
  // number's own.
  const std::string texto30 = R"({"n":123456789012345678901234567890})";
  EXPECT_EQ(leer<Decimal>(analizar(texto30)["n"]), d("1.2345678901234568e29"));
  const Documento documento(texto30);
  const Documento::Leyendo leyendo(documento);
  EXPECT_EQ(leer<Decimal>(documento.arbol()["n"]), d("123456789012345678901234567890"));
  EXPECT_EQ(documento.arbol()["n"].get<Decimal>(), d("123456789012345678901234567890"));
  // Binary data that is not a decimal's digits is never written raw.
  EXPECT_FALLO(texto(Json::binary({'1', '}'}, 0x44)), ErrorJSON::valorNoValido);
  EXPECT_FALLO(texto(Json::binary({'1'})), ErrorJSON::valorNoValido);
}

TEST(DecimalEnJson, HashesOfEqualRecordsAgree) {
  Cuenta a{d("1.50"), d("2.0"), {d("3.10")}, {{"X", d("4.000")}}, 0};
  Cuenta b{d("1.5"), d("2"), {d("3.1")}, {{"X", d("4")}}, 0};
  EXPECT_EQ(HashPorCampos<Cuenta>{}(a), HashPorCampos<Cuenta>{}(b));
}

TEST(Documento, BuildsTheLibrarysTreeAndKeepsTheTextsOfLongNumbers) {
  const char* documentos[] = {
      R"({"a":[1,2.5,{"b":null,"c":[true,false,"x"]}],"d":-0.0,"e":1e-7,"a":{"z":1}})",
      R"([[[[0.1]]],[],{},"\u00e9",18446744073709551616,-9223372036854775809,1.7976931348623157e308])",
      "  0.5 ",
      R"("texto")",
  };
  for (const char* t : documentos) {
    SCOPED_TRACE(t);
    const Documento documento(t);
    EXPECT_EQ(documento.arbol(), analizar(t));
    EXPECT_EQ(analizar(t), Json::parse(t));
  }
  // Texts kept, short ones among them, nested, and read back in their places.
  const Documento documento(
      R"({"corto":0.1,"largo":0.10000000000000001,"entero":12,"x":[1.5,[2.5,0.30000000000000004,{"y":1e-7}],3.25],"z":-1234567890.123456})");
  const Json& a = documento.arbol();
  const std::pair<const Json*, const char*> esperados[] = {
      {&a["corto"], nullptr},
      {&a["largo"], "0.10000000000000001"},
      {&a["entero"], nullptr},
      {&a["x"][0], nullptr},
      {&a["x"][1][0], nullptr},
      {&a["x"][1][1], "0.30000000000000004"},
      {&a["x"][1][2]["y"], "1e-7"},
      {&a["x"][2], nullptr},
      {&a["z"], "-1234567890.123456"},
      {&a["x"], nullptr},
  };
  for (const auto& [nodo, texto] : esperados) {
    SCOPED_TRACE(nodo->dump());
    const auto kept = documento.textoDeNumero(*nodo);
    EXPECT_EQ(kept.has_value(), texto != nullptr);
    if (kept && texto) {
      EXPECT_EQ(*kept, texto);
    }
  }
  // A node of another tree has no text, even with the same value.
  EXPECT_FALSE(documento.textoDeNumero(analizar("0.10000000000000001")));
  for (const char* malo : {"{", "[1,]", "01", "1e400", "[1] x", ""}) {
    SCOPED_TRACE(malo);
    ErrorJSON esperado = ErrorJSON::malFormado;
    try {
      (void)analizar(malo);
      ADD_FAILURE() << "analizar took it";
    } catch (const FalloJSON& f) {
      esperado = f.caso();
    }
    EXPECT_FALLO(Documento{malo}, esperado);
  }
}

// Documents of many keys, of repeated keys among many, and of repeated keys above a deep
// nest of long numbers, each made at a size.
struct Forma {
  const char* nombre;
  std::string (*hacer)(int n);
};
const Forma kFormasGrandes[] = {
    {"one object of many short keys",
     [](int n) {
       std::string t = "{";
       for (int i = 0; i < n; ++i) t += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 7) + ",";
       return t + "\"fin\":0}";
     }},
    {"many keys, each repeated, with long numbers",
     [](int n) {
       std::string t = "{";
       for (int i = 0; i < n; ++i) t += "\"k" + std::to_string(i % (n / 2)) + "\":0.1000000000000000" + std::to_string(i % 10) + ",";
       return t + "\"fin\":0}";
     }},
    {"a repeated key above a deep nest of long numbers",
     [](int n) {
       std::string t = R"({"a":1e1,"a":2e2,"b":)";
       t.append(static_cast<std::size_t>(n / 4), '[');
       for (int i = 0; i < n / 4; ++i) t += "1e1,";
       t += "3e3";
       t.append(static_cast<std::size_t>(n / 4), ']');
       return t + "}";
     }},
};

TEST(Documento, ManyKeysBuildTheLibrarysTreeAndKeepTheirTexts) {
  for (const Forma& forma : kFormasGrandes) {
    SCOPED_TRACE(forma.nombre);
    const std::string t = forma.hacer(200);
    const Json libreria = Json::parse(t);
    EXPECT_EQ(analizar(t), libreria);
    const Documento documento(t);
    EXPECT_EQ(documento.arbol(), libreria);
  }
  // A repeated key among many keeps the first one's place and the last value, and only the
  // last value's text.
  std::string t = "{";
  for (int i = 0; i < 100; ++i) t += "\"k" + std::to_string(i) + "\":0." + std::string(20, '1') + ",";
  t += R"("k42":[0.20000000000000000002,{"x":0.30000000000000000003}],"k7":5,"k42":[0.40000000000000000004]})";
  const Documento documento(t);
  const Json& a = documento.arbol();
  ASSERT_EQ(a.size(), 100U);
  EXPECT_EQ(std::next(a.begin(), 42).key(), "k42");
  EXPECT_EQ(documento.textoDeNumero(a["k42"][0]), "0.40000000000000000004");
  EXPECT_EQ(a["k7"], 5);
  EXPECT_EQ(documento.textoDeNumero(a["k8"]), "0." + std::string(20, '1'));
  // Far down a deep nest, each text is at its place.
  const Documento hondo(kFormasGrandes[2].hacer(400));
  const Json* nodo = &hondo.arbol()["b"];
  for (int i = 1; i < 100; ++i) nodo = &(*nodo)[0];
  EXPECT_EQ(hondo.textoDeNumero((*nodo)[0]), "1e1");
  EXPECT_EQ(hondo.textoDeNumero((*nodo)[100]), "3e3");
  EXPECT_EQ(hondo.textoDeNumero(hondo.arbol()["a"]), "2e2");
}

TEST(Documento, ReadsInTimeLinearInTheDocument) {
  // 16 times the document: about 16 times the time, where looking for each key among those
  // before it, or copying each number's path, costs about 256 times.
  for (const Forma& forma : kFormasGrandes) {
    SCOPED_TRACE(forma.nombre);
    const std::string pequeno = forma.hacer(512), grande = forma.hacer(16 * 512);
    const double razonArbol = pruebas::razonDeTiempos([&] { (void)analizar(pequeno); }, [&] { (void)analizar(grande); }, 16);
    EXPECT_LT(razonArbol, 64) << "analizar: 16 times the document took " << razonArbol << " times the time";
    const double razonDocumento = pruebas::razonDeTiempos([&] { (void)Documento(pequeno).arbol().size(); },
                                                          [&] { (void)Documento(grande).arbol().size(); }, 16);
    EXPECT_LT(razonDocumento, 64) << "Documento: 16 times the document took " << razonDocumento << " times the time";
  }
}

// Python's json module, reading numbers as decimal.Decimal, gives back the digits we wrote.
TEST(DecimalEnJson, PythonReadsTheDigitsWeWrite) {
  std::mt19937_64 azar(17);
  std::vector<Decimal> valores;
  for (int i = 0; i < 400; ++i) {
    const int cifras = i % 2 ? 17 : 30;
    std::string t = std::uniform_int_distribution<int>(0, 1)(azar) ? "-" : "";
    for (int k = 0; k < cifras; ++k) t += static_cast<char>('0' + std::uniform_int_distribution<int>(k == 0, 9)(azar));
    const int punto = std::uniform_int_distribution<int>(0, cifras + 3)(azar);
    if (punto > 0 && punto < cifras) t.insert(t.size() - static_cast<std::size_t>(punto), ".");
    if (punto > cifras) t += "e" + std::to_string(std::uniform_int_distribution<int>(-40, 40)(azar));
    valores.push_back(d(t));
  }
  const std::string escrito = codificar(valores);
  EXPECT_EQ(decodificar<std::vector<Decimal>>(escrito), valores);
  const auto salida = pruebas::conPython(R"(import sys, json, decimal
for v in json.load(open(sys.argv[1]), parse_float=decimal.Decimal, parse_int=decimal.Decimal):
    print(v)
)",
                                         escrito);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream lineas(*salida);
  for (const Decimal& v : valores) {
    std::string linea;
    ASSERT_TRUE(std::getline(lineas, linea));
    EXPECT_EQ(d(linea), v) << linea;
  }
}

}  // namespace
