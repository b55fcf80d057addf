/*
 * Checks the JSON form, equality and hash of a notebook that holds an ordered list of sections. A
 * shared sample is written and read back against exact text, then looser input shows what the
 * reader accepts and a table shows what it refuses. The last test ties equality to the hash, which
 * an unordered container relies on.
 */
#include "SirelNucleo/Datos/Libreta.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;

// These texts have to parse, since the results are dereferenced unchecked before the tests run.
const Uuid kId = *Uuid::desdeTexto("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid kA = *Uuid::desdeTexto("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
const Uuid kB = *Uuid::desdeTexto("11111111-2222-4333-8444-555555555555");

// The spaces around the second section's name must survive both ways: names are not trimmed.
const Libreta kLibreta{kId, "Trabajo", "azul", {{kA, "Ideas"}, {kB, " Hechas "}}};

TEST(Libreta, WritesExactlyItsKeysAndReadsThemBack) {
  const std::string esperado =
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"Trabajo","color":"azul","secciones":[)"
      R"({"id":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9","nombre":"Ideas"},)"
      R"({"id":"11111111-2222-4333-8444-555555555555","nombre":" Hechas "}]})";
  EXPECT_EQ(plataforma::json::codificar(kLibreta), esperado);
  EXPECT_EQ(plataforma::json::decodificar<Libreta>(esperado), kLibreta);
}

TEST(Libreta, LowerCaseIdsAreReadAndUnknownKeysIgnored) {
  const auto l = plataforma::json::decodificar<Libreta>(
      R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","nombre":"N","color":"","secciones":[)"
      R"({"id":"0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9","nombre":"S","orden":2}],"extra":true})");
  EXPECT_EQ(l.id, kId);
  EXPECT_EQ(l.secciones.at(0).id, kA);
  // Writing again normalises what was read: ids come out in upper case, "orden" and "extra" are
  // gone, and the empty color stays an empty string.
  EXPECT_EQ(plataforma::json::codificar(l),
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","color":"","secciones":[)"
            R"({"id":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9","nombre":"S"}]})");
}

TEST(Libreta, EveryKeyIsRequired) {
  struct Caso {
    const char* nombre;
    const char* texto;
    ErrorJSON caso;
  };
  // A key that is absent gives faltaClave, while one present with null or the wrong kind of value
  // gives tipoEquivocado, so null does not count as absence. An error inside a section comes out
  // of the whole decoding unchanged.
  const Caso casos[] = {
      {"no color", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","secciones":[]})", ErrorJSON::faltaClave},
      {"null color", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","color":null,"secciones":[]})",
       ErrorJSON::tipoEquivocado},
      {"no secciones", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","color":"c"})", ErrorJSON::faltaClave},
      {"secciones an object", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","color":"c","secciones":{}})",
       ErrorJSON::tipoEquivocado},
      {"section without nombre",
       R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"N","color":"c","secciones":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}]})",
       ErrorJSON::faltaClave},
      {"no id", R"({"nombre":"N","color":"c","secciones":[]})", ErrorJSON::faltaClave},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_FALLO(plataforma::json::decodificar<Libreta>(c.texto), c.caso);
  }
}

TEST(Libreta, SectionOrderCountsForEqualityAndHash) {
  Libreta otra = kLibreta;
  std::swap(otra.secciones[0], otra.secciones[1]);
  EXPECT_NE(otra, kLibreta);
  // Three insertions leave two elements: the repeated notebook collapses, and the one with swapped
  // sections stays apart.
  EXPECT_EQ(std::unordered_set<Libreta>({kLibreta, otra, kLibreta}).size(), 2u);
  Libreta copia = kLibreta;
  EXPECT_EQ(std::hash<Libreta>{}(copia), std::hash<Libreta>{}(kLibreta));
  // Only inequality is checked here, as unequal values may still share a hash.
  copia.color = "rojo";
  EXPECT_NE(copia, kLibreta);
}

}  // namespace
