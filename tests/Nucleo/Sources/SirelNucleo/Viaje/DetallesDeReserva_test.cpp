/*
 * Checks how booking details and their flight legs are written to JSON, read back, compared and
 * hashed, and what is computed from them: the leg id, the flight status link and the time zone for
 * reading dates. Two builders supply a filled leg and a filled booking; the round trip uses that
 * booking as it is, and the strict reading test turns it into JSON and damages one part per case.
 * The remaining tests are mostly tables of an input and its expected result, with a label printed
 * on failure.
 */
#include "SirelNucleo/Viaje/DetallesDeReserva.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// Pins the order of kComidas together with both directions of the text conversion, valorCrudo and
// comida.
TEST(Comida, RawValuesInOrderAndNothingElse) {
  using C = DetallesDeReserva::Comida;
  const std::pair<C, const char*> casos[] = {
      {C::desayuno, "desayuno"}, {C::almuerzo, "almuerzo"}, {C::cena, "cena"}, {C::todoIncluido, "todoIncluido"}};
  // This has to stop the test on a mismatch, because the loop below indexes kComidas by the
  // positions of casos.
  ASSERT_EQ(kComidas.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(kComidas[i], casos[i].first);
    EXPECT_EQ(valorCrudo(casos[i].first), casos[i].second);
    EXPECT_EQ(comida(casos[i].second), casos[i].first);
  }
  // The match is exact: a different case, a trailing space and an empty text each give no meal
  // instead of the nearest one.
  for (const char* otro : {"Desayuno", "todoincluido", "cena ", ""}) EXPECT_EQ(comida(otro), std::nullopt) << otro;
}

