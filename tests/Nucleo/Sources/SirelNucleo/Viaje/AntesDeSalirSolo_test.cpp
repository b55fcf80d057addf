/*
 * Checks the tasks proposed before a trip, worked out from a country's card, whether exchange
 * rates are at hand, and the tasks already noted. The first test goes through cards and expects
 * exact texts in a fixed order, the second checks the sets of country codes and plugs behind them,
 * and the third removes noted tasks from a full list. Texts are the only link between a proposal
 * and a noted task, so a change of wording affects both.
 */
#include "SirelNucleo/Viaje/AntesDeSalirSolo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"

namespace {

using namespace sirel;
using pruebas::viaje::uuid;
using Textos = std::vector<std::string>;

// The tasks whose text does not vary. Those for the plug and the voltage carry values from the
// card, so the rows write them out.
const std::string kDni = "DNI o pasaporte en vigor";
const std::string kPasaporte = "Pasaporte en vigor";
const std::string kTarjeta = "Tarjeta Sanitaria Europea";
const std::string kSeguro = "Seguro de viaje con asistencia médica";
const std::string kIzquierda = "Recordar que allí se conduce por la izquierda";
const std::string kCambio = "Bajar el cambio del día en Monedas (luego sirve sin internet)";

// Fills in only what the proposals are tested on. The name is the same for each card and appears
// in no expected text.
Pais pais(std::string codigo, std::string moneda, std::vector<std::string> enchufes, std::optional<std::int64_t> voltaje,
          std::optional<LadoDeConducir> conduce) {
  Pais p;
  p.codigo = std::move(codigo);
  p.nombre = "País";
  p.moneda = std::move(moneda);
  p.enchufes = std::move(enchufes);
  p.voltaje = voltaje;
  p.conduce = conduce;
  return p;
}

// The order is identity card or passport, health card or insurance, adapter, chargers, driving on
// the left, rates. A missing voltage or driving side adds no task, and neither does an empty list
// of plugs.
TEST(AntesDeSalirSolo, ProposalsFollowTheCountryCard) {
  const auto derecha = LadoDeConducir::derecha;
  struct Caso {
    const char* que;
    Pais pais;
    // Whether rates are already at hand; if so, the task to download them is dropped even for a
    // foreign currency.
    bool hayCambio;
    Textos esperadas;
  };
  // For Britain, GB is in neither set, which gives passport and insurance; G is not among C, E and
  // F, so an adapter; 230 V needs no charger task; then come the left side and, with GBP and no
  // rates, the download. The voltage limit lies between 199, which adds the task, and 200, which
  // does not.
  const Caso casos[] = {
      {"France: identity card and health card only", pais("FR", "EUR", {"C", "E"}, 230, derecha), false, {kDni, kTarjeta}},
      {"Andorra: identity card, but no health card", pais("AD", "EUR", {"C", "F"}, 230, derecha), false, {kDni, kSeguro}},
      {"Britain: five tasks",
       pais("GB", "GBP", {"G"}, 230, LadoDeConducir::izquierda),
       false,
       {kPasaporte, kSeguro, "Adaptador de enchufe (allí usan tipo G)", kIzquierda, kCambio}},
      {"plugs A and B at 120 V",
       pais("US", "USD", {"A", "B"}, 120, derecha),
       true,
       {kPasaporte, kSeguro, "Adaptador de enchufe (allí usan tipo A, B)",
        "Cargadores que acepten 120 V (en la etiqueta: 100-240 V)"}},
      {"199 V needs chargers", pais("XX", "EUR", {}, 199, std::nullopt), false,
       {kPasaporte, kSeguro, "Cargadores que acepten 199 V (en la etiqueta: 100-240 V)"}},
      {"200 V does not", pais("XX", "EUR", {}, 200, std::nullopt), false, {kPasaporte, kSeguro}},
      {"no voltage given", pais("XX", "EUR", {}, std::nullopt, std::nullopt), false, {kPasaporte, kSeguro}},
      {"one of Spain's plugs among others: no adapter", pais("XX", "EUR", {"C", "G"}, 230, derecha), false,
       {kPasaporte, kSeguro}},
      {"plugs in the card's order", pais("XX", "EUR", {"I", "A"}, 230, derecha), false,
       {kPasaporte, kSeguro, "Adaptador de enchufe (allí usan tipo I, A)"}},
      {"rates at hand: no rates task", pais("JP", "JPY", {}, std::nullopt, std::nullopt), true, {kPasaporte, kSeguro}},
      {"no rates: the rates task", pais("JP", "JPY", {}, std::nullopt, std::nullopt), false,
       {kPasaporte, kSeguro, kCambio}},
      {"no currency: no rates task", pais("XX", "", {}, std::nullopt, std::nullopt), false, {kPasaporte, kSeguro}},
      {"eur in small letters is not the euro", pais("XX", "eur", {}, std::nullopt, std::nullopt), false,
       {kPasaporte, kSeguro, kCambio}},
      {"Spain is in neither set", pais("ES", "EUR", {"C", "F"}, 230, derecha), false, {kPasaporte, kSeguro}},
      {"codes are compared exactly", pais("fr", "EUR", {"C"}, 230, derecha), false, {kPasaporte, kSeguro}},
      {"plug letters too", pais("XX", "EUR", {"c"}, 230, derecha), false,
       {kPasaporte, kSeguro, "Adaptador de enchufe (allí usan tipo c)"}},
      {"Switzerland: health card outside the Union", pais("CH", "CHF", {"J", "C"}, 230, derecha), true, {kDni, kTarjeta}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(AntesDeSalirSolo::propuestas(c.pais, c.hayCambio, {}), c.esperadas);
  }
}

TEST(AntesDeSalirSolo, TheFixedSets) {
  // All 30 codes are also among the 31 where the identity card is enough, so just one code is
  // extra: AD, which the Andorra row shows with the identity card but no health card.
  EXPECT_EQ(AntesDeSalirSolo::tarjetaSanitaria().size(), 30u);
  EXPECT_EQ(AntesDeSalirSolo::basteElDNI().size(), 31u);
  for (const std::string& c : AntesDeSalirSolo::tarjetaSanitaria()) EXPECT_TRUE(AntesDeSalirSolo::basteElDNI().contains(c)) << c;
  EXPECT_FALSE(AntesDeSalirSolo::tarjetaSanitaria().contains("AD"));
  EXPECT_EQ(AntesDeSalirSolo::enchufesDeEspana(), (std::set<std::string, std::less<>>{"C", "E", "F"}));
  EXPECT_EQ(AntesDeSalirSolo::fuenteTarjeta,
            "https://www.seg-social.es/wps/portal/wss/internet/Trabajadores/PrestacionesPensionesTrabajadores/10938/30473");
}

TEST(AntesDeSalirSolo, NotedTasksAreLeftOutWhateverTheirCaseAccentsAndPunctuation) {
  // 110 V instead of Britain's 230 in the table above, so that all six tasks are proposed and each
  // can be removed.
  const Pais gb = pais("GB", "GBP", {"G"}, 110, LadoDeConducir::izquierda);
  // Every task gets the same id, so only the text can tell them apart. One already ticked off
  // counts as noted too.
  const auto tarea = [](const char* texto, bool hecha = false) { return TareaAntesDeSalir{uuid(1), texto, hecha}; };
  const Textos todas = AntesDeSalirSolo::propuestas(gb, false, {});
  ASSERT_EQ(todas.size(), 6u);
  struct Caso {
    const char* que;
    std::vector<TareaAntesDeSalir> apuntadas;
    Textos quitadas;
  };
  // The whole text must match once case, accents, repeated spaces and punctuation are set aside:
  // "100 240 V" equals "100-240 V", but 120 V is not 110 V, and a word too few or too many keeps
  // the proposal.
  const Caso casos[] = {
      {"small letters, no accents", {tarea("pasaporte en vigor")}, {kPasaporte}},
      {"a final full stop, ticked off", {tarea("Pasaporte en vigor.", true)}, {kPasaporte}},
      {"spaces and capitals", {tarea("  SEGURO   de viaje con ASISTENCIA medica ")}, {kSeguro}},
      {"one word is not the task", {tarea("Pasaporte")}, {}},
      {"a word more is not the task either", {tarea("Pasaporte en vigor ya")}, {}},
      {"punctuation inside", {tarea("adaptador de enchufe: allí usan tipo «G»")},
       {"Adaptador de enchufe (allí usan tipo G)"}},
      {"the voltage counts", {tarea("Cargadores que acepten 120 V (en la etiqueta: 100-240 V)")}, {}},
      {"the noted voltage",
       {tarea("cargadores que acepten 110 V en la etiqueta 100 240 V")},
       {"Cargadores que acepten 110 V (en la etiqueta: 100-240 V)"}},
      {"several at once", {tarea("recordar que alli se conduce por la izquierda"), tarea("BAJAR EL CAMBIO DEL DÍA EN MONEDAS (luego sirve sin internet)!")},
       {kIzquierda, kCambio}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Textos esperadas;
    // Walks the full list, so what is expected keeps the order of the proposals.
    for (const std::string& t : todas)
      if (std::find(c.quitadas.begin(), c.quitadas.end(), t) == c.quitadas.end()) esperadas.push_back(t);
    EXPECT_EQ(AntesDeSalirSolo::propuestas(gb, false, c.apuntadas), esperadas);
  }
  // With each proposal noted word for word, nothing is left to propose.
  std::vector<TareaAntesDeSalir> cada;
  for (const std::string& t : todas) cada.push_back(tarea(t.c_str()));
  EXPECT_TRUE(AntesDeSalirSolo::propuestas(gb, false, cada).empty());
}

}  // namespace
