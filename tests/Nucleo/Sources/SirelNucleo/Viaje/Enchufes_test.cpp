/*
 * Checks the plug and socket catalogue from its JSON up to the texts made from it. A type has two
 * faces, plug and socket, and descripcion turns the parts of one face into a sentence whose sizes
 * are written as milimetros writes them. Several parts are optional lists in which present but
 * empty differs from absent, and reading, comparing, hashing and describing must all keep that
 * difference. Country lookups are tried on made-up cards first, and the shipped tables are then
 * checked for agreement with the country cards and with their own descriptions. Python recomputes
 * the millimetre texts as a second opinion.
 */
#include "SirelNucleo/Viaje/Enchufes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/OrdenDeNombres.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using json::ErrorJSON;
using pruebas::viaje::CasoDeLectura;
using sirel::CaraDeEnchufe;
using sirel::Enchufes;
using sirel::Pais;
using sirel::PiezaDeEnchufe;
using sirel::TipoDeEnchufe;

std::string fixture(const char* nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  const auto ruta = std::filesystem::path(datos ? datos : "tests/datos") / "referencias" / nombre;
  const auto bytes = pruebas::leer(ruta);
  return std::string(bytes.begin(), bytes.end());
}

// Decoded on first use and shared read-only by the tests; the one that alters the sample parses
// the text again for itself.
const Enchufes::Catalogo& muestra() {
  static const Enchufes::Catalogo c = Enchufes::Catalogo::decodificar(fixture("enchufes.json"));
  return c;
}

TEST(Enchufes, ReadsTheSampleWithItsDefaults) {
  const Enchufes::Catalogo& c = muestra();
  ASSERT_EQ(c.tipos.size(), 2u);
  const TipoDeEnchufe& f = c.tipos[0];
  EXPECT_EQ(f.enEspana, "Habitual.");
  EXPECT_EQ(f.fuentes, (std::vector<std::string>{"una", "otra"}));
  // Missing "y" and "tierra" read as 0 and false; a missing "huecos" as an empty list.
  EXPECT_EQ(f.clavija.patillas[1], (PiezaDeEnchufe{.forma = "circulo", .x = 9.5, .y = 0, .d = 4.8}));
  EXPECT_TRUE(f.clavija.huecos.empty());
  ASSERT_TRUE(f.clavija.pinzas.has_value());
  // Present with nothing in it is not the same as absent: an empty pinzas still adds the earth
  // clips to the description.
  EXPECT_TRUE(f.clavija.pinzas->empty());
  EXPECT_FALSE(f.clavija.salientes);
  EXPECT_FALSE(f.toma.salientes);  // null counts as absent
  EXPECT_EQ(f.toma.contorno.puntos, (std::vector<std::vector<double>>{{0, 1}, {2.5, -3}}));
  EXPECT_EQ(f.toma.contorno.giro, 45);
  EXPECT_TRUE(f.toma.pinzas->at(0).tierra);
  const TipoDeEnchufe& z = c.tipos[1];
  EXPECT_FALSE(z.enEspana);
  EXPECT_TRUE(z.clavija.patillas.empty());
  EXPECT_EQ(z.toma.agujeros, std::vector<PiezaDeEnchufe>{});
}

