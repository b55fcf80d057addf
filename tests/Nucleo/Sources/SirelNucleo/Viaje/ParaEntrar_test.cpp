#include "SirelNucleo/Viaje/ParaEntrar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using json::ErrorJSON;
using pruebas::viaje::CasoDeLectura;
using sirel::DocumentoDeEntrada;
using sirel::EntradaDePais;
using sirel::ParaEntrar;
using sirel::Tramite;
using sirel::VacunaPedida;
using sirel::VisadoDeEntrada;

std::string fixture(const char* nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  const auto ruta = std::filesystem::path(datos ? datos : "tests/datos") / "referencias" / nombre;
  const auto bytes = pruebas::leer(ruta);
  return std::string(bytes.begin(), bytes.end());
}

const ParaEntrar::Fichero& muestra() {
  static const ParaEntrar::Fichero f = ParaEntrar::Fichero::decodificar(fixture("entrada.json"));
  return f;
}

TEST(ParaEntrar, ReadsEveryFieldOfTheSample) {
  const ParaEntrar::Fichero& f = muestra();
  EXPECT_EQ(f.comprobado, "nunca");
  EXPECT_EQ(f.dominiosOficiales, (std::vector<std::string>{"gob.es", "example.org"}));
  EXPECT_EQ(f.cita.url, "https://citas.gob.es/");
  ASSERT_EQ(f.paises.size(), 4u);
  const EntradaDePais& xx = f.paises[1];
  EXPECT_EQ(xx.documento, DocumentoDeEntrada::segunNacionalidad);
  EXPECT_EQ(xx.visado, VisadoDeEntrada::autorizacion);
  EXPECT_EQ(xx.documentoNota, "nota del documento");
  EXPECT_EQ(xx.visadoNota, "nota del visado");
  EXPECT_EQ(xx.tramites.size(), 3u);
  EXPECT_EQ(xx.obligatorias, (std::vector<VacunaPedida>{{"fiebreAmarilla", "llega de zona de riesgo"}, {"rabia", {}}}));
  EXPECT_EQ(xx.recomendadas, (std::vector<std::string>{"rabia", "otra"}));
  EXPECT_EQ(xx.notaVacunas, "nota de vacunas");
  // Neither document nor visa (a null counts as absent), and empty vaccine lists.
  const EntradaDePais& vacio = f.paises[2];
  EXPECT_FALSE(vacio.documento);
  EXPECT_FALSE(vacio.visado);
  EXPECT_EQ(vacio.obligatorias, std::vector<VacunaPedida>{});
  EXPECT_EQ(vacio.recomendadas, std::vector<std::string>{});
  EXPECT_FALSE(f.paises[0].obligatorias);
  EXPECT_FALSE(f.paises[0].recomendadas);
}

TEST(ParaEntrar, RefusesWhatTheFormatDoesNotTake) {
  using Caso = CasoDeLectura<ParaEntrar::Fichero>;
  const auto leido = [](const ParaEntrar::Fichero& f) { return f.paises.size() == 4; };
  const Caso casos[] = {
      {"a row without tramites", [](json::Json& j) { j["paises"][0].erase("tramites"); }, ErrorJSON::faltaClave},
      {"a row without actualizada", [](json::Json& j) { j["paises"][0].erase("actualizada"); },
       ErrorJSON::faltaClave},
      {"no comprobado", [](json::Json& j) { j.erase("comprobado"); }, ErrorJSON::faltaClave},
      {"no cita", [](json::Json& j) { j.erase("cita"); }, ErrorJSON::faltaClave},
      {"a cita without fuente", [](json::Json& j) { j["cita"].erase("fuente"); }, ErrorJSON::faltaClave},
      {"a vaccine without nombre", [](json::Json& j) { j["vacunas"][0].erase("nombre"); }, ErrorJSON::faltaClave},
      {"a required vaccine without its key", [](json::Json& j) { j["paises"][1]["obligatorias"][1].erase("vacuna"); },
       ErrorJSON::faltaClave},
      {"a visa case in another case", [](json::Json& j) { j["paises"][0]["visado"] = "No"; },
       ErrorJSON::valorNoValido},
      {"an unknown document", [](json::Json& j) { j["paises"][0]["documento"] = "dni"; }, ErrorJSON::valorNoValido},
      {"a domain that is no text", [](json::Json& j) { j["dominiosOficiales"][1] = 3; }, ErrorJSON::tipoEquivocado},
      {"tramites null", [](json::Json& j) { j["paises"][0]["tramites"] = nullptr; }, ErrorJSON::tipoEquivocado},
      {"paises an object", [](json::Json& j) { j["paises"] = json::Json::object(); }, ErrorJSON::tipoEquivocado},
      {"an unknown key anywhere is ignored", [](json::Json& j) { j["otra"] = {1, 2}; }, std::nullopt, leido},
      {"a null optional note reads as absent",
       [](json::Json& j) { j["paises"][1]["visadoNota"] = nullptr; }, std::nullopt,
       [](const ParaEntrar::Fichero& f) { return !f.paises[1].visadoNota.has_value(); }},
  };
  pruebas::viaje::comprobarLecturas(json::analizar(fixture("entrada.json")), casos);
  EXPECT_FALLO(ParaEntrar::Fichero::decodificar("{\"comprobado\": "), ErrorJSON::malFormado);
}

