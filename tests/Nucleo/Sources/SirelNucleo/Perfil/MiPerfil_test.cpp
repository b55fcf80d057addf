/*
 * Checks MiPerfil, a profile with a name, address, phones, contacts and medical data: how it joins
 * the name, when it counts as empty, how strictly its JSON is read, and how its contacts compare
 * and hash. completo() gives one profile with every field filled, which the JSON tests encode,
 * damage one key at a time and decode again. Expected failures are checked by error code through
 * EXPECT_FALLO. The tests share only kId and completo(), so they can run in any order.
 */
#include "SirelNucleo/Perfil/MiPerfil.h"

#include <gtest/gtest.h>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;

// The result is dereferenced during start-up, so the literal has to stay a valid UUID. It is
// written in lower case while the JSON comes out in upper case, so the round trip also covers the
// change of case.
const plataforma::base::Uuid kId = *plataforma::base::Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");

// The strict reading test indexes telefonos[1] and avisar[0], so the lists need at least two
// phones and one contact. The line feed in the address and the accented letters take escaping and
// non-ASCII text through the round trip.
MiPerfil completo() {
  MiPerfil p;
  p.nombre = "Lucía";
  p.apellidos = "Gómez Ruiz";
  p.direccion = "Calle Mayor 1\n28013 Madrid";
  p.correo = "lucia@example.com";
  p.telefonos = {"600 000 001", "+34 910 000 002"};
  p.avisar = {ContactoDeAviso{kId, "Ana", "hermana", "600 000 003"}};
  p.medico = DatosMedicos{"0+", "polen", "ninguna", "asma", "lentillas"};
  return p;
}

TEST(MiPerfil, NombreCompletoTrimsSpacesAndTabsAndSkipsEmptyParts) {
  struct Caso {
    const char* que;
    const char* nombre;
    const char* apellidos;
    const char* completo;
  } casos[] = {
      {"both", "Lucía", "Gómez Ruiz", "Lucía Gómez Ruiz"},
      {"name alone, padded", "  Lucía ", "", "Lucía"},
      {"surnames alone", "", "Gómez", "Gómez"},
      {"tabs and no-break spaces trimmed", "\tLucía\u00a0", " Gómez\t", "Lucía Gómez"},
      {"blank name dropped", " \t ", "Gómez", "Gómez"},
      {"line breaks are not trimmed", "Lucía\n", "Gómez", "Lucía\n Gómez"},
      {"inner spaces kept", "Ana  María", "", "Ana  María"},
      {"both empty", "", "", ""},
  };
  for (const auto& c : casos) {
    MiPerfil p;
    p.nombre = c.nombre;
    p.apellidos = c.apellidos;
    EXPECT_EQ(p.nombreCompleto(), c.completo) << c.que;
  }
}

// Emptiness is exact and nothing is trimmed first: a name of one space, which nombreCompleto would
// drop, already makes the profile non-empty. A list with one blank element counts as content too.
TEST(MiPerfil, VacioOnlyForTheEmptyProfile) {
  EXPECT_TRUE(MiPerfil{}.vacio());
  // The lambdas capture nothing, so they convert to plain function pointers. Each one changes a
  // single field of a fresh profile, which ties a failure to that field.
  const std::pair<const char*, void (*)(MiPerfil&)> cambios[] = {
      {"a name of one space", [](MiPerfil& p) { p.nombre = " "; }},
      {"surnames", [](MiPerfil& p) { p.apellidos = "x"; }},
      {"address", [](MiPerfil& p) { p.direccion = "x"; }},
      {"e-mail", [](MiPerfil& p) { p.correo = "x"; }},
      {"an empty phone number", [](MiPerfil& p) { p.telefonos.emplace_back(); }},
      {"a contact with empty texts", [](MiPerfil& p) { p.avisar.push_back(ContactoDeAviso{kId, "", "", ""}); }},
      {"other medical data", [](MiPerfil& p) { p.medico.otros = "x"; }},
      {"blood group", [](MiPerfil& p) { p.medico.grupoSanguineo = "A-"; }},
  };
  for (const auto& [que, cambiar] : cambios) {
    MiPerfil p;
    cambiar(p);
    EXPECT_FALSE(p.vacio()) << que;
    // The same small change must show in operator== as well, so vacio() and comparison with a
    // default profile agree.
    EXPECT_NE(p, MiPerfil{}) << que;
  }
}

TEST(MiPerfil, JsonWritesEveryKeyAndReadsBackEqual) {
  // The whole text is compared, which pins the key order and shows that empty fields are written
  // out. Leaving them out would make the result unreadable, because the reader requires the keys.
  EXPECT_EQ(plataforma::json::codificar(MiPerfil{}),
            R"({"nombre":"","apellidos":"","direccion":"","correo":"","telefonos":[],"avisar":[],)"
            R"("medico":{"grupoSanguineo":"","alergias":"","medicacion":"","enfermedades":"","otros":""}})");
  const MiPerfil p = completo();
  const std::string texto = plataforma::json::codificar(p);
  EXPECT_NE(texto.find(R"("avisar":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"Ana",)"
                       R"("relacion":"hermana","telefono":"600 000 003"}])"),
            std::string::npos)
      << texto;
  EXPECT_EQ(plataforma::json::decodificar<MiPerfil>(texto), p);
  EXPECT_EQ(plataforma::json::decodificar<MiPerfil>(plataforma::json::codificar(MiPerfil{})), MiPerfil{});
  // Order in the lists is the user's.
  MiPerfil alReves = p;
  // Equality compares the phones by position, so swapping two makes another profile, and neither
  // writing nor reading may sort them.
  std::swap(alReves.telefonos[0], alReves.telefonos[1]);
  EXPECT_NE(alReves, p);
  EXPECT_EQ(plataforma::json::decodificar<MiPerfil>(plataforma::json::codificar(alReves)), alReves);
}

