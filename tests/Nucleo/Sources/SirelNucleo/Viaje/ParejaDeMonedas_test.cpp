/*
 * Checks how a currency pair is chosen and stored: the lookup of a country's currency, the pair a
 * traveller starts with, and its JSON form. The lookup feeds the initial pair, so a change in
 * either currency table can move the expected rows of both tests. Each test runs its rows through
 * the same static functions with no shared state, and a failing row is named in the output.
 */
#include "SirelNucleo/Viaje/ParejaDeMonedas.h"

#include <gtest/gtest.h>

#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

namespace {

using sirel::ParejaDeMonedas;
using Opcion = std::optional<std::string>;

std::string ver(const ParejaDeMonedas& p) { return p.de + "→" + p.a + " " + p.pais.value_or("(none)"); }

TEST(ParejaDeMonedas, MainCurrencyOfACountry) {
  // Both columns are optional, so a missing country and the empty code are separate inputs, though
  // both must give no currency.
  const std::pair<Opcion, Opcion> casos[] = {
      {std::nullopt, std::nullopt},
      {"JP", "JPY"},  // a built-in card
      {"jp", "JPY"},  // upper-cased first
      {"PA", "PAB"},  // no card: the money table's first currency
      {"pa", "PAB"},
      {"BG", "EUR"},  // no card: the money table's, current
      {"CW", "XCG"},
      {"AQ", std::nullopt},  // a row without currencies
      {"QQ", std::nullopt},  // in neither table
      {"", std::nullopt},
  };
  for (const auto& [pais, moneda] : casos) EXPECT_EQ(ParejaDeMonedas::monedaDe(pais), moneda) << pais.value_or("none");
}

// The source is the saved one, or EUR. The target is the first of these that differs from the
// source: the country's currency, the saved target, then USD, or EUR when the source is USD. So
// USD→GBP moved to US meets USD first, rejects it as equal and keeps GBP, while USD→USD ends at
// EUR. A pair saved for the very same country skips all this and comes back unchanged, even with
// equal codes.
TEST(ParejaDeMonedas, InitialPair) {
  struct Caso {
    const char* que;
    std::optional<ParejaDeMonedas> guardada;
    Opcion pais;
    ParejaDeMonedas esperada;
  };
  const Caso casos[] = {
      {"nothing saved, no country", std::nullopt, std::nullopt, {"EUR", "USD", std::nullopt}},
      {"nothing saved, a euro country", std::nullopt, "FR", {"EUR", "USD", "FR"}},
      {"nothing saved, another currency", std::nullopt, "JP", {"EUR", "JPY", "JP"}},
      {"nothing saved, a country only the money table knows", std::nullopt, "PA", {"EUR", "PAB", "PA"}},
      {"nothing saved, a country without a currency", std::nullopt, "QQ", {"EUR", "USD", "QQ"}},
      {"nothing saved, a country only the money table knows, on the euro", std::nullopt, "BG", {"EUR", "USD", "BG"}},
      {"nothing saved, a country whose currency replaced another", std::nullopt, "SX", {"EUR", "XCG", "SX"}},
      {"saved for the same country", ParejaDeMonedas{"GBP", "JPY", "JP"}, "JP", {"GBP", "JPY", "JP"}},
      {"saved for the same country with equal codes", ParejaDeMonedas{"USD", "USD", "JP"}, "JP",
       {"USD", "USD", "JP"}},
      {"saved without a country, none given", ParejaDeMonedas{"GBP", "CHF", std::nullopt}, std::nullopt,
       {"GBP", "CHF", std::nullopt}},
      {"from dollars to a dollar country keeps the saved target", ParejaDeMonedas{"USD", "GBP", "FR"}, "US",
       {"USD", "GBP", "US"}},
      {"from dollars to dollars becomes euros", ParejaDeMonedas{"USD", "USD", "FR"}, "US", {"USD", "EUR", "US"}},
      {"another country: the saved source to its currency", ParejaDeMonedas{"GBP", "EUR", "FR"}, "JP",
       {"GBP", "JPY", "JP"}},
      {"a country saved, none given now", ParejaDeMonedas{"GBP", "CHF", "FR"}, std::nullopt,
       {"GBP", "CHF", std::nullopt}},
      {"a country saved, none now, equal codes", ParejaDeMonedas{"CHF", "CHF", "FR"}, std::nullopt,
       {"CHF", "USD", std::nullopt}},
      {"a country without a currency keeps the saved target", ParejaDeMonedas{"EUR", "GBP", "FR"}, "AQ",
       {"EUR", "GBP", "AQ"}},
      {"a lower-case code finds its currency and is kept", std::nullopt, "jp", {"EUR", "JPY", "jp"}},
      {"the upper-case code is another country", ParejaDeMonedas{"EUR", "GBP", "jp"}, "JP", {"EUR", "JPY", "JP"}},
  };
  for (const Caso& c : casos) {
    const ParejaDeMonedas p = ParejaDeMonedas::inicial(c.guardada, c.pais);
    EXPECT_EQ(p, c.esperada) << c.que << ": " << ver(p);
  }
}

TEST(ParejaDeMonedas, Coding) {
  // A pair without a country leaves the key out instead of writing null.
  EXPECT_EQ(plataforma::json::codificar(ParejaDeMonedas{"EUR", "JPY", std::nullopt}), R"({"de":"EUR","a":"JPY"})");
  EXPECT_EQ(plataforma::json::decodificar<ParejaDeMonedas>(R"({"a":"JPY","de":"EUR","pais":"JP"})"),
            (ParejaDeMonedas{"EUR", "JPY", "JP"}));
  EXPECT_FALLO(plataforma::json::decodificar<ParejaDeMonedas>(R"({"de":"EUR"})"), plataforma::json::ErrorJSON::faltaClave);
  // Equality covers the country too, with its letter case; the comparisons in InitialPair depend
  // on that to notice a wrong or re-cased country.
  EXPECT_NE((ParejaDeMonedas{"EUR", "JPY", std::nullopt}), (ParejaDeMonedas{"EUR", "JPY", "JP"}));
  EXPECT_NE((ParejaDeMonedas{"EUR", "JPY", "jp"}), (ParejaDeMonedas{"EUR", "JPY", "JP"}));
}

}  // namespace