// The times are 30,000.5 seconds apart, which fits the 8h 20m of duracion (30,000 s) plus a half
// second, so the round trip also covers a fractional instant.
Tramo tramoCompleto() {
  Tramo t("IB 3166", "Iberia", "MAD", "JFK");
  t.salida = Fecha::desdeUnix(1'700'000'000);
  t.llegada = Fecha::desdeUnix(1'700'030'000.5);
  t.aeropuertoSalida = "Adolfo Suárez Madrid-Barajas";
  t.aeropuertoLlegada = "John F. Kennedy";
  t.terminalSalida = "T4S";
  t.terminalLlegada = "7";
  t.duracion = "8h 20m";
  t.avion = "A330-200";
  t.asiento = "23A";
  t.cabina = "Turista";
  t.facturado = "1 x 23 kg";
  return t;
}

// The strict reading cases address this value by position (comidas[0], tramos[0], tramos[1]), so
// removing or reordering entries changes what they test. The second leg has neither company nor
// times, which puts a sparse leg next to a full one.
DetallesDeReserva detallesCompletos() {
  DetallesDeReserva d;
  d.pin = "4821";
  d.horasEntrada = "15:00-23:00";
  d.horasSalida = "hasta 11:00";
  d.habitaciones = 2;
  d.grupo = "2 adultos, 1 niño";
  d.precio = "420,50 €";
  d.comidas = std::vector{DetallesDeReserva::Comida::desayuno, DetallesDeReserva::Comida::cena};
  // Counts from the start of 2001, unlike desdeUnix above. A quarter of a second is exact in
  // binary, so the equality checks on it need no tolerance.
  d.cancelarGratisHasta = Fecha{760'000'000.25};
  d.cancelarGratisSiempre = false;
  d.billete = "075-2345678901";
  d.tramos = std::vector{tramoCompleto(), Tramo("IB 6251", std::nullopt, "JFK", "MAD")};
  d.zona = "America/New_York";
  return d;
}

TEST(DetallesDeReserva, EmptyDetailsAreTheEmptyObjectAndFullOnesRoundTrip) {
  EXPECT_EQ(plataforma::json::codificar(DetallesDeReserva{}), "{}");
  EXPECT_EQ(plataforma::json::decodificar<DetallesDeReserva>("{}"), DetallesDeReserva{});
  const DetallesDeReserva d = detallesCompletos();
  const std::string texto = plataforma::json::codificar(d);
  EXPECT_EQ(plataforma::json::decodificar<DetallesDeReserva>(texto), d);
  // The round trip would still pass if writer and reader shared a wrong format, so the written
  // shape is checked on its own.
  const Json j = plataforma::json::analizar(texto);
  EXPECT_EQ(j["comidas"], Json::parse(R"(["desayuno","cena"])"));
  EXPECT_EQ(j["cancelarGratisHasta"], 760'000'000.25);  // seconds since 2001
  EXPECT_EQ(j["habitaciones"], 2);
  // The comparison with 2 would also accept 2.0; this requires the number to be written as an
  // integer.
  EXPECT_TRUE(j["habitaciones"].is_number_integer());
  // The computed leg id and link are never written.
  EXPECT_FALSE(j["tramos"][0].contains("id"));
  EXPECT_FALSE(j["tramos"][0].contains("enlaceDelEstado"));
  // Comparing the whole text fixes the key order and shows that absent fields leave no key, not
  // even a null.
  EXPECT_EQ(plataforma::json::codificar(Tramo("IB3166", std::nullopt, "MAD", "BCN")),
            R"({"vuelo":"IB3166","origen":"MAD","destino":"BCN"})");
}

// Separates what the reader refuses from what it tolerates: wrong types, missing required keys and
// unknown meals are errors, while null optional fields and unknown keys are accepted.
TEST(DetallesDeReserva, StrictReading) {
  const Json base = plataforma::json::analizar(plataforma::json::codificar(detallesCompletos()));
  // A row holds a label, an edit of the JSON, the expected error or nullopt, and for some readable
  // inputs a check of the result. For rooms, 3.0 reads as 3 but 1.5 is refused, and so is 2^63,
  // one more than a signed 64-bit integer can hold. A null meal list reads as absent, whereas an
  // empty one stays present.
  const CasoDeLectura<DetallesDeReserva> casos[] = {
      {"a meal that is not one of the four", [](Json& j) { j["comidas"].push_back("merienda"); }, ErrorJSON::valorNoValido},
      {"a meal with a capital", [](Json& j) { j["comidas"][0] = "Desayuno"; }, ErrorJSON::valorNoValido},
      {"meals not a list", [](Json& j) { j["comidas"] = "cena"; }, ErrorJSON::tipoEquivocado},
      {"a leg without destino", [](Json& j) { j["tramos"][1].erase("destino"); }, ErrorJSON::faltaClave},
      {"a leg without vuelo", [](Json& j) { j["tramos"][0].erase("vuelo"); }, ErrorJSON::faltaClave},
      {"a leg's departure as text", [](Json& j) { j["tramos"][0]["salida"] = "2023-11-14"; }, ErrorJSON::tipoEquivocado},
      {"rooms with a fraction", [](Json& j) { j["habitaciones"] = 1.5; }, ErrorJSON::tipoEquivocado},
      {"rooms of 2^63", [](Json& j) { j["habitaciones"] = 9223372036854775808ULL; }, ErrorJSON::tipoEquivocado},
      {"rooms as text", [](Json& j) { j["habitaciones"] = "2"; }, ErrorJSON::tipoEquivocado},
      {"free cancellation as text", [](Json& j) { j["cancelarGratisSiempre"] = "true"; }, ErrorJSON::tipoEquivocado},
      {"zone as a number", [](Json& j) { j["zona"] = 1; }, ErrorJSON::tipoEquivocado},
      {"details not an object", [](Json& j) { j = Json::array(); }, ErrorJSON::tipoEquivocado},
      {"an empty meal list stays present", [](Json& j) { j["comidas"] = Json::array(); }, std::nullopt,
       [](const DetallesDeReserva& d) { return d.comidas == std::vector<DetallesDeReserva::Comida>{}; }},
      {"null meals are absent", [](Json& j) { j["comidas"] = nullptr; }, std::nullopt,
       [](const DetallesDeReserva& d) { return !d.comidas.has_value(); }},
      {"a null leg field is absent", [](Json& j) { j["tramos"][0]["compania"] = nullptr; }, std::nullopt,
       [](const DetallesDeReserva& d) { return !(*d.tramos)[0].compania.has_value(); }},
      {"rooms as a whole double", [](Json& j) { j["habitaciones"] = 3.0; }, std::nullopt,
       [](const DetallesDeReserva& d) { return d.habitaciones == 3; }},
      {"unknown keys", [](Json& j) { j["nuevo"] = 1; j["tramos"][0]["id"] = "x"; }, std::nullopt,
       [](const DetallesDeReserva& d) { return d == detallesCompletos(); }},
  };
  comprobarLecturas(base, casos);
}

// No list at all and a list without legs are different states, and equality must keep them apart.
TEST(DetallesDeReserva, AbsentAndEmptyListsDiffer) {
  DetallesDeReserva a, b;
  b.tramos = std::vector<Tramo>{};
  EXPECT_NE(a, b);
  // Unequal values may share a hash in general; this pins that the presence of the list feeds into
  // it.
  EXPECT_NE(std::hash<DetallesDeReserva>{}(a), std::hash<DetallesDeReserva>{}(b));
  a.tramos = std::vector<Tramo>{};
  EXPECT_EQ(a, b);
}

// The id is vuelo, origen and the departure's Unix seconds joined by hyphens. Without a departure
// the seconds are 0.0, the same id as a departure at the epoch. Fecha{0} is the start of 2001,
// hence 978307200.0, and a time before 1970 shows two hyphens in a row, the separator and the
// minus sign.
TEST(Tramo, IdJoinsCodeOriginAndTheShortestSecondsSince1970) {
  struct Caso {
    const char* que;
    std::optional<Fecha> salida;
    const char* id;
  } casos[] = {
      {"no departure", std::nullopt, "IB3166-MAD-0.0"},
      {"whole seconds end in .0", Fecha::desdeUnix(1'700'000'000), "IB3166-MAD-1700000000.0"},
      {"a fraction in its shortest digits", Fecha::desdeUnix(1'700'000'000.25), "IB3166-MAD-1700000000.25"},
      {"the start of 2001", Fecha{0}, "IB3166-MAD-978307200.0"},
      {"before 1970", Fecha::desdeUnix(-86'400.5), "IB3166-MAD--86400.5"},
      {"the epoch itself", Fecha::desdeUnix(0), "IB3166-MAD-0.0"},
      {"large values stay in fixed notation", Fecha::desdeUnix(9e15), "IB3166-MAD-9000000000000000.0"},
  };
  for (const Caso& c : casos) {
    Tramo t("IB3166", std::nullopt, "MAD", "JFK");
    t.salida = c.salida;
    EXPECT_EQ(t.id(), c.id) << c.que;
  }
  // Code and origin exactly as stored; nothing else counts.
  Tramo t("ib 3166 ", "Iberia", " mad", "JFK");
  // An arrival alone leaves the seconds at 0.0, since only the departure enters the id.
  t.llegada = Fecha{5};
  EXPECT_EQ(t.id(), "ib 3166 - mad-0.0");
}

// Plain spaces are dropped and letters lowered before the shape is judged: a two-character airline
// code with at least one letter, then one to four ASCII digits. So 2U1 passes as 2U plus 1, while
// 1234 has no letter, IB31666 has five digits and IBE316 has three letters. Tabs and no-break
// spaces are not dropped, so they spoil the code.
TEST(Tramo, StatusLinkOnlyForCodesOfTheAcceptedShape) {
  struct Caso {
    const char* vuelo;
    const char* ruta = nullptr;  // nullptr: no link
  } casos[] = {
      {"IB 3166", "/data/flights/ib3166"},
      {"U2 1234", "/data/flights/u21234"},
      {"2U1", "/data/flights/2u1"},
      {" I B 3 1 6 6 ", "/data/flights/ib3166"},
      {"ib3166", "/data/flights/ib3166"},
      {"1234"},
      {"IB31666"},
      {"IB-3166"},
      {"IB"},
      {"IBE316"},
      {"IB\t3166"},
      {"IB\u00A03166"},
      {"IB\u0663\u0661\u0666\u0666"},  // Arabic-Indic digits
      {"\uFF29\uFF22" "3166"},          // full-width letters
      {""},
  };
  for (const Caso& c : casos) {
    const Tramo t(c.vuelo, std::nullopt, "MAD", "JFK");
    const auto enlace = t.enlaceDelEstado();
    if (!c.ruta) {
      EXPECT_EQ(enlace, std::nullopt) << c.vuelo;
      continue;
    }
    // Stops before the dereference below when a link is missing.
    ASSERT_TRUE(enlace) << c.vuelo;
    EXPECT_EQ(enlace->texto(), std::string("https://www.flightradar24.com") + c.ruta);
  }
  const Tramo t("IB 3166", std::nullopt, "MAD", "JFK");
  // The optional argument replaces the host, and its port is kept in the address.
  EXPECT_EQ(t.enlaceDelEstado("127.0.0.1:8443")->texto(), "https://127.0.0.1:8443/data/flights/ib3166");
  // A valid flight code is not enough: a text that cannot be a host also gives no link.
  EXPECT_EQ(t.enlaceDelEstado("no es un anfitrión"), std::nullopt);
}

// A known zone name wins; an unknown, empty or absent one falls back to the zone passed in.
TEST(DetallesDeReserva, DatesAreReadInTheirOwnZoneOrTheDevicesNeverMadrids) {
  // Tokyo differs from the zones stored in the rows and from Madrid, so an answer from the wrong
  // source shows up in the id.
  const Zona aparato = *Zona::conId("Asia/Tokyo");
  const std::pair<std::optional<std::string>, const char*> casos[] = {
      {"Europe/Lisbon", "Europe/Lisbon"},
      {"America/New_York", "America/New_York"},
      {"Marte/Olympus", "Asia/Tokyo"},
      {"", "Asia/Tokyo"},
      {std::nullopt, "Asia/Tokyo"},
  };
  for (const auto& [zona, esperada] : casos) {
    DetallesDeReserva d;
    d.zona = zona;
    EXPECT_EQ(d.zonaDeLectura(aparato).id(), esperada) << zona.value_or("(none)");
  }
}

}  // namespace