TEST(ParaEntrar, AbsentAndEmptyVaccineListsStayApart) {
  EntradaDePais sin{.codigo = "FR", .fuente = "f", .actualizada = "a"};
  EntradaDePais vacias = sin;
  vacias.obligatorias.emplace();
  vacias.recomendadas.emplace();
  EXPECT_NE(sin, vacias);
  EXPECT_NE(std::hash<EntradaDePais>{}(sin), std::hash<EntradaDePais>{}(vacias));
  const std::string escritoSin = json::codificar(sin);
  const std::string escritoVacias = json::codificar(vacias);
  EXPECT_EQ(escritoSin, R"({"codigo":"FR","fuente":"f","actualizada":"a","tramites":[]})");
  EXPECT_EQ(escritoVacias,
            R"({"codigo":"FR","fuente":"f","actualizada":"a","tramites":[],"obligatorias":[],"recomendadas":[]})");
  EXPECT_EQ(json::decodificar<EntradaDePais>(escritoSin), sin);
  EXPECT_EQ(json::decodificar<EntradaDePais>(escritoVacias), vacias);
}

TEST(ParaEntrar, TheWholeSampleWritesAndReadsBackEqual) {
  const std::string escrito = json::codificar(muestra());
  EXPECT_EQ(ParaEntrar::Fichero::decodificar(escrito), muestra());
  EXPECT_THAT(escrito, ::testing::HasSubstr(R"("documento":"segunNacionalidad")"));
  EXPECT_THAT(escrito, ::testing::Not(::testing::HasSubstr("desconocida")));
}

struct CasoOficial {
  const char* url;
  bool oficial;
};

TEST(ParaEntrar, OfficialLinks) {
  const std::vector<std::string> dominios = {"gob.es", "example.org"};
  const CasoOficial casos[] = {
      {"https://gob.es", true},
      {"https://gob.es/", true},
      {"https://www.gob.es", true},
      {"https://a.b.gob.es/ruta?q=1#f", true},
      {"https://www.gob.es:8443/x", true},
      {"https://WWW.GOB.ES/", true},           // lower-cased before comparing
      {"https://example.org?x=@y", true},      // an at sign after the authority plays no part
      {"https://gob.es:/", true},              // an empty port
      {"http://gob.es", false},
      {"HTTPS://gob.es", false},
      {"Https://gob.es", false},
      {"ftp://gob.es", false},
      {"https://xgob.es", false},              // glued on without a dot
      {"https://gob.es.example.com", false},   // the domain followed by more labels
      {"https://gob.es.", false},              // a trailing dot
      {"https://user@gob.es", false},
      {"https://user:clave@gob.es", false},
      {"https://:clave@gob.es", false},
      {"https://@gob.es", false},              // an empty user name is still one
      {"https://gob.es@evil.com", false},
      {"https://evil.com/@gob.es", false},
      {"https://%67ob.es", false},             // a percent escape in the host
      {"https://g_ob.es", false},
      {"https://[::1]/", false},
      {"https://[v1.gob.es]/", false},
      {"https:///ruta", false},                // no host
      {"https:gob.es", false},                 // no authority
      {"//gob.es", false},                     // no scheme
      {"https://gob.es/ a", false},            // not a URL
      {"https://góbierno.gob.es", false},      // not ASCII, so not a URL
      {"", false},
  };
  for (const CasoOficial& c : casos) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ParaEntrar::esOficial(c.url, dominios), c.oficial);
  }
  // Domains are compared as stored.
  EXPECT_FALSE(ParaEntrar::esOficial("https://gob.es", {"GOB.ES"}));
  EXPECT_FALSE(ParaEntrar::esOficial("https://gob.es", {}));
}

