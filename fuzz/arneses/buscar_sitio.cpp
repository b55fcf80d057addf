// Recognised speech, and the map results described from it: the text is read as a spoken place
// request and its search without link words, and each of its lines becomes a found place (name,
// category and address from the line, a position for two lines of three) to merge and choose
// among. Nothing fails, ill-formed UTF-8 included. A search is never empty, is trimmed and
// holds single spaces between words; every folded word is letters, numbers and "_"; what is
// shown has no repeats, at most five, in the order found; a clear match points into it; a new
// place has a trimmed name and a valid position or none.
#include <algorithm>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/BuscarSitio.h"
#include "soporte/Comun.h"

using fuzz::debe;
namespace BuscarSitio = sirel::BuscarSitio;
namespace unicode = plataforma::texto;

namespace {

bool seRecorta(char32_t c) {
  return unicode::esBlanco(c) ||
         std::u32string_view(U".,;:!?\u00A1\u00BF\u00AB\u00BB\"'").find(c) != std::u32string_view::npos;
}

void comoBusqueda(const std::string& t, const char* que) {
  debe(!t.empty(), que);
  debe(unicode::recortarSi(t, seRecorta) == t, que);
  debe(t.find("  ") == std::string::npos && t.find('\n') == std::string::npos, que);
}

std::vector<std::string> lineas(std::string_view texto) {
  std::vector<std::string> l;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    const std::size_t fin = std::min(texto.find('\n', inicio), texto.size());
    l.emplace_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);

  const sirel::PeticionDeSitio peticion = BuscarSitio::entender(texto);
  if (peticion.busqueda) comoBusqueda(*peticion.busqueda, "a search not trimmed or not in single spaces");
  if (const auto otra = BuscarSitio::alternativa(texto)) {
    debe(!otra->empty() && otra->find("  ") == std::string::npos, "an empty or badly joined second search");
    debe(unicode::trocearEnEspacios(*otra).size() < unicode::trocearEnEspacios(texto).size(),
         "a second search that dropped no word");
  }
  for (const std::string& p : BuscarSitio::palabras(texto)) {
    debe(!p.empty(), "an empty word");
    for (const unicode::Punto& c : unicode::puntos(p))
      debe(c.valor == U'_' || unicode::esLetraONumero(c.valor), "a word with a break in it");
  }

  std::vector<sirel::Candidato> candidatos;
  const std::vector<std::string> l = lineas(texto);
  for (std::size_t i = 0; i < l.size() && i < 64; ++i) {
    sirel::Candidato c(l[i], i + 1 < l.size() ? std::optional(l[i + 1]) : std::nullopt, l[i]);
    if (i % 3 != 0) c.coordenadas = sirel::Coordenadas{static_cast<double>(l[i].size() % 5) / 1000.0, 0};
    candidatos.push_back(std::move(c));
    const sirel::Sitio s = candidatos.back().sitio();
    debe(unicode::recortarEspacios(s.nombre) == s.nombre, "a new place's name not trimmed");
    debe(!s.coordenadas || s.coordenadas->validas(), "a new place with an invalid position");
  }
  const std::size_t mitad = candidatos.size() / 2;
  const std::vector<sirel::Candidato> juntos =
      BuscarSitio::juntar({candidatos.begin(), candidatos.begin() + static_cast<std::ptrdiff_t>(mitad)},
                          {candidatos.begin() + static_cast<std::ptrdiff_t>(mitad), candidatos.end()});
  debe(juntos == BuscarSitio::sinRepetidos(candidatos), "merging is not the list without repeats");
  for (std::size_t i = 0; i < juntos.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      debe(BuscarSitio::claveDeRepeticion(juntos[i]) != BuscarSitio::claveDeRepeticion(juntos[j]), "a repeat kept");

  const sirel::Eleccion e = BuscarSitio::elegir(peticion.busqueda.value_or(""), candidatos);
  debe(e.mostrar.size() <= BuscarSitio::maximoAEnsenar, "more shown than the most");
  debe(std::equal(e.mostrar.begin(), e.mostrar.end(), juntos.begin(),
                  juntos.begin() + static_cast<std::ptrdiff_t>(e.mostrar.size())) &&
           e.mostrar.size() == std::min(juntos.size(), BuscarSitio::maximoAEnsenar),
       "what is shown is not the first found without repeats");
  if (e.claro) debe(*e.claro < e.mostrar.size(), "a clear match outside what is shown");
  if (e.mostrar.size() == 1) debe(e.claro == 0u, "a sole candidate not the clear match");
  return 0;
}
