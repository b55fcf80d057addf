/*
 * Pins down how a place search settles on one of its candidates. elegir drops repeats, keeps the
 * first five, scores each with the words of the search and names a winner only when the best score
 * is not shared. A repeat is a candidate whose claveDeRepeticion, made of the simplified name and
 * the rounded position, has been seen before; juntar and sinRepetidos keep the first of each key.
 * The en helpers build the candidates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/BuscarSitio.h"

namespace {

using namespace sirel;

// Takes the category before the address, the reverse of the constructor it calls.
Candidato en(std::string nombre, std::optional<std::string> categoria = std::nullopt,
             std::optional<std::string> direccion = std::nullopt) {
  return Candidato(std::move(nombre), std::move(direccion), std::move(categoria));
}

Candidato en(std::string nombre, double latitud, double longitud) {
  Candidato c(std::move(nombre));
  c.coordenadas = Coordenadas{latitud, longitud};
  return c;
}

TEST(ElegirSitio, ClearMatchAmongTheCandidates) {
  struct Caso {
    const char* que;
    const char* busqueda;
    std::vector<Candidato> candidatos;
    // Zero-based position of the winner, or nullopt when there is none. For hotel mar, Mar Sol
    // scores 1 and the other two score 2, so the tie leaves it empty.
    std::optional<std::size_t> claro;
  } casos[] = {
      {"the only one with every word", "museo del Mar",
       {en("Hotel Mar", "hotel"), en("Bar Museo", "bar"), en("Museo del Mar", "museum")}, 2},
      {"a kind word is accepted and counts nothing", "hotel",
       {en("Hostal Luna", "hotel"), en("Gran Hotel Sol")}, 1},
      {"a sole candidate left with score 0 is clear", "hotel",
       {en("Bar Pepe", "bar"), en("Hostal Luna", "hotel")}, 1},
      {"two best alike: none, whatever scores less", "hotel mar",
       {en("Mar Sol", "hotel"), en("Hotel Mar"), en("Mar Hotel")}, std::nullopt},
      {"the best of two scores, the other lower", "playa cala",
       {en("Playa Roja", "beach"), en("Cala Playa")}, 1},
      {"an empty search scores every one 0", "", {en("A"), en("B")}, std::nullopt},
      {"every one disqualified", "faro", {en("A"), en("B")}, std::nullopt},
      {"a single candidate whatever the words", "faro", {en("Museo")}, 0},
      {"nothing found", "faro", {}, std::nullopt},
      {"repeats are one candidate, so the one left is clear", "x", {en("Faro Sur"), en("faro  sur")}, 0},
      {"link words are not scored", "bar de Pepe", {en("Bar Pepe", "bar"), en("Pepe Motos")}, 0},
      {"the address counts among its words", "museo mayor",
       {en("Museo Uno", "museum", "Calle Mayor 1"), en("Museo Dos", "museum")}, 0},
      {"only the five shown are scored", "faro",
       {en("A"), en("B"), en("C"), en("D"), en("E"), en("Faro")}, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(BuscarSitio::elegir(c.busqueda, c.candidatos).claro, c.claro);
  }
}

TEST(ElegirSitio, ScoresOfOneSearch) {
  // The score is the number of search words found in the candidate. A word that is missing
  // disqualifies it with nullopt, unless it names the candidate's kind, in which case it passes
  // and adds nothing. No words at all give 0, which is a score and not a disqualification.
  const std::vector<std::string> buscadas = {"museo", "mar"};
  EXPECT_EQ(BuscarSitio::nota(en("Museo del Mar", "museum"), buscadas), 2);
  EXPECT_EQ(BuscarSitio::nota(en("Hotel Mar", "hotel"), buscadas), std::nullopt);
  EXPECT_EQ(BuscarSitio::nota(en("Bar Museo", "bar"), buscadas), std::nullopt);
  EXPECT_EQ(BuscarSitio::nota(en("Mar", "museum"), buscadas), 1);  // museo is a word of its kind
  EXPECT_EQ(BuscarSitio::nota(en("Mar", "museum"), {"mar", "mar"}), 2);  // repeats count
  EXPECT_EQ(BuscarSitio::nota(en("Faro"), {}), 0);
}

TEST(ElegirSitio, ShowsTheFirstFiveWithoutRepeats) {
  std::vector<Candidato> siete;
  // Repeats go before the cut at five: a falls to A, so E still gets in and only F and G are left
  // out.
  for (const char* n : {"A", "B", "a", "C", "D", "E", "F", "G"}) siete.push_back(en(n));
  const Eleccion e = BuscarSitio::elegir("", siete);
  EXPECT_EQ(e.mostrar, (std::vector<Candidato>{en("A"), en("B"), en("C"), en("D"), en("E")}));
}

TEST(ElegirSitio, RepeatKeys) {
  const double kEnorme = 1e300;
  struct Caso {
    const char* que;
    Candidato candidato;
    // Simplified name, a bar, then each coordinate in thousandths of a degree: 36.51234 gives
    // 36512 and -6.28765 gives -6288. A dash stands for no position, so a candidate without one
    // never matches the same name with one.
    std::string clave;
  } casos[] = {
      {"thousandths, rounded", en("Playa Larga", 36.51234, -6.28765), "playa larga|36512,-6288"},
      {"no coordinates", en("Playa Larga"), "playa larga|-"},
      {"case, accents, punctuation and spacing go", en(" ¡PLAYA   lárga!", 36.51231, -6.28771),
       "playa larga|36512,-6288"},
      {"halves away from zero", en("x", 0.0125, -0.0125), "x|13,-13"},
      {"minus zero is zero", en("x", -0.0004, -0.0), "x|0,0"},
      {"the underscore stays in a word", en("fast_food Bar"), "fast_food bar|-"},
      {"an empty name", en("", 1, 2), "|1000,2000"},
      {"beyond 64 bits, the rounded double", en("x", kEnorme, -9.3e15), "x|1e+303,-9.3e+18"},
      {"not a number", en("x", std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()),
       "x|nan,inf"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(BuscarSitio::claveDeRepeticion(c.candidato), c.clave);
  }
}

TEST(ElegirSitio, MergingKeepsTheFirstOfEachKey) {
  const Candidato playa = en("Playa Larga", 36.51234, -6.28765);
  Candidato comoLugar = playa, comoDireccion = en("playa larga", 36.51231, -6.28771);
  comoLugar.categoria = "beach";
  comoDireccion.direccion = "Calle de la Playa";
  const Candidato sinPosicion = en("Playa Larga");
  // The first one stays as it was: the dropped repeat's address is not copied into it.
  EXPECT_EQ(BuscarSitio::juntar({comoLugar, en("Faro")}, {comoDireccion, sinPosicion, en("faro"), en("Muelle")}),
            (std::vector<Candidato>{comoLugar, en("Faro"), sinPosicion, en("Muelle")}));
  EXPECT_EQ(BuscarSitio::juntar({}, {}), std::vector<Candidato>{});
  EXPECT_EQ(BuscarSitio::sinRepetidos({sinPosicion, playa, sinPosicion}), (std::vector<Candidato>{sinPosicion, playa}));
}

}  // namespace