TEST(Enchufes, RefusesWhatTheFormatDoesNotTake) {
  using Caso = CasoDeLectura<Enchufes::Catalogo>;
  // The third member is the expected error. With nullopt the edited sample must read, and the last
  // function checks the value: a null in place of a list or number that has a default gives that
  // default.
  const Caso casos[] = {
      {"no explicacion", [](json::Json& j) { j.erase("explicacion"); }, ErrorJSON::faltaClave},
      {"no tipos", [](json::Json& j) { j.erase("tipos"); }, ErrorJSON::faltaClave},
      {"a type without letra", [](json::Json& j) { j["tipos"][0].erase("letra"); }, ErrorJSON::faltaClave},
      {"a type without fuentes", [](json::Json& j) { j["tipos"][0].erase("fuentes"); }, ErrorJSON::faltaClave},
      {"a type without toma", [](json::Json& j) { j["tipos"][1].erase("toma"); }, ErrorJSON::faltaClave},
      {"earth as a text", [](json::Json& j) { j["tipos"][0]["tierra"] = "si"; }, ErrorJSON::tipoEquivocado},
      {"a face without contorno", [](json::Json& j) { j["tipos"][0]["clavija"].erase("contorno"); },
       ErrorJSON::faltaClave},
      {"a shape without forma", [](json::Json& j) { j["tipos"][0]["clavija"]["patillas"][0].erase("forma"); },
       ErrorJSON::faltaClave},
      {"a diameter as a text", [](json::Json& j) { j["tipos"][0]["clavija"]["patillas"][0]["d"] = "4"; },
       ErrorJSON::tipoEquivocado},
      {"points not a list of lists", [](json::Json& j) { j["tipos"][0]["toma"]["contorno"]["puntos"] = {1, 2}; },
       ErrorJSON::tipoEquivocado},
      {"pins not a list", [](json::Json& j) { j["tipos"][0]["clavija"]["patillas"] = 1; }, ErrorJSON::tipoEquivocado},
      {"null pins read as none", [](json::Json& j) { j["tipos"][0]["clavija"]["patillas"] = nullptr; },
       std::nullopt, [](const Enchufes::Catalogo& c) { return c.tipos[0].clavija.patillas.empty(); }},
      {"a null x reads as 0", [](json::Json& j) { j["tipos"][0]["clavija"]["patillas"][0]["x"] = nullptr; },
       std::nullopt, [](const Enchufes::Catalogo& c) { return c.tipos[0].clavija.patillas[0].x == 0; }},
  };
  pruebas::viaje::comprobarLecturas(json::analizar(fixture("enchufes.json")), casos);
}

TEST(Enchufes, WritesTheDefaultedKeysAlwaysAndAbsentOnesNever) {
  // Only forma is given. x, y, tierra, patillas and huecos have defaults and are written with
  // them; the optional parts leave no key.
  const CaraDeEnchufe cara{.contorno = {.forma = "rect"}};
  EXPECT_EQ(json::codificar(cara),
            R"({"contorno":{"forma":"rect","x":0.0,"y":0.0,"tierra":false},"patillas":[],"huecos":[]})");
  EXPECT_EQ(Enchufes::Catalogo::decodificar(json::codificar(muestra())), muestra());
  CaraDeEnchufe conPinzas = cara;
  conPinzas.pinzas.emplace();
  EXPECT_NE(conPinzas, cara);
  // Unequal values may share a hash in general; this pair must not, so the hash has to take in
  // whether pinzas is present.
  EXPECT_NE(std::hash<CaraDeEnchufe>{}(cara), std::hash<CaraDeEnchufe>{}(conPinzas));
}

struct CasoDeDescripcion {
  const char* que;
  CaraDeEnchufe cara;
  // Selects the opening words and the list to describe: huecos for a socket, patillas for a plug.
  // The other list is ignored.
  bool esToma;
  const char* texto;
};

PiezaDeEnchufe redonda(double d, bool tierra = false) { return {.forma = "circulo", .d = d, .tierra = tierra}; }
PiezaDeEnchufe plana(double ancho, double alto) { return {.forma = "rect", .ancho = ancho, .alto = alto}; }
PiezaDeEnchufe de(const char* forma, bool tierra = false) { return {.forma = forma, .tierra = tierra}; }

