/*
 * Checks a clock city: its JSON form, strict reading, equality and hash. The flag puestaSola has
 * three states, absent, false and true; a missing key and a null both read as absent, while the
 * other fields must be there with the right type.
 */
#include "SirelNucleo/Viaje/CiudadDelReloj.h"

#include <gtest/gtest.h>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;

TEST(CiudadDelReloj, JsonRequiresEveryFieldButPuestaSola) {
  const CiudadDelReloj tokio(uuid(1), "Tokio", "Asia/Tokyo", 35.68, 139.69);
  EXPECT_FALSE(tokio.puestaSola);
  const std::string texto = plataforma::json::codificar(tokio);
  // The absent flag leaves no key in the text.
  EXPECT_EQ(texto, R"({"id":"00000000-0000-4000-8000-000000000001","nombre":"Tokio","zona":"Asia/Tokyo",)"
                   R"("latitud":35.68,"longitud":139.69})");
  EXPECT_EQ(plataforma::json::decodificar<CiudadDelReloj>(texto), tokio);
  CiudadDelReloj sola = tokio;
  sola.puestaSola = true;
  EXPECT_EQ(plataforma::json::decodificar<CiudadDelReloj>(plataforma::json::codificar(sola)), sola);

  const CasoDeLectura<CiudadDelReloj> casos[] = {
      {"no zona", [](Json& j) { j.erase("zona"); }, ErrorJSON::faltaClave},
      {"no longitud", [](Json& j) { j.erase("longitud"); }, ErrorJSON::faltaClave},
      {"latitude as text", [](Json& j) { j["latitud"] = "35.68"; }, ErrorJSON::tipoEquivocado},
      {"puestaSola as a number", [](Json& j) { j["puestaSola"] = 1; }, ErrorJSON::tipoEquivocado},
      {"null puestaSola", [](Json& j) { j["puestaSola"] = nullptr; }, std::nullopt,
       [](const CiudadDelReloj& c) { return !c.puestaSola; }},
  };
  comprobarLecturas(plataforma::json::analizar(texto), casos);
}

// 0.0 and -0.0 compare equal but differ in their bits. A hash taken from the raw bits would give
// equal cities different hashes and break lookups in unordered containers.
TEST(CiudadDelReloj, BothZerosAreEqualAndHashAlike) {
  const CiudadDelReloj a(uuid(1), "Quito", "America/Guayaquil", 0.0, -0.0);
  const CiudadDelReloj b(uuid(1), "Quito", "America/Guayaquil", -0.0, 0.0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<CiudadDelReloj>{}(a), std::hash<CiudadDelReloj>{}(b));
  CiudadDelReloj c = a;
  c.puestaSola = false;
  // An explicit false is not the same as an absent flag, though both mean no when tested as a
  // condition on the value.
  EXPECT_NE(a, c);
}

}  // namespace
