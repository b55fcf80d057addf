#include "SirelNucleo/Voz/VozVelmoria.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::red::Cabecera;
using sirel::ErrorVozNube;
using sirel::FalloVozNube;
using sirel::Idioma;
using sirel::VozVelmoria;

std::size_t escalares(const std::string& t) { return plataforma::texto::puntos(t).size(); }

std::string repetir(const std::string& pieza, std::size_t veces) {
  std::string t;
  for (std::size_t i = 0; i < veces; ++i) t += pieza;
  return t;
}

TEST(VozVelmoria, RateAndPlaybackFactor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, int>> casos = {{0.5, 0},  {1, 75},  {0, -50},   {0.51, 2},   {0.49, -2},
                                                     {5, 75},   {-3, -50}, {nan, 0},  {inf, 0},    {-inf, 0}};
  for (const auto& [velocidad, ritmo] : casos) EXPECT_EQ(VozVelmoria::ritmo(velocidad), ritmo) << velocidad;
  EXPECT_DOUBLE_EQ(VozVelmoria::factorDeReproduccion(0.5, 1), 1.75);
  EXPECT_DOUBLE_EQ(VozVelmoria::factorDeReproduccion(1, 0.5), 1 / 1.75);
  EXPECT_DOUBLE_EQ(VozVelmoria::factorDeReproduccion(0.7, 0.7), 1);
  EXPECT_DOUBLE_EQ(VozVelmoria::factorDeReproduccion(nan, 1), 1.75);
}

TEST(VozVelmoria, ExactRequests) {
  struct Caso {
    std::string texto;
    double velocidad;
    int voz;
    std::string cuerpo;
  };
  const std::vector<Caso> casos = {
      {"Hola, \"mundo\".", 0.5, 1, R"({"idioma":"es-ES","texto":"Hola, \"mundo\".","velocidad":0,"voz":1})"},
      {" a ", 1, 3, R"({"idioma":"es-ES","texto":" a ","velocidad":75,"voz":3})"},
      {"x", 0, 4, R"({"idioma":"es-ES","texto":"x","velocidad":-50,"voz":0})"},
      {"x", 0.51, -1, R"({"idioma":"es-ES","texto":"x","velocidad":2,"voz":0})"},
      {"a\xFF", 0.5, 0, "{\"idioma\":\"es-ES\",\"texto\":\"a\xEF\xBF\xBD\",\"velocidad\":0,\"voz\":0}"},
  };
  for (const auto& c : casos) {
    const auto p = VozVelmoria::peticion(c.texto, Idioma{"es-ES", "Español"}, c.velocidad, c.voz);
    EXPECT_EQ(p.direccion.texto(), "https://velmoria.example/api/voz");
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.plazo, std::chrono::seconds(30));
    EXPECT_EQ(p.cabeceras.campos(), (std::vector<Cabecera>{{"Content-Type", "application/json"}}));
    ASSERT_TRUE(p.cuerpo);
    EXPECT_EQ(plataforma::base::textoDe(*p.cuerpo), c.cuerpo);
  }
  EXPECT_EQ(VozVelmoria::voces(), (std::vector<VozVelmoria::Voz>{
                                      {"Ximena", false}, {"Álvaro", true}, {"Jorge", true}, {"Tomás", true}}));
}

TEST(VozVelmoria, PiecesCutAtSentenceMarksThenSpacesThenTheLimit) {
  EXPECT_TRUE(VozVelmoria::trozos("").empty());
  EXPECT_TRUE(VozVelmoria::trozos(" \n\t ").empty());
  EXPECT_EQ(VozVelmoria::trozos("  " + repetir("a", 160) + "\n"), std::vector<std::string>{repetir("a", 160)});

  // A full stop at scalar 100, spaces elsewhere: the first piece ends with it.
  const std::string frase = repetir("ab ", 33) + "c.";  // the full stop is scalar 101
  const std::string texto = frase + " " + repetir("de ", 66);
  auto piezas = VozVelmoria::trozos(texto);
  ASSERT_GE(piezas.size(), 2u);
  EXPECT_EQ(piezas[0], frase);

  // Without marks, at the last space within the limit; the space goes to no piece.
  piezas = VozVelmoria::trozos(repetir("abcd ", 60));
  ASSERT_EQ(piezas.size(), 2u);
  EXPECT_EQ(piezas[0], repetir("abcd ", 31) + "abcd");  // 159 scalars
  EXPECT_EQ(piezas[1], repetir("abcd ", 27) + "abcd");

  // Without marks or spaces, exactly at the limit.
  piezas = VozVelmoria::trozos(repetir("x", 300));
  ASSERT_EQ(piezas.size(), 2u);
  EXPECT_EQ(piezas[0], repetir("x", 160));
  EXPECT_EQ(piezas[1], repetir("x", 140));

  // A character of two scalars ("e" and a combining acute) that would cross the limit goes whole
  // to the next piece.
  piezas = VozVelmoria::trozos(repetir("x", 159) + "e\u0301" + repetir("y", 100));
  ASSERT_EQ(piezas.size(), 2u);
  EXPECT_EQ(piezas[0], repetir("x", 159));
  EXPECT_EQ(piezas[1], "e\u0301" + repetir("y", 100));

  // A carriage return and line feed is one character, no line feed; the danda is a mark.
  piezas = VozVelmoria::trozos(repetir("x", 50) + "\r\n" + repetir("x", 200));
  EXPECT_EQ(piezas[0], repetir("x", 50) + "\r\n" + repetir("x", 108));
  piezas = VozVelmoria::trozos(repetir("x", 50) + "\u0964" + repetir("x", 200));
  EXPECT_EQ(piezas[0], repetir("x", 50) + "\u0964");
}

