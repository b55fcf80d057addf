// Bookings filed under destinations as places carrying the booking's id.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using pruebas::viaje::uuid;

// One degree of latitude on the distance's sphere, in metres.
constexpr double kGrado = distancia::kDiametroDeLaTierra / 2 * distancia::kRadianesPorGrado;

// An empty name is replaced by one built from the number, so sitio(3, c) is called "Sitio 3". The
// number also fixes the id, which lets the tests name a place by its number alone.
Sitio sitio(int n, std::optional<Coordenadas> c, std::string nombre = "") {
  return Sitio(uuid(n), TipoDeSitio::museo, nombre.empty() ? "Sitio " + std::to_string(n) : nombre, std::nullopt, c);
}

// Only the id, position and title vary. The fixed address and phone end up in the place the
// booking becomes, so comparing with comoSitio() covers them too.
Reserva reserva(int n, std::optional<Coordenadas> c, std::string titulo = "Hotel Centro") {
  return Reserva(uuid(n), TipoDeReserva::hotel, std::move(titulo), "Via Roma 1", c, "+39 06");
}

// Roma around (41.9, 12.5), Florencia around (43.77, 11.25), a place 49 km north of Roma's in
// "Lazio", and a place without a position.
MisDestinos destinos() {
  // The order of the list matters: Roma stands before Lazio, and their places are close enough for
  // one position to be near both. Roma's first place has no position, so a search has to go on to
  // its second. The name "ROMA!" differs from "Roma" in case and punctuation, which the tests of
  // filing by name rely on.
  MisDestinos d;
  d.destinos = {
      Destino(uuid(100), "ROMA!", {sitio(1, std::nullopt), sitio(2, Coordenadas{41.9, 12.5})}),
      Destino(uuid(101), "Florencia", {sitio(3, Coordenadas{43.77, 11.25})}),
      Destino(uuid(102), "Lazio", {sitio(4, Coordenadas{41.9 + 49'000 / kGrado, 12.5})}),
  };
  return d;
}

// The reference points into the given list, so it must not be used after a later change to that
// list. An unknown number throws, which fails the test instead of reading past the end.
const Destino& en(const MisDestinos& d, int n) {
  for (const Destino& x : d.destinos)
    if (x.id == uuid(n)) return x;
  throw std::logic_error("no such destination");
}

// Keeps the order and any repeated ids, so one comparison shows both where a place stands and
// whether a stray copy is left.
std::vector<Uuid> idsDe(const Destino& d) {
  std::vector<Uuid> v;
  for (const Sitio& s : d.sitios) v.push_back(s.id);
  return v;
}

TEST(ReservaASuDestino, NearMeansStrictlyUnderFiftyKilometres) {
  struct Caso {
    double metros;
    bool cerca;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The limit itself is excluded: 49,999.999 m is near and 50,000 m is not. NaN must come out as
  // not near, which a plain "less than" gives, while a negated "at least 50,000" would turn it
  // into near.
  for (const Caso c : {Caso{0, true}, Caso{49'999, true}, Caso{49'999.999, true}, Caso{50'000, false},
                       Caso{50'000.001, false}, Caso{nan, false}, Caso{std::numeric_limits<double>::infinity(), false}})
    EXPECT_EQ(MisDestinos::cerca(c.metros), c.cerca) << c.metros;
}

TEST(ReservaASuDestino, TheFirstDestinationWithANearPlaceInListOrder) {
  const MisDestinos d = destinos();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Caso {
    const char* prueba;
    Coordenadas a;
    std::optional<Uuid> destino;
  };
  // Distances from Roma's and Lazio's places decide the rows. At 45 km north of Roma the position
  // is 45 km from Roma's place and 4 km from Lazio's, yet Roma wins by list order. At 95 km it is
  // 95 km from Roma's and 46 km from Lazio's, so Lazio is left. A full turn of longitude changes
  // nothing, as the distance depends on angles that repeat every 360 degrees.
  const Caso casos[] = {
      {"at Roma's place", {41.9, 12.5}, uuid(100)},
      {"nearer Lazio's place, but Roma comes first", {41.9 + 45'000 / kGrado, 12.5}, uuid(100)},
      {"only Lazio's place within 50 km", {41.9 + 95'000 / kGrado, 12.5}, uuid(102)},
      {"Florencia", {43.7, 11.3}, uuid(101)},
      {"nothing near", {0, 0}, std::nullopt},
      {"a NaN position is never near", {nan, 12.5}, std::nullopt},
      {"the given position is not checked for validity", {41.9, 12.5 + 360}, uuid(100)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    EXPECT_EQ(d.destinoCercano(c.a), c.destino);
  }
  MisDestinos conNan = d;
  // Index 1 is Roma's one place with a position. With its latitude unusable Roma has no near
  // place, and the search goes on to Lazio, 49 km away.
  conNan.destinos[0].sitios[1].coordenadas->latitud = nan;
  EXPECT_EQ(conNan.destinoCercano({41.9, 12.5}), uuid(102)) << "a place with a NaN latitude is never near";
  // The distances the rows rely on.
  EXPECT_LT(distancia::porArcoseno(41.9, 12.5, 41.9 + 49'000 / kGrado, 12.5), 50'000);
  // Without this distance above the limit, Roma would also be near in the 95 km row and would win
  // it by order.
  EXPECT_GT(distancia::porArcoseno(41.9, 12.5, 41.9 + 95'000 / kGrado, 12.5), 50'000);
}

TEST(ReservaASuDestino, FilingByNameFindsTheDestinationByItsComparisonForm) {
  struct Caso {
    const char* prueba;
    const char* nombre;
    std::optional<int> destino;  // the existing destination that receives it; none: a new one
    // Stays null in the rows where an existing destination receives the booking, and is read only
    // in the other branch.
    const char* nombreNuevo = nullptr;
  };
  const Caso casos[] = {
      {"spaces around, case and punctuation do not count", "  roma \n", 100},
      {"diacritics do not count", "Floréncia", 101},
      {"another name makes a destination with the trimmed name", "  Nápoles ", std::nullopt, "Nápoles"},
      {"a name whose form is empty matches none", " ¡! ", std::nullopt, "¡!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    // Filing changes the list, so each row starts from a fresh one.
    MisDestinos d = destinos();
    // Position (0, 0) is near none of the places, so the name alone decides the destination.
    const Reserva r = reserva(50, Coordenadas{0, 0});
    const std::optional<Uuid> id = d.anadir(r, c.nombre);
    ASSERT_TRUE(id.has_value());
    if (c.destino) {
      EXPECT_EQ(*id, uuid(*c.destino));
      EXPECT_EQ(d.destinos.size(), 3u);
    } else {
      ASSERT_EQ(d.destinos.size(), 4u);
      EXPECT_EQ(d.destinos.back().id, *id);
      // The new destination keeps the trimmed spelling, accents and punctuation included, and not
      // the form used for comparing.
      EXPECT_EQ(d.destinos.back().nombre, c.nombreNuevo);
      EXPECT_EQ(d.destinos.back().compartidoPor, std::nullopt);
    }
    const Destino& objetivo = *std::find_if(d.destinos.begin(), d.destinos.end(), [&](const Destino& x) { return x.id == *id; });
    // A booking filed for the first time goes last and carries nothing beyond what comoSitio()
    // gives.
    EXPECT_EQ(objetivo.sitios.back(), r.comoSitio());
    EXPECT_TRUE(d.tiene(r.id));
  }
}

TEST(ReservaASuDestino, ABookingStandsUnderOneDestinationAndKeepsWhatTheUserAddedToItsPlace) {
  MisDestinos d = destinos();
  Reserva r = reserva(50, Coordenadas{41.9, 12.5});
  const Uuid roma = *d.anadir(r, "Roma");
  // Puts a place after the booking's, so that replacing in position and appending give different
  // orders. It has to come before the reference below is taken, since growing the vector may move
  // its elements.
  d.destinos[0].sitios.push_back(sitio(5, std::nullopt));
  // The user plans the place, marks it visited, adds photos, web, hours and a note.
  Sitio& puesto = d.destinos[0].sitios[2];
  ASSERT_EQ(puesto.id, r.id);
  puesto.dia = 2;
  puesto.visitado = true;
  puesto.fotos = std::vector<Uuid>{uuid(900)};
  puesto.web = "https://hotel.example";
  puesto.horario = "24 h";
  puesto.nota = "pedir almohada";
  // A copy, not a reference: the filings below change the list, and this value is needed later as
  // the stray place.
  const Sitio conLoDelUsuario = puesto;

  // Filed again in the same destination: replaced at its position, with the booking's new data.
  r.titulo = "Hotel Centro (cambiado)";
  r.telefono = "+39 07";
  EXPECT_EQ(d.anadir(r, "roma"), roma);
  // The expected place joins two sources: the booking's changed title and phone through
  // comoSitio(), and the user's six fields set by hand.
  Sitio esperado = r.comoSitio();
  esperado.dia = 2;
  esperado.visitado = true;
  esperado.fotos = std::vector<Uuid>{uuid(900)};
  esperado.web = "https://hotel.example";
  esperado.horario = "24 h";
  esperado.nota = "pedir almohada";
  // The booking stays third, before place 5. Removing and appending it would give 1, 2, 5, 50.
  EXPECT_EQ(idsDe(en(d, 100)), (std::vector<Uuid>{uuid(1), uuid(2), uuid(50), uuid(5)}));
  EXPECT_EQ(en(d, 100).sitios[2], esperado);

  // Moved to Florencia: out of Roma (every place with its id), last in Florencia, and the
  // user's additions go with it.
  d.destinos[2].sitios.push_back(conLoDelUsuario);  // a stray copy under Lazio too
  EXPECT_EQ(d.anadir(r, "Florencia"), uuid(101));
  EXPECT_EQ(idsDe(en(d, 100)), (std::vector<Uuid>{uuid(1), uuid(2), uuid(5)}));
  EXPECT_EQ(idsDe(en(d, 102)), (std::vector<Uuid>{uuid(4)}));
  EXPECT_EQ(idsDe(en(d, 101)), (std::vector<Uuid>{uuid(3), uuid(50)}));
  // The same expected value still holds, because the move changes neither the booking's data nor
  // the user's fields.
  EXPECT_EQ(en(d, 101).sitios[1], esperado);

  // A place standing in the target wins over one taken out of another destination.
  Sitio otro = esperado;
  // The two copies now differ: Roma's has day 7 and no photos, Florencia's has day 9 and one
  // photo. The result shows which one supplied the user's fields.
  otro.dia = 7;
  otro.fotos.reset();
  d.destinos[0].sitios.push_back(otro);
  d.destinos[1].sitios[1].dia = 9;
  EXPECT_EQ(d.anadir(r, "Florencia"), uuid(101));
  EXPECT_EQ(en(d, 101).sitios[1].dia, 9);
  EXPECT_EQ(en(d, 101).sitios[1].fotos, std::vector<Uuid>{uuid(900)});
  // The losing copy is also removed from Roma, whose last place is again number 5.
  EXPECT_FALSE(en(d, 100).sitios.back().id == r.id);
}

TEST(ReservaASuDestino, ABlankNameOrTitleFilesNothingAndChangesNothing) {
  MisDestinos d = destinos();
  const Reserva r = reserva(50, Coordenadas{41.9, 12.5});
  // The booking is filed first, so that a failed filing would have something to lose.
  d.anadir(r, "Roma");
  const MisDestinos antes = d;
  // Line breaks and tabs count as blank here, as spaces do.
  for (const char* nombre : {"", "  ", " \n\t "}) {
    EXPECT_EQ(d.anadir(r, nombre), std::nullopt) << '"' << nombre << '"';
    EXPECT_EQ(d, antes);
  }
  for (const char* titulo : {"", " \n "}) {
    Reserva sinTitulo = r;
    sinTitulo.titulo = titulo;
    // Not taken out of Roma, nor filed, nor a destination made.
    EXPECT_EQ(d.anadir(sinTitulo, "Florencia"), std::nullopt) << '"' << titulo << '"';
    // This name matches no destination, so it would create one if the title were not checked
    // first.
    EXPECT_EQ(d.anadir(sinTitulo, "Nápoles"), std::nullopt);
    EXPECT_EQ(d, antes);
  }
}

TEST(ReservaASuDestino, FilingAutomaticallyUnderTheDestinationNearTheBooking) {
  struct Caso {
    const char* prueba;
    // A plain function pointer, which the lambdas convert to because they capture nothing. Each
    // row builds its own starting list.
    MisDestinos (*preparar)();
    Reserva reserva;
    // The name returned, or none when nothing is filed. It is kept apart from the receiver because
    // the two can belong to different destinations.
    std::optional<std::string> nombre;
    std::optional<int> recibe;  // the destination that gets the place
  };
  const auto nada = [] { return destinos(); };
  const Caso casos[] = {
      {"near Roma's place: Roma's name", nada, reserva(50, Coordenadas{41.95, 12.5}), "ROMA!", 100},
      {"only Lazio's place is near", nada, reserva(50, Coordenadas{41.9 + 95'000 / kGrado, 12.5}), "Lazio", 102},
      {"Lazio's place is nearer, Roma comes first", nada, reserva(50, Coordenadas{41.9 + 40'000 / kGrado, 12.5}),
       "ROMA!", 100},
      {"already filed, even with another destination nearer",
       [] {
         MisDestinos d = destinos();
         // Filed without a position under Florencia, with the same id as the row's booking. That
         // id is enough to stop a second filing, although the row's booking stands right at Roma's
         // place.
         d.anadir(reserva(50, std::nullopt), "Florencia");
         return d;
       },
       reserva(50, Coordenadas{41.9, 12.5}), std::nullopt, std::nullopt},
      {"no position", nada, reserva(50, std::nullopt), std::nullopt, std::nullopt},
      {"latitude 95", nada, reserva(50, Coordenadas{95, 12.5}), std::nullopt, std::nullopt},
      {"nothing near", nada, reserva(50, Coordenadas{0, 0}), std::nullopt, std::nullopt},
      {"an earlier destination of the same form receives it",
       [] {
         MisDestinos d = destinos();
         // The new first destination has no places, so it cannot be the near one. Number 102 is
         // near and gives the name "Lazio", but filing by that name meets "lazio" first, so 99
         // receives the booking.
         d.destinos.insert(d.destinos.begin(), Destino(uuid(99), "lazio", {}));
         return d;
       },
       reserva(50, Coordenadas{41.9 + 95'000 / kGrado, 12.5}), "Lazio", 99},
      {"a blank-named destination gives nothing and receives nothing",
       [] {
         MisDestinos d = destinos();
         // Its place is still 46 km from the booking. The blank name is what stops the filing.
         d.destinos[2].nombre = "  ";
         return d;
       },
       reserva(50, Coordenadas{41.9 + 95'000 / kGrado, 12.5}), std::nullopt, std::nullopt},
      {"a blank title gives nothing", nada, reserva(50, Coordenadas{41.95, 12.5}, " "), std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    MisDestinos d = c.preparar();
    const MisDestinos antes = d;
    EXPECT_EQ(d.ponerEnSuDestino(c.reserva), c.nombre);
    if (!c.recibe) {
      // Comparing the whole list also rules out a new destination or a moved place.
      EXPECT_EQ(d, antes);
      continue;
    }
    for (const Destino& x : d.destinos) {
      const bool lleva = std::any_of(x.sitios.begin(), x.sitios.end(), [&](const Sitio& s) { return s.id == c.reserva.id; });
      // Checked for every destination, so a copy left in a second one fails as well.
      EXPECT_EQ(lleva, x.id == uuid(*c.recibe)) << x.nombre;
    }
    EXPECT_EQ(en(d, *c.recibe).sitios.back(), c.reserva.comoSitio());
  }
}

TEST(ReservaASuDestino, ABookingIsFiledWhenAnyPlaceHasItsId) {
  MisDestinos d = destinos();
  EXPECT_TRUE(d.tiene(uuid(3)));
  // Place 1 has no position; the id alone counts.
  EXPECT_TRUE(d.tiene(uuid(1)));
  EXPECT_FALSE(d.tiene(uuid(50)));
  EXPECT_FALSE(MisDestinos{}.tiene(uuid(1)));
}

}  // namespace
