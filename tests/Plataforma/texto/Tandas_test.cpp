#include "Plataforma/texto/Tandas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace unicode = plataforma::texto;

std::string veces(std::string_view pieza, std::size_t n) {
  std::string salida;
  for (std::size_t i = 0; i < n; ++i) salida += pieza;
  return salida;
}

// Texts of many thousand characters, so that they come in several lists: ASCII, Latin letters,
// one stretch with no two ASCII bytes side by side (flags, whose pairs a walk taken again at a
// boundary must keep), joined emoji, marks after line breaks, ill-formed bytes.
std::vector<std::string> textos() {
  return {
      "",
      "a",
      veces("1 ", 5000),
      veces("\u00F1and\u00FA\r\n", 3000),
      veces("\U0001F1EA\U0001F1F8", 5000) + "\U0001F1EA",
      veces("\u0430 \u0431\u0301 ", 4000),
      veces("\U0001F469\u200D\U0001F4BB x\n\u0301", 2000),
      veces("\u00E9\xFF\u00E9\xC3 ab\u0600c", 2000),
  };
}

TEST(CaracteresPorTandas, TheSameCharactersAsTheWholeList) {
  for (const std::string& texto : textos()) {
    SCOPED_TRACE(texto.substr(0, 40));
    std::vector<unicode::Rango> juntas;
    std::size_t tandas = 0;
    unicode::caracteresPorTandas(texto, [&](std::span<const unicode::Rango> tanda) {
      EXPECT_FALSE(tanda.empty());
      ++tandas;
      juntas.insert(juntas.end(), tanda.begin(), tanda.end());
      // A list's receiver may split text too.
      EXPECT_EQ(unicode::caracteres("a\u0301b").size(), 2u);
      return true;
    });
    const std::vector<unicode::Rango> todas = unicode::caracteres(texto);
    EXPECT_EQ(juntas, todas);
    if (todas.size() > 10000) {
      EXPECT_GT(tandas, 1u);
    }
  }
}

TEST(CaracteresPorTandas, StopsWhenTheReceiverSaysSo) {
  for (const std::string& texto : textos()) {
    if (texto.size() < 10000) continue;
    SCOPED_TRACE(texto.substr(0, 40));
    std::size_t tandas = 0;
    std::size_t vistos = 0;
    unicode::caracteresPorTandas(texto, [&](std::span<const unicode::Rango> tanda) {
      ++tandas;
      vistos = tanda.size();
      return false;
    });
    EXPECT_EQ(tandas, 1u);
    EXPECT_LT(vistos, unicode::caracteres(texto).size());
  }
}

TEST(PuntosPorTandas, TheSameCodePointsAsTheWholeList) {
  for (const std::string& texto : textos()) {
    SCOPED_TRACE(texto.substr(0, 40));
    std::vector<unicode::Punto> juntos;
    std::size_t tandas = 0;
    unicode::puntosPorTandas(texto, [&](std::span<const unicode::Punto> tanda) {
      ++tandas;
      juntos.insert(juntos.end(), tanda.begin(), tanda.end());
      return true;
    });
    const std::vector<unicode::Punto> todos = unicode::puntos(texto);
    EXPECT_EQ(juntos, todos);
    if (todos.size() > 10000) {
      EXPECT_GT(tandas, 1u);
    }
    std::size_t primera = 0;
    unicode::puntosPorTandas(texto, [&](std::span<const unicode::Punto> tanda) {
      primera += tanda.size();
      return false;
    });
    if (todos.size() > 10000) {
      EXPECT_LT(primera, todos.size());
    }
  }
}

}  // namespace