TEST(Enchufes, DescribesEachShapeAndEarthPart) {
  // vacia has no pieces because the earth parts are announced by being present; the pieces in them
  // are not described.
  const std::optional<std::vector<PiezaDeEnchufe>> vacia = std::vector<PiezaDeEnchufe>{};
  const PiezaDeEnchufe soloAncho{.forma = "rect", .ancho = 6};
  // The wording is chosen in order: a diameter makes it round, then both width and height make it
  // flat, then u gives a U, and anything else is called a D. With d = 4 this rect reads redonda de
  // 4 mm in spite of its 6 by 2; soloAncho lacks a height and falls through to D.
  const PiezaDeEnchufe rectRedonda{.forma = "rect", .d = 4, .ancho = 6, .alto = 2};
  const CasoDeDescripcion casos[] = {
      {"round pins and clips", {.patillas = {redonda(4.8), redonda(4.8)}, .pinzas = vacia}, false,
       "Clavija: patilla redonda de 4,8 mm, patilla redonda de 4,8 mm, pinzas de tierra arriba y abajo."},
      {"a round hole", {.huecos = {redonda(4.8)}}, true, "Toma de la pared: agujero redondo de 4,8 mm."},
      {"flat pin", {.patillas = {plana(6.3, 1.6)}}, false, "Clavija: patilla plana de 6,3 mm por 1,6 mm."},
      {"flat hole", {.huecos = {plana(6.35, 4)}}, true, "Toma de la pared: agujero plano de 6,35 mm por 4 mm."},
      {"earth on a socket", {.huecos = {redonda(4.8, true), de("u", true)}}, true,
       "Toma de la pared: tierra redonda de 4,8 mm, tierra en forma de U."},
      {"earth on a plug", {.patillas = {de("x", true)}}, false, "Clavija: tierra en forma de D."},
      {"a U pin and a hole of any other shape", {.patillas = {de("u")}, .huecos = {de("circulo")}}, false,
       "Clavija: patilla en forma de U."},
      {"the holes of a socket only", {.patillas = {de("u")}, .huecos = {de("circulo")}}, true,
       "Toma de la pared: agujero en forma de D."},
      {"a rect with one size only", {.patillas = {soloAncho}}, false, "Clavija: patilla en forma de D."},
      {"the diameter wins over the shape", {.patillas = {rectRedonda}}, false, "Clavija: patilla redonda de 4 mm."},
      {"a capital U is not a U", {.patillas = {de("U")}}, false, "Clavija: patilla en forma de D."},
      {"nothing at all", {}, false, "Clavija: ."},
      {"nothing on a socket", {}, true, "Toma de la pared: ."},
      {"every earth part, present though empty, in order",
       {.huecos = {redonda(4)}, .pinzas = vacia, .salientes = vacia, .agujeros = vacia}, true,
       "Toma de la pared: agujero redondo de 4 mm, pinzas de tierra arriba y abajo, patilla de tierra que sale de la "
       "toma, agujero para la tierra de la toma."},
      {"the earth parts of the other face too", {.salientes = std::vector<PiezaDeEnchufe>{redonda(4.8, true)}}, false,
       "Clavija: patilla de tierra que sale de la toma."},
  };
  for (const CasoDeDescripcion& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Enchufes::descripcion(c.cara, c.esToma), c.texto);
  }
}

struct CasoDeMilimetros {
  double valor;
  const char* texto;
};

TEST(Enchufes, WritesMillimetres) {
  const double maximo = std::numeric_limits<double>::max();
  // The value is multiplied by 100, rounded with halves away from zero and divided again, then
  // written with a decimal comma and no trailing zeros. 19.999 gives 1999.9, 2000 and 20. 2.675 is
  // stored slightly below its name, but the product rounds to exactly 267.5 and so goes up to 268.
  const CasoDeMilimetros casos[] = {
      {4.0, "4 mm"},
      {4.8, "4,8 mm"},
      {6.35, "6,35 mm"},
      {1.234, "1,23 mm"},
      {1.235, "1,24 mm"},  // 123.50000000000001 hundredths
      {0.125, "0,13 mm"},  // an exact half goes away from zero
      {-0.125, "-0,13 mm"},
      {2.675, "2,68 mm"},
      {0.004, "0 mm"},
      {-0.004, "0 mm"},  // no negative zero
      {-0.0, "0 mm"},
      {19.999, "20 mm"},
      {1e15, "1000000000000000 mm"},
  };
  for (const CasoDeMilimetros& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(Enchufes::milimetros(c.valor), c.texto);
  }
  // Values whose hundredths do not fit a double are written whole, digit for digit.
  const std::string enorme = Enchufes::milimetros(1e300);
  EXPECT_EQ(enorme.size(), 301 + std::strlen(" mm"));
  EXPECT_TRUE(enorme.starts_with("10000000000000000525047602552044202487044685811081591549158541155")) << enorme;
  // Multiplying this one by 100 overflows to infinity, so it has to be written unrounded: a sign,
  // 309 digits and the unit.
  const std::string mayor = Enchufes::milimetros(-maximo);
  EXPECT_EQ(mayor.size(), std::strlen("-") + 309 + std::strlen(" mm"));
  EXPECT_TRUE(mayor.starts_with("-17976931348623157"));
}

