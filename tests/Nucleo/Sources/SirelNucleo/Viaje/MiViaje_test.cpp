/*
 * Pins how a trip keeps its bookings: the order they are shown in, which of them are still to
 * come, how saving and deleting change the stored list, and how the trip is written to and read
 * from JSON. The stored order and the display order are separate, and several tests check both,
 * since ordenadas returns a sorted list and leaves reservas alone. proximas filters that sorted
 * list by a given instant. The JSON tests start from one fully filled booking and alter its parsed
 * text, so a failure points to the altered place.
 */
#include "SirelNucleo/Viaje/MiViaje.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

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
using plataforma::tiempo::Fecha;

// An instant in May 2025, UTC: seconds since 2001 counted by hand from 2025-05-01 00:00 UTC
// (Unix 1746057600).
Fecha mayo(int dia, int hora, int minuto = 0) {
  // Day 1 is the base, so mayo(10, 9) adds 9 days and 9 hours, 810,000 seconds, to it. Day 0 is
  // accepted and means 30 April, which a later test uses for a date before all the others.
  return Fecha::desdeUnix(1'746'057'600.0 + (dia - 1) * 86'400.0 + hora * 3'600.0 + minuto * 60.0);
}

// Id and title both come from n, so two calls with the same arguments give equal bookings and a
// title is enough to tell which booking a list holds.
Reserva reserva(int n, std::optional<Fecha> desde = std::nullopt, std::optional<Fecha> hasta = std::nullopt) {
  Reserva r(uuid(n), TipoDeReserva::hotel, "Reserva " + std::to_string(n));
  r.desde = desde;
  r.hasta = hasta;
  return r;
}

std::vector<std::string> titulos(const std::vector<Reserva>& lista) {
  std::vector<std::string> t;
  for (const Reserva& r : lista) t.push_back(r.titulo);
  return t;
}

TEST(TipoDeReserva, RawValuesInOrderAndNothingElse) {
  const std::pair<TipoDeReserva, const char*> casos[] = {{TipoDeReserva::vuelo, "vuelo"},
                                                         {TipoDeReserva::hotel, "hotel"},
                                                         {TipoDeReserva::actividad, "actividad"},
                                                         {TipoDeReserva::alquiler, "alquiler"}};
  ASSERT_EQ(kTiposDeReserva.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(kTiposDeReserva[i], casos[i].first);
    EXPECT_EQ(valorCrudo(casos[i].first), casos[i].second);
    EXPECT_EQ(tipoDeReserva(casos[i].second), casos[i].first);
  }
  // Matching is exact: no trimming, no change of case and no prefixes, so a stray line break is
  // enough to refuse the text.
  for (const char* otro : {"Vuelo", " hotel", "hotel\n", "vuelos", ""}) EXPECT_EQ(tipoDeReserva(otro), std::nullopt) << otro;
}

TEST(MiViaje, DisplayOrderByStartThenUndatedInStoredOrder) {
  MiViaje v{"Mayo", {}};
  EXPECT_TRUE(v.ordenadas().empty());
  EXPECT_TRUE(v.proximas(mayo(1, 0)).empty());
  // B and D start at the same instant to show that ties keep their stored order. E has an end but
  // no start, and so sorts with the undated A, even though its end is earlier than every start.
  Reserva a = reserva(1), b = reserva(2, mayo(10, 9)), c = reserva(3, mayo(3, 0)), d = reserva(4, mayo(10, 9)),
          e = reserva(5, std::nullopt, mayo(1, 0));
  a.titulo = "A", b.titulo = "B", c.titulo = "C", d.titulo = "D", e.titulo = "E";
  v.reservas = {a, b, c, d, e};
  EXPECT_EQ(titulos(v.ordenadas()), (std::vector<std::string>{"C", "B", "D", "A", "E"}));
  EXPECT_EQ(titulos(v.reservas), (std::vector<std::string>{"A", "B", "C", "D", "E"}));  // never reordered
}

TEST(MiViaje, UpcomingBookingsEndAtOrAfterNow) {
  const Fecha ahora = mayo(20, 12);
  // A booking is measured by its end if it has one, otherwise by its start, and counts as upcoming
  // when that instant is now or later. One with neither date is always upcoming. The row with a
  // start on the 25th and an end on the 19th shows that the end decides even when the start is
  // still ahead.
  struct Caso {
    const char* que;
    std::optional<Fecha> desde, hasta;
    bool proxima;
  } casos[] = {
      {"under way, 09:00 to 13:00", mayo(20, 9), mayo(20, 13), true},
      {"ended at 11:59", mayo(20, 9), mayo(20, 11, 59), false},
      {"ends exactly now", mayo(20, 9), ahora, true},
      {"only a start at 12:00", ahora, std::nullopt, true},
      {"only a start at 11:00", mayo(20, 11), std::nullopt, false},
      {"only an end after now", std::nullopt, mayo(21, 0), true},
      {"only an end before now", std::nullopt, mayo(19, 0), false},
      {"an end before a later start counts the end", mayo(25, 0), mayo(19, 0), false},
      {"no dates", std::nullopt, std::nullopt, true},
  };
  MiViaje v;
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    Reserva r = reserva(static_cast<int>(i), casos[i].desde, casos[i].hasta);
    // The title carries the case's description, which is how the expected list finds its case
    // again after sorting.
    r.titulo = casos[i].que;
    v.reservas.push_back(r);
  }
  // The expected list is taken from ordenadas, so this test checks the filter and that it keeps
  // the display order, while the sorting itself is checked in the test above.
  std::vector<std::string> esperadas;
  for (const Reserva& r : v.ordenadas()) {
    for (const Caso& c : casos)
      if (r.titulo == c.que && c.proxima) esperadas.push_back(c.que);
  }
  EXPECT_EQ(titulos(v.proximas(ahora)), esperadas);
  // The undated come last, in the order of ordenadas().
  EXPECT_EQ(titulos(v.proximas(ahora)).back(), "no dates");
}

