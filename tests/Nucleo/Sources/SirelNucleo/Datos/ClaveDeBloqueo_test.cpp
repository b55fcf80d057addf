/*
 * Checks the rule for a new password and the waits imposed after wrong ones. problema answers with
 * the message to show, or nullopt if the password is accepted. Intentos keeps the count of
 * failures with the wall clock and the uptime of the last one; fallo updates them, acierto clears
 * them and espera works out the seconds still to wait. Uptime is preferred for measuring because
 * the wall clock can be set by hand. The record is also coded as JSON, and registro uses that to
 * build any state directly.
 */
#include "SirelNucleo/Datos/ClaveDeBloqueo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using Intentos = ClaveDeBloqueo::Intentos;

// The 6 is written out in the message, so it has to change together with largoMinimo.
const std::string kCorta = "La contraseña tiene que tener al menos 6 letras o números.";
const std::string kDistintas = "Las dos contraseñas no son iguales.";

// Length is judged first, without the outer spaces and in whole characters. Only then are the two
// entries compared, untrimmed but with canonically equivalent spellings taken as equal.
TEST(ClaveDeBloqueo, NewPasswordRule) {
  struct Caso {
    const char* nombre;
    std::string clave;
    std::string repetida;
    std::optional<std::string> problema;
  };
  // Characters are not bytes or code points: "abcd\r\n" has five because CR LF is one, while
  // "abcde\n" reaches six because the line break is kept. Five times e plus a combining accent is
  // ten code points but five characters.
  const Caso casos[] = {
      {"five", "abcde", "abcde", kCorta},
      {"five, other repetition: length first", "abcde", "otra cosa", kCorta},
      {"five inside spaces", "   abcde  ", "   abcde  ", kCorta},
      {"five inside tabs", "\tabcde\t", "\tabcde\t", kCorta},
      {"five inside other space separators", "\xC2\xA0" "abcde\xE3\x80\x80", "\xC2\xA0" "abcde\xE3\x80\x80", kCorta},
      {"five accented letters in decomposed form", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81",
       "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81", kCorta},
      {"CR LF is one character", "abcd\r\n", "abcd\r\n", kCorta},
      {"a line break is not trimmed", "abcde\n", "abcde\n", std::nullopt},
      {"empty", "", "", kCorta},
      {"six with an inner space", "abc de", "abc de", std::nullopt},
      {"six punctuation marks", "!?.,;:", "!?.,;:", std::nullopt},
      {"six letters", "abcdef", "abcdef", std::nullopt},
      {"repetition is not trimmed", "abcdef", "abcdef ", kDistintas},
      {"case matters", "abcdef", "ABCDEF", kDistintas},
      {"canonically equivalent repetition", "caf\xC3\xA9 12", "cafe\xCC\x81 12", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(ClaveDeBloqueo::problema(c.clave, c.repetida), c.problema);
  }
  EXPECT_EQ(ClaveDeBloqueo::largoMinimo, 6);
}

// A throttle record as the caller would have kept it.
Intentos registro(std::int64_t fallos, std::optional<double> ultimo, std::optional<double> encendido) {
  // Going through the decoder allows counts that calls to fallo could not reach, such as -3 or the
  // largest integer.
  plataforma::json::Json j;
  j["fallos"] = fallos;
  // A missing time leaves its member out; it is not written as null.
  if (ultimo) j["ultimo"] = *ultimo;
  if (encendido) j["encendidoAlFallar"] = *encendido;
  return j.get<Intentos>();
}

// Up to 4 failures cost nothing. The 5th costs 30 s and each further one doubles that up to 900:
// the 9th gives 480, and the 10th would give 960 but stops at 900.
TEST(ClaveDeBloqueo, ThrottleWaits) {
  constexpr double kFallo = 10'000;    // wall clock at the last failure
  constexpr double kEncendido = 1000;  // uptime at the last failure
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const double nan = std::nan("");
  struct Caso {
    const char* nombre;
    std::int64_t fallos;
    std::optional<double> encendidoAlFallar;
    double ahora;      // wall-clock seconds after the failure
    double encendido;  // uptime reading now
    double espera;
  };
  // While the uptime is not below the one at the failure, the difference is the time elapsed: 1010
  // - 1000 leaves 20 of 30. A lower or missing one means falling back to the wall clock, never
  // counting more than the current uptime: an hour on with 12 s of uptime leaves 18. A clock set
  // back counts as 0, and a negative or NaN reading leaves the full wait. In "shift width", 69 - 5
  // is 64, too far to shift a 64-bit integer.
  const Caso casos[] = {
      {"no failures", 0, kEncendido, 0, kEncendido, 0},
      {"1 failure", 1, kEncendido, 0, kEncendido, 0},
      {"4 failures", 4, kEncendido, 0, kEncendido, 0},
      {"4 failures, any times", 4, kEncendido, -1e9, 0, 0},
      {"negative count", -3, kEncendido, 0, kEncendido, 0},
      {"5th", 5, kEncendido, 0, kEncendido, 30},
      {"6th", 6, kEncendido, 0, kEncendido, 60},
      {"7th", 7, kEncendido, 0, kEncendido, 120},
      {"8th", 8, kEncendido, 0, kEncendido, 240},
      {"9th", 9, kEncendido, 0, kEncendido, 480},
      {"10th", 10, kEncendido, 0, kEncendido, 900},
      {"11th", 11, kEncendido, 0, kEncendido, 900},
      {"shift width", 69, kEncendido, 0, kEncendido, 900},
      {"huge", 1'000'000'000'000, kEncendido, 0, kEncendido, 900},
      {"largest count", kMax, kEncendido, 0, kEncendido, 900},
      {"uptime counts", 5, kEncendido, 10, 1010, 20},
      {"wall clock a day ahead does not count", 5, kEncendido, 86'400, 1010, 20},
      {"wall clock set back does not count", 5, kEncendido, -86'400, 1010, 20},
      {"wait over", 5, kEncendido, 30, 1030, 0},
      {"long over", 10, kEncendido, 0, 5000, 0},
      {"restart, wall clock 5 s on", 5, kEncendido, 5, 12, 25},
      {"restart, wall clock an hour on", 5, kEncendido, 3600, 12, 18},
      {"restart, wall clock before the failure", 5, kEncendido, -100, 12, 30},
      {"restart, running longer than before", 5, kEncendido, 3600, 1020, 10},
      {"no uptime reading, wall clock 5 s on", 5, std::nullopt, 5, 12, 25},
      {"no uptime reading, bounded by the uptime", 5, std::nullopt, 3600, 12, 18},
      {"no uptime reading, long running", 5, std::nullopt, 10, 100'000, 20},
      {"no uptime reading, wall clock back", 5, std::nullopt, -5, 100'000, 30},
      {"negative uptime reading", 5, kEncendido, 20, -5, 30},
      {"uptime not a number", 5, kEncendido, 20, nan, 30},
      {"wall clock not a number", 5, std::nullopt, nan, 12, 30},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Intentos i = registro(c.fallos, kFallo, c.encendidoAlFallar);
    EXPECT_DOUBLE_EQ(i.espera(Fecha{kFallo + c.ahora}, c.encendido), c.espera);
  }
  // No instant of the last failure: no wait, whatever the count.
  EXPECT_EQ(registro(7, std::nullopt, kEncendido).espera(Fecha{kFallo}, kEncendido), 0);
}

TEST(ClaveDeBloqueo, FailuresCountUpAndARightPasswordClearsThem) {
  Intentos i;
  // A new record is the same as one with no failures and neither time.
  EXPECT_EQ(i, registro(0, std::nullopt, std::nullopt));
  for (int n = 1; n <= 4; ++n) {
    i.fallo(Fecha{100.0 * n}, 10.0 * n);
    EXPECT_EQ(i.espera(Fecha{100.0 * n}, 10.0 * n), 0) << n;
  }
  i.fallo(Fecha{500}, 50);
  EXPECT_EQ(i, registro(5, 500, 50));
  EXPECT_EQ(i.espera(Fecha{500}, 50), 30);
  // The sixth failure sets the wait to 60 s; the uptime then goes from 60 to 65, so 55 remain
  // although the wall clock given has not moved.
  i.fallo(Fecha{510}, 60);
  EXPECT_EQ(i.espera(Fecha{510}, 65), 55);  // timed from the newest failure

  i.acierto();
  EXPECT_EQ(i, Intentos());
  EXPECT_EQ(i.espera(Fecha{520}, 70), 0);
  // After a right password the count starts afresh: four free failures again, and the fifth waits
  // 30 s.
  for (int n = 0; n < 4; ++n) i.fallo(Fecha{600}, 80);
  EXPECT_EQ(i.espera(Fecha{600}, 80), 0);
  i.fallo(Fecha{600}, 80);
  EXPECT_EQ(i.espera(Fecha{600}, 80), 30);
}

// Adding one to the largest value would overflow a signed integer, so the count stays there and
// the wait stays at its maximum.
TEST(ClaveDeBloqueo, CountStopsAtItsLargestValue) {
  Intentos i = registro(std::numeric_limits<std::int64_t>::max(), 1, 1);
  i.fallo(Fecha{2}, 2);
  EXPECT_EQ(i.fallos(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(i.espera(Fecha{2}, 2), Intentos::tope);
}

TEST(ClaveDeBloqueo, ThrottleJson) {
  Intentos i;
  // Times that were never set are left out of the JSON.
  EXPECT_EQ(plataforma::json::codificar(i), R"({"fallos":0})");
  for (int n = 0; n < 5; ++n) i.fallo(Fecha{86'400.5}, 1000.25);
  EXPECT_EQ(plataforma::json::codificar(i), R"({"fallos":5,"ultimo":86400.5,"encendidoAlFallar":1000.25})");
  EXPECT_EQ(plataforma::json::decodificar<Intentos>(plataforma::json::codificar(i)), i);
  // Only ultimo is a date, counted in seconds from the start of 2001, so 86400.5 becomes the
  // second day with the fraction dropped. The uptime stays a number.
  EXPECT_EQ(plataforma::json::codificar(i, plataforma::json::Fechas::iso8601),
            R"({"fallos":5,"ultimo":"2001-01-02T00:00:00Z","encendidoAlFallar":1000.25})");

  // The unknown member is ignored. Without an uptime the wall clock counts: 10 s have gone, less
  // than the uptime of 50, so 50 of the 60 remain.
  const Intentos sinEncendido = plataforma::json::decodificar<Intentos>(R"({"fallos":6,"ultimo":100,"otra":true})");
  EXPECT_EQ(sinEncendido, registro(6, 100, std::nullopt));
  EXPECT_EQ(sinEncendido.espera(Fecha{110}, 50), 50);

  // fallos is required and must be an integer: 1.5 is not rounded, nor is text turned into a
  // number.
  EXPECT_FALLO(plataforma::json::decodificar<Intentos>(R"({"ultimo":100})"), plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Intentos>(R"({"fallos":1.5})"),
               plataforma::json::ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(plataforma::json::decodificar<Intentos>(R"({"fallos":1,"encendidoAlFallar":"1"})"),
               plataforma::json::ErrorJSON::tipoEquivocado);
}

}  // namespace
