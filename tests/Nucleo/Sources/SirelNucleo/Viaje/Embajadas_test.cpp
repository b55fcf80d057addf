/*
 * Checks the catalogue of offices abroad on a small sample and on the data shipped with the
 * program. The sample covers strict reading and the conversion of an office into a place, and a
 * made-up list covers the sort order. The shipped data is then compared with two outside
 * references: the country cards, whose own consulate must appear with equal values, and
 * libphonenumber, which must accept each phone for its region. The last loop goes through the file
 * itself, because lookups by known codes cannot reveal an unknown one.
 */
#include "SirelNucleo/Viaje/Embajadas.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"
#include "SirelNucleo/Viaje/OrdenDeNombres.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using json::ErrorJSON;
using pruebas::viaje::CasoDeLectura;
using sirel::Embajadas;
using sirel::Representacion;
using Tipo = sirel::Representacion::Tipo;

// Without the environment variable the path is relative, so the tests then have to run from the
// folder that contains tests/datos.
std::string fixture(const char* nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  const auto ruta = std::filesystem::path(datos ? datos : "tests/datos") / "referencias" / nombre;
  const auto bytes = pruebas::leer(ruta);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Embajadas, ReadsTheSample) {
  const Embajadas::Fichero f = Embajadas::Fichero::decodificar(fixture("embajadas.json"));
  EXPECT_EQ(f.fecha, "hoy");
  ASSERT_EQ(f.paises.at("FR").size(), 4u);
  // An empty list is readable here, though the shipped catalogue may not hold one.
  EXPECT_TRUE(f.paises.at("XX").empty());
  const Representacion& e = f.paises.at("FR")[2];
  EXPECT_EQ(e.tipo, Tipo::embajada);
  EXPECT_EQ(e.emergencia, "+33 2");
  EXPECT_EQ(e.correo, "a@b.fr");
  EXPECT_FALSE(f.paises.at("FR")[3].direccion);
  EXPECT_EQ(Embajadas::Fichero::decodificar(json::codificar(f)), f);
  EXPECT_EQ(json::codificar(f.paises.at("FR")[1]), R"({"tipo":"consulado","nombre":"Consulado sin ciudad","fuente":"f"})");
}

TEST(Embajadas, RefusesWhatTheFormatDoesNotTake) {
  using Caso = CasoDeLectura<Embajadas::Fichero>;
  // Each row edits the sample in one place and names the error expected; nullopt means it must
  // still read, with the extra function checking the result. The capital E of Embajada is refused
  // because the values of tipo match exactly.
  const Caso casos[] = {
      {"no fecha", [](json::Json& j) { j.erase("fecha"); }, ErrorJSON::faltaClave},
      {"no paises", [](json::Json& j) { j.erase("paises"); }, ErrorJSON::faltaClave},
      {"paises a list", [](json::Json& j) { j["paises"] = json::Json::array(); }, ErrorJSON::tipoEquivocado},
      {"a country not a list", [](json::Json& j) { j["paises"]["FR"] = "x"; }, ErrorJSON::tipoEquivocado},
      {"another tipo", [](json::Json& j) { j["paises"]["FR"][0]["tipo"] = "Embajada"; }, ErrorJSON::valorNoValido},
      {"no tipo", [](json::Json& j) { j["paises"]["FR"][0].erase("tipo"); }, ErrorJSON::faltaClave},
      {"no fuente", [](json::Json& j) { j["paises"]["FR"][0].erase("fuente"); }, ErrorJSON::faltaClave},
      {"a phone as a number", [](json::Json& j) { j["paises"]["FR"][0]["telefono"] = 33; }, ErrorJSON::tipoEquivocado},
      {"a null city reads as absent", [](json::Json& j) { j["paises"]["FR"][0]["ciudad"] = nullptr; }, std::nullopt,
       [](const Embajadas::Fichero& f) { return !f.paises.at("FR")[0].ciudad.has_value(); }},
  };
  pruebas::viaje::comprobarLecturas(json::analizar(fixture("embajadas.json")), casos);
}

Representacion oficina(Tipo tipo, const char* nombre, std::optional<std::string> ciudad) {
  return {.tipo = tipo, .nombre = nombre, .ciudad = std::move(ciudad), .fuente = "f"};
}

TEST(Embajadas, EmbassiesFirstThenByCity) {
  // The input works against the expected order where it can: Ávila comes before AVILA and avila,
  // and 10 before 2, so a sort that did nothing or took them as equal would show.
  std::vector<Representacion> lista = {
      oficina(Tipo::consulado, "c-zaragoza", "zaragoza"), oficina(Tipo::consulado, "c-avila", "Ávila"),
      oficina(Tipo::consulado, "c-sin", std::nullopt),     oficina(Tipo::embajada, "e-roma", "Roma"),
      oficina(Tipo::consulado, "c-Avila", "AVILA"),        oficina(Tipo::consulado, "c-distrito10", "Distrito 10"),
      oficina(Tipo::consulado, "c-avila2", "avila"),       oficina(Tipo::consulado, "c-distrito2", "Distrito 2"),
      oficina(Tipo::embajada, "e-sin", std::nullopt),      oficina(Tipo::consulado, "c-vacia", ""),
      oficina(Tipo::consulado, "c-burgos", "Burgos"),
  };
  Embajadas::ordenar(lista, plataforma::texto::Comparador("es_ES", sirel::kOrdenDeNombres));
  std::vector<std::string> nombres;
  for (const Representacion& r : lista) nombres.push_back(r.nombre);
  // No city and an empty one are equal and keep their order; letter case does not count, an
  // accent does; digit runs by value.
  EXPECT_EQ(nombres, (std::vector<std::string>{"e-sin", "e-roma", "c-sin", "c-vacia", "c-Avila", "c-avila2", "c-avila",
                                               "c-burgos", "c-distrito2", "c-distrito10", "c-zaragoza"}));
}