TEST(MiViaje, SavingReplacesInPlaceOrAppendsAndRefusesBlankTitles) {
  MiViaje v{"Roma", {reserva(1, mayo(1, 0)), reserva(2, mayo(2, 0)), reserva(3, mayo(3, 0))}};
  // Kept to prove that a refused save changes nothing at all, neither by adding nor by replacing.
  const MiViaje antes = v;
  // Blank covers more than ASCII spaces: the fourth text is a no-break space followed by a Unicode
  // line separator.
  for (const char* blanco : {"", "   ", " \t\n ", "\u00A0\u2028", "\r\n"}) {
    Reserva r = reserva(9);
    r.titulo = blanco;
    EXPECT_FALSE(v.guardar(r)) << '"' << blanco << '"';
    r.id = uuid(2);  // not even a replacement
    EXPECT_FALSE(v.guardar(r));
  }
  EXPECT_EQ(v, antes);

  // The date is 30 April, before the other two. The booking therefore moves to the front of
  // ordenadas while keeping index 2 in reservas, which separates replacing in place from sorting.
  Reserva tercera = reserva(3, mayo(0, 0));
  tercera.titulo = " Hotel Roma ";
  EXPECT_TRUE(v.guardar(tercera));
  ASSERT_EQ(v.reservas.size(), 3u);
  EXPECT_EQ(v.reservas[2], tercera);  // in its place, its title untrimmed
  EXPECT_EQ(titulos(v.ordenadas()), (std::vector<std::string>{" Hotel Roma ", "Reserva 1", "Reserva 2"}));

  // Id 4 is not in the list, so this booking is appended and not put in place of another.
  EXPECT_TRUE(v.guardar(reserva(4)));
  EXPECT_EQ(v.reservas.back(), reserva(4));
  EXPECT_EQ(v.reservas.size(), 4u);
}

TEST(MiViaje, DeletingRemovesEveryBookingWithTheId) {
  // The repeated id is set up directly in the list, because guardar would replace the booking
  // instead of adding a second one.
  MiViaje v{"", {reserva(1), reserva(2), reserva(1), reserva(3)}};
  // Deleting an id that is not there leaves the list as it was.
  v.borrar(uuid(7));
  EXPECT_EQ(v.reservas.size(), 4u);
  v.borrar(uuid(1));
  EXPECT_EQ(titulos(v.reservas), (std::vector<std::string>{"Reserva 2", "Reserva 3"}));
}

Reserva reservaCompleta() {
  // Meals, legs and rooms are filled in so that the strict reading test has nested values to
  // damage. The id is fixed, so separate calls give equal bookings and can be compared after a
  // round trip.
  DetallesDeReserva d;
  d.habitaciones = 1;
  d.comidas = std::vector{DetallesDeReserva::Comida::todoIncluido};
  d.tramos = std::vector{Tramo("IB 3166", "Iberia", "MAD", "JFK")};
  return Reserva(uuid(42), TipoDeReserva::vuelo, "Vuelo a Nueva York", "Barajas T4", Coordenadas{40.49, -3.59},
                 "+34 900 000 000", "reservas@ejemplo.es", "XK7Q2P", Fecha{760'000'000.5}, Fecha{760'030'000},
                 "Llegar pronto", "n/a", "Aeropuerto", "clave 123", d);
}

