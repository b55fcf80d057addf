#include "Plataforma/texto/Monedas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace plataforma::texto {
namespace {

TEST(Monedas, CodesOfCurrenciesInUse) {
  const auto lista = codigosDeMoneda();
  const std::set<std::string> codigos(lista.begin(), lista.end());
  EXPECT_EQ(codigos.size(), lista.size()) << "a code listed twice";
  EXPECT_GT(codigos.size(), 100u);
  for (const std::string& c : lista)
    EXPECT_TRUE(c.size() == 3 && std::all_of(c.begin(), c.end(), [](char x) { return x >= 'A' && x <= 'Z'; })) << c;
  EXPECT_TRUE(std::is_sorted(lista.begin(), lista.end()));
  for (const char* enUso : {"EUR", "USD", "GBP", "JPY", "CHF", "ALL", "CUP", "MXN", "INR", "KWD", "XCG", "ZWG"})
    EXPECT_TRUE(codigos.count(enUso)) << enUso;
  // Currencies replaced, long ago or lately, are not in use.
  for (const char* retirada : {"ESP", "DEM", "FRF", "ITL", "BGN", "HRK", "ANG", "CUC", "SLL", "VEF"})
    EXPECT_FALSE(codigos.count(retirada)) << retirada;
  // Nor are metals, funds, test codes or a crypto-currency.
  for (const char* otra : {"XAU", "XAG", "XTS", "XXX", "CLF", "BTC"}) EXPECT_FALSE(codigos.count(otra)) << otra;
}

}  // namespace
}  // namespace plataforma::texto