// Every key at every level is required and must hold the right kind of value.
TEST(MiPerfil, JsonReadingIsStrictAtEveryLevel) {
  // Every case starts from a parsed valid document and spoils one thing, so the error can only
  // come from that change.
  const plataforma::json::Json bueno = plataforma::json::analizar(plataforma::json::codificar(completo()));
  struct Caso {
    const char* que;
    void (*estropear)(plataforma::json::Json&);
    // An erased key gives faltaClave; a value of the wrong kind, null included, gives
    // tipoEquivocado; a value of the right kind with unusable content, such as the id "1", gives
    // valorNoValido.
    ErrorJSON error;
  } casos[] = {
      {"no nombre", [](plataforma::json::Json& j) { j.erase("nombre"); }, ErrorJSON::faltaClave},
      {"no correo", [](plataforma::json::Json& j) { j.erase("correo"); }, ErrorJSON::faltaClave},
      {"no telefonos", [](plataforma::json::Json& j) { j.erase("telefonos"); }, ErrorJSON::faltaClave},
      {"no avisar", [](plataforma::json::Json& j) { j.erase("avisar"); }, ErrorJSON::faltaClave},
      {"no medico", [](plataforma::json::Json& j) { j.erase("medico"); }, ErrorJSON::faltaClave},
      {"medico without otros", [](plataforma::json::Json& j) { j["medico"].erase("otros"); }, ErrorJSON::faltaClave},
      {"contact without relacion", [](plataforma::json::Json& j) { j["avisar"][0].erase("relacion"); }, ErrorJSON::faltaClave},
      {"contact without id", [](plataforma::json::Json& j) { j["avisar"][0].erase("id"); }, ErrorJSON::faltaClave},
      {"null nombre", [](plataforma::json::Json& j) { j["nombre"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"numeric apellidos", [](plataforma::json::Json& j) { j["apellidos"] = 3; }, ErrorJSON::tipoEquivocado},
      {"telefonos as text", [](plataforma::json::Json& j) { j["telefonos"] = "600"; }, ErrorJSON::tipoEquivocado},
      {"a numeric phone", [](plataforma::json::Json& j) { j["telefonos"][1] = 600; }, ErrorJSON::tipoEquivocado},
      {"avisar as object", [](plataforma::json::Json& j) { j["avisar"] = plataforma::json::Json::object(); }, ErrorJSON::tipoEquivocado},
      {"a contact as text", [](plataforma::json::Json& j) { j["avisar"][0] = "Ana"; }, ErrorJSON::tipoEquivocado},
      {"id not a UUID", [](plataforma::json::Json& j) { j["avisar"][0]["id"] = "1"; }, ErrorJSON::valorNoValido},
      {"medico as text", [](plataforma::json::Json& j) { j["medico"] = "0+"; }, ErrorJSON::tipoEquivocado},
      {"medical text null", [](plataforma::json::Json& j) { j["medico"]["alergias"] = nullptr; }, ErrorJSON::tipoEquivocado},
  };
  for (const auto& c : casos) {
    // estropear edits in place, so each case works on its own copy and the next one starts from
    // the undamaged document.
    plataforma::json::Json j = bueno;
    c.estropear(j);
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(plataforma::json::decodificar<MiPerfil>(plataforma::json::texto(j)), c.error);
  }
  // An empty array is well-formed JSON, so the failure comes from the kind of the root and not
  // from parsing.
  EXPECT_FALLO(plataforma::json::decodificar<MiPerfil>("[]"), ErrorJSON::tipoEquivocado);
  // Keys it does not know are no reason to fail.
  plataforma::json::Json conMas = bueno;
  // The extra key is dropped on reading, and the result still equals the original profile.
  conMas["foto"] = true;
  EXPECT_EQ(plataforma::json::decodificar<MiPerfil>(plataforma::json::texto(conMas)), completo());
}

// Each entry differs from base in one field, and "Ana " shows that a trailing space counts. Hashes
// of unequal values may collide in general, so the hash check relies on these values not doing so.
TEST(ContactoDeAviso, EqualityAndHashReadEveryField) {
  const ContactoDeAviso base{kId, "Ana", "hermana", "600"};
  const ContactoDeAviso cambiados[] = {
      {plataforma::base::Uuid::nuevo(), "Ana", "hermana", "600"},
      {kId, "Ana ", "hermana", "600"},
      {kId, "Ana", "madre", "600"},
      {kId, "Ana", "hermana", "601"},
  };
  const std::hash<ContactoDeAviso> hash;
  for (const auto& otro : cambiados) {
    EXPECT_NE(otro, base);
    EXPECT_NE(hash(otro), hash(base)) << otro.nombre << otro.relacion << otro.telefono;
  }
  // Equal values must hash alike for use in unordered containers, which a copy shows.
  EXPECT_EQ(hash(ContactoDeAviso(base)), hash(base));
}

}  // namespace