// The steps written over Python's own URL splitter, on generated links.
TEST(ParaEntrar, OfficialLinksAgreeWithPythonsUrlSplitter) {
  const char* esquemas[] = {"https://", "https://", "http://", "HTTPS://", "ftp://", "//", "https:"};
  const char* usuarios[] = {"", "", "", "", "u@", "@", "u:p@", ":@"};
  const char* etiquetas[] = {"www", "gob", "es", "example", "org", "xgob", "GOB", "Es", "a-b", "7", "%41", "g_b"};
  const char* finales[] = {"gob.es", "gob.es", "example.org", "es", "GOB.ES", "Example.Org", "xgob.es", "gob.es.org", "org", ""};
  const char* puertos[] = {"", "", ":", ":443"};
  const char* restos[] = {"", "/", "/a/b", "/@x", "?q=@", "#f", "/gob.es"};
  std::mt19937 azar(20261227);
  const auto uno = [&](const auto& lista) { return lista[azar() % std::size(lista)]; };
  std::vector<std::string> urls;
  for (int n = 0; n < 4000; ++n) {
    std::string host;
    if (azar() % 20 == 0) {
      host = "[::1]";
    } else {
      const auto etiquetasDelHost = azar() % 3;
      for (std::uint32_t i = 0; i < etiquetasDelHost; ++i) host += std::string(uno(etiquetas)) + ".";
      host += uno(finales);
      if (azar() % 10 == 0) host += ".";
    }
    urls.push_back(std::string(uno(esquemas)) + uno(usuarios) + host + uno(puertos) + uno(restos));
  }
  std::string entrada;
  for (const std::string& u : urls) entrada += u + "\n";
  const auto salida = pruebas::conPython(R"(
import sys, urllib.parse
dominios = ["gob.es", "example.org", "es"]
permitidos = set("abcdefghijklmnopqrstuvwxyz0123456789.-")
def oficial(texto):
    try:
        partes = urllib.parse.urlsplit(texto)
        host = partes.hostname
    except ValueError:
        return False
    if not texto.startswith("https:") or "@" in partes.netloc or not host:
        return False
    if any(c not in permitidos for c in host):
        return False
    return any(host == d or host.endswith("." + d) for d in dominios)
for linea in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]:
    print(1 if oficial(linea) else 0)
)",
                                         entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream lineas(*salida);
  int oficiales = 0;
  for (const std::string& u : urls) {
    std::string linea;
    ASSERT_TRUE(std::getline(lineas, linea));
    const bool nuestro = ParaEntrar::esOficial(u, {"gob.es", "example.org", "es"});
    EXPECT_EQ(nuestro, linea == "1") << u;
    oficiales += nuestro;
  }
  // The generator reaches both answers.
  EXPECT_GT(oficiales, 100);
  EXPECT_LT(oficiales, 3900);
}

TEST(ParaEntrar, OfficialProceduresKeepTheirOrder) {
  EntradaDePais fila{.codigo = "XX", .fuente = "f", .actualizada = "a"};
  const std::string dominio = ParaEntrar::dominiosOficiales().at(0);
  fila.tramites = {{"uno", "https://" + dominio + "/uno"},
                   {"ajeno", "https://" + dominio + ".example.com/"},
                   {"tres", "https://www." + dominio}};
  EXPECT_EQ(fila.tramitesOficiales(),
            (std::vector<Tramite>{{"uno", "https://" + dominio + "/uno"}, {"tres", "https://www." + dominio}}));
}

