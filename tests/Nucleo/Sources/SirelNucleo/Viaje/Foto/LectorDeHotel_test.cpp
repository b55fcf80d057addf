/*
 * Runs hotel confirmations, made up line by line, through the hotel reader. One minimal
 * confirmation, kMinima, gives the number and the two days a booking cannot do without, and most
 * tests add lines to it or take lines away. The steps below reserva are also called directly: dias
 * and diaTras for the days, titulo and direccion for the property, gps for its position. Today's
 * date is an argument throughout, because the year of a stay is worked out from it.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeHotel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlantillasDeReserva.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {
namespace {

using plataforma::tiempo::Zona;
using Lineas = std::vector<std::string>;
using C = DetallesDeReserva::Comida;

const Zona& madrid() {
  static const Zona z = *Zona::conId("Europe/Madrid");
  return z;
}

// Madrid is an hour ahead of UTC in winter, two in summer.
plataforma::tiempo::Fecha invierno(std::int64_t a, std::int64_t m, std::int64_t d, int h, int mi) {
  // The offset is fixed at one hour, so this is right only for dates in winter time. The March
  // days used here come before the clocks change at the end of that month.
  return plantillas::local({a, m, d}, h, mi, 1);
}

const Lineas kMinima = {"Número de confirmación: 4.123.456.789",
                        "Entrada jueves, 12 de marzo de 2025 (de 15:00 a 00:00)",
                        "Salida sábado, 14 de marzo de 2025 (de 07:00 a 11:00)"};

// The first list is taken by value, so the lines are added to a copy and kMinima stays as it is
// for the next case.
Lineas con(Lineas lineas, const Lineas& mas) {
  lineas.insert(lineas.end(), mas.begin(), mas.end());
  return lineas;
}

// Brings lines into the form dias is given: one text joined by blanks, folded, with hyphens turned
// into blanks. "Check-in" and "CHECK IN" then look alike, and a day may stand on the line after
// its keyword.
std::string doblado(const Lineas& lineas) {
  std::string unido;
  for (const std::string& l : lineas) unido += (unido.empty() ? "" : " ") + l;
  std::string d = TextoFoto::doblar(unido);
  for (char& c : d)
    if (c == '-') c = ' ';
  return d;
}

TEST(LectorDeHotel, TheRequiredParts) {
  const auto r = LectorDeHotel::reserva(kMinima, {2025, 3, 1}, madrid());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tipo, TipoDeReserva::hotel);
  EXPECT_EQ(r->numeroDeReserva, "4.123.456.789");
  EXPECT_EQ(r->detalles->horasEntrada, "15:00 – 00:00");
  EXPECT_EQ(r->detalles->horasSalida, "07:00 – 11:00");
  // The stay begins at the start of the check-in hours and ends at the end of the check-out hours:
  // 15:00 from the first range, 11:00 from the second.
  EXPECT_EQ(r->desde, invierno(2025, 3, 12, 15, 0));
  EXPECT_EQ(r->hasta, invierno(2025, 3, 14, 11, 0));
  // With no address line there is nothing to find the name by, so the title is empty, but the
  // booking still stands.
  EXPECT_EQ(r->titulo, "");
  EXPECT_FALSE(r->direccion || r->coordenadas || r->telefono || r->correo || r->nota || r->habitacion || r->redWifi ||
               r->claveWifi);
  DetallesDeReserva d;
  d.horasEntrada = "15:00 – 00:00";
  d.horasSalida = "07:00 – 11:00";
  EXPECT_EQ(r->detalles, d);

  struct Caso {
    const char* nombre;
    Lineas lineas;
  };
  // Each case breaks one requirement. The third has all three lines, but the check-out is looked
  // for after the check-in in the text, so printing it first leaves none to find.
  const std::vector<Caso> sinReserva = {
      {"no confirmation number", {kMinima[1], kMinima[2]}},
      {"a number too short", {"Confirmation number: 12345", kMinima[1], kMinima[2]}},
      {"no check-out after the check-in", {kMinima[2], kMinima[0], kMinima[1]}},
      {"no day after the check-in", {kMinima[0], "Entrada", "Salida sin fecha"}},
      {"nothing", {}},
  };
  for (const Caso& c : sinReserva) EXPECT_FALSE(LectorDeHotel::reserva(c.lineas, {2025, 3, 1}, madrid())) << c.nombre;
}

TEST(LectorDeHotel, TheYearComesFromToday) {
  struct Caso {
    const char* nombre;
    Lineas lineas;
    DiaDeFoto hoy;
    DiaDeFoto entrada, salida;
  };
  // A day gets today's year unless that puts it more than 30 days back. From 12 March to 11 April
  // is exactly 30 days, so the year stays; on 20 April it is 39, and the stay moves to 2026. In
  // the fifth case 2 January 2025 is only 13 days back and would stay, but it lies before the
  // check-in of 28 December 2025, so it moves to 2026. Weekdays are not checked: 7 May 2025 was no
  // Monday.
  const std::vector<Caso> casos = {
      {"this year", kMinima, {2025, 3, 1}, {2025, 3, 12}, {2025, 3, 14}},
      {"over 30 days past: next year", kMinima, {2025, 4, 20}, {2026, 3, 12}, {2026, 3, 14}},
      {"30 days past is still this year", kMinima, {2025, 4, 11}, {2025, 3, 12}, {2025, 3, 14}},
      {"the printed year is not read", kMinima, {2031, 3, 1}, {2031, 3, 12}, {2031, 3, 14}},
      {"a check-out before the check-in moves a year on",
       {"Booking number: 1234567", "Check-in: 28 December", "Check-out: 2 January"},
       {2025, 1, 15},
       {2025, 12, 28},
       {2026, 1, 2}},
      {"english keywords in any case",
       {"Booking number: 1234567", "CHECK IN 5 May", "check-out Monday 7 May"},
       {2025, 1, 15},
       {2025, 5, 5},
       {2025, 5, 7}},
  };
  for (const Caso& c : casos) {
    const auto m = LectorDeHotel::dias(doblado(c.lineas), c.hoy);
    ASSERT_TRUE(m) << c.nombre;
    EXPECT_EQ(m->first.dia, c.entrada) << c.nombre;
    EXPECT_EQ(m->second.dia, c.salida) << c.nombre;
  }
  // A leap day that next year lacks is no day.
  EXPECT_FALSE(LectorDeHotel::diaTras("29 feb", 0, {2024, 4, 1}));
  // On 1 February the leap day is still ahead and keeps 2024. On 1 April, above, it is 32 days
  // back, and 2025 has no 29 February to move to.
  EXPECT_EQ(LectorDeHotel::diaTras("29 feb", 0, {2024, 2, 1}), (DiaDeFoto{2024, 2, 29}));
  // Words shorter than three characters are never months; only the first 12 words count.
  EXPECT_FALSE(LectorDeHotel::diaTras("el 5 de ma", 0, {2025, 1, 1}));
  EXPECT_FALSE(LectorDeHotel::diaTras("5 a b c d e f g h i j k marzo", 0, {2025, 1, 1}));
  // Here marzo is the twelfth word and still counts; with the extra k above it is the thirteenth.
  EXPECT_EQ(LectorDeHotel::diaTras("5 a b c d e f g h i j marzo", 0, {2025, 1, 1}), (DiaDeFoto{2025, 3, 5}));
  // Numbers that cannot be a day, 40 and 2025, are passed over, and the day may follow the month.
  EXPECT_EQ(LectorDeHotel::diaTras("40 2025 marzo 7", 0, {2025, 1, 1}), (DiaDeFoto{2025, 3, 7}));
  // Where each keyword begins in the folded text.
  const std::string t = "x entrada 1 marzo salida 3 marzo";
  const auto m = LectorDeHotel::dias(t, {2025, 1, 1});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->first.posicion, 2u);
  EXPECT_EQ(m->second.posicion, t.find("salida"));
}

TEST(LectorDeHotel, StayDetails) {
  struct Caso {
    const char* nombre;
    Lineas mas;
    DetallesDeReserva esperado;  // beside the two hour ranges
  };
  // Starts from the two hour ranges that kMinima itself yields, so each case states only what its
  // extra lines add.
  auto detalles = [](auto fijar) {
    DetallesDeReserva d;
    d.horasEntrada = "15:00 – 00:00";
    d.horasSalida = "07:00 – 11:00";
    fijar(d);
    return d;
  };
  // A PIN has four to six digits: three give none, and of seven the first six are taken. In "1/3"
  // the first number is the rooms and the nights are not kept. Prices are rewritten with the sign
  // behind the amount.
  const std::vector<Caso> casos = {
      {"a PIN", {"PIN: 4821"}, detalles([](auto& d) { d.pin = "4821"; })},
      {"a PIN code of six", {"PIN code: 123456"}, detalles([](auto& d) { d.pin = "123456"; })},
      {"three digits are no PIN", {"PIN: 482"}, detalles([](auto&) {})},
      {"seven digits give the first six", {"PIN: 1234567"}, detalles([](auto& d) { d.pin = "123456"; })},
      {"rooms and nights", {"Habitaciones/noches 1/3"}, detalles([](auto& d) { d.habitaciones = 1; })},
      {"units", {"Units: 2 / nights 4"}, detalles([](auto& d) { d.habitaciones = 2; })},
      {"guests", {"2 adultos, 1 niño (5 años)"}, detalles([](auto& d) { d.grupo = "2 adultos, 1 niño (5 años)"; })},
      {"guests in english", {"Guests: 1 adult"}, detalles([](auto& d) { d.grupo = "1 adult"; })},
      {"a price", {"Precio aprox. €231,45"}, detalles([](auto& d) { d.precio = "231,45 €"; })},
      {"a price with dollars", {"Total aprox. € 231,45", "US$250"}, detalles([](auto& d) {
         // Dollars are added when they directly follow the euros, and a line break between them
         // does no harm. In the next case the word "total" stands between, and they are left out.
         d.precio = "231,45 € · 250 US$";
       })},
      {"dollars not right after are not read", {"Total aprox. € 231,45 total US$250"}, detalles([](auto& d) {
         d.precio = "231,45 €";
       })},
      {"a price that is not approximate", {"Total € 231,45"}, detalles([](auto&) {})},
      {"breakfast", {"Desayuno está incluido"}, detalles([](auto& d) { d.comidas = std::vector<C>{C::desayuno}; })},
      {"meals in the table's order, across lines",
       {"All inclusive", "Dinner is", "included", "Lunch is included"},
       detalles([](auto& d) {
         // The text names all inclusive first and lunch last; the result follows a fixed order
         // instead. "Dinner is" and "included" are on two lines and still match.
         d.comidas = std::vector<C>{C::almuerzo, C::cena, C::todoIncluido};
       })},
      {"free until a day", {"Hasta el 10 de marzo de 2025: € 0"}, detalles([](auto& d) {
         // Without a printed time, the free period runs to the last minute of the day.
         d.cancelarGratisHasta = invierno(2025, 3, 10, 23, 59);
       })},
      {"free until a day and time",
       {"until 10 March 2025 9:30: US$ 0", "From 10 March 2025: US$ 80"},
       detalles([](auto& d) { d.cancelarGratisHasta = invierno(2025, 3, 10, 9, 30); })},
      {"free from a day on", {"Desde el 11 de marzo de 2025: € 0"}, detalles([](auto& d) {
         // Free from a day on counts as always free only if no charge follows. A later line with €
         // 120, or even € 0,05, leaves the flag unset. The zero has to be a bare 0, as "€ 0,00" is
         // not taken for one.
         d.cancelarGratisSiempre = true;
       })},
      {"free from a day, charged from another",
       {"Desde el 11 de marzo de 2025: € 0", "Desde el 12 de marzo de 2025: € 120"},
       detalles([](auto&) {})},
      {"a charge of cents",
       {"Desde el 11 de marzo de 2025: € 0", "Desde el 12 de marzo de 2025: € 0,05"},
       detalles([](auto&) {})},
      {"zero with cents is no free cancellation", {"Desde el 11 de marzo de 2025: € 0,00"}, detalles([](auto&) {})},
      {"free until a day that does not exist", {"Hasta el 30 de febrero de 2025: € 0"}, detalles([](auto&) {})},
  };
  for (const Caso& c : casos) {
    const auto r = LectorDeHotel::reserva(con(kMinima, c.mas), {2025, 3, 1}, madrid());
    ASSERT_TRUE(r) << c.nombre;
    // The whole structure is compared, so a line that also sets some other detail fails its case.
    EXPECT_EQ(r->detalles, c.esperado) << c.nombre;
  }
}

TEST(LectorDeHotel, PropertyNameAddressAndPosition) {
  // The property lines come before kMinima because the name is the line just above the address
  // label. The phone line ends the address.
  const auto r = LectorDeHotel::reserva(con({"Hotel Luna", "Dirección: Calle del Sol 1", "28001 Ciudad , España",
                                             "Teléfono: +34 900 000 000", "GPS: N 040° 25.123, W 003° 42.456"},
                                            kMinima),
                                        {2025, 3, 1}, madrid());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->titulo, "Hotel Luna");
  EXPECT_EQ(r->direccion, "Calle del Sol 1 28001 Ciudad, España");
  EXPECT_EQ(r->telefono, "+34 900 000 000");
  ASSERT_TRUE(r->coordenadas);
  // Minutes are sixtieths of a degree. South and west are negative: W 3° 42.456 is -(3 + 0.7076).
  EXPECT_DOUBLE_EQ(r->coordenadas->latitud, 40.0 + 25.123 / 60);
  EXPECT_DOUBLE_EQ(r->coordenadas->longitud, -3.7076);

  struct Caso {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> titulo, direccion;
  };
  // The address takes the text after its label and up to four more lines, so a to e are kept and f
  // is not. A phone or coordinates label ends it sooner, even in the middle of a line. An address
  // on the first line has nothing above it, so there is no name.
  const std::vector<Caso> casos = {
      {"no address line", {"Hotel Luna", "Calle del Sol 1"}, std::nullopt, std::nullopt},
      {"the address first", {"Address: 1 Sea Road", "Phone: 1"}, std::nullopt, "1 Sea Road"},
      {"at most four lines after it", {"Casa", "address: a", "b", "c", "d", "e", "f"}, "Casa", "a b c d e"},
      {"a phone on the address line goes", {"Casa", "Dirección: Sol 1 Teléfono: +34 1"}, "Casa", "Sol 1"},
      {"an empty address", {"Casa", "Dirección:", "Coordenadas: x"}, "Casa", std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(LectorDeHotel::titulo(c.lineas), c.titulo) << c.nombre;
    EXPECT_EQ(LectorDeHotel::direccion(c.lineas), c.direccion) << c.nombre;
  }

  struct Posicion {
    const char* texto;
    std::optional<Coordenadas> esperado;
  };
  // Letters count in either case, and O is west as in Spanish: 20° 15 becomes -20.25. Latitudes up
  // to 90 and longitudes up to 180 are accepted with the limits included. A latitude of 95, 61
  // minutes, a number with two points or a missing degree sign gives no position.
  const std::vector<Posicion> posiciones = {
      {"S 10° 30, O 20° 15", Coordenadas{-10.5, -20.25}},
      {"s 10° 30, e 20° 15", Coordenadas{-10.5, 20.25}},
      {"N 95° 0, E 10° 0", std::nullopt},
      {"N 90° 0, W 180° 0", Coordenadas{90, -180}},
      {"N 89° 61, E 10° 0", std::nullopt},
      {"N 10° 1.2.3, E 10° 0", std::nullopt},
      {"N 10 30, E 20 15", std::nullopt},
  };
  for (const Posicion& p : posiciones) EXPECT_EQ(LectorDeHotel::gps(p.texto), p.esperado) << p.texto;
}

// As text recognition gives a booking confirmation (names and numbers changed): the day and
// its hours broken over lines, labels in two languages.
TEST(LectorDeHotel, ARecognisedConfirmation) {
  const Lineas lineas = TextoFoto::lineas(
      "Booking.com\n"
      "Confirmación de la reserva\n"
      "Número de confirmación: 3.871.224.905\n"
      "PIN code: 8841\n"
      "Hostal Las Moreras\n"
      "Dirección: Calle de la Fuente 12 ,\n"
      "29780 Nerja , España\n"
      "Teléfono: +34 952 00 00 00\n"
      "Coordenadas GPS: N 036° 44.812, W 003° 52.390\n"
      "Entrada\n"
      "viernes, 27 de diciembre de 2024\n"
      "(de 14:00 a 23:30)\n"
      "Salida\n"
      "jueves, 2 de enero de 2025\n"
      "(de 8:00 a 11:00)\n"
      "Habitaciones/noches 1/6\n"
      "Huéspedes 2 adultos, 2 niños (3 y 8 años)\n"
      "Precio aprox. € 812,40\n"
      "US$ 845,10\n"
      "El desayuno está incluido en el precio final.\n"
      "Cuánto costará cancelar?\n"
      "Hasta el 20 de diciembre de 2024 23:59: € 0\n"
      "Desde el 21 de diciembre de 2024 00:00: € 812,40\n");
  const auto r = LectorDeHotel::reserva(lineas, {2024, 12, 1}, madrid());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->numeroDeReserva, "3.871.224.905");
  EXPECT_EQ(r->titulo, "Hostal Las Moreras");
  EXPECT_EQ(r->direccion, "Calle de la Fuente 12, 29780 Nerja, España");
  EXPECT_EQ(r->telefono, "+34 952 00 00 00");
  EXPECT_EQ(r->desde, invierno(2024, 12, 27, 14, 0));
  // Today is 1 December 2024, so 2 January of this year is long past and the check-out falls in
  // 2025, while 27 December stays in 2024.
  EXPECT_EQ(r->hasta, invierno(2025, 1, 2, 11, 0));
  DetallesDeReserva d;
  d.pin = "8841";
  d.horasEntrada = "14:00 – 23:30";
  // The hour is kept as printed, without a zero in front.
  d.horasSalida = "8:00 – 11:00";
  d.habitaciones = 1;
  d.grupo = "2 adultos, 2 niños (3 y 8 años)";
  d.precio = "812,40 € · 845,10 US$";
  d.comidas = std::vector<C>{C::desayuno};
  // The free line prints its own time, and the charge from 21 December does not cancel it, as it
  // would a line that is free from a day on.
  d.cancelarGratisHasta = invierno(2024, 12, 20, 23, 59);
  EXPECT_EQ(r->detalles, d);
}

}  // namespace
}  // namespace sirel
