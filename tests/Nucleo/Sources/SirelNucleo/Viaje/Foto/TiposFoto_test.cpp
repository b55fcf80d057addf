/*
 * Checks how the words of a photo's text become a kind of booking and a kind of place. The text
 * goes through LineaFoto::de, and deReserva and deSitio score the same lines against keyword sets,
 * giving the best kind or nothing. One table fixes chosen texts, another test fixes contar and
 * ganador by themselves, and a random test rebuilds both answers from those two. A mistake in
 * contar or ganador therefore also shows up as a disagreement in the random test.
 */
#include "SirelNucleo/Viaje/Foto/TiposFoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel {
namespace {

// Stands for "no kind" in both tables, since nullopt converts to an optional of string and of
// string_view alike.
constexpr auto nada = std::nullopt;

// The two answers are scored apart, so one text can give a booking kind and no place, or the
// reverse. For "hotel flight" both kinds score 1: bookings try vuelo first, places try hotel
// first. With hayVuelo the flight starts at 3, which is why a single "Hotel" loses 3 to 1.
TEST(TiposFoto, KindsByKeywordScores) {
  const struct {
    const char* nombre;
    std::string texto;
    bool hayVuelo;
    std::optional<std::string> reserva;
    std::optional<std::string> sitio;
  } casos[] = {
      {"a flight number outweighs one hotel word", "Hotel", true, "vuelo", "transporte"},
      {"a museum is an activity and a museum", "Museum", false, "actividad", "museo"},
      {"a train is an activity and transport", "Tren", false, "actividad", "transporte"},
      {"car rental", "Car rental", false, "alquiler", "transporte"},
      {"a tie goes to the earlier kind", "hotel flight", false, "vuelo", "hotel"},
      {"hotel before beach", "hotel playa", false, "hotel", "hotel"},
      {"every occurrence counts", "Flight\nHotel hotel room", false, "hotel", "hotel"},
      {"apartments are hotels as places only", "Apartamentos Sol", false, nada, "hotel"},
      {"accents and case folded", "MUS\u00C9E du Louvre", false, "actividad", "museo"},
      {"words, not pieces of words", "hoteles flights", false, nada, nada},
      {"a beach", "Playa de la Concha", false, nada, "playa"},
      {"a tourist area", "Catedral de Burgos", false, nada, "zonaTuristica"},
      {"a restaurant", "Bar Pepe - Tapas", false, nada, "restaurante"},
      {"no keyword", "Calle Mayor 5", false, nada, nada},
      {"nothing", "", false, nada, nada},
  };
  for (const auto& c : casos) {
    const auto lineas = LineaFoto::de(c.texto);
    EXPECT_EQ(TiposFoto::deReserva(lineas, c.hayVuelo), c.reserva) << c.nombre;
    EXPECT_EQ(TiposFoto::deSitio(lineas, c.hayVuelo), c.sitio) << c.nombre;
  }
}

// The list holds "tren" twice, so those give 2 rather than 4, and one more listed word brings the
// count to 3.
TEST(TiposFoto, CountingAndWinner) {
  const std::vector<std::string> palabras = {"tren", "bus", "hotel", "tren", "x"};
  // "tren" is in both sets and counts once each time it occurs.
  EXPECT_EQ(TiposFoto::contar(palabras, {&TiposFoto::actividad(), &TiposFoto::transporte()}), 3);
  EXPECT_EQ(TiposFoto::contar(palabras, {}), 0);
  using P = TiposFoto::Puntuado;
  const struct {
    const char* nombre;
    std::vector<P> pares;
    std::optional<std::string_view> esperado;
  } casos[] = {
      {"highest", {{"a", 1}, {"b", 3}, {"c", 2}}, "b"},
      {"ties to the first", {{"a", 2}, {"b", 2}}, "a"},
      {"zero and below ignored", {{"a", 0}, {"b", -1}}, nada},
      {"a positive after negatives", {{"a", -5}, {"b", 1}}, "b"},
      {"none", {}, nada},
  };
  // Only a score above zero can win, and a later pair must beat the best so far, not equal it: {a
  // 2, b 2} stays with "a".
  for (const auto& c : casos) EXPECT_EQ(TiposFoto::ganador(c.pares), c.esperado) << c.nombre;
}

// The kinds come from one walk of the words; they must be the winners of contar over each
// kind's sets, on texts of words drawn from every set and others, kinds tied often.
TEST(TiposFoto, KindsAgreeWithCountingEachKindsSets) {
  using T = TiposFoto::Conjunto;
  // The first five are meant as filler. A keyword that belongs to several sets is added once per
  // set and so is drawn more often, which helps to produce ties.
  std::vector<std::string> fondo = {"calle", "mayor", "sol", "vuelos", "x"};
  for (const T* c : {&TiposFoto::vuelo(), &TiposFoto::hotel(), &TiposFoto::apartamento(), &TiposFoto::alquiler(),
                     &TiposFoto::actividad(), &TiposFoto::transporte(), &TiposFoto::restaurante(), &TiposFoto::museo(),
                     &TiposFoto::playa(), &TiposFoto::turistica()})
    fondo.insert(fondo.end(), c->begin(), c->end());
  // A fixed seed with plain remainders repeats the same texts on each run; the standard
  // distributions may differ between libraries.
  std::mt19937 azar(39);
  for (int vez = 0; vez < 2000; ++vez) {
    std::string texto;
    // The words are kept beside the text they build, so contar sees exactly what was written
    // without depending on how LineaFoto splits it.
    std::vector<std::string> palabras;
    const int cuantas = static_cast<int>(azar() % 8);
    for (int i = 0; i < cuantas; ++i) {
      palabras.push_back(fondo[azar() % fondo.size()]);
      texto += palabras.back() + (azar() % 3 == 0 ? "\n" : " ");
    }
    const bool hayVuelo = azar() % 4 == 0;
    const auto cuenta = [&](std::initializer_list<const T*> c) { return TiposFoto::contar(palabras, c); };
    // The order of this list is part of the expected result, because ganador gives a tie to the
    // earlier pair. Moving a row changes which kind is expected.
    const std::vector<TiposFoto::Puntuado> reserva = {
        {"vuelo", cuenta({&TiposFoto::vuelo()}) + (hayVuelo ? 3 : 0)},
        {"hotel", cuenta({&TiposFoto::hotel()})},
        {"alquiler", cuenta({&TiposFoto::alquiler()})},
        {"actividad", cuenta({&TiposFoto::actividad()})},
    };
    // Here hotel comes before transporte, the flight bonus goes to transporte, and apartment words
    // count towards hotel, unlike in the booking list.
    const std::vector<TiposFoto::Puntuado> sitio = {
        {"hotel", cuenta({&TiposFoto::hotel(), &TiposFoto::apartamento()})},
        {"transporte", cuenta({&TiposFoto::vuelo(), &TiposFoto::transporte()}) + (hayVuelo ? 3 : 0)},
        {"restaurante", cuenta({&TiposFoto::restaurante()})},
        {"museo", cuenta({&TiposFoto::museo()})},
        {"playa", cuenta({&TiposFoto::playa()})},
        {"zonaTuristica", cuenta({&TiposFoto::turistica()})},
    };
    // Copies the view into an owned string so that both sides of the comparison are optionals of
    // the same type.
    const auto comoTexto = [](std::optional<std::string_view> v) {
      return v ? std::optional<std::string>(*v) : std::nullopt;
    };
    const auto lineas = LineaFoto::de(texto);
    ASSERT_EQ(TiposFoto::deReserva(lineas, hayVuelo), comoTexto(TiposFoto::ganador(reserva))) << texto;
    ASSERT_EQ(TiposFoto::deSitio(lineas, hayVuelo), comoTexto(TiposFoto::ganador(sitio))) << texto;
  }
}

}  // namespace
}  // namespace sirel
