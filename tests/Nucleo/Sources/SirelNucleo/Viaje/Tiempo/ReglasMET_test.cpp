/*
 * Checks the rules for asking the MET Norway forecast service politely: how coordinates, keys,
 * addresses and the agent text are written, when a stored reply may be reused, and how a new reply
 * changes the store. The expiry read from an HTTP date is kept with the body; it later decides
 * whether to ask at all, and the stored date text goes along with the request. A reply's status
 * and body then decide whether the entry is replaced, only extended or left alone. The current
 * time is an argument throughout, so a fixed instant serves every test that needs one.
 */
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"

#include <gtest/gtest.h>

#include "SirelNucleo/Lanzamiento/ServidorDeLaApp.h"

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;

// 2024-01-02T10:00:00Z
const Fecha kAhora = Fecha::desdeUnix(1704189600);

TEST(ReglasMET, CoordinatesRoundToFourDecimalsWithAPoint) {
  struct Caso {
    double grados;
    const char* texto;
  };
  // The double nearest to 12.34565 lies just below it, so four decimals give 12.3456 and not
  // 12.3457. A small negative value keeps its sign after rounding.
  const Caso casos[] = {
      {40.41678, "40.4168"}, {-3.70379, "-3.7038"},  {43.36, "43.3600"},     {0, "0.0000"},
      {-0.00001, "-0.0000"}, {0.00001, "0.0000"},    {-180, "-180.0000"},    {12.34565, "12.3456"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ReglasMET::coordenada(c.grados), c.texto) << c.grados;
  // Because the sign is kept, points just either side of zero have different keys and separate
  // entries.
  EXPECT_NE(ReglasMET::clave(-0.00001, 1), ReglasMET::clave(0.00001, 1));
}

// Key and address round the coordinates in the same way, so places that share a key also share a
// request.
TEST(ReglasMET, AddressKeyAgentAndLicence) {
  EXPECT_EQ(ReglasMET::clave(40.41678, -3.70379), "40.4168,-3.7038");
  EXPECT_EQ(ReglasMET::direccion(40.41678, -3.70379).texto(),
            "https://api.met.no/weatherapi/locationforecast/2.0/complete?lat=40.4168&lon=-3.7038");
  EXPECT_EQ(ReglasMET::direccion(1, 2, "otro.example").texto(),
            "https://otro.example/weatherapi/locationforecast/2.0/complete?lat=1.0000&lon=2.0000");
  EXPECT_EQ(ReglasMET::agente("3.1 (42)", "https://ejemplo.invalid"), "Velmoria/3.1 (42) https://ejemplo.invalid");
  EXPECT_EQ(ReglasMET::agente("3.1"), "Velmoria/3.1 https://" + std::string(kServidorDeLaApp));
  EXPECT_EQ(ReglasMET::pagina().texto(), "https://api.met.no/doc/License");
  EXPECT_EQ(ReglasMET::fuente, "Datos del tiempo: MET Norway (CC BY 4.0)");
}

TEST(ReglasMET, HttpDatesAreReadStrictlyOrGiveHalfAnHourFromNow) {
  const Fecha porDefecto = kAhora.mas(1800);
  struct Caso {
    const char* nombre;
    std::optional<std::string> texto;
    Fecha esperada;
  };
  // Spaces, tabs and no-break spaces are trimmed at the ends, but a line break is not. A readable
  // date is returned even when it has passed: the one in the third row is 34 hours before kAhora
  // and is not replaced by the default.
  const Caso casos[] = {
      {"an HTTP date", "Tue, 02 Jan 2024 10:30:00 GMT", Fecha::desdeUnix(1704191400)},
      {"blanks trimmed", " \tTue, 02 Jan 2024 10:30:00 GMT\t\u00a0", Fecha::desdeUnix(1704191400)},
      {"in the past, kept", "Mon, 01 Jan 2024 00:00:00 GMT", Fecha::desdeUnix(1704067200)},
      {"leap day", "Thu, 29 Feb 2024 12:00:00 GMT", Fecha::desdeUnix(1709208000)},
      {"absent", std::nullopt, porDefecto},
      {"a bare 0", "0", porDefecto},
      {"empty", "", porDefecto},
      {"line break not trimmed", "Tue, 02 Jan 2024 10:30:00 GMT\n", porDefecto},
      {"another zone", "Tue, 02 Jan 2024 10:30:00 PST", porDefecto},
      {"single-digit day", "Tue, 2 Jan 2024 10:30:00 GMT", porDefecto},
      {"no such day", "Fri, 30 Feb 2024 10:30:00 GMT", porDefecto},
      {"29 February of a common year", "Thu, 29 Feb 2023 10:30:00 GMT", porDefecto},
      {"hour 24", "Tue, 02 Jan 2024 24:00:00 GMT", porDefecto},
      {"lower-case month", "Tue, 02 jan 2024 10:30:00 GMT", porDefecto},
      {"asctime form", "Tue Jan  2 10:30:00 2024", porDefecto},
      {"ISO 8601", "2024-01-02T10:30:00Z", porDefecto},
  };
  for (const Caso& c : casos) EXPECT_EQ(ReglasMET::fechaHTTP(c.texto, kAhora), c.esperada) << c.nombre;
}

// An entry is fresh only while its expiry lies strictly after now: one second ahead needs no
// request, but an expiry equal to now does. The stored date is passed on unchanged, and an entry
// without one leads to a request without a condition, just as a missing entry does.
TEST(ReglasMET, WhatToAskForFollowsTheStoredEntry) {
  const GuardadosDeRed mapa = {
      {"fresca", {plataforma::base::bytesDe("{}"), kAhora.mas(1), "Mon, 01 Jan 2024 00:00:00 GMT"}},
      {"justo", {plataforma::base::bytesDe("{}"), kAhora, "Mon, 01 Jan 2024 00:00:00 GMT"}},
      {"vieja", {plataforma::base::bytesDe("{}"), kAhora.mas(-1), "Mon, 01 Jan 2024 00:00:00 GMT"}},
      {"sinFecha", {plataforma::base::bytesDe("{}"), kAhora.mas(-1), std::nullopt}},
  };
  EXPECT_EQ(ReglasMET::quePedir(mapa, "otra", kAhora), PeticionDeRed::pedir(std::nullopt));
  EXPECT_EQ(ReglasMET::quePedir(mapa, "fresca", kAhora), PeticionDeRed::noHaceFalta());
  EXPECT_EQ(ReglasMET::quePedir(mapa, "justo", kAhora), PeticionDeRed::pedir("Mon, 01 Jan 2024 00:00:00 GMT"));
  EXPECT_EQ(ReglasMET::quePedir(mapa, "vieja", kAhora), PeticionDeRed::pedir("Mon, 01 Jan 2024 00:00:00 GMT"));
  EXPECT_EQ(ReglasMET::quePedir(mapa, "sinFecha", kAhora), PeticionDeRed::pedir(std::nullopt));
}

// Only a 200 with an acceptable body replaces an entry, and it replaces all of it. A 304 confirms
// the stored body, so the new expiry is taken but the old date "antes" stays, even though
// "despues" is supplied. Other statuses change nothing, even with a valid body.
TEST(ReglasMET, HowAReplyChangesTheMap) {
  const GuardadoDeRed previa{plataforma::base::bytesDe("[1]"), kAhora.mas(-60), "antes"};
  const auto nuevo = plataforma::base::bytesDe("{\"b\":2}");
  const Fecha expira = kAhora.mas(3600);
  struct Caso {
    const char* nombre;
    bool conPrevia;
    std::int64_t estado;
    std::optional<plataforma::base::Bytes> cuerpo;
    bool cambia;
    // What the map should hold under "k" afterwards; nullopt means that no entry may exist.
    std::optional<GuardadoDeRed> queda;
  };
  const Caso casos[] = {
      {"200 stores", false, 200, nuevo, true, GuardadoDeRed{nuevo, expira, "despues"}},
      {"200 replaces whole", true, 200, nuevo, true, GuardadoDeRed{nuevo, expira, "despues"}},
      {"200 without body", true, 200, std::nullopt, false, previa},
      {"200 not JSON", true, 200, plataforma::base::bytesDe("<html>"), false, previa},
      {"200 bare number", false, 200, plataforma::base::bytesDe("42"), false, std::nullopt},
      {"304 moves the expiry only", true, 304, std::nullopt, true, GuardadoDeRed{previa.cuerpo, expira, "antes"}},
      {"304 without an entry", false, 304, std::nullopt, false, std::nullopt},
      {"500", true, 500, nuevo, false, previa},
      {"302", true, 302, nuevo, false, previa},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Built afresh for each case, with a second entry that must come through untouched.
    GuardadosDeRed mapa = {{"otra", previa}};
    if (c.conPrevia) mapa["k"] = previa;
    EXPECT_EQ(ReglasMET::apuntar(mapa, "k", c.estado, c.cuerpo, expira, std::optional<std::string>("despues"),
                                 ReglasMET::esJSON),
              c.cambia);
    // find is used because operator[] would create the very entry whose absence some cases check.
    const auto it = mapa.find("k");
    EXPECT_EQ(it == mapa.end() ? std::nullopt : std::optional(it->second), c.queda);
    EXPECT_EQ(mapa.at("otra"), previa);
  }
  // The stored expiry already equals the new one, so the result says that the reply was applied,
  // not that a value differs.
  GuardadosDeRed mapa = {{"k", {previa.cuerpo, expira, "antes"}}};
  EXPECT_TRUE(ReglasMET::apuntar(mapa, "k", 304, std::nullopt, expira, std::nullopt, ReglasMET::esJSON))
      << "a 304 that moves nothing still counts as a change";
}

// This is the check handed to apuntar above. It is stricter than JSON itself, where a bare number
// or null is a valid document. The body must be exactly one object or array: blanks around it are
// fine, but a second value after it, a truncated text or a byte that is not UTF-8 is refused.
TEST(ReglasMET, OnlyJsonObjectsAndArraysAreKept) {
  struct Caso {
    const char* cuerpo;
    bool vale;
  };
  const Caso casos[] = {
      {"{}", true},        {"[]", true},       {" \n{\"a\":[1,2]}\n", true}, {"42", false},
      {"true", false},     {"\"texto\"", false}, {"null", false},          {"", false},
      {"{\"a\":", false},  {"{} {}", false},   {"<html></html>", false},   {"{\"a\":\"\xff\"}", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(ReglasMET::esJSON(plataforma::base::bytesDe(c.cuerpo)), c.vale) << c.cuerpo;
}

}  // namespace