TEST(VozVelmoria, LaterPiecesGrowToTheirLimits) {
  const auto piezas = VozVelmoria::trozos(repetir("x", 160 + 600 + 2000 + 2000 + 7));
  std::vector<std::size_t> largos;
  for (const auto& p : piezas) largos.push_back(escalares(p));
  EXPECT_EQ(largos, (std::vector<std::size_t>{160, 600, 2000, 2000, 7}));
}

TEST(VozVelmoria, ACharacterLongerThanTheLimitMakesAPieceOfItsOwn) {
  // One user-perceived character of 200 scalars: "a" and 199 combining marks.
  const std::string largo = "a" + repetir("\u0301", 199);
  const auto piezas = VozVelmoria::trozos(largo + " fin");
  EXPECT_EQ(piezas, (std::vector<std::string>{largo, "fin"}));
  // Everything else cuts as usual around it, and nothing is lost.
  const auto otras = VozVelmoria::trozos("hola. " + largo + repetir("z", 700));
  ASSERT_EQ(otras.size(), 3u);
  EXPECT_EQ(otras[0], "hola.");
  EXPECT_EQ(otras[1], largo + repetir("z", 400));
  EXPECT_EQ(otras[2], repetir("z", 300));
}

TEST(VozVelmoria, RestFromTheStartOfTheWord) {
  struct Caso {
    std::string texto;
    std::int64_t desde;
    std::string resto;
  };
  const std::vector<Caso> casos = {
      {" uno dos tres ", 0, " uno dos tres "},          // below 1: whole, untrimmed
      {" uno dos tres ", -4, " uno dos tres "},
      {"uno dos tres", 6, "dos tres"},                   // inside a word
      {"uno dos tres", 4, "dos tres"},                   // right after a space
      {"uno dos tres", 3, "uno dos tres"},               // walked back to the start
      {"uno dos tres", 12, ""},                          // at the end
      {"uno dos tres", 99, ""},
      {"ñu dós", 5, "dós"},                               // UTF-16 positions, not bytes
      {"a\U0001F600bc d", 4, "bc d"},                    // stops after a surrogate pair
      {"a\U0001F600bc d", 2, "a\U0001F600bc d"},          // between its halves: from the start
      {" a\U0001F600", 3, "a\U0001F600"},                // the same in the last code point
      {"a\U0001F600", 3, ""},
      {"ab e\u0301f", 5, "e\u0301f"},                     // position inside a character: walks to the word
      {"ab \u0301cd", 5, "ab \u0301cd"},              // stopped after a space that starts a character
      {"ab \u0301cd ", 0, "ab \u0301cd "},
  };
  for (const auto& c : casos) EXPECT_EQ(VozVelmoria::resto(c.texto, c.desde), c.resto) << c.texto << " @" << c.desde;
}

TEST(VozVelmoria, ReplyByStatus) {
  const plataforma::base::Bytes mp3 = {1, 2, 3};
  EXPECT_EQ(VozVelmoria::audio(200, mp3), mp3);
  struct Caso {
    std::int64_t estado;
    bool conDatos;
    FalloVozNube fallo;
  };
  const std::vector<Caso> casos = {
      {429, true, FalloVozNube(ErrorVozNube::limiteVelmoria)},
      {200, false, FalloVozNube(ErrorVozNube::servicioCaido, 200)},
      {500, true, FalloVozNube(ErrorVozNube::servicioCaido, 500)},
      {204, false, FalloVozNube(ErrorVozNube::servicioCaido, 204)},
  };
  for (const auto& c : casos) {
    try {
      VozVelmoria::audio(c.estado, c.conDatos ? mp3 : plataforma::base::Bytes{});
      ADD_FAILURE() << c.estado << " did not throw";
    } catch (const FalloVozNube& f) {
      EXPECT_EQ(f, c.fallo) << c.estado << ": " << f.what();
    }
  }
}

}  // namespace
