/*
 * Checks the values that describe a place: its coordinates, its kind, the place itself and the
 * symbol drawn for it. The tests cover validity, the exact JSON written, what reading accepts or
 * refuses, and equality with its hash. One fully filled place from completo serves the round trip,
 * the strict reading cases and the field-by-field comparisons, so a new field should be added
 * there to be covered by all three.
 */
#include "SirelNucleo/Viaje/Sitio.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>

#include "SirelNucleo/Viaje/IconoDeSitio.h"
#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;

// Upper case is the form the JSON test expects to be written. Reading also accepts lower case and
// gives an equal id.
const Uuid kId = *Uuid::desdeTexto("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Collects the top-level keys only, as a set, so neither their order nor the keys inside
// coordenadas matter.
std::set<std::string> claves(const std::string& texto) {
  std::set<std::string> c;
  const Json j = plataforma::json::analizar(texto);
  for (auto it = j.begin(); it != j.end(); ++it) c.insert(it.key());
  return c;
}

// Coordinates out of range can be built and stored; validas has to be asked before they are used.
// The limits themselves, 90 and 180, count as valid.
TEST(Coordenadas, ValidOnlyWhenFiniteAndWithinBoundsIncluded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    const char* que;
    Coordenadas c;
    bool validas;
  } casos[] = {
      {"north-east corner", {90, 180}, true},
      {"south-west corner", {-90, -180}, true},
      {"origin", {0, 0}, true},
      {"latitude just past the pole", {90.000001, 0}, false},
      {"longitude just past the antimeridian", {0, -180.000001}, false},
      {"NaN latitude", {nan, 0}, false},
      {"NaN longitude", {0, nan}, false},
      {"infinite longitude", {0, inf}, false},
      {"infinite latitude", {-inf, 0}, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.c.validas(), c.validas) << c.que;
}

TEST(Coordenadas, PlainFloatingPointEqualityAndHashOfBothZeros) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ((Coordenadas{0.0, 0.0}), (Coordenadas{-0.0, -0.0}));
  // 0.0 and -0.0 compare equal but have different bits, so a hash of the raw bits would break the
  // rule that equal values hash alike and lose keys in unordered containers.
  EXPECT_EQ(std::hash<Coordenadas>{}({0.0, 0.0}), std::hash<Coordenadas>{}({-0.0, -0.0}));
  // NaN differs from itself, so a position holding one is not equal even to its own copy.
  EXPECT_NE((Coordenadas{nan, 1}), (Coordenadas{nan, 1}));
  // Latitude and longitude are not interchangeable in the hash.
  EXPECT_NE(std::hash<Coordenadas>{}({1, 2}), std::hash<Coordenadas>{}({2, 1}));
}

