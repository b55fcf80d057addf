#include "SirelNucleo/Viaje/Tiempo/RedURLSession.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Plataforma/red/ErrorDePeticion.h"
#include "soporte/ServidorHTTPS.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::red::ErrorDePeticion;
using plataforma::red::ErrorDeRed;
using plataforma::red::Url;
using sirel::RedURLSession;

// The version text comes from the application unchecked; it must not add lines to requests.
TEST(RedURLSession, AVersionOrSiteThatWouldAddHeaderLinesIsRefused) {
  EXPECT_FALLO(RedURLSession("2.3\r\nX-Inyectada: 1"), ErrorDePeticion::valorDeCabecera);
  EXPECT_FALLO(RedURLSession("2.3\v"), ErrorDePeticion::valorDeCabecera);
  EXPECT_FALLO(RedURLSession("2.3", "https://ejemplo.invalid\n"), ErrorDePeticion::valorDeCabecera);
  EXPECT_NO_THROW(RedURLSession("2.3 (beta)"));
}

// A session built from an accepted version is a working client that checks what it talks to: a
// server whose certificate the system does not trust gets no request, plain HTTP is not tried,
// and a header field that would add a line is refused before anything is sent.
TEST(RedURLSession, ASessionSendsOnlyOverAVerifiedConnection) {
  using namespace std::chrono_literals;
  pruebas::ServidorHTTPS servidor([](const pruebas::PeticionRecibida&) {
    pruebas::RespuestaDePrueba r;
    r.estado = 200;
    r.cuerpo = "{}";
    return r;
  });
  RedURLSession red("2.3 (beta)");
  EXPECT_FALLO(red.pedir(*Url::analizar(servidor.direccion("/tiempo")), {}, 60s), ErrorDeRed::seguridad);
  const std::string http = "http://127.0.0.1:" + std::to_string(servidor.puerto()) + "/tiempo";
  EXPECT_FALLO(red.pedir(*Url::analizar(http), {}, 60s), ErrorDeRed::direccion);
  EXPECT_FALLO(red.pedir(*Url::analizar(servidor.direccion("/tiempo")), {{"X-Otro", "1\r\nX-Inyectada: 1"}}, 60s),
               ErrorDePeticion::valorDeCabecera);
  EXPECT_TRUE(servidor.peticiones().empty()) << "a request reached an unverified server";
}

}  // namespace