// Python's repr of the value rounded as described: the shortest form that reads back.
TEST(Enchufes, MillimetresAgreeWithPython) {
  // A fixed seed keeps a failure repeatable.
  std::mt19937_64 azar(30);
  std::vector<double> valores = {0.005, 0.015, 0.025, 1.005, 2.5, -2.5, 1e16, 1.7e308, 5e-324, 123456789.125};
  std::uniform_real_distribution<double> pequenos(-100, 100);
  for (int i = 0; i < 2000; ++i) valores.push_back(pequenos(azar));
  // Three decimals put about one value in ten on or next to a half hundredth, where rounding
  // errors show.
  for (int i = 0; i < 500; ++i) valores.push_back(std::round(pequenos(azar) * 1000) / 1000);
  for (int i = 0; i < 500; ++i) {
    double v = 0;
    // Random bit patterns reach exponents that a uniform range would hardly ever give; infinities
    // and NaNs are left out. memcpy reads the bits as a double without breaking the aliasing
    // rules.
    const std::uint64_t bits = azar();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) valores.push_back(v);
  }
  std::string entrada;
  for (double v : valores) {
    std::ostringstream linea;
    // Seventeen significant digits are enough for Python to read back exactly the same double.
    linea.precision(17);
    linea << v;
    entrada += linea.str() + "\n";
  }
  // The script multiplies in binary floating point, as a double, and only then rounds in Decimal,
  // where ROUND_HALF_UP takes halves away from zero. The precision of 400 leaves room for values
  // of over 300 digits; quantize raises an error when the result does not fit. A product that is
  // infinite leaves the value as it is.
  const auto salida = pruebas::conPython(R"(
import sys, math
from decimal import Decimal, ROUND_HALF_UP, getcontext
getcontext().prec = 400
for linea in open(sys.argv[1]).read().split():
    v = float(linea)
    x = v * 100
    r = float(Decimal(x).quantize(Decimal(1), rounding=ROUND_HALF_UP)) / 100 if math.isfinite(x) else v
    if r == 0:
        r = 0.0
    if r == math.trunc(r):
        texto = str(int(r))
    else:
        texto = repr(r)
    print(texto.replace(".", ",") + " mm")
)",
                                         entrada);
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  std::istringstream lineas(*salida);
  for (double v : valores) {
    std::string linea;
    // One line per value in the same order; if the script stopped early the test ends here rather
    // than comparing an empty line.
    ASSERT_TRUE(std::getline(lineas, linea));
    EXPECT_EQ(Enchufes::milimetros(v), linea) << v;
  }
}

Pais tarjeta(const char* codigo, const char* nombre, std::vector<std::string> enchufes) {
  Pais p;
  p.codigo = codigo;
  p.nombre = nombre;
  p.enchufes = std::move(enchufes);
  return p;
}

