// Many texts searched for in one walk of another (the Aho–Corasick automaton over bytes): the
// time is the searched text's length plus the number of occurrences found, however many texts
// are sought. Built once, immutable, usable from any number of threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plataforma::texto {

class BuscadorDeVarios {
 public:
  // The texts to seek, compared byte for byte; an empty one is never found. A text given twice
  // is found under each of its numbers.
  explicit BuscadorDeVarios(const std::vector<std::string>& buscados);

  // Calls `hallado(numero, inicio)` for every occurrence in `texto` of every sought text (its
  // number in the list given, its first byte in `texto`), overlapping ones included, in the
  // order of their ends; of those ending at the same byte, the longer first. Whatever
  // `hallado` throws comes out, with the walk left there.
  void recorrer(std::string_view texto, const std::function<void(std::size_t, std::size_t)>& hallado) const;

 private:
  struct Nodo {
    std::vector<std::pair<std::uint8_t, std::uint32_t>> hijos;  // by byte, ascending
    std::uint32_t fallo = 0;      // the node of the longest proper suffix that is in the tree
    std::uint32_t salida = 0;     // the nearest node down the suffix links that ends a text; 0: none
    std::vector<std::size_t> terminan;  // the numbers of the texts that end here
    std::uint32_t profundidad = 0;
  };

  std::uint32_t hijo(std::uint32_t nodo, std::uint8_t byte) const;  // 0 when there is none
  std::uint32_t paso(std::uint32_t nodo, std::uint8_t byte) const;  // the automaton's move

  std::vector<Nodo> nodos_;  // nodos_[0] is the root
};

}  // namespace plataforma::texto
