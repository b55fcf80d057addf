/*
 * Checks how the bookings and places of a trip lead to a country for its notebook. `puntos`
 * gathers positions in a fixed order, `propuesto` picks one country from them, and `ponerSolo`
 * writes it unless the present country was set in some other way. The order of the positions
 * matters because a tie goes to the country seen first. Each step is tested alone, and the last
 * test chains all three.
 */
#include "SirelNucleo/Viaje/PaisDelViaje.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using sirel::Coordenadas;
using sirel::CuadernoDeViaje;
using sirel::PaisDelViaje;
using sirel::PuestoPor;

// Latitude comes first. `kInvalida` has a latitude of 91, beyond the limit of 90, and `kAtlantico`
// lies in no country.
const Coordenadas kMadrid{40.417, -3.704}, kBarcelona{41.387, 2.169}, kLisboa{38.722, -9.139}, kOporto{41.158, -8.629},
    kParis{48.857, 2.352}, kLyon{45.764, 4.836}, kRoma{41.903, 12.496}, kMilan{45.464, 9.190},
    kGibraltar{36.140, -5.353},  // a country without a built-in card
    kAtlantico{30, -40}, kInvalida{91, 0};

// Without `desde` the booking has no start date, which affects its place in the order.
sirel::Reserva reserva(std::optional<Coordenadas> donde, std::optional<double> desde) {
  sirel::Reserva r(Uuid::nuevo(), sirel::TipoDeReserva::hotel, "reserva", std::nullopt, donde);
  if (desde) r.desde = Fecha{*desde};
  return r;
}

sirel::Sitio sitio(std::optional<Coordenadas> donde) {
  return sirel::Sitio(Uuid::nuevo(), sirel::TipoDeSitio::otros, "sitio", std::nullopt, donde);
}

sirel::Destino destino(std::vector<sirel::Sitio> sitios) { return sirel::Destino(Uuid::nuevo(), "destino", std::move(sitios)); }

TEST(PaisDelViaje, PositionsOfTheSortedBookingsThenOfThePlaces) {
  sirel::MiViaje viaje;
  const sirel::Reserva repetida = reserva(kRoma, 50);
  viaje.reservas = {reserva(kParis, std::nullopt), reserva(kMadrid, 100), repetida, reserva(std::nullopt, 10),
                    repetida, reserva(kInvalida, 200)};
  sirel::MisDestinos destinos;
  destinos.destinos = {destino({sitio(kLisboa), sitio(std::nullopt), sitio(kOporto)}), destino({}),
                       destino({sitio(kAtlantico)})};
  // Dated bookings come first by date (50, 50, 100, 200), then the undated one in Paris, then the
  // places as listed. The booking at 10 has no position and drops out. Nothing is merged or
  // checked here: the repeated booking counts twice and `kInvalida` passes through, to be ignored
  // later by `propuesto`.
  EXPECT_EQ(PaisDelViaje::puntos(viaje, destinos),
            (std::vector<Coordenadas>{kRoma, kRoma, kMadrid, kInvalida, kParis, kLisboa, kOporto, kAtlantico}));
  EXPECT_TRUE(PaisDelViaje::puntos({}, {}).empty());
}

TEST(PaisDelViaje, ProposesTheCountrySeenMostOftenSpainOnlyAlone) {
  using P = std::vector<Coordenadas>;
  struct Caso {
    const char* nombre;
    P puntos;
    std::optional<std::string> pais;
  };
  // Spain wins only when no other country is counted: three positions in Spain still lose to one
  // in Lisbon. With two each, France beats Italy because Paris comes first.
  const Caso casos[] = {
      {"bookings in Madrid, places in Lisbon", {kMadrid, kMadrid, kBarcelona, kLisboa}, "PT"},
      {"only Spain", {kMadrid, kBarcelona}, "ES"},
      {"France, Italy, France, Italy: the first seen", {kParis, kRoma, kLyon, kMilan}, "FR"},
      {"France, Italy, Italy", {kParis, kRoma, kMilan}, "IT"},
      {"a country without a card is not counted", {kGibraltar, kGibraltar, kMadrid}, "ES"},
      {"only countries without a card", {kGibraltar}, std::nullopt},
      {"no positions", {}, std::nullopt},
      {"only the open sea and invalid positions", {kAtlantico, kInvalida}, std::nullopt},
      {"the sea among them counts for nothing", {kAtlantico, kRoma, kAtlantico, kParis, kParis}, "FR"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(PaisDelViaje::propuesto(c.puntos), c.pais);
  }
}

TEST(PaisDelViaje, WritesTheProposalOnlyOverItsOwnOrNothing) {
  using O = std::optional<std::string>;
  using OP = std::optional<PuestoPor>;
  struct Caso {
    const char* nombre;
    O antes;
    OP por;
    O codigo;
    bool escribe;
    O despues;
  };
  // A country may be replaced only if there is none or if its mark is `viaje`; no mark at all
  // means the user chose it. The code is compared before it is upper-cased, so "fr" over "FR"
  // counts as a write although the country stays the same.
  const Caso casos[] = {
      {"no code", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt},
      {"no code over a proposal", "FR", PuestoPor::viaje, std::nullopt, false, "FR"},
      {"no country yet", std::nullopt, std::nullopt, "IT", true, "IT"},
      {"no country yet, whatever the field says", std::nullopt, PuestoPor::ubicacion, "IT", true, "IT"},
      {"the user's choice", "FR", std::nullopt, "IT", false, "FR"},
      {"set from the location", "FR", PuestoPor::ubicacion, "IT", false, "FR"},
      {"the same proposal", "FR", PuestoPor::viaje, "FR", false, "FR"},
      {"another proposal", "FR", PuestoPor::viaje, "IT", true, "IT"},
      {"the same country in other letters", "FR", PuestoPor::viaje, "fr", true, "FR"},
      {"a lower-case code, upper-cased", std::nullopt, std::nullopt, "pt", true, "PT"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    CuadernoDeViaje cuaderno;
    if (c.antes) cuaderno.ponerPais(*c.antes);
    // Set after the country, so that the case starts with this mark whatever `ponerPais` does to
    // it.
    cuaderno.paisPuestoPor = c.por;
    EXPECT_EQ(PaisDelViaje::ponerSolo(c.codigo, cuaderno), c.escribe);
    EXPECT_EQ(cuaderno.pais(), c.despues);
    // A write leaves the mark `viaje`, which lets a later proposal replace it; a refusal leaves
    // the mark untouched.
    EXPECT_EQ(cuaderno.paisPuestoPor, c.escribe ? OP(PuestoPor::viaje) : c.por);
  }
}

TEST(PaisDelViaje, TheThreeCompose) {
  sirel::MiViaje viaje;
  viaje.reservas = {reserva(kMadrid, 1), reserva(kMadrid, 2)};
  sirel::MisDestinos destinos;
  destinos.destinos = {destino({sitio(kLisboa)})};
  CuadernoDeViaje cuaderno;
  // Two bookings in Spain against one place in Portugal give PT, and the empty notebook accepts
  // it.
  EXPECT_TRUE(PaisDelViaje::ponerSolo(PaisDelViaje::propuesto(PaisDelViaje::puntos(viaje, destinos)), cuaderno));
  EXPECT_EQ(cuaderno.pais(), std::optional<std::string>("PT"));
  EXPECT_EQ(cuaderno.paisPuestoPor, PuestoPor::viaje);
}

}  // namespace
