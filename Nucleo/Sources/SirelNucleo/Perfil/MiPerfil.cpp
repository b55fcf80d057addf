/*
 * Joins a person's name parts after trimming each one, so blank parts leave no stray space.
 */
#include "SirelNucleo/Perfil/MiPerfil.h"

#include "Plataforma/texto/Unicode.h"

namespace sirel {

std::string nombreCompleto(std::string_view nombre, std::string_view apellidos) {
  std::string completo;
  for (const std::string_view parte : {nombre, apellidos}) {
    const std::string recortada = plataforma::texto::recortarBlancos(parte);
    if (recortada.empty()) continue;
    // With " Ana " and "" the result is "Ana", with no space after it.
    if (!completo.empty()) completo += ' ';
    completo += recortada;
  }
  return completo;
}

}  // namespace sirel