TEST(Coordenadas, JsonNeedsBothNumbersAndKeepsInvalidPositions) {
  EXPECT_EQ(plataforma::json::codificar(Coordenadas{40.5, -3.25}), R"({"latitud":40.5,"longitud":-3.25})");
  // Reading does not check the range: latitude 91 is kept, and the unknown key is ignored. Only a
  // missing number or a wrong type is refused, and null counts as a wrong type here.
  EXPECT_EQ(plataforma::json::decodificar<Coordenadas>(R"({"latitud":91,"longitud":7,"x":1})"), (Coordenadas{91, 7}));
  EXPECT_FALLO(plataforma::json::decodificar<Coordenadas>(R"({"latitud":1})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Coordenadas>(R"({"latitud":"1","longitud":2})"), ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(plataforma::json::decodificar<Coordenadas>(R"({"latitud":null,"longitud":2})"), ErrorJSON::tipoEquivocado);
}

TEST(TipoDeSitio, RawValuesLabelsAndOrder) {
  struct Caso {
    TipoDeSitio tipo;
    const char* crudo;
    const char* nombre;
  } casos[] = {
      {TipoDeSitio::hotel, "hotel", "Hoteles"},
      {TipoDeSitio::playa, "playa", "Playas"},
      {TipoDeSitio::zonaTuristica, "zonaTuristica", "Zonas turísticas"},
      {TipoDeSitio::restaurante, "restaurante", "Restaurantes"},
      {TipoDeSitio::museo, "museo", "Museos"},
      {TipoDeSitio::transporte, "transporte", "Transporte"},
      {TipoDeSitio::otros, "otros", "Otros"},
  };
  // Stops the test before kTiposDeSitio is indexed with the table's positions. A kind added to the
  // list without a row here fails at this line.
  ASSERT_EQ(kTiposDeSitio.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    EXPECT_EQ(kTiposDeSitio[i], c.tipo) << c.crudo;
    EXPECT_EQ(valorCrudo(c.tipo), c.crudo);
    EXPECT_EQ(tipoDeSitio(c.crudo), c.tipo);
    EXPECT_EQ(nombre(c.tipo), c.nombre);
    // The JSON carries the raw value, not the label, so changing a label leaves stored data
    // readable.
    EXPECT_EQ(plataforma::json::codificar(c.tipo), std::string("\"") + c.crudo + "\"");
  }
  // Matching is exact: a change of case, a space at either end, the empty text and the plural
  // label are all refused.
  for (const char* otro : {"Hotel", "zonaturistica", " hotel", "hotel ", "", "Hoteles"})
    EXPECT_EQ(tipoDeSitio(otro), std::nullopt) << otro;
}

Sitio completo() {
  Sitio s{kId, TipoDeSitio::museo, "Prado", "Calle Ruiz de Alarcón 23", Coordenadas{40.4138, -3.6921}, "+34 913 30 28 00",
          "info@ejemplo.es", "https://ejemplo.es", "10-20", "Ir temprano"};
  // These three are not constructor arguments and are set afterwards. visitado is false rather
  // than true so that the tests can tell a stored false from an absent value.
  s.dia = 2;
  s.visitado = false;
  s.fotos = std::vector<Uuid>{kId, *Uuid::desdeTexto("00000000-0000-4000-8000-000000000001")};
  return s;
}

TEST(Sitio, ConstructorLeavesThePlanFieldsAbsentAndChecksNothing) {
  const Sitio s{kId, TipoDeSitio::hotel, "  Hotel  ", std::nullopt, Coordenadas{100, 0}};
  EXPECT_EQ(s.nombre, "  Hotel  ");
  EXPECT_EQ(s.coordenadas, (Coordenadas{100, 0}));
  // The conditions ask whether each optional holds something, not what it holds: a visitado set to
  // false would make this fail.
  EXPECT_FALSE(s.dia || s.visitado || s.fotos);
}

TEST(Sitio, MinimalPlaceWritesExactlyItsThreeKeysAndEveryFieldRoundTrips) {
  const Sitio minimo{kId, TipoDeSitio::zonaTuristica, "Alhambra"};
  const std::string texto = plataforma::json::codificar(minimo);
  // Compared as text, so the order of the keys is pinned as well, and absent fields must be left
  // out rather than written as null.
  EXPECT_EQ(texto, R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","tipo":"zonaTuristica","nombre":"Alhambra"})");
  EXPECT_EQ(plataforma::json::decodificar<Sitio>(texto), minimo);

  const Sitio lleno = completo();
  const std::string todo = plataforma::json::codificar(lleno);
  EXPECT_EQ(claves(todo), (std::set<std::string>{"id", "tipo", "nombre", "direccion", "coordenadas", "telefono", "correo",
                                                 "web", "horario", "nota", "dia", "visitado", "fotos"}));
  EXPECT_EQ(plataforma::json::decodificar<Sitio>(todo), lleno);

  // An empty list is not the same as no list: it is written as [] and must come back empty, not
  // absent.
  Sitio sinFotos = minimo;
  sinFotos.fotos = std::vector<Uuid>{};
  EXPECT_EQ(plataforma::json::analizar(plataforma::json::codificar(sinFotos))["fotos"], Json::array());
  EXPECT_EQ(plataforma::json::decodificar<Sitio>(plataforma::json::codificar(sinFotos)), sinFotos);
}

TEST(Sitio, StrictReading) {
  // The starting point is a full place written out by the code under test, so each row below needs
  // to change just one thing.
  const Json base = plataforma::json::analizar(plataforma::json::codificar(completo()));
  // A row names either the error expected or, with nullopt, a check on the place read. Required
  // keys refuse both absence and null, with different errors; in optional ones, such as direccion
  // and fotos, null reads as absent. One malformed photo id makes the whole place fail. A day may
  // arrive as a double if it is whole: 3.0 gives 3 and 1.5 is refused. 2^63 is one more than the
  // largest signed 64-bit integer, 9223372036854775807, so it must be refused in both notations
  // instead of wrapping round.
  const CasoDeLectura<Sitio> casos[] = {
      {"missing tipo", [](Json& j) { j.erase("tipo"); }, ErrorJSON::faltaClave},
      {"missing id", [](Json& j) { j.erase("id"); }, ErrorJSON::faltaClave},
      {"missing nombre", [](Json& j) { j.erase("nombre"); }, ErrorJSON::faltaClave},
      {"null nombre", [](Json& j) { j["nombre"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"tipo with a capital", [](Json& j) { j["tipo"] = "Hotel"; }, ErrorJSON::valorNoValido},
      {"tipo as a number", [](Json& j) { j["tipo"] = 0; }, ErrorJSON::tipoEquivocado},
      {"malformed id", [](Json& j) { j["id"] = "6F9619FF-8B86-D011-B42D"; }, ErrorJSON::valorNoValido},
      {"malformed photo id", [](Json& j) { j["fotos"].push_back("nope"); }, ErrorJSON::valorNoValido},
      {"fotos not a list", [](Json& j) { j["fotos"] = kId.texto(); }, ErrorJSON::tipoEquivocado},
      {"day with a fraction", [](Json& j) { j["dia"] = 1.5; }, ErrorJSON::tipoEquivocado},
      {"day of 2^63", [](Json& j) { j["dia"] = 9223372036854775808ULL; }, ErrorJSON::tipoEquivocado},
      {"day of 2^63 as a double", [](Json& j) { j["dia"] = 9223372036854775808.0; }, ErrorJSON::tipoEquivocado},
      {"day as text", [](Json& j) { j["dia"] = "2"; }, ErrorJSON::tipoEquivocado},
      {"visitado as a number", [](Json& j) { j["visitado"] = 1; }, ErrorJSON::tipoEquivocado},
      {"coordinates without longitude", [](Json& j) { j["coordenadas"].erase("longitud"); }, ErrorJSON::faltaClave},
      {"address missing", [](Json& j) { j.erase("direccion"); }, std::nullopt,
       [](const Sitio& s) { return !s.direccion.has_value(); }},
      {"address null", [](Json& j) { j["direccion"] = nullptr; }, std::nullopt,
       [](const Sitio& s) { return !s.direccion.has_value(); }},
      {"fotos null", [](Json& j) { j["fotos"] = nullptr; }, std::nullopt, [](const Sitio& s) { return !s.fotos.has_value(); }},
      {"whole day as a double", [](Json& j) { j["dia"] = 3.0; }, std::nullopt, [](const Sitio& s) { return s.dia == 3; }},
      {"lower-case id", [](Json& j) { j["id"] = "6f9619ff-8b86-d011-b42d-00c04fc964ff"; }, std::nullopt,
       [](const Sitio& s) { return s.id == kId; }},
      {"unknown key", [](Json& j) { j["otra"] = {1, 2}; }, std::nullopt, [](const Sitio& s) { return s == completo(); }},
  };
  comprobarLecturas(base, casos);
}

TEST(Sitio, EqualityAndHashTakeEveryField) {
  const Sitio a = completo();
  Sitio b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<Sitio>{}(a), std::hash<Sitio>{}(b));
  b.visitado = std::nullopt;  // absent against false
  EXPECT_NE(a, b);
  // The hash must tell an absent visitado from a false one, which hashing the plain bool with a
  // default of false would not do.
  EXPECT_NE(std::hash<Sitio>{}(a), std::hash<Sitio>{}(b));
  // Back to a full copy before each change, so that every comparison differs in a single field.
  b = a;
  b.fotos = std::vector<Uuid>{};  // empty against two photos
  EXPECT_NE(a, b);
  b = a;
  // Equality is by content: sharing an id is not enough for two places to be equal.
  b.nombre = "Otro";  // same id, other data
  EXPECT_NE(a, b);
}

TEST(IconoDeSitio, SymbolByKindAndAirportWordsForTransport) {
  // The airport words count for transport alone, so a hotel called "Aeropuerto Hotel" keeps its
  // bed. They may stand anywhere in the name and in any mix of case, and an accented letter
  // matches whether it is one character or a letter with a combining mark. Accents are not
  // dropped, though: "AÉROPORT" matches, while "Aéropuerto" belongs to no language's spelling in
  // the table and falls back to the tram, as does an empty name.
  struct Caso {
    TipoDeSitio tipo;
    const char* sitio;
    const char* simbolo;
  } casos[] = {
      {TipoDeSitio::hotel, "Aeropuerto Hotel", "bed.double"},
      {TipoDeSitio::playa, "", "beach.umbrella"},
      {TipoDeSitio::zonaTuristica, "x", "camera"},
      {TipoDeSitio::restaurante, "Vuelo", "fork.knife"},
      {TipoDeSitio::museo, "x", "building.columns"},
      {TipoDeSitio::otros, "Airport", "mappin"},
      {TipoDeSitio::transporte, "Aeropuerto de Barajas", "airplane"},
      {TipoDeSitio::transporte, "AÉROPORT Charles de Gaulle", "airplane"},
      {TipoDeSitio::transporte, "AE\u0301ROPORT (accent as a combining mark)", "airplane"},
      {TipoDeSitio::transporte, "Heathrow AIRPORT", "airplane"},
      {TipoDeSitio::transporte, "Flughafen München", "airplane"},
      {TipoDeSitio::transporte, "Aeroporto di Fiumicino", "airplane"},
      {TipoDeSitio::transporte, "Mi VUELO a Roma", "airplane"},
      {TipoDeSitio::transporte, "Estación de Atocha", "tram"},
      {TipoDeSitio::transporte, "Aéropuerto", "tram"},
      {TipoDeSitio::transporte, "", "tram"},
  };
  for (const Caso& c : casos) EXPECT_EQ(IconoDeSitio::nombre(c.tipo, c.sitio), c.simbolo) << c.sitio;
}

}  // namespace