TEST(Embajadas, AnOfficeAsAPlace) {
  const Embajadas::Fichero f = Embajadas::Fichero::decodificar(fixture("embajadas.json"));
  const Representacion& embajada = f.paises.at("FR")[2];
  const auto sitio = embajada.comoSitio("es_ES");
  ASSERT_TRUE(sitio);
  EXPECT_EQ(sitio->nombre, "Embajada");
  EXPECT_EQ(sitio->direccion, "1 rue, París");
  EXPECT_EQ(sitio->telefono, "+33 1");
  EXPECT_EQ(sitio->web, "https://fr.example/");
  EXPECT_FALSE(sitio->correo);  // neither the e-mail nor the emergency line is carried
  EXPECT_EQ(sitio->tipo, sirel::TipoDeSitio::otros);
  // Each conversion makes a new place with a new id, unlike Representacion::id, which depends on
  // the name.
  EXPECT_NE(embajada.comoSitio("es_ES")->id, sitio->id);

  Representacion conCiudad = embajada;
  // An address that already holds the city, even in capitals, is kept as it is with nothing
  // appended.
  conCiudad.direccion = "1 rue, PARÍS 7";
  EXPECT_EQ(conCiudad.comoSitio("es_ES")->direccion, "1 rue, PARÍS 7");
  // Blanks alone count as no address, and without an address there is no place.
  conCiudad.direccion = " \t ";
  EXPECT_FALSE(conCiudad.comoSitio("es_ES"));
  EXPECT_FALSE(f.paises.at("FR")[3].comoSitio("es_ES"));
  // The same name, the same identity.
  Representacion otra = oficina(Tipo::consulado, "Embajada", "Niza");
  EXPECT_EQ(otra.id(), embajada.id());
}

TEST(Embajadas, TheShippedCatalogue) {
  EXPECT_FALSE(Embajadas::fecha().empty());
  const auto enlace = plataforma::red::Url::analizar(Embajadas::extranjerasEnEspana());
  ASSERT_TRUE(enlace);
  EXPECT_EQ(enlace->esquema(), "https");
  EXPECT_EQ(enlace->ruta(), "/es/consulta/embajadas-espana/");

  EXPECT_FALSE(Embajadas::de("FR").empty());
  EXPECT_TRUE(Embajadas::de("fr").empty());
  EXPECT_TRUE(Embajadas::de("").empty());

  using i18n::phonenumbers::PhoneNumber;
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  std::set<std::string> registro;
  for (const sirel::Pais& p : sirel::Paises::todos()) {
    SCOPED_TRACE(p.codigo);
    registro.insert(p.codigo);
    const std::vector<Representacion> lista = Embajadas::de(p.codigo);
    // The card's own office, with the card's values.
    if (p.consulado) {
      const sirel::Consulado& c = *p.consulado;
      // The five values are compared one by one, so a change made in only one of the two tables
      // fails here.
      const auto misma = std::find_if(lista.begin(), lista.end(), [&](const Representacion& r) {
        return r.nombre == c.nombre && r.ciudad == c.ciudad && r.direccion == c.direccion && r.telefono == c.telefono &&
               r.web == c.web;
      });
      EXPECT_NE(misma, lista.end()) << c.nombre;
    }
    bool consulados = false;
    for (const Representacion& r : lista) {
      SCOPED_TRACE(r.nombre);
      EXPECT_FALSE(r.fuente.empty());
      // Once a consulate has been seen, an embassy after it means the list is out of order.
      EXPECT_FALSE(consulados && r.tipo == Tipo::embajada);  // sorted
      consulados = r.tipo == Tipo::consulado;
      // The source may be plain text; only values that hold an address scheme must use https.
      for (const auto& direccion : {r.web, std::optional<std::string>(r.fuente)}) {
        if (direccion && direccion->find("://") != std::string::npos) {
          EXPECT_TRUE(direccion->starts_with("https://")) << *direccion;
        }
      }
      // The offices listed for MV have their phones checked as numbers of IN, because
      // IsValidNumberForRegion accepts a number only in the region it belongs to.
      const std::string region = p.codigo == "MV" ? "IN" : p.codigo;
      for (const auto& telefono : {r.telefono, r.emergencia}) {
        if (!telefono) continue;
        PhoneNumber numero;
        // Parse needs the region for numbers without an international prefix. A failure ends the
        // test, as numero would hold nothing worth validating.
        ASSERT_EQ(util.Parse(*telefono, region, &numero), PhoneNumberUtil::NO_PARSING_ERROR) << *telefono;
        EXPECT_TRUE(util.IsValidNumberForRegion(numero, region)) << *telefono;
      }
    }
  }
  // Every code the file holds is a registry code, in capitals.
  const Embajadas::Fichero f = Embajadas::Fichero::decodificar(*sirel::recursos::incrustado("embajadas"));
  // de answers an empty list for a code it does not have, so a mistyped key would go unnoticed in
  // the loop above unless the keys are read from the file.
  for (const auto& [codigo, lista] : f.paises) {
    EXPECT_TRUE(registro.contains(codigo)) << codigo;
    EXPECT_FALSE(lista.empty()) << codigo;
  }
}

}  // namespace
