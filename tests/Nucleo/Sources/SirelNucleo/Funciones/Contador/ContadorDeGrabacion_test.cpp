/*
 * Checks a recording counter built from elapsed seconds, a pause flag and the current instant. The
 * constructor turns these into a start instant, the current one minus the elapsed time, so a
 * running clock can be drawn from that instant and a paused one from the frozen seconds. The tests
 * follow those values through the accessors, the written text, equality, hashing and JSON.
 * Decoding fills the fields directly, which lets some tests reach values the constructor would
 * clamp or derive.
 */
#include "SirelNucleo/Funciones/Contador/ContadorDeGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "soporte/Soporte.h"

namespace {

using sirel::ContadorDeGrabacion;
using plataforma::tiempo::Fecha;

constexpr Fecha kAhora{800'000'000.0};

TEST(ContadorDeGrabacion, CountsFromTheElapsedTimeBeforeTheInstantAndNeverBelowZero) {
  // NaN and negative input both become 0, which leaves cuentaDesde at the given instant instead of
  // in the future or at NaN.
  const struct {
    double segundos;
    double quietos;
  } casos[] = {{90, 90}, {0, 0}, {-5, 0}, {std::nan(""), 0}, {-0.0, 0}};
  for (const auto& c : casos) {
    ContadorDeGrabacion contador(c.segundos, false, kAhora);
    EXPECT_EQ(contador.segundosQuietos(), c.quietos) << c.segundos;
    EXPECT_EQ(contador.cuentaDesde(), kAhora.mas(-c.quietos)) << c.segundos;
  }
}

TEST(ContadorDeGrabacion, PausedShowsSeguirAndRunningShowsPausar) {
  ContadorDeGrabacion parado(90, true, kAhora);
  EXPECT_EQ(parado.textoQuieto(), "1:30");
  EXPECT_EQ(parado.accion(), "Seguir");
  EXPECT_EQ(ContadorDeGrabacion(90, false, kAhora).accion(), "Pausar");
}

TEST(ContadorDeGrabacion, WritesTheFrozenTimeTruncatedToWholeSeconds) {
  const struct {
    double segundos;
    const char* texto;
  } casos[] = {
      {0, "0:00"},          {59.9, "0:59"},          {65, "1:05"},           {3599, "59:59"},
      {3599.99, "59:59"},   {3600, "1:00:00"},       {3725.9, "1:02:05"},    {36000, "10:00:00"},
      {360000, "100:00:00"},
      {1099511627776.0, "305419896:36:16"},  // 2^40 s: hours beyond 32 bits, written whole
  };
  for (const auto& c : casos) EXPECT_EQ(ContadorDeGrabacion(c.segundos, true, kAhora).textoQuieto(), c.texto) << c.segundos;
}

TEST(ContadorDeGrabacion, ADecodedTimeBeyondTheRangeIsWrittenAsTheLargest64BitValue) {
  // The value saturates at 9223372036854775807 s: 2562047788015215 whole hours leave 1807 s, hence
  // 30:07.
  const auto raro = plataforma::json::decodificar<ContadorDeGrabacion>(
      R"({"cuentaDesde":0,"segundosQuietos":1e300,"enPausa":true})");
  EXPECT_EQ(raro.textoQuieto(), "2562047788015215:30:07");
}

TEST(ContadorDeGrabacion, EqualityAndHashUseAllThreeFields) {
  const ContadorDeGrabacion a(10, false, kAhora);
  EXPECT_EQ(a, ContadorDeGrabacion(10, false, kAhora));
  EXPECT_NE(a, ContadorDeGrabacion(10, false, kAhora.mas(1)));  // another cuentaDesde
  EXPECT_NE(a, ContadorDeGrabacion(10, true, kAhora));
  // 11 s before kAhora + 1 is kAhora - 10, the same start as a, so only segundosQuietos tells
  // these two apart.
  EXPECT_NE(a, ContadorDeGrabacion(11, false, kAhora.mas(1)));  // same cuentaDesde, other time
  std::hash<ContadorDeGrabacion> hash;
  EXPECT_EQ(hash(a), hash(ContadorDeGrabacion(10, false, kAhora)));
  // A zero of either sign is the same number.
  const auto cero = plataforma::json::decodificar<ContadorDeGrabacion>(
      R"({"cuentaDesde":0,"segundosQuietos":0,"enPausa":false})");
  const auto menosCero = plataforma::json::decodificar<ContadorDeGrabacion>(
      R"({"cuentaDesde":-0.0,"segundosQuietos":-0.0,"enPausa":false})");
  EXPECT_EQ(cero, menosCero);
  EXPECT_EQ(hash(cero), hash(menosCero));
}

TEST(ContadorDeGrabacion, CodesItsThreeFieldsAndRequiresEachOne) {
  // 90 s before instant 100 gives the 10.0 coded as cuentaDesde.
  const ContadorDeGrabacion a(90, true, Fecha{100});
  EXPECT_EQ(plataforma::json::codificar(a), R"({"cuentaDesde":10.0,"segundosQuietos":90.0,"enPausa":true})");
  EXPECT_EQ(plataforma::json::decodificar<ContadorDeGrabacion>(plataforma::json::codificar(a)), a);
  EXPECT_EQ(plataforma::json::codificar(a, plataforma::json::Fechas::iso8601),
            R"({"cuentaDesde":"2001-01-01T00:00:10Z","segundosQuietos":90.0,"enPausa":true})");
  for (const char* falta : {R"({"segundosQuietos":1,"enPausa":true})", R"({"cuentaDesde":1,"enPausa":true})",
                            R"({"cuentaDesde":1,"segundosQuietos":1})"})
  {
    SCOPED_TRACE(falta);
    EXPECT_FALLO(plataforma::json::decodificar<ContadorDeGrabacion>(falta), plataforma::json::ErrorJSON::faltaClave);
  }
}

}  // namespace
