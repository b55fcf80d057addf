#include "Plataforma/texto/BuscadorDeVarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using plataforma::texto::BuscadorDeVarios;

// (number, start) of every occurrence, as the searcher reports them.
std::vector<std::pair<std::size_t, std::size_t>> hallados(const std::vector<std::string>& buscados,
                                                           const std::string& texto) {
  std::vector<std::pair<std::size_t, std::size_t>> lista;
  BuscadorDeVarios(buscados).recorrer(texto, [&](std::size_t k, std::size_t p) { lista.emplace_back(k, p); });
  return lista;
}

// The same by trying every text at every position: by end, then longer first, then by number.
std::vector<std::pair<std::size_t, std::size_t>> aMano(const std::vector<std::string>& buscados,
                                                        const std::string& texto) {
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> todos;  // end, -length, number, start
  for (std::size_t k = 0; k < buscados.size(); ++k) {
    const std::string& b = buscados[k];
    if (b.empty()) continue;
    for (std::size_t p = texto.find(b); p != std::string::npos; p = texto.find(b, p + 1))
      todos.emplace_back(p + b.size(), ~b.size(), k, p);
  }
  std::sort(todos.begin(), todos.end());
  std::vector<std::pair<std::size_t, std::size_t>> lista;
  for (const auto& [fin, largo, k, p] : todos) lista.emplace_back(k, p);
  return lista;
}

TEST(BuscadorDeVarios, FindsEveryOccurrenceInOrderOfTheirEnds) {
  using Lista = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Caso {
    const char* prueba;
    std::vector<std::string> buscados;
    std::string texto;
    Lista esperado;
  };
  const std::vector<Caso> casos = {
      {"nothing sought", {}, "abc", {}},
      {"an empty text is never found", {"", "b"}, "abc", {{1, 1}}},
      {"overlapping occurrences of one text", {"aa"}, "aaaa", {{0, 0}, {0, 1}, {0, 2}}},
      {"one inside another, the longer first", {"b", "abc", "bc"}, "abcd", {{0, 1}, {1, 0}, {2, 1}}},
      {"a text given twice, under both numbers", {"ab", "ab"}, "xab", {{0, 1}, {1, 1}}},
      {"found only through a suffix link", {"abcd", "bce"}, "abce", {{1, 1}}},
      {"bytes of any value", {"\xC3\xB1", std::string("\0\xFF", 2)}, std::string("\xC3\xB1\0\xFF", 4),
       {{0, 0}, {1, 2}}},
  };
  for (const Caso& c : casos) EXPECT_EQ(hallados(c.buscados, c.texto), c.esperado) << c.prueba;
}

TEST(BuscadorDeVarios, AgreesWithTryingEveryPosition) {
  std::mt19937 azar(5);
  const auto palabra = [&](std::size_t maximo) {
    std::string s(azar() % (maximo + 1), 'a');
    for (char& c : s) c = "abc"[azar() % 3];
    return s;
  };
  for (int vez = 0; vez < 500; ++vez) {
    std::vector<std::string> buscados;
    for (std::size_t n = azar() % 8; n > 0; --n) buscados.push_back(palabra(5));
    const std::string texto = palabra(60);
    ASSERT_EQ(hallados(buscados, texto), aMano(buscados, texto)) << texto;
  }
}

}  // namespace
