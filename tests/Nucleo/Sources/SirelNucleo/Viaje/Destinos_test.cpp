/*
 * Checks the list of destinations and the places inside each one: creating, renaming, saving,
 * moving and deleting by id, the centre and filter of a single destination, and the JSON form.
 * Most tests begin with the same two destinations, make a change and compare the names in order or
 * the whole value. Calls that cannot be carried out leave the data as it was instead of raising an
 * error. Duplicate ids are put in by hand, since the methods treat them differently: renaming
 * takes the first match, deleting takes them all.
 */
#include "SirelNucleo/Viaje/Destinos.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using pruebas::viaje::CasoDeLectura;
using pruebas::viaje::comprobarLecturas;
using pruebas::viaje::uuid;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;

// The name is built from the number, so a list of names shows which places are there and in what
// order.
Sitio sitio(int n, std::optional<Coordenadas> c = std::nullopt, TipoDeSitio tipo = TipoDeSitio::otros) {
  return Sitio(uuid(n), tipo, "Sitio " + std::to_string(n), std::nullopt, c);
}

std::vector<std::string> nombres(const std::vector<Sitio>& sitios) {
  std::vector<std::string> n;
  for (const Sitio& s : sitios) n.push_back(s.nombre);
  return n;
}

// Two destinations, 100 (places 1 and 2) and 200 (place 3).
MisDestinos dos() {
  // The place numbers do not overlap between the two destinations, which lets a case ask one of
  // them for a place that just the other has. One has a sender and the other has none, so the JSON
  // test sees both forms.
  return MisDestinos{{Destino(uuid(100), "Roma", {sitio(1), sitio(2)}), Destino(uuid(200), "Milán", {sitio(3)}, "Ana")}};
}

// crearDestino returns the new id, or nothing when the name trims to nothing. Names may repeat,
// because each destination gets its own id. The name loses its outer spaces but the sender " Ana "
// keeps them.
TEST(MisDestinos, CreatingTrimsTheNameAndKeepsTheSenderAsGiven) {
  MisDestinos d;
  // U+3000 is the ideographic space, so the trimming has to know Unicode white space.
  EXPECT_EQ(d.crearDestino(" \n\t\u3000"), std::nullopt);
  EXPECT_EQ(d.crearDestino(""), std::nullopt);
  EXPECT_TRUE(d.destinos.empty());

  const auto roma = d.crearDestino("  Roma\n", std::string(" Ana "));
  const auto otraRoma = d.crearDestino("Roma");
  ASSERT_TRUE(roma && otraRoma);
  EXPECT_NE(*roma, *otraRoma);
  ASSERT_EQ(d.destinos.size(), 2u);
  EXPECT_EQ(d.destinos[0], Destino(*roma, "Roma", {}, " Ana "));
  EXPECT_EQ(d.destinos[1], Destino(*otraRoma, "Roma", {}));
  EXPECT_EQ(d.destino(*otraRoma), d.destinos[1]);
  // Looking up an unknown id gives an empty optional, so callers must test the result before using
  // it.
  EXPECT_EQ(d.destino(uuid(1)), std::nullopt);
}

// Moving a place to the destination it is already in is a no-op. Were it carried out as remove and
// append, places 1, 2 would end up as 2, 1 and the comparison would fail.
TEST(MisDestinos, MutatorsThatDoNotQualifyChangeNothing) {
  struct Caso {
    const char* que;
    // A plain function pointer is enough because these lambdas capture nothing.
    void (*cambiar)(MisDestinos&);
  } casos[] = {
      {"rename to blanks", [](MisDestinos& d) { d.renombrar(uuid(100), "  \n"); }},
      {"rename an unknown destination", [](MisDestinos& d) { d.renombrar(uuid(9), "Otra"); }},
      {"delete an unknown destination", [](MisDestinos& d) { d.borrarDestino(uuid(9)); }},
      {"save a place with a blank name", [](MisDestinos& d) {
         Sitio s = sitio(7);
         s.nombre = " \t";
         d.guardarSitio(s, uuid(100));
       }},
      {"save a place into an unknown destination", [](MisDestinos& d) { d.guardarSitio(sitio(7), uuid(9)); }},
      {"delete a place of an unknown destination", [](MisDestinos& d) { d.borrarSitio(uuid(1), uuid(9)); }},
      {"delete an unknown place", [](MisDestinos& d) { d.borrarSitio(uuid(8), uuid(100)); }},
      {"move within one destination", [](MisDestinos& d) { d.moverSitio(uuid(1), uuid(100), uuid(100)); }},
      {"move a missing place within one destination", [](MisDestinos& d) { d.moverSitio(uuid(8), uuid(100), uuid(100)); }},
      {"move from an unknown destination", [](MisDestinos& d) { d.moverSitio(uuid(1), uuid(9), uuid(200)); }},
      {"move to an unknown destination", [](MisDestinos& d) { d.moverSitio(uuid(1), uuid(100), uuid(9)); }},
      {"move a place the source lacks", [](MisDestinos& d) { d.moverSitio(uuid(3), uuid(100), uuid(200)); }},
  };
  for (const Caso& c : casos) {
    // A new pair for each case, so that a change made by one row cannot hide or cause a failure in
    // the next.
    MisDestinos d = dos();
    c.cambiar(d);
    EXPECT_EQ(d, dos()) << c.que;
  }
}