TEST(ParaEntrar, CountryAndVaccineLookups) {
  ASSERT_NE(ParaEntrar::pais("fr"), nullptr);
  EXPECT_EQ(ParaEntrar::pais("fr")->codigo, "FR");
  EXPECT_EQ(ParaEntrar::pais("Fr"), ParaEntrar::pais("FR"));
  for (const char* nada : {"FRA", " FR", "FR ", "", "XX"}) {
    SCOPED_TRACE(nada);
    EXPECT_EQ(ParaEntrar::pais(nada), nullptr);
  }
  const sirel::VacunaConocida& primera = ParaEntrar::vacunas().at(0);
  EXPECT_EQ(ParaEntrar::nombreDeVacuna(primera.clave), primera.nombre);
  EXPECT_EQ(ParaEntrar::nombreDeVacuna("FIEBREAMARILLA"), "FIEBREAMARILLA");
  EXPECT_EQ(ParaEntrar::nombreDeVacuna("noExiste"), "noExiste");
  EXPECT_EQ(ParaEntrar::nombreDeVacuna(""), "");
}

bool esHttps(const std::string& texto) { return texto.starts_with("https://"); }

TEST(ParaEntrar, TheShippedTable) {
  // One row per built-in card, in registry order.
  std::vector<std::string> codigos;
  for (const sirel::Pais& p : sirel::Paises::todos()) codigos.push_back(p.codigo);
  std::vector<std::string> filas;
  for (const EntradaDePais& e : ParaEntrar::todos()) filas.push_back(e.codigo);
  EXPECT_EQ(filas, codigos);

  for (const std::string& d : ParaEntrar::dominiosOficiales()) {
    SCOPED_TRACE(d);
    EXPECT_FALSE(d.empty());
    for (char c : d) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-');
  }
  std::set<std::string> claves;
  for (const sirel::VacunaConocida& v : ParaEntrar::vacunas()) EXPECT_TRUE(claves.insert(v.clave).second) << v.clave;
  EXPECT_TRUE(ParaEntrar::esOficial(ParaEntrar::cita().url));
  EXPECT_THAT(ParaEntrar::aviso(), ::testing::HasSubstr("antes de viajar"));

  for (const EntradaDePais& e : ParaEntrar::todos()) {
    SCOPED_TRACE(e.codigo);
    EXPECT_FALSE(e.fuente.empty());
    EXPECT_FALSE(e.actualizada.empty());
    if (e.fuente.find("://") != std::string::npos) {
      EXPECT_TRUE(ParaEntrar::esOficial(e.fuente)) << e.fuente;
    }
    EXPECT_EQ(e.tramitesOficiales(), e.tramites);
    for (const Tramite& t : e.tramites) EXPECT_TRUE(esHttps(t.url));
    for (const VacunaPedida& v : e.obligatorias.value_or(std::vector<VacunaPedida>{})) {
      EXPECT_TRUE(claves.count(v.vacuna)) << v.vacuna;
    }
    for (const std::string& v : e.recomendadas.value_or(std::vector<std::string>{})) {
      EXPECT_TRUE(claves.count(v)) << v;
    }
  }
}

TEST(ParaEntrarDeathTest, ABrokenTableStopsTheProgramWithItsMessage) {
  const std::string esperado = std::string(ParaEntrar::kMensajeDeFallo) + "\n";
  EXPECT_EQ(esperado, "Falta o está mal Viaje/Recursos/entrada.json\n");
  for (const char* roto : {"", "{", "{\"comprobado\": \"x\"}"}) {
    SCOPED_TRACE(roto);
    EXPECT_EXIT((void)ParaEntrar::leerODetener(roto), ::testing::KilledBySignal(SIGABRT), ::testing::Eq(esperado));
  }
}

}  // namespace
