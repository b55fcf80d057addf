/*
 * Cuts a text into sentences by walking ICU's sentence boundaries and pairing neighbours into byte
 * ranges; empty and oversized texts return before ICU is asked.
 */
#include "Plataforma/texto/Oraciones.h"

#include <cstdint>
#include <limits>

#include "Plataforma/texto/IcuInterno.h"

namespace plataforma::texto {

std::vector<Rango> oraciones(std::string_view texto) {
  std::vector<Rango> salida;
  if (texto.empty()) return salida;
  // Boundaries come back as 32-bit offsets: a longer text is not cut at all.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    salida.push_back({0, texto.size()});
    return salida;
  }
  icu::BreakIterator& iterador = interno::iteradorDelHilo<icu::BreakIterator::createSentenceInstance>();
  const interno::Recorrido recorrido(iterador, texto);
  // Each boundary closes one range and opens the next, so boundaries 0, 5 and 9 give 0 to 5 and 5
  // to 9, with no gap.
  int32_t anterior = iterador.first();
  for (int32_t limite = iterador.next(); limite != icu::BreakIterator::DONE; limite = iterador.next()) {
    salida.push_back({static_cast<std::size_t>(anterior), static_cast<std::size_t>(limite)});
    anterior = limite;
  }
  return salida;
}

}  // namespace plataforma::texto