TEST(MisDestinos, RenamingAndDeletingByIdTakeTheFirstOrEveryMatch) {
  MisDestinos d = dos();
  d.destinos.push_back(Destino(uuid(100), "Roma repetida", {}));
  // Ids 100, 200, 100 are in the list. The first is renamed, with its new name trimmed, and the
  // last keeps its own; the deletion below then removes both and leaves Milán.
  d.renombrar(uuid(100), "  Roma antigua ");
  EXPECT_EQ(d.destinos[0].nombre, "Roma antigua");
  EXPECT_EQ(d.destinos[2].nombre, "Roma repetida");
  d.borrarDestino(uuid(100));
  ASSERT_EQ(d.destinos.size(), 1u);
  EXPECT_EQ(d.destinos[0].nombre, "Milán");
}

// A place whose id is already in the destination is overwritten where it stands; an unknown id
// goes to the end. The name is trimmed on the way in, but the coordinates are not checked.
TEST(MisDestinos, SavingAPlaceReplacesItInPlaceOrAppendsItTrimmed) {
  MisDestinos d = dos();
  Sitio nuevo = sitio(1, Coordenadas{200, 0});  // an invalid position is stored as it came
  nuevo.nombre = "  Coliseo\n";
  d.guardarSitio(nuevo, uuid(100));
  EXPECT_EQ(nombres(d.destinos[0].sitios), (std::vector<std::string>{"Coliseo", "Sitio 2"}));
  EXPECT_EQ(d.destinos[0].sitios[0].coordenadas, (Coordenadas{200, 0}));
  d.guardarSitio(sitio(9), uuid(100));
  EXPECT_EQ(nombres(d.destinos[0].sitios), (std::vector<std::string>{"Coliseo", "Sitio 2", "Sitio 9"}));
  EXPECT_EQ(d.destinos[1], dos().destinos[1]);
}

// moverSitio takes the place out of the source and appends it to the target without looking for
// the same id there. That differs from guardarSitio, which would have replaced the existing one,
// so the target ends with "Sitio 1" twice.
TEST(MisDestinos, DeletingAndMovingPlaces) {
  MisDestinos d = dos();
  d.destinos[0].sitios.push_back(sitio(1));  // the same id twice
  d.borrarSitio(uuid(1), uuid(100));
  EXPECT_EQ(nombres(d.destinos[0].sitios), (std::vector<std::string>{"Sitio 2"}));

  d = dos();
  d.destinos[1].sitios.push_back(sitio(1));  // the target already holds that id
  d.moverSitio(uuid(1), uuid(100), uuid(200));
  EXPECT_EQ(nombres(d.destinos[0].sitios), (std::vector<std::string>{"Sitio 2"}));
  EXPECT_EQ(nombres(d.destinos[1].sitios), (std::vector<std::string>{"Sitio 3", "Sitio 1", "Sitio 1"}));
  EXPECT_EQ(d.destinos[1].sitios.back(), sitio(1));
}

// Latitude and longitude are averaged separately over the positions within ±90 and ±180, bounds
// included; with none left there is no centre. From (0, 10) and (10, 20) comes (5, 15). Longitudes
// 179 and -179 average to 0, on the far side of the globe, and this test fixes that result.
TEST(Destino, CentreIsThePlainMeanOfTheValidPositions) {
  struct Caso {
    const char* que;
    std::vector<std::optional<Coordenadas>> posiciones;
    std::optional<Coordenadas> centro;
  } casos[] = {
      {"no places", {}, std::nullopt},
      {"no positions", {std::nullopt, std::nullopt}, std::nullopt},
      {"only an invalid latitude", {Coordenadas{91, 0}}, std::nullopt},
      {"two on the equator", {Coordenadas{0, 10}, Coordenadas{0, 20}}, Coordenadas{0, 15}},
      {"invalid and absent positions left out", {Coordenadas{0, 10}, std::nullopt, Coordenadas{0, 1000}, Coordenadas{10, 20}},
       Coordenadas{5, 15}},
      {"no wrapping at the antimeridian", {Coordenadas{0, 179}, Coordenadas{0, -179}}, Coordenadas{0, 0}},
      {"the bounds count", {Coordenadas{90, 180}, Coordenadas{-90, -180}}, Coordenadas{0, 0}},
      {"three places", {Coordenadas{1, 2}, Coordenadas{2, 4}, Coordenadas{6, 0}}, Coordenadas{3, 2}},
  };
  for (const Caso& c : casos) {
    Destino d(uuid(1), "D", {});
    int n = 0;
    for (const auto& p : c.posiciones) d.sitios.push_back(sitio(++n, p));
    // Compared exactly, which works because these means come out exact in doubles, such as (1 + 2
    // + 6) / 3 = 3. New rows need numbers with the same property.
    EXPECT_EQ(d.centro(), c.centro) << c.que;
  }
}

