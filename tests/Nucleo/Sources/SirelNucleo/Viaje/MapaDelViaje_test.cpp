/*
 * Pins the rules a trip map relies on: which layers exist and in what order, how saved choices are
 * read back, what a set of layers means for the points shown and the searches made, and which
 * places form one day's route. The fixed tables are walked in step with the program's own arrays,
 * so moving an entry on one side only is caught. The layer tests follow a choice from stored text
 * to layers, to a filter and list of searches, and on to the text key of a search. The route tests
 * build places by hand and compare them by name.
 */
#include "SirelNucleo/Viaje/MapaDelViaje.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/LugaresDelMapa.h"

namespace {

using namespace sirel;
using C = CapaDelMapa;
using plataforma::base::Uuid;
using Filtro = FiltroDelMapa;

TEST(CapaDelMapa, TablaDeCapas) {
  struct Fila {
    C capa;
    const char* crudo;
    const char* titulo;
    const char* icono;
    std::vector<std::string_view> categorias;
  };
  // Row order matters: row i is compared with kCapasDelMapa[i]. The empty lists of misPuntos and
  // interes matter too, as these two layers have no categories to search for.
  const std::vector<Fila> filas = {
      {C::misPuntos, "misPuntos", "Mis puntos", "mappin.and.ellipse", {}},
      {C::interes, "interes", "Lugares de interés", "star", {}},
      {C::gasolineras, "gasolineras", "Gasolineras", "fuelpump", {"MKPOICategoryGasStation", "MKPOICategoryEVCharger"}},
      {C::farmacias, "farmacias", "Farmacias", "cross.case", {"MKPOICategoryPharmacy"}},
      {C::hoteles, "hoteles", "Hoteles", "bed.double", {"MKPOICategoryHotel"}},
      {C::restaurantes, "restaurantes", "Restaurantes", "fork.knife", {"MKPOICategoryRestaurant", "MKPOICategoryCafe"}},
      {C::policia, "policia", "Policía", "shield", {"MKPOICategoryPolice"}},
      {C::hospitales, "hospitales", "Hospitales", "cross", {"MKPOICategoryHospital"}},
      {C::parking, "parking", "Aparcamientos", "parkingsign", {"MKPOICategoryParking"}},
      {C::cajeros, "cajeros", "Cajeros", "banknote", {"MKPOICategoryATM"}},
  };
  // An ASSERT and not an EXPECT, because the loop indexes kCapasDelMapa up to the number of rows
  // and must not start if the sizes differ.
  ASSERT_EQ(filas.size(), kCapasDelMapa.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    const Fila& f = filas[i];
    SCOPED_TRACE(f.crudo);
    EXPECT_EQ(kCapasDelMapa[i], f.capa);  // the order offered
    EXPECT_EQ(valorCrudo(f.capa), f.crudo);
    EXPECT_EQ(capaDelMapa(f.crudo), f.capa);
    EXPECT_EQ(titulo(f.capa), f.titulo);
    EXPECT_EQ(icono(f.capa), f.icono);
    EXPECT_EQ(categorias(f.capa), f.categorias);
  }
  // Lookup goes by raw value, so a title such as "Hoteles" finds nothing although "hoteles" would.
  EXPECT_EQ(capaDelMapa("Hoteles"), std::nullopt);
  EXPECT_EQ(plataforma::json::codificar(std::vector<C>{C::parking}), R"(["parking"])");
}

TEST(CapaDelMapa, Elegidas) {
  using Guardadas = std::optional<std::vector<std::string>>;
  // Nothing saved and an empty saved list differ: the first gives the default pair, the second
  // stays empty because the user may have turned everything off. Unknown names are dropped, and a
  // repeat keeps its first place: hoteles, hoteles, bancos, misPuntos becomes hoteles, misPuntos.
  // Case and spaces count, so " parking" is unknown.
  const std::pair<Guardadas, std::vector<C>> casos[] = {
      {std::nullopt, {C::misPuntos, C::interes}},
      {std::vector<std::string>{}, {}},
      {std::vector<std::string>{"hoteles", "hoteles", "bancos", "misPuntos"}, {C::hoteles, C::misPuntos}},
      {std::vector<std::string>{"Hoteles", " parking", ""}, {}},
      {std::vector<std::string>{"cajeros", "interes", "cajeros", "farmacias"}, {C::cajeros, C::interes, C::farmacias}},
  };
  for (const auto& [guardadas, esperadas] : casos) EXPECT_EQ(CapasDelMapa::elegidas(guardadas), esperadas);
}

TEST(CapaDelMapa, FiltroYBusquedas) {
  struct Caso {
    const char* nombre;
    std::vector<C> capas;
    Filtro filtro;
    std::vector<C> aBuscar;
  };
  // The filter and the searches are separate results. With interes among the layers the filter
  // shows everything, yet farmacias is still searched; interes and misPuntos themselves never
  // appear in the expected searches. Repeats are kept here, since removing them is the work of
  // elegidas.
  const Caso casos[] = {
      {"interes lo muestra todo", {C::farmacias, C::interes}, {Filtro::Caso::todas, {}}, {C::farmacias}},
      {"categorias en orden de capa y de tabla",
       {C::restaurantes, C::cajeros},
       {Filtro::Caso::solo, {"MKPOICategoryRestaurant", "MKPOICategoryCafe", "MKPOICategoryATM"}},
       {C::restaurantes, C::cajeros}},
      {"capa repetida suma dos veces",
       {C::hoteles, C::misPuntos, C::hoteles},
       {Filtro::Caso::solo, {"MKPOICategoryHotel", "MKPOICategoryHotel"}},
       {C::hoteles, C::hoteles}},
      {"solo mis puntos: ninguna", {C::misPuntos}, {Filtro::Caso::ninguna, {}}, {}},
      {"sin capas: ninguna", {}, {Filtro::Caso::ninguna, {}}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(CapasDelMapa::categorias(c.capas), c.filtro);
    EXPECT_EQ(CapasDelMapa::aBuscar(c.capas), c.aBuscar);
  }
}

TEST(CapaDelMapa, ZonaDeBusqueda) {
  // Each span is capped at 0.15 on its own: the width 2.0 becomes 0.15 while the height 0.1 stays.
  // The next case shows that 0.15 itself passes and that small spans are not raised.
  EXPECT_EQ(CapasDelMapa::zonaDeBusqueda(40.4, -3.7, 0.1, 2.0), (ZonaDelMapa{40.4, -3.7, 0.1, 0.15}));
  EXPECT_EQ(CapasDelMapa::zonaDeBusqueda(1, 2, 0.15, 0.01), (ZonaDelMapa{1, 2, 0.15, 0.01}));
}

TEST(CapaDelMapa, ClaveDeBusqueda) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    const char* nombre;
    std::vector<C> capas;
    double lat, lon, alto, ancho;
    std::string clave;
  };
  // The key holds the searchable layers sorted by raw value, then centre and capped spans rounded
  // to steps of 0.005. For 40.4168, dividing by 0.005 gives 8083.36, which rounds to 8083 and is
  // written 40.415; 40.4174 gives 8083.48 and the same text, so nearby centres share a key. Halves
  // round away from zero: -0.0075 is -1.5 steps, hence -2 and -0.010. A negative value that rounds
  // to zero keeps its sign. With no layer to search for, the key is empty whatever the position.
  const Caso casos[] = {
      {"el ejemplo", {C::farmacias, C::gasolineras}, 40.4168, -3.7038, 0.05, 0.2,
       "farmacias,gasolineras|40.415,-3.705,0.050,0.150"},
      {"otro orden, la misma clave", {C::gasolineras, C::farmacias}, 40.4168, -3.7038, 0.05, 0.2,
       "farmacias,gasolineras|40.415,-3.705,0.050,0.150"},
      {"centros que se ajustan igual", {C::gasolineras, C::farmacias, C::interes}, 40.4174, -3.7026, 0.0524, 0.15,
       "farmacias,gasolineras|40.415,-3.705,0.050,0.150"},
      {"sin capas que buscar: vacia", {C::misPuntos, C::interes}, 40.4168, -3.7038, 0.05, 0.2, ""},
      {"repetida se escribe dos veces", {C::hoteles, C::cajeros, C::hoteles}, 0, 0, 0.1, 0.1,
       "cajeros,hoteles,hoteles|0.000,0.000,0.100,0.100"},
      {"spans 0.0123 y 0.3", {C::parking}, 10, 20, 0.0123, 0.3, "parking|10.000,20.000,0.010,0.150"},
      {"-0.0024 se queda en -0.000", {C::parking}, -0.0024, 0.0024, 0.01, 0.01, "parking|-0.000,0.000,0.010,0.010"},
      {"medios lejos del cero", {C::parking}, 0.0025, -0.0075, 0.0125, 0.1, "parking|0.005,-0.010,0.015,0.100"},
      {"NaN e infinito se escriben", {C::parking}, nan, -inf, 0.1, 0.1, "parking|nan,-inf,0.100,0.100"},
      {"enorme sin pasar a entero", {C::parking}, 1e20, 0, 0.1, 0.1,
       "parking|100000000000000000000.000,0.000,0.100,0.100"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(CapasDelMapa::claveDeBusqueda(c.capas, c.lat, c.lon, c.alto, c.ancho), c.clave);
  }
}

TEST(EstiloDelMapa, Tabla) {
  struct Fila {
    EstiloDelMapa estilo;
    const char* crudo;
    const char* titulo;
    bool tresD;
  };
  // Rows must follow kEstilosDelMapa, as the loop compares both by index.
  const Fila filas[] = {{EstiloDelMapa::calles, "calles", "Calles", false},
                        {EstiloDelMapa::satelite, "satelite", "Satélite", false},
                        {EstiloDelMapa::relieve3D, "relieve3D", "Relieve 3D", true},
                        {EstiloDelMapa::edificios3D, "edificios3D", "Edificios 3D", true}};
  for (std::size_t i = 0; i < std::size(filas); ++i) {
    const Fila& f = filas[i];
    EXPECT_EQ(kEstilosDelMapa[i], f.estilo);
    EXPECT_EQ(valorCrudo(f.estilo), f.crudo);
    EXPECT_EQ(estiloDelMapa(f.crudo), f.estilo);
    EXPECT_EQ(titulo(f.estilo), f.titulo);
    EXPECT_EQ(tresD(f.estilo), f.tresD);
  }
  // Unlike a layer, a style always resolves to something: wrong case, empty text and no value at
  // all fall back to calles.
  for (std::optional<std::string_view> otro : {std::optional<std::string_view>("Satelite"),
                                               std::optional<std::string_view>(""), std::optional<std::string_view>()}) {
    EXPECT_EQ(estiloDelMapa(otro), EstiloDelMapa::calles);
  }
}

Sitio lugar(const char* nombre, std::optional<std::int64_t> dia, std::optional<Coordenadas> c,
            std::optional<bool> visitado = std::nullopt) {
  // Every place gets a new id, so two calls with equal arguments do not give equal places; the
  // tests therefore compare names.
  Sitio s(Uuid::nuevo(), TipoDeSitio::otros, nombre, std::nullopt, c);
  s.dia = dia;
  s.visitado = visitado;
  return s;
}

std::vector<std::string> nombres(const std::vector<Sitio>& sitios) {
  std::vector<std::string> n;
  for (const Sitio& s : sitios) n.push_back(s.nombre);
  return n;
}

TEST(RutaDelDia, ParadasPendientesYDias) {
  const Coordenadas c{40, -3};
  // Each place tries one condition: "c" has no coordinates, "d" has a latitude of 91, beyond the
  // limit of 90, "f" has no day, "b" is on another day, and "h" has a negative day and no
  // coordinates.
  const std::vector<Sitio> sitios = {
      lugar("a", 2, c, true),
      lugar("b", 1, c),
      lugar("c", 2, std::nullopt),
      lugar("d", 2, Coordenadas{91, 0}),
      lugar("e", 2, c, false),
      lugar("f", std::nullopt, c),
      lugar("g", 2, c),
      lugar("h", -1, std::nullopt),
  };
  const RutaDelDia dos(2, sitios);
  EXPECT_EQ(dos.dia(), 2);
  // Stops need the right day and valid coordinates and keep the order given. Having been visited
  // does not remove a stop, so "a" is still here.
  EXPECT_EQ(nombres(dos.paradas()), (std::vector<std::string>{"a", "e", "g"}));
  // Only a visited value of true takes a stop off the pending ones; "e" with false and "g" with no
  // value both remain.
  EXPECT_EQ(nombres(dos.pendientes()), (std::vector<std::string>{"e", "g"}));
  // Stops the test before the next line dereferences an empty optional.
  ASSERT_TRUE(dos.siguiente());
  EXPECT_EQ(dos.siguiente()->nombre, "e");
  // Days come from all places that have one, sorted and without repeats. Coordinates are not asked
  // for, so "h" contributes -1 although it could not be a stop.
  EXPECT_EQ(RutaDelDia::dias(sitios), (std::vector<std::int64_t>{-1, 1, 2}));

  // A day with every stop visited has no next one, just like a day without stops below.
  const RutaDelDia hecha(1, {lugar("x", 1, c, true), lugar("y", 1, c, true)});
  EXPECT_TRUE(hecha.pendientes().empty());
  EXPECT_EQ(hecha.siguiente(), std::nullopt);
  const RutaDelDia vacia(7, sitios);
  EXPECT_TRUE(vacia.paradas().empty());
  EXPECT_EQ(vacia.siguiente(), std::nullopt);
  EXPECT_TRUE(RutaDelDia::dias({lugar("z", std::nullopt, c)}).empty());
}

}  // namespace
