/*
 * Runs made-up ticket lines through the e-ticket reader and compares the bookings that come out.
 * The cases start with a whole ticket given to reserva, then take single steps by themselves: a
 * flight's block read by tramo, lines cut finer by partir, seats and baggage handed out by
 * equipaje, the title built by titulo. The last test needs all of that together on one long
 * receipt. Times are read in the Madrid zone throughout, and the expected instants are built with
 * a fixed offset of one hour, so the dates used have to lie in winter time.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeBillete.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlantillasDeReserva.h"

namespace sirel {
namespace {

using plataforma::tiempo::Zona;
using Lineas = std::vector<std::string>;

// The zone is looked up on the first call and kept for the whole run, so the returned reference
// stays valid. The dereference relies on the zone database knowing this id.
const Zona& madrid() {
  static const Zona z = *Zona::conId("Europe/Madrid");
  return z;
}

// 12 March 2025 in Madrid is an hour ahead of UTC.
plataforma::tiempo::Fecha enMadridEnMarzo(int h, int m) { return plantillas::local({2025, 3, 12}, h, m, 1); }

// One complete block: the flight line, then code, time, date, airport and terminal of the
// departure, the duration line, and the same five for the arrival. TitleTicketAndReference reuses
// it as a ticket that holds neither a ticket number nor a booking reference.
const Lineas kUnTramo = {"XY 1234 · Línea Azul",
                         "AAA",
                         "10:30",
                         "12 mar 2025",
                         "Aeropuerto Norte",
                         "Terminal 4S",
                         "2 h 35 min · Sin escalas · Avión A321",
                         "BBB",
                         "13:05",
                         "12 mar 2025",
                         "Aeropuerto Sur",
                         "Terminal 7"};

TEST(LectorDeBillete, OneLegRead) {
  const auto r = LectorDeBillete::reserva(kUnTramo, madrid());
  ASSERT_TRUE(r);
  Tramo t("XY 1234", "Línea Azul", "AAA", "BBB");
  t.aeropuertoSalida = "Aeropuerto Norte";
  t.aeropuertoLlegada = "Aeropuerto Sur";
  t.terminalSalida = "4S";
  t.terminalLlegada = "7";
  t.duracion = "2 h 35 min";
  // The duration and the words about stops are taken out of the line, and what remains is the
  // aircraft together with the separator before it.
  t.avion = "· Avión A321";
  t.salida = enMadridEnMarzo(10, 30);
  t.llegada = enMadridEnMarzo(13, 5);
  DetallesDeReserva d;
  d.tramos = std::vector<Tramo>{t};
  // Whole structures are compared, so a detail that the reader filled without being listed above,
  // such as a seat or a ticket number, fails here too.
  EXPECT_EQ(r->detalles, d);
  EXPECT_EQ(r->tipo, TipoDeReserva::vuelo);
  EXPECT_EQ(r->titulo, "Línea Azul: AAA – BBB");
  // The booking spans from the departure of its leg to the arrival. With several legs the end is
  // the arrival of the last one, as the receipt at the end shows.
  EXPECT_EQ(r->desde, t.salida);
  EXPECT_EQ(r->hasta, t.llegada);
  EXPECT_FALSE(r->direccion || r->coordenadas || r->telefono || r->correo || r->nota || r->numeroDeReserva ||
               r->habitacion || r->redWifi || r->claveWifi);
}

TEST(LectorDeBillete, Legs) {
  struct Caso {
    const char* nombre;
    Lineas lineas;
    std::optional<std::size_t> tramos;  // nothing: no booking
  };
  // A block runs from one flight line to the next and needs two three-letter codes in capitals to
  // be a leg. In the fourth case XY 1 has only AAA before XY 2 begins, so it is dropped and CCC
  // does not complete it; XY 2 has CCC and DDD and is the one leg left. If no block qualifies
  // there is no booking at all, rather than one with an empty list.
  const std::vector<Caso> casos = {
      {"two digits are no designator", {"12 345 · Vuelos", "AAA", "BBB"}, std::nullopt},
      {"case is ignored in the flight line", {"xy 1234 | línea azul", "AAA", "BBB"}, 1},
      {"one code is no leg", {"XY 1234 · Línea", "AAA", "bbb"}, std::nullopt},
      {"a block without two codes is dropped", {"XY 1 · A", "AAA", "XY 2 · B", "CCC", "DDD"}, 1},
      {"lines before the first flight belong to no block", {"AAA", "BBB", "XY 1 · A", "CCC"}, std::nullopt},
      {"no flight line", {"AAA", "BBB", "10:30"}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const Caso& c : casos) {
    const auto r = LectorDeBillete::reserva(c.lineas, madrid());
    // This has to be an ASSERT: once both sides agree, a booking in r means that c.tramos holds a
    // number, which the dereference below needs.
    ASSERT_EQ(r.has_value(), c.tramos.has_value()) << c.nombre;
    if (r) {
      EXPECT_EQ(r->detalles->tramos->size(), *c.tramos) << c.nombre;
    }
  }
  // Case is ignored for finding the flight line only; the values keep the letters as printed. The
  // loop has already asserted that these lines give a booking.
  const auto bajo = LectorDeBillete::reserva({"xy 1234 | línea azul", "AAA", "BBB"}, madrid());
  EXPECT_EQ(bajo->detalles->tramos->at(0).vuelo, "xy 1234");
  EXPECT_EQ(bajo->detalles->tramos->at(0).compania, "línea azul");
  // The count of 1 in the table does not tell which block survived, so the flight is checked here.
  const auto dos = LectorDeBillete::reserva({"XY 1 · A", "AAA", "XY 2 · B", "CCC", "DDD"}, madrid());
  EXPECT_EQ(dos->detalles->tramos->at(0).vuelo, "XY 2");
}

TEST(LectorDeBillete, TimesAndDatesOfALeg) {
  struct Caso {
    const char* nombre;
    Lineas lineas;
    std::optional<plataforma::tiempo::Fecha> salida, llegada;
  };
  // The first time goes with the first date to make the departure, the second with the second to
  // make the arrival, wherever the lines stand. An impossible date loses its place: without 30
  // feb, 12 mar is the first date and joins 9:30, although it is printed after 13:05. An
  // unreadable time keeps its place: 25:30, or 9:30 in Arabic-Indic digits, leaves the departure
  // empty, and 13:05 is still the arrival and does not move up.
  const std::vector<Caso> casos = {
      {"two times, one date: no arrival",
       {"XY 1 · A", "AAA", "9:30", "12 mar 2025", "BBB", "13:05"},
       enMadridEnMarzo(9, 30),
       std::nullopt},
      {"a date that is no real day is no date",
       {"XY 1 · A", "AAA", "9:30", "30 feb 2025", "BBB", "13:05", "12 mar 2025"},
       enMadridEnMarzo(9, 30),
       std::nullopt},
      {"a time with an hour beyond the day gives no instant",
       {"XY 1 · A", "AAA", "25:30", "12 mar 2025", "BBB", "13:05", "12 mar 2025"},
       std::nullopt,
       enMadridEnMarzo(13, 5)},
      {"no date", {"XY 1 · A", "AAA", "9:30", "BBB", "13:05"}, std::nullopt, std::nullopt},
      {"digits of another script read as nothing",
       {"XY 1 · A", "AAA", "\u0669:\u0663\u0660", "12 mar 2025", "BBB", "13:05", "12 mar 2025"},
       std::nullopt,
       enMadridEnMarzo(13, 5)},
  };
  for (const Caso& c : casos) {
    const auto t = LectorDeBillete::tramo(c.lineas, madrid());
    // A leg needs its two codes but no times, so each of these blocks must give one, even where
    // both instants are missing.
    ASSERT_TRUE(t) << c.nombre;
    EXPECT_EQ(t->salida, c.salida) << c.nombre;
    EXPECT_EQ(t->llegada, c.llegada) << c.nombre;
  }
}

TEST(LectorDeBillete, NamesDurationAndAircraft) {
  struct Caso {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> aeropuerto, duracion, avion;
  };
  // An airport name is looked for on the line right after a date, and a line that starts with a
  // digit or names a terminal in any case is refused. The aircraft is what the duration line still
  // holds once duration and stops are gone; if nothing is left, the next line is tried. So
  // "02h05m" hands over to "Boeing 737", while "1 h 5 min Airbus" is settled on its own line and
  // the later "3 h 0 min Boeing" is not looked at.
  const std::vector<Caso> casos = {
      {"a code line after a date is taken as the airport name",
       {"XY 1 · A", "AAA", "12 mar 2025", "BBB", "CCC"},
       "BBB",
       std::nullopt,
       std::nullopt},
      {"a terminal line after a date is no name",
       {"XY 1 · A", "AAA", "12 mar 2025", "TERMINAL 2", "BBB"},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"a digit after a date is no name",
       {"XY 1 · A", "AAA", "12 mar 2025", "4 Norte", "BBB"},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"leading zeros vanish, aircraft on the next line",
       {"XY 1 · A", "AAA", "BBB", "02h05m", "Boeing 737"},
       std::nullopt,
       "2 h 5 min",
       "Boeing 737"},
      {"the next line is no aircraft when it starts with a digit",
       {"XY 1 · A", "AAA", "BBB", "1h 5m · nonstop", "737"},
       std::nullopt,
       "1 h 5 min",
       std::nullopt},
      {"only the first duration counts",
       {"XY 1 · A", "AAA", "BBB", "1 h 5 min Airbus", "3 h 0 min Boeing"},
       std::nullopt,
       "1 h 5 min",
       "Airbus"},
      {"stops are no aircraft",
       {"XY 1 · A", "AAA", "BBB", "1 h 5 min · 1 escala"},
       std::nullopt,
       "1 h 5 min",
       std::nullopt},
  };
  for (const Caso& c : casos) {
    const auto t = LectorDeBillete::tramo(c.lineas, madrid());
    ASSERT_TRUE(t) << c.nombre;
    EXPECT_EQ(t->aeropuertoSalida, c.aeropuerto) << c.nombre;
    EXPECT_EQ(t->duracion, c.duracion) << c.nombre;
    EXPECT_EQ(t->avion, c.avion) << c.nombre;
  }
  // The first two codes make the leg; a third one does not move the destination.
  EXPECT_EQ(LectorDeBillete::tramo({"XY 1 · A", "AAA", "BBB", "CCC"}, madrid())->destino, "BBB");
}

TEST(LectorDeBillete, FinerLines) {
  struct Caso {
    const char* nombre;
    Lineas lineas;
    Lineas esperado;
  };
  // A line is cut before a known label that follows other text and before a time that ends it, and
  // the blanks at the cut go. Labels that nothing reads are cut off as well, since otherwise their
  // text would stick to the value before them.
  const std::vector<Caso> casos = {
      {"a label after other text", {"Terminal 4 Asiento 12A"}, {"Terminal 4", "Asiento 12A"}},
      {"labels that no rule reads",
       {"IB 1 Estado Confirmado Fare type Basic"},
       {"IB 1", "Estado Confirmado", "Fare type Basic"}},
      {"a time that ends a line", {"AAA  10:30"}, {"AAA", "10:30"}},
      {"a time alone stays", {"10:30"}, {"10:30"}},
      {"a label at the start stays", {"Asiento 12A"}, {"Asiento 12A"}},
      {"labels are case-sensitive", {"Gate terminal 4"}, {"Gate terminal 4"}},
      {"a ticket label", {"Pasajero ANA Número de billete: 075 1"}, {"Pasajero ANA", "Número de billete: 075 1"}},
      {"both on one line", {"MAD Terminal 4 09:15"}, {"MAD", "Terminal 4", "09:15"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(LectorDeBillete::partir(c.lineas), c.esperado) << c.nombre;
}

TEST(LectorDeBillete, SeatCabinAndBaggageByOrder) {
  // Both legs are the same, so only the order of the lines can decide which one gets a value.
  std::vector<Tramo> tramos(2, Tramo("XY 1", "A", "AAA", "BBB"));
  // The legs are filled in place, the nth seat line going to the nth leg, with cabins and baggage
  // counted separately. A dash uses up its turn without giving a value: the first leg has no seat
  // and 14C goes to the second. Seat lines beyond the number of legs are ignored.
  LectorDeBillete::equipaje(
      {"Asiento —", "Seat 14C ", "Asiento 20A", "Asiento: 1A", "Cabina Turista", "Checked -", "Facturado 1 x 23 kg"},
      tramos);
  EXPECT_EQ(tramos[0].asiento, std::nullopt);
  EXPECT_EQ(tramos[1].asiento, "14C");
  EXPECT_EQ(tramos[0].cabina, "Turista");
  // One cabin line serves the first leg only; it is not spread over the others.
  EXPECT_EQ(tramos[1].cabina, std::nullopt);
  EXPECT_EQ(tramos[0].facturado, std::nullopt);
  EXPECT_EQ(tramos[1].facturado, "1 x 23 kg");
}

TEST(LectorDeBillete, TitleTicketAndReference) {
  auto tramo = [](const char* o, const char* d) { return Tramo("XY 1", "Sur", o, d); };
  // A code is written once where a leg starts from the place the previous one reached. Where it
  // does not, both are written, so AAA–BBB and CCC–DDD give four codes.
  EXPECT_EQ(LectorDeBillete::titulo({tramo("AAA", "BBB"), tramo("BBB", "AAA")}), "Sur: AAA – BBB – AAA");
  EXPECT_EQ(LectorDeBillete::titulo({tramo("AAA", "CCC"), tramo("CCC", "BBB")}), "Sur: AAA – CCC – BBB");
  EXPECT_EQ(LectorDeBillete::titulo({tramo("AAA", "BBB"), tramo("CCC", "DDD")}), "Sur: AAA – BBB – CCC – DDD");

  struct Caso {
    const char* linea;
    std::optional<std::string> billete, referencia;
  };
  // A ticket number is three digits and ten more, with or without a separator; 075-123456789 has
  // nine after the prefix and is refused. A reference is put in capitals. Eight characters pass,
  // while three are too few and nine too many, and the nine are not shortened to fit.
  const std::vector<Caso> casos = {
      {"Ticket number: 075-1234567890", "075-1234567890", std::nullopt},
      {"número de billete 0751234567890", "0751234567890", std::nullopt},
      {"Ticket number: 075-123456789", std::nullopt, std::nullopt},
      {"localizador: abc12d", std::nullopt, "ABC12D"},
      {"PNR K7P2QX9Z", std::nullopt, "K7P2QX9Z"},
      {"Booking reference: ABC", std::nullopt, std::nullopt},
      {"Referencia de la reserva ABCDEFGHI", std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    Lineas lineas = kUnTramo;
    // The line goes in front of the flight line, outside each block, and must be found there all
    // the same. When its number is refused the flight is still read.
    lineas.insert(lineas.begin(), c.linea);
    const auto r = LectorDeBillete::reserva(lineas, madrid());
    ASSERT_TRUE(r) << c.linea;
    EXPECT_EQ(r->detalles->billete, c.billete) << c.linea;
    EXPECT_EQ(r->numeroDeReserva, c.referencia) << c.linea;
  }
}

// As text recognition gives an e-ticket receipt (names and numbers changed): labels on the
// lines of other values, a time on its code's line, two legs there and back.
TEST(LectorDeBillete, ARecognisedReceipt) {
  const Lineas lineas = {"Recibo del billete electrónico",
                         "Pasajero GARCIA/ANA MS Número de billete: 075 2101234567",
                         "Localizador: qz7k2p",
                         "IB 3166 · Iberia",
                         "MAD 07:25",
                         "21 dic 2025",
                         "Adolfo Suárez Madrid-Barajas",
                         "Terminal 4 Asiento 23C",
                         "1 h 10 min · Directo · Airbus A320",
                         "BCN 08:35",
                         "21 dic 2025",
                         "Barcelona-El Prat",
                         "Terminal 1",
                         "Cabina Turista Facturado 1 x 23 kg",
                         "IB 3157 · Iberia",
                         "BCN",
                         "20:05",
                         "4 ene. 2026",
                         "Barcelona-El Prat",
                         "Terminal 1",
                         "Asiento —",
                         "1h 20m",
                         "Airbus A321neo",
                         "MAD",
                         "21:25",
                         "4 ene. 2026",
                         "Adolfo Suárez Madrid-Barajas",
                         "Terminal 4",
                         "Cabina Turista",
                         "Facturado -",
                         "Estado Confirmado"};
  const auto r = LectorDeBillete::reserva(lineas, madrid());
  ASSERT_TRUE(r);
  // The legs MAD–BCN and BCN–MAD share the middle code, which gives three codes.
  EXPECT_EQ(r->titulo, "Iberia: MAD – BCN – MAD");
  EXPECT_EQ(r->numeroDeReserva, "QZ7K2P");
  EXPECT_EQ(r->detalles->billete, "075 2101234567");
  const auto& t = *r->detalles->tramos;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].salida, plantillas::local({2025, 12, 21}, 7, 25, 1));
  EXPECT_EQ(t[1].llegada, plantillas::local({2026, 1, 4}, 21, 25, 1));
  EXPECT_EQ(r->hasta, t[1].llegada);
  EXPECT_EQ(t[0].aeropuertoSalida, "Adolfo Suárez Madrid-Barajas");
  // This needs "Terminal 4 Asiento 23C" to be cut in two first; otherwise the seat would run into
  // the terminal.
  EXPECT_EQ(t[0].terminalSalida, "4");
  EXPECT_EQ(t[0].asiento, "23C");
  // The dash on the second leg's seat line gives no seat, and 23C from the first leg is not
  // carried over.
  EXPECT_EQ(t[1].asiento, std::nullopt);
  EXPECT_EQ(t[0].avion, "· Airbus A320");
  // Here the duration stands alone on its line, so the aircraft comes from the line below, without
  // a separator.
  EXPECT_EQ(t[1].avion, "Airbus A321neo");
  EXPECT_EQ(t[1].duracion, "1 h 20 min");
  EXPECT_EQ(t[0].cabina, "Turista");
  EXPECT_EQ(t[1].cabina, "Turista");
  EXPECT_EQ(t[0].facturado, "1 x 23 kg");
  EXPECT_EQ(t[1].facturado, std::nullopt);
}

}  // namespace
}  // namespace sirel
