/*
 * Builds a tree of the sought texts, one node per distinct prefix, then links each node to its
 * longest suffix also in the tree. The walk follows those links on a mismatch instead of rereading
 * the text. Node 0 is the root and is nobody's child, so 0 can also mean "none" in child lookups
 * and output links.
 */
#include "Plataforma/texto/BuscadorDeVarios.h"

#include <algorithm>
#include <deque>

namespace plataforma::texto {

BuscadorDeVarios::BuscadorDeVarios(const std::vector<std::string>& buscados) : nodos_(1) {
  for (std::size_t numero = 0; numero < buscados.size(); ++numero) {
    if (buscados[numero].empty()) continue;
    std::uint32_t nodo = 0;
    for (const char c : buscados[numero]) {
      const auto byte = static_cast<std::uint8_t>(c);
      std::uint32_t siguiente = hijo(nodo, byte);
      if (siguiente == 0) {
        siguiente = static_cast<std::uint32_t>(nodos_.size());
        nodos_.push_back({});  // may move nodos_: `nodo` is an index, not a reference
        nodos_.back().profundidad = nodos_[nodo].profundidad + 1;
        auto& hijos = nodos_[nodo].hijos;
        const auto donde = std::lower_bound(hijos.begin(), hijos.end(), byte,
                                            [](const auto& h, std::uint8_t b) { return h.first < b; });
        // Kept sorted because `hijo` finds children by binary search.
        hijos.insert(donde, {byte, siguiente});
      }
      nodo = siguiente;
    }
    nodos_[nodo].terminan.push_back(numero);
  }
  // Suffix links level by level: a node's link is found from its parent's, which is shallower.
  std::deque<std::uint32_t> cola;
  // The root's children keep link 0; searching from the root for their byte would link them to
  // themselves.
  for (const auto& [byte, h] : nodos_[0].hijos) cola.push_back(h);
  while (!cola.empty()) {
    const std::uint32_t padre = cola.front();
    cola.pop_front();
    for (const auto& [byte, h] : nodos_[padre].hijos) {
      std::uint32_t f = nodos_[padre].fallo;
      std::uint32_t enlace = 0;
      for (;;) {
        if (const std::uint32_t g = hijo(f, byte)) {
          enlace = g;
          break;
        }
        if (f == 0) break;
        f = nodos_[f].fallo;
      }
      nodos_[h].fallo = enlace;
      // `enlace` is shallower and so already finished. With "he" and "she", the node for "she"
      // links to "he", which ends a text and becomes its output.
      nodos_[h].salida = nodos_[enlace].terminan.empty() ? nodos_[enlace].salida : enlace;
      cola.push_back(h);
    }
  }
}

std::uint32_t BuscadorDeVarios::hijo(std::uint32_t nodo, std::uint8_t byte) const {
  const auto& hijos = nodos_[nodo].hijos;
  const auto donde =
      std::lower_bound(hijos.begin(), hijos.end(), byte, [](const auto& h, std::uint8_t b) { return h.first < b; });
  return donde != hijos.end() && donde->first == byte ? donde->second : 0;
}

std::uint32_t BuscadorDeVarios::paso(std::uint32_t nodo, std::uint8_t byte) const {
  // Ends because each link leads to a shallower node, at worst the root.
  for (;;) {
    if (const std::uint32_t h = hijo(nodo, byte)) return h;
    if (nodo == 0) return 0;
    nodo = nodos_[nodo].fallo;
  }
}

void BuscadorDeVarios::recorrer(std::string_view texto,
                                const std::function<void(std::size_t, std::size_t)>& hallado) const {
  if (nodos_.size() == 1) return;
  std::uint32_t estado = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    estado = paso(estado, static_cast<std::uint8_t>(texto[i]));
    // Starts at the state itself if a text ends there, then follows shorter suffixes.
    for (std::uint32_t n = nodos_[estado].terminan.empty() ? nodos_[estado].salida : estado; n != 0;
         n = nodos_[n].salida) {
      // In "she", at i = 2, "she" starts at 3 - 3 = 0 and "he" at 3 - 2 = 1.
      for (const std::size_t numero : nodos_[n].terminan) hallado(numero, i + 1 - nodos_[n].profundidad);
    }
  }
}

}  // namespace plataforma::texto
