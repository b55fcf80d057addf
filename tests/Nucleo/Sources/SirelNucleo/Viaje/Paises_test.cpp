#include "SirelNucleo/Viaje/Paises.h"

#include <gtest/gtest.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using sirel::CampoDePais;
using sirel::CampoSinComprobar;
using sirel::Emergencias;
using sirel::LadoDeConducir;
using sirel::Pais;
using sirel::Paises;

constexpr std::nullopt_t no = std::nullopt;

// The office of a row: its name and city, and which of the other four fields may hold data
// (where the office publishes them); the others must stay absent.
struct Oficina {
  const char* nombre;
  const char* ciudad;
  bool direccion, telefono, telefonoEmergenciaConsular, web;
};

// One built-in card as it must be, electricity included.
struct Fila {
  const char* codigo;
  const char* nombre;
  const char* moneda;
  Emergencias emergencias;
  LadoDeConducir conduce;
  bool oficial;
  bool propina;
  std::optional<Oficina> oficina;
  std::vector<std::string> enchufes;
  std::int64_t voltaje;
  std::optional<std::int64_t> frecuencia;
  std::optional<std::string> nota;
};

const std::vector<Fila>& filas() {
  static const std::vector<Fila> lista = {
    {"FR", "Francia", "EUR", {"112", "17", "15", "18"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en París", "París", true, true, true, true},
     {"C", "E"}, 230, 50, no},
    {"PT", "Portugal", "EUR", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Lisboa", "Lisboa", true, true, true, false},
     {"C", "E", "F"}, 230, 50, no},
    {"IT", "Italia", "EUR", {"112", no, "118", "115"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Roma", "Roma", true, true, true, true},
     {"C", "F", "L"}, 230, 50, no},
    {"GB", "Reino Unido", "GBP", {"999", no, no, no}, LadoDeConducir::izquierda, true, false,
     Oficina{"Consulado General de España en Londres", "Londres", true, true, true, true},
     {"G", "D", "M"}, 230, 50, no},
    {"DE", "Alemania", "EUR", {"112", "110", "112", "112"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Alemania", "Berlín", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"MA", "Marruecos", "MAD", {no, "190", no, "150"}, LadoDeConducir::derecha, false, false,
     no,
     {"C", "E"}, 220, 50, no},
    {"US", "Estados Unidos", "USD", {"911", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Sección Consular de la Embajada de España en Washington", "Washington", true, true, true, true},
     {"A", "B"}, 120, 60, no},
    {"NL", "Países Bajos", "EUR", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Ámsterdam", "Ámsterdam", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"BE", "Bélgica", "EUR", {"112", "101", "100", "100"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Bruselas", "Bruselas", true, true, true, true},
     {"C", "E"}, 230, 50, no},
    {"CH", "Suiza", "CHF", {"112", "117", "144", "118"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Berna", "Berna", true, true, true, true},
     {"C", "J"}, 230, 50, no},
    {"AD", "Andorra", "EUR", {no, "110", "118", "118"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Andorra la Vella", "Andorra la Vella", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"GR", "Grecia", "EUR", {"112", "100", "166", "199"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Grecia", "Atenas", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"IE", "Irlanda", "EUR", {"999 / 112", no, no, no}, LadoDeConducir::izquierda, true, false,
     Oficina{"Embajada de España en Irlanda", "Dublín", false, false, true, true},
     {"G"}, 230, 50, no},
    {"AT", "Austria", "EUR", {"112", "133", "144", "122"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Austria", "Viena", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"CZ", "República Checa", "CZK", {"112", "158", no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en la República Checa", "Praga", true, true, true, true},
     {"C", "E"}, 230, 50, no},
    {"PL", "Polonia", "PLN", {"112", "997", no, "998"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Varsovia", "Varsovia", true, true, true, true},
     {"C", "E"}, 230, 50, no},
    {"MX", "México", "MXN", {"911", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en México", "Ciudad de México", true, true, true, false},
     {"A", "B"}, 120, 60, "120 V o 127 V según la instalación"},
    {"TR", "Turquía", "TRY", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Ankara", "Ankara", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"HR", "Croacia", "EUR", {"112", "192", "194", "193"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Zagreb", "Zagreb", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"HU", "Hungría", "HUF", {"112", "107", "104", no}, LadoDeConducir::derecha, false, true,
     Oficina{"Embajada de España en Hungría", "Budapest", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"DK", "Dinamarca", "DKK", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Dinamarca", "Copenhague", true, true, true, false},
     {"C", "E", "F", "K"}, 230, 50, no},
    {"SE", "Suecia", "SEK", {"112", no, no, no}, LadoDeConducir::derecha, true, false,
     Oficina{"Embajada de España en Estocolmo", "Estocolmo", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"NO", "Noruega", "NOK", {"112", no, "113", no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Noruega", "Oslo", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"RO", "Rumanía", "RON", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Bucarest", "Bucarest", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"AR", "Argentina", "ARS", {no, "101", "107", "100"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en Buenos Aires", "Buenos Aires", true, true, true, false},
     {"C", "I"}, 220, 50, no},
    {"CU", "Cuba", "CUP", {no, "106", "104", "105"}, LadoDeConducir::derecha, false, false,
     Oficina{"Consulado General de España en La Habana", "La Habana", true, true, true, false},
     {"A", "B", "C", "L"}, 110, 60, no},
    {"DO", "República Dominicana", "DOP", {"911", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en la República Dominicana", "Santo Domingo", true, true, true, true},
     {"A", "B", "C"}, 120, 60, no},
    {"CO", "Colombia", "COP", {"123", "112", no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Colombia", "Bogotá", true, true, true, true},
     {"A", "B"}, 120, 60, no},
    {"PE", "Perú", "PEN", {no, "105", no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Lima", "Lima", true, true, true, true},
     {"A", "B", "C"}, 220, 60, no},
    {"BR", "Brasil", "BRL", {no, "190", "192", no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Brasil", "Brasilia", true, true, true, true},
     {"C", "N"}, 127, 60, "127 V o 220 V según la región: mira la etiqueta del enchufe"},
    {"EG", "Egipto", "EGP", {no, "122", "123", "180"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Egipto", "El Cairo", true, true, true, true},
     {"C", "F"}, 220, 50, no},
    {"JP", "Japón", "JPY", {no, "110", "119", "119"}, LadoDeConducir::izquierda, true, false,
     Oficina{"Embajada de España en Japón", "Tokio", true, true, true, true},
     {"A", "B"}, 100, no, "50 Hz en el este (Tokio, Sapporo) y 60 Hz en el oeste (Osaka, Kioto, Hiroshima)"},
    {"TH", "Tailandia", "THB", {no, "1155 (policía turística)", no, no}, LadoDeConducir::izquierda, true, false,
     Oficina{"Embajada de España en Tailandia", "Bangkok", true, true, true, false},
     {"A", "B", "C", "O"}, 230, 50, no},
    {"MV", "Maldivas", "MVR", {no, "119", no, no}, LadoDeConducir::izquierda, false, false,
     Oficina{"Embajada de España en Nueva Delhi (acreditada en Maldivas)", "Nueva Delhi", true, true, true, false},
     {"D", "G", "J", "K", "L"}, 230, 50, no},
    {"CN", "China", "CNY", {no, "110", "120", "119"}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en China", "Pekín", true, true, true, true},
     {"A", "I"}, 220, 50, no},
    {"IS", "Islandia", "ISK", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     no,
     {"C", "F"}, 230, 50, no},
    {"FI", "Finlandia", "EUR", {"112", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Finlandia", "Helsinki", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"MT", "Malta", "EUR", {"112", "191", "196", "199"}, LadoDeConducir::izquierda, true, false,
     Oficina{"Embajada de España en Malta", "Ta´Xbiex", true, true, true, true},
     {"G"}, 230, 50, no},
    {"LU", "Luxemburgo", "EUR", {"112", "113", no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Luxemburgo", "Luxemburgo", true, true, true, true},
     {"C", "F"}, 230, 50, no},
    {"CA", "Canadá", "CAD", {"911", no, no, no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Canadá", "Ottawa", true, true, true, true},
     {"A", "B"}, 120, 60, no},
    {"TN", "Túnez", "TND", {no, "197", "190", no}, LadoDeConducir::derecha, false, false,
     Oficina{"Embajada de España en Túnez", "Túnez", true, true, true, true},
     {"C", "E"}, 230, 50, no},
    {"ES", "España", "EUR", {"112", no, no, no}, LadoDeConducir::derecha, true, true,
     no,
     {"C", "F"}, 230, 50, no},
  };
  return lista;
}

constexpr const char* kMinisterio =
    "https://www.exteriores.gob.es/es/ServiciosAlCiudadano/Paginas/Detalle-recomendaciones-de-viaje.aspx?trc=";
constexpr const char* kWikipediaElectricidad = "https://en.wikipedia.org/wiki/Mains_electricity_by_country";

bool esDelMinisterio(const std::string& direccion) { return direccion.starts_with(kMinisterio); }

TEST(Paises, TheCardsAreTheTableRowsInOrderWithTheirElectricity) {
  const std::vector<Pais>& todos = Paises::todos();
  ASSERT_EQ(todos.size(), filas().size());
  for (std::size_t i = 0; i < todos.size(); ++i) {
    const Fila& f = filas()[i];
    const Pais& p = todos[i];
    SCOPED_TRACE(f.codigo);
    EXPECT_EQ(p.codigo, f.codigo);
    EXPECT_EQ(p.nombre, f.nombre);
    EXPECT_EQ(p.moneda, f.moneda);
    EXPECT_EQ(p.emergencias, f.emergencias);
    EXPECT_EQ(p.conduce, f.conduce);
    EXPECT_EQ(p.conduceFuenteOficial, f.oficial);
    EXPECT_EQ(p.propina.has_value(), f.propina);
    EXPECT_EQ(p.enchufes, f.enchufes);
    EXPECT_EQ(p.voltaje, f.voltaje);
    EXPECT_EQ(p.frecuencia, f.frecuencia);
    EXPECT_EQ(p.notaElectricidad, f.nota);
    EXPECT_FALSE(p.electricidadFuenteOficial);
    ASSERT_EQ(p.consulado.has_value(), f.oficina.has_value());
    if (f.oficina) {
      const sirel::Consulado& c = *p.consulado;
      EXPECT_EQ(c.nombre, f.oficina->nombre);
      EXPECT_EQ(c.ciudad, f.oficina->ciudad);
      // A field the office does not publish is never filled.
      if (!f.oficina->direccion) {
        EXPECT_FALSE(c.direccion);
      }
      if (!f.oficina->telefono) {
        EXPECT_FALSE(c.telefono);
      }
      if (!f.oficina->telefonoEmergenciaConsular) {
        EXPECT_FALSE(c.telefonoEmergenciaConsular);
      }
      if (!f.oficina->web) {
        EXPECT_FALSE(c.web);
      }
    }
  }
  EXPECT_EQ(Paises::pais("HU")->propina,
            "Mirar si la factura ya incluye el servicio («service included», 10-15 %); si no está incluido y el trato "
            "fue bueno, lo habitual es un 10 %.");
  EXPECT_EQ(Paises::pais("ES")->propina,
            "No es obligatoria: los precios ya incluyen el servicio. Es habitual en bares, restaurantes, hoteles y "
            "taxis, entre un 5 y un 10 % de la cuenta.");
  EXPECT_EQ(Paises::pais("MT")->consulado->ciudad, "Ta\u00B4Xbiex");
  EXPECT_EQ(Paises::pais("IT")->consulado->direccion, "Via Campo Marzio, 34");
  EXPECT_TRUE(Paises::pais("FR")->consulado->direccion->ends_with("Paris"));

  std::unordered_set<Pais> distintas(todos.begin(), todos.end());
  EXPECT_EQ(distintas.size(), todos.size());
}

TEST(Paises, EveryFieldCitesThePageItWasTakenFrom) {
  const std::string iso4217 =
      "https://www.six-group.com/dam/download/financial-information/data-center/iso-currrency/lists/list-one.xml";
  const std::string turismo = "https://www.spain.info/es/consejos-viaje/";
  const std::string trafico = "https://en.wikipedia.org/wiki/Left-_and_right-hand_traffic";
  const std::string oficinas = "https://www.exteriores.gob.es";
  EXPECT_EQ(Paises::wikipediaElectricidad(), kWikipediaElectricidad);
  for (const Fila& f : filas()) {
    SCOPED_TRACE(f.codigo);
    const std::string codigo = f.codigo;
    const sirel::FuentesDePais& fuentes = Paises::pais(codigo)->fuentes;
    std::set<CampoDePais> esperados = {CampoDePais::moneda, CampoDePais::emergencias, CampoDePais::enchufes,
                                       CampoDePais::voltaje, CampoDePais::conduce};
    if (f.oficina) esperados.insert(CampoDePais::consulado);
    if (f.propina) esperados.insert(CampoDePais::propina);
    std::set<CampoDePais> hay;
    for (const auto& [campo, direccion] : fuentes.direcciones) hay.insert(campo);
    EXPECT_EQ(hay, esperados);

    EXPECT_EQ(fuentes.de(CampoDePais::moneda), iso4217);
    EXPECT_EQ(fuentes.de(CampoDePais::enchufes), kWikipediaElectricidad);
    EXPECT_EQ(fuentes.de(CampoDePais::voltaje), kWikipediaElectricidad);
    const bool espana = codigo == "ES";
    const std::string emergencias = fuentes.de(CampoDePais::emergencias).value_or("");
    const std::string conduce = fuentes.de(CampoDePais::conduce).value_or("");
    if (espana) {
      EXPECT_EQ(emergencias, turismo + "seguridad/");
      EXPECT_EQ(conduce, turismo + "conducir-normativa/");
      EXPECT_EQ(fuentes.de(CampoDePais::propina), turismo + "moneda-billetes/");
    } else {
      EXPECT_TRUE(esDelMinisterio(emergencias)) << emergencias;
      // An official driving side comes from the ministry, any other from the encyclopaedia.
      if (f.oficial) {
        EXPECT_EQ(conduce, emergencias);
      } else {
        EXPECT_EQ(conduce, trafico);
      }
      if (f.propina) {
        EXPECT_EQ(fuentes.de(CampoDePais::propina), emergencias);
      }
    }
    if (f.oficina) {
      const std::string consulado = *fuentes.de(CampoDePais::consulado);
      if (codigo == "MX") {
        EXPECT_EQ(consulado, oficinas + "/Consulados/mexico/es/Paginas/index.aspx");
      } else if (codigo == "EG") {
        EXPECT_EQ(consulado, oficinas + "/Embajadas/ElCairo/es/Paginas/index.aspx");
      } else if (codigo == "JP") {
        EXPECT_EQ(consulado, oficinas + "/Embajadas/tokio/es/Paginas/index.aspx");
      } else {
        EXPECT_EQ(consulado, emergencias);
      }
    }
  }
  EXPECT_EQ(*Paises::pais("NL")->fuentes.de(CampoDePais::emergencias), std::string(kMinisterio) + "Pa%c3%adses+Bajos");
}

TEST(Paises, EachMinistryLinkNamesItsCountryAsAFormReaderReadsIt) {
  json::Json pares = json::Json::array();
  for (const Pais& p : Paises::todos()) {
    for (const auto& [campo, direccion] : p.fuentes.direcciones) {
      if (!esDelMinisterio(direccion)) continue;
      pares.push_back({direccion, p.nombre});
      // Escapes in small letters, as the ministry writes them.
      for (std::size_t i = direccion.find('%'); i != std::string::npos; i = direccion.find('%', i + 1)) {
        const std::string escape = direccion.substr(i + 1, 2);
        EXPECT_TRUE(std::none_of(escape.begin(), escape.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << direccion;
      }
    }
  }
  ASSERT_FALSE(pares.empty());
  const char* programa = R"(
import json, sys
from urllib.parse import parse_qs, urlsplit
pares = json.load(open(sys.argv[1], encoding="utf-8"))
print(json.dumps([parse_qs(urlsplit(d).query, strict_parsing=True, errors="strict")["trc"] for d, _ in pares]))
)";
  const std::optional<std::string> salida = pruebas::conPython(programa, json::texto(pares));
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  const json::Json leidos = json::analizar(*salida);
  ASSERT_EQ(leidos.size(), pares.size());
  for (std::size_t i = 0; i < pares.size(); ++i)
    EXPECT_EQ(leidos[i], json::Json::array({pares[i][1]})) << pares[i][0];
}

// The codes of one list of Debian's iso-codes ("3166-1" and "alpha_2", "4217" and "alpha_3").
std::optional<std::set<std::string>> codigosIso(const char* norma, const char* clave) {
  const std::filesystem::path ruta = std::filesystem::path("/usr/share/iso-codes/json") / ("iso_" + std::string(norma) + ".json");
  if (!std::filesystem::exists(ruta)) return no;
  const auto bytes = pruebas::leer(ruta);
  const json::Json j = json::analizar(std::string(bytes.begin(), bytes.end()));
  std::set<std::string> codigos;
  for (const json::Json& e : j.at(norma)) codigos.insert(e.at(clave).get<std::string>());
  return codigos;
}

TEST(Paises, CodesAndCurrenciesAreCurrentIsoCodes) {
  const auto paises = codigosIso("3166-1", "alpha_2");
  const auto monedas = codigosIso("4217", "alpha_3");
  if (!paises || !monedas) GTEST_SKIP() << "Debian's iso-codes is not installed";
  std::set<std::string> vistos;
  for (const Pais& p : Paises::todos()) {
    EXPECT_TRUE(paises->contains(p.codigo)) << p.codigo;
    EXPECT_TRUE(monedas->contains(p.moneda)) << p.codigo << " " << p.moneda;
    EXPECT_TRUE(vistos.insert(p.codigo).second) << p.codigo << " twice";
  }
}

TEST(Paises, EveryPhoneIsAValidNumberOfTheOfficesCountry) {
  using i18n::phonenumbers::PhoneNumber;
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  for (const Pais& p : Paises::todos()) {
    if (!p.consulado) continue;
    // The office for the Maldives is in New Delhi.
    const std::string region = p.codigo == "MV" ? "IN" : p.codigo;
    for (const auto& telefono : {p.consulado->telefono, p.consulado->telefonoEmergenciaConsular}) {
      if (!telefono) continue;
      SCOPED_TRACE(p.codigo + ": " + *telefono);
      EXPECT_TRUE(telefono->starts_with("+"));
      PhoneNumber numero;
      ASSERT_EQ(util.Parse(*telefono, region, &numero), PhoneNumberUtil::NO_PARSING_ERROR);
      EXPECT_TRUE(util.IsValidNumberForRegion(numero, region));
    }
  }
}

TEST(Paises, FindingACardUpperCasesTheCodeAndTrimsNothing) {
  struct Caso {
    const char* codigo;
    const char* encontrado;  // nullptr: none
  } casos[] = {
      {"FR", "FR"},
      {"fr", "FR"},
      {"eS", "ES"},
      {"\u0131s", "IS"},  // dotless i upper-cases to I
      {"\u017Fe", "SE"},  // long s upper-cases to S
      {" FR", nullptr},
      {"FR ", nullptr},
      {"FRA", nullptr},
      {"F", nullptr},
      {"", nullptr},
      {"XX", nullptr},
      {"\xC3", nullptr},  // not UTF-8
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const Pais* p = Paises::pais(c.codigo);
    if (c.encontrado == nullptr) {
      EXPECT_EQ(p, nullptr);
    } else {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->codigo, c.encontrado);
      EXPECT_EQ(p, Paises::pais(c.encontrado)) << "the registry's own card";
    }
  }
}

TEST(Paises, CardsWithoutAGeneralNumberDialThePolice) {
  std::vector<std::string> sinGeneral;
  for (const Pais& p : Paises::todos()) {
    if (p.emergencias.general) {
      EXPECT_EQ(p.emergencias.aMarcar(), p.emergencias.general);
      continue;
    }
    sinGeneral.push_back(p.codigo);
    ASSERT_TRUE(p.emergencias.policia) << p.codigo;
    EXPECT_EQ(p.emergencias.aMarcar(), p.emergencias.policia) << p.codigo;
  }
  EXPECT_EQ(sinGeneral, (std::vector<std::string>{"MA", "AD", "AR", "CU", "PE", "BR", "EG", "JP", "TH", "MV", "CN", "TN"}));
  EXPECT_EQ(Paises::pais("TH")->emergencias.aMarcar(), "1155 (policía turística)");
  EXPECT_EQ(Paises::pais("IE")->emergencias.aMarcar(), "999 / 112");
}

TEST(Paises, FieldsWithoutDataAreTheTipsAndThreeConsulates) {
  std::vector<CampoSinComprobar> esperados;
  for (const Fila& f : filas()) {
    if (!f.propina) esperados.push_back({f.codigo, CampoDePais::propina});
    if (!f.oficina) esperados.push_back({f.codigo, CampoDePais::consulado});
  }
  const std::vector<CampoSinComprobar> lista = Paises::sinComprobar();
  EXPECT_EQ(lista, esperados);
  ASSERT_EQ(lista.size(), 43u);
  EXPECT_EQ(lista.front(), (CampoSinComprobar{"FR", CampoDePais::propina}));
  EXPECT_EQ(lista.back(), (CampoSinComprobar{"ES", CampoDePais::consulado}));
}

TEST(Paises, TheElectricityTableMatchesCodesExactly) {
  const auto& mapa = Paises::electricidad();
  EXPECT_EQ(mapa.size(), 42u);
  for (const Fila& f : filas()) {
    SCOPED_TRACE(f.codigo);
    const auto it = mapa.find(f.codigo);
    ASSERT_NE(it, mapa.end());
    EXPECT_EQ(it->second.enchufes, f.enchufes);
    EXPECT_EQ(it->second.voltaje, f.voltaje);
    EXPECT_EQ(it->second.frecuencia, f.frecuencia);
    EXPECT_EQ(it->second.nota, f.nota);
  }
  for (const char* codigo : {"es", "XX", "ES ", ""}) EXPECT_FALSE(mapa.contains(codigo)) << codigo;
}

TEST(Paises, TheConsulatesOfItalyAndFranceBecomePlacesWithTheirCity) {
  const auto roma = Paises::pais("IT")->consulado->comoSitio("es_ES");
  ASSERT_TRUE(roma);
  EXPECT_EQ(roma->direccion, "Via Campo Marzio, 34, Roma");
  EXPECT_EQ(roma->nombre, "Consulado General de España en Roma");
  const auto paris = Paises::pais("FR")->consulado->comoSitio("es_ES");
  ASSERT_TRUE(paris);
  EXPECT_TRUE(paris->direccion->ends_with("Paris, París")) << *paris->direccion;
  EXPECT_FALSE(Paises::pais("IE")->consulado->comoSitio("es_ES")) << "no address";
}

TEST(Paises, EveryBuiltInCardReadsBackFromItsJson) {
  for (const Pais& p : Paises::todos()) {
    SCOPED_TRACE(p.codigo);
    EXPECT_EQ(json::decodificar<Pais>(json::codificar(p)), p);
  }
}

// Eight threads make the first read at once: all must see one registry and one electricity
// table, complete. The exit status says whether they did.
[[noreturn]] void primerUsoDesdeOchoHilos() {
  constexpr int kHilos = 8;
  std::latch salida(kHilos);
  std::vector<const void*> registros(kHilos), mapas(kHilos);
  std::vector<std::size_t> tamanos(kHilos);
  std::vector<std::thread> hilos;
  for (int i = 0; i < kHilos; ++i) {
    hilos.emplace_back([&, i] {
      salida.arrive_and_wait();
      // Half the threads reach the electricity table first, half through the registry.
      if (i % 2 == 0) mapas[i] = &Paises::electricidad();
      registros[i] = &Paises::todos();
      mapas[i] = &Paises::electricidad();
      tamanos[i] = Paises::todos().size() + Paises::electricidad().size();
    });
  }
  for (auto& h : hilos) h.join();
  bool bien = true;
  for (int i = 0; i < kHilos; ++i)
    bien = bien && registros[i] == registros[0] && mapas[i] == mapas[0] && tamanos[i] == 84;
  std::_Exit(bien ? 0 : 1);
}

// The threadsafe style runs the test again in a fresh process, where nothing is built yet.
TEST(PaisesDeathTest, TheFirstUseFromEightThreadsBuildsEachTableOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(primerUsoDesdeOchoHilos(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
