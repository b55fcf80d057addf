#include "Plataforma/texto/Monedas.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using plataforma::texto::monedasEnUso;

TEST(Monedas, CurrentCodesOnly) {
  const auto& enUso = monedasEnUso();
  ASSERT_GT(enUso.size(), 100u);
  for (const char* codigo : {"EUR", "USD", "JPY", "KWD", "CLP", "GBP", "CHF", "MXN"}) EXPECT_TRUE(enUso.contains(codigo)) << codigo;
  // Replaced codes, funds, metals, test codes, lower case and a crypto-currency.
  for (const char* codigo : {"ESP", "DEM", "FRF", "XAU", "XTS", "XXX", "CLF", "usd", "BTC"})
    EXPECT_FALSE(enUso.contains(codigo)) << codigo;
  for (const std::string& codigo : enUso) {
    EXPECT_EQ(codigo.size(), 3u) << codigo;
    for (char c : codigo) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << codigo;
  }
}

}  // namespace
