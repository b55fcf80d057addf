#include "SirelNucleo/Funciones/Preguntar/Trozo.h"

#include <algorithm>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel::Trozo {

namespace tx = plataforma::texto;

namespace {

// `texto` without the code points at either end for which `quitar` holds, except where one of
// them belongs to a character with more in it (a space carrying a combining mark): the cut
// falls between characters.
std::string_view recortarEntreCaracteres(std::string_view texto, bool (*quitar)(char32_t)) {
  std::size_t inicio = texto.size() - tx::sinDelanteSi(texto, quitar).size();
  if (inicio == texto.size()) return {};
  std::size_t fin = inicio + tx::recortarSi(texto.substr(inicio), quitar).size();
  if (inicio > 0) {
    const auto r = tx::caracterAntesDe(texto, inicio);
    if (r.fin > inicio) inicio = r.inicio;
  }
  if (fin < texto.size()) {
    const auto r = tx::caracterAntesDe(texto, fin + 1);
    if (r.inicio < fin) fin = r.fin;
  }
  return texto.substr(inicio, fin - inicio);
}

}  // namespace

std::string mejor(std::string_view texto, const ConjuntoDeTerminos& buscadas) {
  const auto frases = Palabras::frases(texto);
  if (frases.empty()) return "";
  std::size_t elegida = 0;
  std::size_t mas = 0;
  for (std::size_t i = 0; i < frases.size(); ++i) {
    std::size_t cuantos = 0;
    for (const auto& t : Terminos::de(frases[i].en(texto)))
      if (buscadas.contains(t)) ++cuantos;
    if (cuantos > mas) {
      mas = cuantos;
      elegida = i;
    }
  }
  return recortar(recortarEntreCaracteres(frases[elegida].en(texto), tx::esEspacio), buscadas);
}

std::string recortar(std::string_view texto, const ConjuntoDeTerminos& buscadas) {
  if (texto.size() <= kVentana) return std::string(texto);  // no more bytes, no more characters
  const std::vector<tx::Rango> caracteres = tx::caracteres(texto);
  const std::size_t largo = caracteres.size();
  if (largo <= kVentana) return std::string(texto);

  std::size_t p = 0;
  for (const auto& palabra : Palabras::trocear(texto)) {
    const auto f = Terminos::forma(palabra.normal);
    if (!f || !buscadas.contains(*f)) continue;
    // The character that starts at the word's first byte.
    const auto it = std::lower_bound(caracteres.begin(), caracteres.end(), palabra.rango.inicio,
                                     [](const tx::Rango& r, std::size_t byte) { return r.inicio < byte; });
    p = static_cast<std::size_t>(it - caracteres.begin());
    break;
  }
  const std::size_t s = p > 100 ? std::min(largo - kVentana, p - 100) : 0;
  const std::size_t fin = s + kVentana;  // fin <= largo
  const std::string_view ventana = texto.substr(caracteres[s].inicio, caracteres[fin - 1].fin - caracteres[s].inicio);
  std::string trozo;
  if (s > 0) trozo += "\u2026";
  trozo += recortarEntreCaracteres(ventana, tx::esBlanco);
  if (fin < largo) trozo += "\u2026";
  return trozo;
}

}  // namespace sirel::Trozo
