/*
 * Tests an entry for content, looking at attachments first so that having one skips the trimming.
 */
#include "SirelNucleo/Diario/EntradaDeDiario.h"

#include "Plataforma/texto/Unicode.h"

namespace sirel {

bool EntradaDeDiario::estaVacia() const {
  return adjuntos.empty() && plataforma::texto::recortarEspacios(titulo).empty() &&
         plataforma::texto::recortarEspacios(texto).empty();
}

}  // namespace sirel
