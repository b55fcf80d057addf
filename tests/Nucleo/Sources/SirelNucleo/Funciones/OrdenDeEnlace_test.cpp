#include "SirelNucleo/Funciones/OrdenDeEnlace.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using sirel::OrdenDeEnlace;
using sirel::ordenDeEnlace;

TEST(OrdenDeEnlace, ReadsTheCommandOfAUrl) {
  struct Caso {
    std::string url;
    std::optional<OrdenDeEnlace> orden;
  };
  const std::vector<Caso> casos = {
      {"velmoria://dictar", OrdenDeEnlace::dictar},
      {"velmoria://pausa", OrdenDeEnlace::pausa},
      {"velmoria://dictar?texto=hola", OrdenDeEnlace::dictar},  // query and fragment ignored
      {"velmoria://pausa#x", OrdenDeEnlace::pausa},
      {"velmoria://ana:clave@dictar:99", OrdenDeEnlace::dictar},  // so are user and port
      {"velmoria://dictar/", std::nullopt},                       // the path is "/"
      {"velmoria://dictar/ahora", std::nullopt},
      {"velmoria://parar", std::nullopt},
      {"otra://dictar", std::nullopt},
      {"Velmoria://dictar", std::nullopt},  // the scheme compared exactly
      {"velmoria://Dictar", std::nullopt},
      {"velmoria:dictar", std::nullopt},    // no authority, so no host
      {"velmoria:///dictar", std::nullopt}, // empty host, path not empty
      {"velmoria://", std::nullopt},
      {"velmoria://dictar%20", std::nullopt},  // the host is not decoded
      {"dictar", std::nullopt},
  };
  for (const Caso& c : casos) {
    const std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(ordenDeEnlace(*url), c.orden) << c.url;
  }
}

TEST(OrdenDeEnlace, RawValuesExactlyAndTheirHash) {
  EXPECT_EQ(ordenDeEnlace(std::string_view("dictar")), OrdenDeEnlace::dictar);
  EXPECT_EQ(ordenDeEnlace(std::string_view("pausa")), OrdenDeEnlace::pausa);
  EXPECT_EQ(ordenDeEnlace(std::string_view("Dictar")), std::nullopt);
  EXPECT_EQ(ordenDeEnlace(std::string_view("")), std::nullopt);
  EXPECT_EQ(sirel::valorCrudo(OrdenDeEnlace::pausa), "pausa");
  EXPECT_EQ(std::hash<OrdenDeEnlace>{}(OrdenDeEnlace::dictar), std::hash<std::string_view>{}("dictar"));
}

}  // namespace
