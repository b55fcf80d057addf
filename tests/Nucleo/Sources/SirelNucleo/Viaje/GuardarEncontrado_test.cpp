/*
 * Checks what happens when a place found by a search is saved among the user's destinations. The
 * main test runs a table of cases: each starts from a list of destinations, calls
 * guardarEncontrado, and compares both the answer and the whole list afterwards, so an unwanted
 * change elsewhere shows up too. The place is either recognised as already saved, added at the end
 * of an existing destination, or put in a new one. Two more tests cover saving the same result
 * twice and names that are blank.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Viaje/Candidato.h"
#include "SirelNucleo/Viaje/Destinos.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using pruebas::viaje::uuid;

// The Prado, and a point about 30 m north of it; 0.00135 degrees of latitude are about 150 m.
constexpr Coordenadas kPrado{40.41380, -3.69210};
// The difference is 0.00027 degrees, and at about 111 km to a degree that makes 30 m. Candidates
// stand here by default and saved museums at kPrado, so a case that names no position tests the
// "near enough" side.
constexpr Coordenadas kJunto{40.41407, -3.69210};
constexpr Coordenadas kLejos{40.41515, -3.69210};

Sitio museo(int id, std::string nombre, std::optional<Coordenadas> c = kPrado) {
  return Sitio(uuid(id), TipoDeSitio::museo, std::move(nombre), std::nullopt, c);
}

// The default category "museum" must give the same kind that museo() uses, or no case could find
// its place already saved.
Candidato candidato(std::string nombre, std::optional<Coordenadas> c = kJunto,
                    std::optional<std::string> ciudad = std::nullopt, std::optional<std::string> pais = std::nullopt,
                    std::optional<std::string> categoria = "museum") {
  return Candidato(std::move(nombre), std::nullopt, std::move(categoria), c, std::move(ciudad), std::move(pais));
}

struct Caso {
  const char* que;
  std::vector<Destino> antes;
  Candidato encontrado;
  std::optional<Uuid> en;
  // Already saved: where that place is, and nothing changes.
  std::optional<std::pair<std::size_t, std::size_t>> yaEsta = {};
  // Otherwise: the position in `antes` of the destination it goes last into, or, when none, the
  // name of the destination made for it.
  std::optional<std::size_t> destino = {};
  // Read only when yaEsta and destino are both empty; a case therefore fills in just one of the
  // three outcomes.
  std::string nuevo = {};
};

TEST(GuardarEncontrado, SavesUnlessTheSamePlaceIsSaved) {
  const Destino madrid(uuid(100), "Madrid", {museo(1, "Museo del Prado"), museo(2, "Sorolla", std::nullopt)});
  const Destino italia(uuid(200), "Italia", {});
  const Destino roma(uuid(300), "roma", {});
  const Destino misSitios(uuid(400), "Mis sitios", {});
  // The destination is chosen in this order: the id if it names one, then the city, then the
  // country, then "Mis sitios". A destination matches the city "Roma" even when written "roma",
  // but " Roma" matches none and makes a new one, whose name is trimmed.
  const Caso casos[] = {
      {"same kind and name 30 m away", {madrid}, candidato("Museo del Prado"), {}, {{0, 0}}},
      {"same kind and name 150 m away is another", {madrid}, candidato("Museo del Prado", kLejos, "Madrid"), {}, {}, 0},
      {"a candidate without position counts as saved", {madrid}, candidato("Museo del Prado", std::nullopt), {}, {{0, 0}}},
      {"beside a saved place without position counts as saved", {madrid}, candidato("Sorolla", kLejos), {}, {{0, 1}}},
      {"another kind is another place", {madrid}, candidato("Museo del Prado", kJunto, "Madrid", {}, "park"), {}, {}, 0},
      {"case, accents and outer spaces aside", {madrid}, candidato(" \tMUSÉO DEL PRADO "), {}, {{0, 0}}},
      {"found in any destination, not only the one asked for", {italia, madrid}, candidato("museo del prado"),
       uuid(200), {{1, 0}}},
      {"a city goes before a country wherever they stand", {italia, roma}, candidato("Coliseo", kJunto, "Roma", "Italia"),
       {}, {}, 1},
      {"the country when no destination is named like the city", {roma, italia},
       candidato("Uffizi", kJunto, "Florencia", "ITALIA"), {}, {}, 1},
      {"the city is not trimmed to compare", {roma}, candidato("Coliseo", kJunto, " Roma"), {}, {}, {}, "Roma"},
      {"a blank city gives way to the country", {roma}, candidato("Belém", kJunto, " \t", "Portugal"), {}, {}, {},
       "Portugal"},
      {"neither city nor country: a new Mis sitios, even beside one", {misSitios}, candidato("Faro", kJunto), {}, {}, {},
       "Mis sitios"},
      {"a city of line breaks is chosen, refused, and Mis sitios made", {}, candidato("Faro", kJunto, "\n", "Portugal"),
       {}, {}, {}, "Mis sitios"},
      {"an id that names nothing is no id", {italia, roma}, candidato("Coliseo", kJunto, "Roma"), uuid(999), {}, 1},
      {"an id that names a destination wins", {italia, roma}, candidato("Coliseo", kJunto, "Roma"), uuid(200), {}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    MisDestinos d{c.antes};
    const std::optional<SitioGuardado> guardado = d.guardarEncontrado(c.encontrado, c.en);
    ASSERT_TRUE(guardado);
    if (c.yaEsta) {
      const Destino& suyo = c.antes[c.yaEsta->first];
      // The answer must carry the place as it was saved, with its own id and spelling, and not the
      // candidate's version.
      EXPECT_EQ(*guardado, (SitioGuardado{suyo.id, suyo.sitios[c.yaEsta->second]}));
      EXPECT_EQ(d.destinos, c.antes);
      continue;
    }
    Sitio esperado = c.encontrado.sitio();
    // The id of the new place is not known beforehand, so it is taken from the answer; all the
    // other fields are really compared.
    esperado.id = guardado->sitio.id;
    EXPECT_EQ(guardado->sitio, esperado);
    std::vector<Destino> despues = c.antes;
    if (c.destino) {
      despues[*c.destino].sitios.push_back(esperado);
      EXPECT_EQ(guardado->destino, c.antes[*c.destino].id);
    } else {
      // A new destination goes last and holds just this place. Its id is also taken from the
      // answer.
      despues.emplace_back(guardado->destino, c.nuevo, std::vector<Sitio>{esperado});
    }
    EXPECT_EQ(d.destinos, despues);
  }
}

TEST(GuardarEncontrado, TheSameResultTwiceIsSavedOnce) {
  MisDestinos d;
  const Candidato c("Museo del Prado", "Calle 1", "museum", kPrado, "Madrid", "España");
  const auto primero = d.guardarEncontrado(c);
  ASSERT_TRUE(primero);
  const MisDestinos tras = d;
  // Equal answers mean the second call gave back the first one's ids instead of making new ones.
  EXPECT_EQ(d.guardarEncontrado(c), primero);
  EXPECT_EQ(d, tras);
  ASSERT_EQ(d.destinos.size(), 1u);
  EXPECT_EQ(d.destinos[0].nombre, "Madrid");
}

TEST(GuardarEncontrado, ABlankNameSavesNothingAndMakesNoDestination) {
  MisDestinos d{{Destino(uuid(100), "Madrid", {})}};
  const MisDestinos antes = d;
  for (const char* nombre : {"", " \n\t"}) {
    // The two calls cover both routes: "Lisboa" would need a new destination, while the id 100
    // points to one that exists. A blank name must stop both before the list changes.
    EXPECT_EQ(d.guardarEncontrado(candidato(nombre, kJunto, "Lisboa")), std::nullopt);
    EXPECT_EQ(d.guardarEncontrado(candidato(nombre, kJunto), uuid(100)), std::nullopt);
  }
  EXPECT_EQ(d, antes);
}

}  // namespace
