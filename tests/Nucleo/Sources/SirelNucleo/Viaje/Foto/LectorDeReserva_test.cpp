#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlantillasDeReserva.h"
#include "soporte/Memoria.h"

namespace sirel {
namespace {

using LectorDeReserva::Grupos;
using plataforma::tiempo::Zona;

TEST(LectorDeReserva, FirstMatchWithItsGroups) {
  struct Caso {
    const char* nombre;
    const char* patron;
    const char* texto;
    std::optional<std::size_t> desde;
    std::optional<Grupos> esperado;
  };
  // Three outcomes must stay apart: no result when nothing matches or the pattern is broken, an
  // empty list when a pattern without groups matches, and an empty entry for a group that took no
  // part. A start inside a match finds the rest of it, so "123 ab" from 1 gives 23. A start past
  // the end gives nothing, even for "(x)?", which can match empty text.
  const std::vector<Caso> casos = {
      {"only the second alternative takes part", "(a)|(b)", "xb", std::nullopt, Grupos{std::nullopt, "b"}},
      {"case is ignored, no groups: an empty list", "TERMINAL", "la terminal", std::nullopt, Grupos{}},
      {"a pattern that does not compile", "(ab", "ab", std::nullopt, std::nullopt},
      {"no match", "z(\\d)", "abc", std::nullopt, std::nullopt},
      {"a start after the only match", "(\\d+)", "12 ab", 2, std::nullopt},
      {"a start inside the match", "(\\d+)", "123 ab", 1, Grupos{"23"}},
      {"a start beyond the end", "(x)?", "ab", 3, std::nullopt},
      {"groups of text after multi-byte characters", "(\\p{L}+) (\\d)", "ñandú 7", std::nullopt, Grupos{"ñandú", "7"}},
      {"case-insensitive beyond ASCII", "(ÉTÉ)", "un été", std::nullopt, Grupos{"été"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(LectorDeReserva::grupos(c.patron, c.texto, c.desde), c.esperado) << c.nombre;
}

TEST(LectorDeReserva, EveryMatch) {
  EXPECT_EQ(LectorDeReserva::todos("(\\d)(x)?", "1x 2 3x"),
            (std::vector<Grupos>{{"1", "x"}, {"2", std::nullopt}, {"3", "x"}}));
  EXPECT_EQ(LectorDeReserva::todos("(\\d)", "1 2 3", 2), (std::vector<Grupos>{{"2"}, {"3"}}));
  EXPECT_TRUE(LectorDeReserva::todos("(\\d)", "abc").empty());
  // A range written backwards does not compile, and the answer is the same empty list as for no
  // match.
  EXPECT_TRUE(LectorDeReserva::todos("[z-a]", "abc").empty());
  // One compiled pattern gives what its text gives.
  const auto patron = LectorDeReserva::fijo("(\\d)");
  EXPECT_EQ(LectorDeReserva::todos(patron, "1 2"), LectorDeReserva::todos("(\\d)", "1 2"));
  // A fixed pattern that does not compile throws, whereas the same mistake in a pattern passed as
  // text only gives no result.
  EXPECT_THROW(LectorDeReserva::fijo("(x"), std::logic_error);
}

TEST(LectorDeReserva, DayOfThreeTexts) {
  struct Caso {
    const char* dia;
    const char* mes;
    const char* anio;
    std::optional<DiaDeFoto> esperado;
  };
  // Month names are matched whole, in several languages and in any case, with or without a final
  // dot: "feb." is read, "mayonesa" is not. Day and year must consist of plain ASCII digits, so a
  // leading blank is refused. The year 1899 is too early, 2100 is still accepted, and the day must
  // exist in that year.
  const std::vector<Caso> casos = {
      {"31", "febrero", "2024", std::nullopt},
      {"29", "feb.", "2024", DiaDeFoto{2024, 2, 29}},
      {"3", "février", "2025", DiaDeFoto{2025, 2, 3}},
      {"3", "FÉVRIER", "2025", DiaDeFoto{2025, 2, 3}},
      {"29", "feb", "2025", std::nullopt},
      {"5", "mayo", "1899", std::nullopt},
      {"05", "Dec", "2100", DiaDeFoto{2100, 12, 5}},
      {"5", "mayo", " 2025", std::nullopt},
      {"x", "mayo", "2025", std::nullopt},
      {"\u0665", "mayo", "2025", std::nullopt},
      {"5", "mayonesa", "2025", std::nullopt},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LectorDeReserva::dia(c.dia, c.mes, c.anio), c.esperado) << c.dia << " " << c.mes << " " << c.anio;
}

// A booking that was read has an id of its own, which no expected value can foresee; clearing it
// on a copy lets everything else be compared.
Reserva sinId(Reserva r) {
  r.id = {};
  return r;
}

TEST(LectorDeReserva, TheFrontAsksTheTicketReaderFirstAndSetsTheZone) {
  const Zona tokio = *Zona::conId("Asia/Tokyo");
  EXPECT_FALSE(LectorDeReserva::reserva("Lista de la compra\nleche\npan", {2025, 3, 1}, tokio));
  EXPECT_FALSE(LectorDeReserva::reserva("", {2025, 3, 1}, tokio));

  plantillas::Plantillas plantillas(7);
  const plantillas::Ejemplo vuelo = plantillas.billete();
  const plantillas::Ejemplo hotel = plantillas.hotel({2025, 3, 1});
  // Both layouts in one text: the flight wins, whichever comes first.
  for (const std::string& texto : {hotel.texto + vuelo.texto, vuelo.texto + hotel.texto}) {
    const auto r = LectorDeReserva::reserva(texto, {2025, 3, 1}, tokio);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->tipo, TipoDeReserva::vuelo);
    EXPECT_EQ(r->detalles->zona, "Asia/Tokyo");
  }
  const auto h = LectorDeReserva::reserva(hotel.texto, {2025, 3, 1}, tokio);
  ASSERT_TRUE(h);
  // The generator leaves the zone out, so it is filled in before comparing.
  Reserva esperada = hotel.reserva;
  esperada.detalles->zona = "Asia/Tokyo";
  EXPECT_EQ(sinId(*h), esperada) << hotel.texto;
  EXPECT_NE(h->id, plataforma::base::Uuid{});

  // Details that hold nothing else still carry the zone.
  const auto minimo =
      LectorDeReserva::reserva("XY 12 · Línea\nAAA\nBBB", {2025, 3, 1}, *Zona::conId("America/Argentina/Buenos_Aires"));
  ASSERT_TRUE(minimo);
  DetallesDeReserva soloZona;
  soloZona.zona = "America/Argentina/Buenos_Aires";
  soloZona.tramos = std::vector<Tramo>{Tramo("XY 12", "Línea", "AAA", "BBB")};
  EXPECT_EQ(minimo->detalles, soloZona);
}

// Generated e-tickets and hotel confirmations, each read as the booking its generator made.
TEST(LectorDeReserva, GeneratedConfirmations) {
  const Zona tokio = *Zona::conId("Asia/Tokyo");
  plantillas::Plantillas plantillas(20251224);
  const DiaDeFoto hoyes[] = {{2025, 1, 15}, {2025, 3, 1}, {2025, 6, 30}, {2025, 12, 20}, {2024, 2, 10}};
  for (int i = 0; i < 300; ++i) {
    // Tickets and hotels alternate while the day changes every round. As 2 and 5 share no factor,
    // each of the five days meets both kinds, 30 times each in 300 rounds.
    const DiaDeFoto hoy = hoyes[i % 5];
    // The hotel text is made for the same today that the reader gets, because its year is worked
    // out from that day.
    const plantillas::Ejemplo e = i % 2 == 0 ? plantillas.billete() : plantillas.hotel(hoy);
    const auto r = LectorDeReserva::reserva(e.texto, hoy, tokio);
    ASSERT_TRUE(r) << e.texto;
    Reserva esperada = e.reserva;
    esperada.detalles->zona = "Asia/Tokyo";
    EXPECT_EQ(sinId(*r), esperada) << "today " << hoy.anio << "-" << hoy.mes << "-" << hoy.dia << "\n" << e.texto;
    // Stops at the first mismatch, so one broken rule does not print hundreds of texts.
    if (HasFailure()) break;
  }
}

TEST(LectorDeReserva, ManyThreadsAtOnce) {
  const Zona tokio = *Zona::conId("Asia/Tokyo");
  plantillas::Plantillas plantillas(3);
  const plantillas::Ejemplo vuelo = plantillas.billete();
  const plantillas::Ejemplo hotel = plantillas.hotel({2025, 3, 1});
  // One counter for each thread, and each thread writes only its own, so no lock is needed.
  std::vector<int> bien(4, 0);
  {
    // The threads are joined when this vector is destroyed at the end of the block, so the
    // counters are complete before they are read below.
    std::vector<std::jthread> hilos;
    for (int& b : bien)
      hilos.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
          const auto v = LectorDeReserva::reserva(vuelo.texto, {2025, 3, 1}, tokio);
          const auto h = LectorDeReserva::reserva(hotel.texto, {2025, 3, 1}, tokio);
          // Adds 1 only if both texts were read as the right kind; the order of the tests keeps an
          // empty result from being dereferenced.
          b += v && h && v->tipo == TipoDeReserva::vuelo && h->tipo == TipoDeReserva::hotel;
        }
      });
  }
  for (int b : bien) EXPECT_EQ(b, 20);
}

// One long line, of nothing and of a hotel confirmation's words over and over (so the hotel
// reader goes through every step): the peak grows with the text by a few times its size.
TEST(LectorDeReserva, PeakMemoryOfOneLongLineWithinTenTimesTheText) {
  if (!pruebas::kMemoriaMedible) GTEST_SKIP() << "resident memory is not what the work holds under the sanitizers";
  const Zona madrid = *Zona::conId("Europe/Madrid");
  for (const char* pieza : {"1 ", "Confirmation number: 1234567 check in 5 May check out 7 May breakfast is included "}) {
    const auto porByte = pruebas::memoriaPorByte(
        pieza, [&](const std::string& t) { (void)LectorDeReserva::reserva(t, {2025, 3, 1}, madrid); });
    // A missing measurement fails the test here, before the dereference.
    ASSERT_TRUE(porByte) << pieza;
    EXPECT_LE(*porByte, 10.0) << pieza;
  }
}

}  // namespace
}  // namespace sirel
