/*
 * Feeds whole recognised texts to the general photo reader and compares every field of the result.
 * A boarding pass and a hotel confirmation show the two kinds of booking; empty or meaningless
 * text must give an empty result, and a last test bounds the memory used.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeFoto.h"

#include <gtest/gtest.h>

#include <string>

#include "soporte/Memoria.h"

namespace sirel {
namespace {

// A fixed today keeps the results independent of the clock.
constexpr DiaDeFoto kHoy{2024, 2, 1};

TEST(LectorDeFoto, ABoardingPass) {
  const char* texto =
      "IBERIA\n"
      "TARJETA DE EMBARQUE / BOARDING PASS\n"
      "Vuelo / Flight: IB 3456\n"
      "Madrid (MAD) - Barcelona (BCN)\n"
      "Fecha: 15/03/2024 Salida 10:35\n"
      "Localizador: K7P2QX\n";
  DatosDeFoto esperado;
  esperado.tipo = "vuelo";
  esperado.tipoSitio = "transporte";
  // The blank inside "IB 3456" goes, and the codes are taken from the parentheses after the city
  // names.
  esperado.nombre = "Vuelo IB3456 MAD \u2192 BCN";
  esperado.desde = "2024-03-15T10:35";
  esperado.vuelo = "IB3456";
  esperado.localizador = "K7P2QX";
  EXPECT_EQ(LectorDeFoto::leer(texto, kHoy), esperado);
}

TEST(LectorDeFoto, AHotelConfirmation) {
  // The lines end in \r\n, and no \r may be left in a value, as the comparison is exact.
  const char* texto =
      "Confirmaci\u00F3n de reserva\r\n"
      "HOTEL MIRAMAR\r\n"
      "Paseo Mar\u00EDtimo 12\r\n"
      "29016 M\u00E1laga\r\n"
      "Tel. +34 952 123 456\r\n"
      "reservas@hotelmiramar.es\r\n"
      "www.hotelmiramar.es\r\n"
      "Check-in: 15/03/2024 14:00\r\n"
      "Check-out: 18/03/2024 12:00\r\n"
      "2 noches, habitaci\u00F3n doble\r\n"
      "N\u00FAmero de reserva: HM-48213\r\n";
  DatosDeFoto esperado;
  esperado.tipo = "hotel";
  esperado.tipoSitio = "hotel";
  // A name printed in capitals is turned into title case.
  esperado.nombre = "Hotel Miramar";
  esperado.desde = "2024-03-15T14:00";
  esperado.hasta = "2024-03-18T12:00";
  esperado.localizador = "HM-48213";
  // The street line and the postcode line are joined with a comma.
  esperado.direccion = "Paseo Mar\u00EDtimo 12, 29016 M\u00E1laga";
  esperado.telefono = "+34 952 123 456";
  esperado.correo = "reservas@hotelmiramar.es";
  // The scheme is added, since the text prints the bare host.
  esperado.web = "https://www.hotelmiramar.es";
  EXPECT_EQ(LectorDeFoto::leer(texto, kHoy), esperado);
}

TEST(LectorDeFoto, NothingUsable) {
  EXPECT_TRUE(LectorDeFoto::leer("", kHoy).vacio());
  EXPECT_TRUE(LectorDeFoto::leer(" \n\t\r\n ", kHoy).vacio());
  // Digits and punctuation without a single letter count as nothing.
  EXPECT_TRUE(LectorDeFoto::leer("12 34\n-- ..", kHoy).vacio());
}

// One long line, as a recogniser may give: the pieces of the line are kept once, as places in
// it, so the peak grows with the text by a few times its size, not by a copy of every token.
TEST(LectorDeFoto, PeakMemoryOfOneLongLineWithinTenTimesTheText) {
  if (!pruebas::kMemoriaMedible) GTEST_SKIP() << "resident memory is not what the work holds under the sanitizers";
  for (const char* pieza : {"1 ", "Total 1,00 ", "Vuelo IB3456 "}) {
    const auto porByte = pruebas::memoriaPorByte(pieza, [](const std::string& t) { (void)LectorDeFoto::leer(t, kHoy); });
    // Without a measurement there is nothing to dereference, so the test stops here.
    ASSERT_TRUE(porByte) << pieza;
    EXPECT_LE(*porByte, 10.0) << pieza;
  }
}

}  // namespace
}  // namespace sirel