TEST(Enchufes, CountriesOfAPlugAreSortedByName) {
  // The codes number the input order, which makes it visible that equal names are not swapped. A6
  // has a lower-case c: the letter searched for is put in capitals, those on the cards are not.
  const std::vector<Pais> tarjetas = {
      tarjeta("A1", "zona 10", {"C"}),   tarjeta("A2", "Zona 2", {"C", "F"}), tarjeta("A3", "Ávila", {"C"}),
      tarjeta("A4", "avila", {"C"}),     tarjeta("A5", "Bélgica", {"F"}),    tarjeta("A6", "Avila", {"c"}),
      tarjeta("A7", "AVILA", {"X", "C"}), tarjeta("A8", "Bolivia", {"CF"}),  tarjeta("A9", "alemania", {"C"}),
  };
  const plataforma::texto::Comparador orden("es_ES", sirel::kOrdenDeNombres);
  std::vector<std::string> codigos;
  for (const Pais& p : Enchufes::paises("c", tarjetas, orden)) codigos.push_back(p.codigo);
  // Case ignored, so "avila" and "AVILA" keep their order; the accent puts "Ávila" after them;
  // digit runs by value; only exact letters match ("c" and "CF" do not).
  EXPECT_EQ(codigos, (std::vector<std::string>{"A9", "A4", "A7", "A3", "A2", "A1"}));
  EXPECT_TRUE(Enchufes::paises("Q", tarjetas, orden).empty());
}

std::vector<std::string> codigosDe(const std::vector<Pais>& paises) {
  std::vector<std::string> codigos;
  for (const Pais& p : paises) codigos.push_back(p.codigo);
  return codigos;
}

TEST(Enchufes, LookupsOverTheShippedTables) {
  ASSERT_NE(Enchufes::tipo("G"), nullptr);
  EXPECT_EQ(Enchufes::tipo("g"), Enchufes::tipo("G"));
  EXPECT_EQ(Enchufes::tipo("H"), nullptr);
  EXPECT_EQ(Enchufes::tipo(""), nullptr);
  EXPECT_EQ(Enchufes::tipo("GG"), nullptr);
  EXPECT_EQ(codigosDe(Enchufes::paises("g")), codigosDe(Enchufes::paises("G")));
  // Order of the countries' names, not of their codes, which would put GB first.
  EXPECT_EQ(codigosDe(Enchufes::paises("G")), (std::vector<std::string>{"IE", "MV", "MT", "GB"}));
  EXPECT_TRUE(Enchufes::paises("H").empty());
  EXPECT_FALSE(Enchufes::explicacion().empty());
}

TEST(Enchufes, TheShippedCatalogue) {
  std::vector<std::string> letras;
  for (const TipoDeEnchufe& t : Enchufes::todos()) letras.push_back(t.letra);
  EXPECT_EQ(letras, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "I", "J", "K", "L", "M", "N", "O"}));
  for (const Pais& p : sirel::Paises::todos())
    for (const std::string& letra : p.enchufes) EXPECT_NE(Enchufes::tipo(letra), nullptr) << p.codigo << " " << letra;

  for (const TipoDeEnchufe& t : Enchufes::todos()) {
    SCOPED_TRACE(t.letra);
    EXPECT_FALSE(t.fuentes.empty());
    for (const std::string& f : t.fuentes) {
      if (f.find("://") != std::string::npos) {
        EXPECT_TRUE(f.starts_with("https://")) << f;
      }
    }
    for (const bool esToma : {false, true}) {
      const CaraDeEnchufe& cara = esToma ? t.toma : t.clavija;
      for (const PiezaDeEnchufe& p : esToma ? cara.huecos : cara.patillas) {
        // Round shapes carry their diameter and flat ones both sizes: a missing one would be
        // described with a D.
        if (p.forma == "circulo") {
          EXPECT_TRUE(p.d);
        }
        if (p.forma == "rect") {
          EXPECT_TRUE(p.ancho && p.alto);
        }
      }
      const std::string texto = Enchufes::descripcion(cara, esToma);
      EXPECT_FALSE(texto.empty());
      // For K a D in the text is accepted.
      if (t.letra != "K") {
        EXPECT_THAT(texto, ::testing::Not(::testing::HasSubstr("forma de D"))) << texto;
      }
    }
    // The flag and the plug's parts are separate entries in the data. The word tierra appears in
    // the text when a pin is marked as earth or an earth part is present, so this catches one
    // changed without the other.
    EXPECT_EQ(t.tierra, Enchufes::descripcion(t.clavija, false).find("tierra") != std::string::npos);
  }
}

}  // namespace