TEST(MiViaje, JsonOfBookingsAndTheTrip) {
  // Optional fields without a value are left out of the text and not written as null, and reading
  // that text gives the same booking back.
  const Reserva minima(uuid(1), TipoDeReserva::actividad, "Museo");
  EXPECT_EQ(plataforma::json::codificar(minima),
            R"({"id":"00000000-0000-4000-8000-000000000001","tipo":"actividad","titulo":"Museo"})");
  EXPECT_EQ(plataforma::json::decodificar<Reserva>(plataforma::json::codificar(minima)), minima);

  const MiViaje v{"Nueva York", {reservaCompleta(), minima}};
  const std::string texto = plataforma::json::codificar(v);
  EXPECT_EQ(plataforma::json::decodificar<MiViaje>(texto), v);
  const Json j = plataforma::json::analizar(texto);
  // The half second must survive: dates are written as plain numbers with their fraction, not as
  // text.
  EXPECT_EQ(j["reservas"][0]["desde"], 760'000'000.5);
  // 42 is 2A in hexadecimal, and ids are written in capitals.
  EXPECT_EQ(j["reservas"][0]["id"], "00000000-0000-4000-8000-00000000002A");
  // Even an empty trip writes both keys, as reading refuses a trip that lacks either.
  EXPECT_EQ(plataforma::json::codificar(MiViaje{}), R"({"nombre":"","reservas":[]})");
}

TEST(MiViaje, StrictReadingFailsTheWholeTrip) {
  const Json base = plataforma::json::analizar(plataforma::json::codificar(MiViaje{"NY", {reservaCompleta(), reserva(2)}}));
  // Each row gives a change to the text and then either the error expected or none, with a check
  // on the trip that was read. One bad value at any depth refuses the whole trip; the booking is
  // not skipped. A missing or null optional date reads as no date, but null for the list of
  // bookings is an error, unlike an empty list. Unknown keys are ignored, and ids are read in
  // either letter case.
  const CasoDeLectura<MiViaje> casos[] = {
      {"no reservas", [](Json& j) { j.erase("reservas"); }, ErrorJSON::faltaClave},
      {"no nombre", [](Json& j) { j.erase("nombre"); }, ErrorJSON::faltaClave},
      {"reservas null", [](Json& j) { j["reservas"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"a booking without titulo", [](Json& j) { j["reservas"][1].erase("titulo"); }, ErrorJSON::faltaClave},
      {"a booking of an unknown kind", [](Json& j) { j["reservas"][1]["tipo"] = "crucero"; }, ErrorJSON::valorNoValido},
      {"a start given as text", [](Json& j) { j["reservas"][0]["desde"] = "2025-05-01T00:00:00Z"; },
       ErrorJSON::tipoEquivocado},
      {"a malformed id", [](Json& j) { j["reservas"][1]["id"] = "00000000-0000-4000-8000-00000000000G"; },
       ErrorJSON::valorNoValido},
      {"a bad meal deep in the details", [](Json& j) { j["reservas"][0]["detalles"]["comidas"][0] = "brunch"; },
       ErrorJSON::valorNoValido},
      {"a leg without destino", [](Json& j) { j["reservas"][0]["detalles"]["tramos"][0].erase("destino"); },
       ErrorJSON::faltaClave},
      {"rooms with a fraction", [](Json& j) { j["reservas"][0]["detalles"]["habitaciones"] = 1.5; },
       ErrorJSON::tipoEquivocado},
      {"coordinates as a list", [](Json& j) { j["reservas"][0]["coordenadas"] = {40.0, -3.0}; },
       ErrorJSON::tipoEquivocado},
      {"no key desde", [](Json& j) { j["reservas"][0].erase("desde"); }, std::nullopt,
       [](const MiViaje& v) { return !v.reservas[0].desde && v.reservas.size() == 2; }},
      {"desde null", [](Json& j) { j["reservas"][0]["desde"] = nullptr; }, std::nullopt,
       [](const MiViaje& v) { return !v.reservas[0].desde; }},
      {"an empty list of bookings", [](Json& j) { j["reservas"] = Json::array(); }, std::nullopt,
       [](const MiViaje& v) { return v.reservas.empty(); }},
      {"ids in small letters", [](Json& j) { j["reservas"][0]["id"] = "00000000-0000-4000-8000-00000000002a"; },
       std::nullopt, [](const MiViaje& v) { return v.reservas[0].id == uuid(42); }},
      {"unknown keys", [](Json& j) { j["version"] = 2; j["reservas"][1]["noches"] = 3; }, std::nullopt,
       [](const MiViaje& v) { return v == MiViaje{"NY", {reservaCompleta(), reserva(2)}}; }},
  };
  comprobarLecturas(base, casos);
}

TEST(Reserva, EqualityAndHashTakeTheDetails) {
  const Reserva a = reservaCompleta();
  // The copy must own its details: if both shared them, the change of seat below would alter a as
  // well and the two would stay equal.
  Reserva b = a;
  EXPECT_EQ(std::hash<Reserva>{}(a), std::hash<Reserva>{}(b));
  (*b.detalles->tramos)[0].asiento = "1A";
  EXPECT_NE(a, b);
  // Unequal values may share a hash in general; this pair must not, which shows that the hash
  // reaches down to the seat of a leg.
  EXPECT_NE(std::hash<Reserva>{}(a), std::hash<Reserva>{}(b));
}

}  // namespace
