#include "SirelNucleo/Viaje/Tiempo/RedURLSession.h"

#include <gtest/gtest.h>

#include "Plataforma/red/ErrorDePeticion.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::red::ErrorDePeticion;
using sirel::RedURLSession;

// The version text comes from the application unchecked; it must not add lines to requests.
TEST(RedURLSession, AVersionOrSiteThatWouldAddHeaderLinesIsRefused) {
  EXPECT_FALLO(RedURLSession("2.3\r\nX-Inyectada: 1"), ErrorDePeticion::valorDeCabecera);
  EXPECT_FALLO(RedURLSession("2.3\v"), ErrorDePeticion::valorDeCabecera);
  EXPECT_FALLO(RedURLSession("2.3", "https://ejemplo.invalid\n"), ErrorDePeticion::valorDeCabecera);
  EXPECT_NO_THROW(RedURLSession("2.3 (beta)"));
}

}  // namespace