// The filter keeps the stored order, and a kind with no places gives an empty list.
TEST(Destino, PlacesOfOneKindInStoredOrder) {
  const Destino d(uuid(1), "D",
                  {sitio(1, std::nullopt, TipoDeSitio::playa), sitio(2, std::nullopt, TipoDeSitio::hotel),
                   sitio(3, std::nullopt, TipoDeSitio::playa)});
  EXPECT_EQ(nombres(d.sitiosDe(TipoDeSitio::playa)), (std::vector<std::string>{"Sitio 1", "Sitio 3"}));
  EXPECT_TRUE(d.sitiosDe(TipoDeSitio::museo).empty());
}

// One bad place or destination rejects the whole document; nothing is skipped to save the rest.
// The destinos key is required even when there is nothing in it, so an empty object fails while an
// empty list reads well.
TEST(MisDestinos, JsonAllOrNothing) {
  EXPECT_EQ(plataforma::json::codificar(MisDestinos{}), R"({"destinos":[]})");
  EXPECT_EQ(plataforma::json::decodificar<MisDestinos>(R"({"destinos":[]})"), MisDestinos{});
  const MisDestinos d = dos();
  const std::string texto = plataforma::json::codificar(d);
  EXPECT_EQ(plataforma::json::decodificar<MisDestinos>(texto), d);
  const Json base = plataforma::json::analizar(texto);
  // An absent sender writes no key at all. When reading, a null sender is accepted too and means
  // the same.
  EXPECT_FALSE(base["destinos"][0].contains("compartidoPor"));
  EXPECT_EQ(base["destinos"][1]["compartidoPor"], "Ana");

  // The edits index into dos(), for example the second place of the first destination, so these
  // rows depend on its shape. Duplicate ids are not an error on reading, which is why the methods
  // above must cope with them.
  const CasoDeLectura<MisDestinos> casos[] = {
      {"the empty object", [](Json& j) { j = Json::object(); }, ErrorJSON::faltaClave},
      {"destinos not a list", [](Json& j) { j["destinos"] = Json::object(); }, ErrorJSON::tipoEquivocado},
      {"one place of an unknown kind", [](Json& j) { j["destinos"][1]["sitios"][0]["tipo"] = "bar"; },
       ErrorJSON::valorNoValido},
      {"a destination without sitios", [](Json& j) { j["destinos"][0].erase("sitios"); }, ErrorJSON::faltaClave},
      {"a destination without nombre", [](Json& j) { j["destinos"][0].erase("nombre"); }, ErrorJSON::faltaClave},
      {"a malformed destination id", [](Json& j) { j["destinos"][0]["id"] = "{00000000-0000-4000-8000-000000000100}"; },
       ErrorJSON::valorNoValido},
      {"a place without id", [](Json& j) { j["destinos"][0]["sitios"][1].erase("id"); }, ErrorJSON::faltaClave},
      {"a sender that is not text", [](Json& j) { j["destinos"][1]["compartidoPor"] = 5; }, ErrorJSON::tipoEquivocado},
      {"a null sender is absent", [](Json& j) { j["destinos"][1]["compartidoPor"] = nullptr; }, std::nullopt,
       [](const MisDestinos& m) { return !m.destinos[1].compartidoPor; }},
      {"an empty place list", [](Json& j) { j["destinos"][0]["sitios"] = Json::array(); }, std::nullopt,
       [](const MisDestinos& m) { return m.destinos[0].sitios.empty() && m.destinos.size() == 2; }},
      {"duplicate ids are kept", [](Json& j) { j["destinos"].push_back(j["destinos"][0]); }, std::nullopt,
       [](const MisDestinos& m) { return m.destinos.size() == 3 && m.destinos[2] == m.destinos[0]; }},
  };
  comprobarLecturas(base, casos);
}

}  // namespace
