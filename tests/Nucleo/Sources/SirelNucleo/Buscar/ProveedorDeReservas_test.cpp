/*
 * Searches a small fixed trip for bookings and compares the id, score and detail of the hits with
 * hand-written rows. The queries go through buscar, which also checks that each hit belongs to the
 * section miViaje and points to the place "miViaje", so the rows leave that out. A lower score is
 * a better match: in the rows 0 is the whole title, 1 a title that starts with the query, 2 a
 * later word of the title and 3 a match that needs some other text.
 */
#include "SirelNucleo/Buscar/ProveedorDeReservas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/AciertosDePrueba.h"

namespace {

using namespace sirel;
using pruebas::buscar::Visto;
using pruebas::viaje::uuid;

plataforma::base::Uuid id(int n) { return uuid(n); }

MiViaje fixture() {
  MiViaje v;
  v.nombre = "Japón en primavera";
  Reserva hotel(id(1), TipoDeReserva::hotel, "Hotel Sakura", "Shinjuku 3-2");
  hotel.numeroDeReserva = "ABC123";
  hotel.habitacion = "412";
  hotel.redWifi = "SakuraGuest";
  // The password and the telephone are filled in so that the table can show they are not searched:
  // "contrasenazo" and "1234" occur nowhere else in the trip.
  hotel.claveWifi = "contrasenazo";
  hotel.telefono = "+81 3 1234";
  v.reservas.push_back(hotel);
  v.reservas.push_back(Reserva(id(2), TipoDeReserva::vuelo, "Madrid - Tokio"));
  Reserva coche(id(3), TipoDeReserva::alquiler, "Coche en Osaka");
  coche.nota = "recoger en el aeropuerto";
  coche.numeroDeReserva = "";
  v.reservas.push_back(coche);
  v.reservas.push_back(Reserva(id(4), TipoDeReserva::actividad, "Ceremonia del té"));
  return v;
}

std::vector<Visto> buscar(const MiViaje& v, const char* texto) {
  std::vector<Visto> vistos;
  for (const auto& [seccion, r] : ProveedorDeReservas(v).resultados(ConsultaDeBusqueda(texto))) {
    EXPECT_EQ(seccion, SeccionDeBusqueda::miViaje);
    EXPECT_EQ(r.lugar, (LugarDeBusqueda{LugarDeBusqueda::Viaje{"miViaje"}}));
    // The marker keeps a missing detail apart from one that is present but empty.
    vistos.push_back({r.id, r.puntos, r.detalle.value_or("<absent>")});
  }
  return vistos;
}

std::string rid(int n) { return "reserva:" + id(n).texto(); }

TEST(ProveedorDeReservas, TableOfQueries) {
  const std::string kHotel = "Hotel \u00B7 Reserva ABC123";
  // Example: "japon primavera" is in no booking, but the trip is called "Japón en primavera", so
  // all four come back with 3.
  const struct {
    const char* nombre;
    const char* consulta;
    std::vector<Visto> esperado;
  } casos[] = {
      {"title, detail with the booking number", "hotel sakura", {{rid(1), 0, kHotel}}},
      {"the booking number is searched", "abc123", {{rid(1), 3, kHotel}}},
      {"the Wi-Fi network is searched", "sakuraguest", {{rid(1), 3, kHotel}}},
      {"the Wi-Fi password is not", "contrasenazo", {}},
      {"the telephone is not", "1234", {}},
      {"the room and the address are searched", "412 shinjuku", {{rid(1), 3, kHotel}}},
      {"the kind's name", "vuelo", {{rid(2), 3, "Vuelo"}}},
      {"no number: the kind alone; an empty number still counts as a part",
       "osaka",
       {{rid(3), 2, "Alquiler \u00B7 Reserva "}}},
      {"the note is searched", "aeropuerto", {{rid(3), 3, "Alquiler \u00B7 Reserva "}}},
      {"the trip's name lists every booking, in stored order",
       "japon primavera",
       {{rid(1), 3, kHotel}, {rid(2), 3, "Vuelo"}, {rid(3), 3, "Alquiler \u00B7 Reserva "}, {rid(4), 3, "Actividad"}}},
      {"a title that starts with the query beats the kind's name", "hotel", {{rid(1), 1, kHotel}}},
  };
  const MiViaje v = fixture();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(buscar(v, c.consulta), c.esperado);
  }
}

TEST(ProveedorDeReservas, TitleAndKindNames) {
  const auto aciertos = ProveedorDeReservas(fixture()).resultados(ConsultaDeBusqueda("ceremonia"));
  // Stops the test on any other count, because the next lines index aciertos[0].
  ASSERT_EQ(aciertos.size(), 1u);
  EXPECT_EQ(aciertos[0].second.titulo, "Ceremonia del té");
  EXPECT_EQ(aciertos[0].second.puntos, 1);
  const auto& t = ProveedorDeReservas::tipos();
  EXPECT_EQ(t.size(), 4u);
  EXPECT_EQ(t.at(TipoDeReserva::alquiler), "Alquiler");
}

TEST(ProveedorDeReservas, EmptyTripAndEmptyTexts) {
  EXPECT_TRUE(buscar(MiViaje{}, "hotel").empty());
  MiViaje v;
  v.reservas.push_back(Reserva(id(1), TipoDeReserva::hotel, ""));
  // Both bookings have the same id and both must come back, so hits are not merged by id.
  v.reservas.push_back(Reserva(id(1), TipoDeReserva::hotel, ""));
  EXPECT_EQ(buscar(v, "hotel").size(), 2u);
  EXPECT_TRUE(buscar(v, "").empty());
}

}  // namespace
