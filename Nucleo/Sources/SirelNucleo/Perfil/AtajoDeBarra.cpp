/*
 * Gives each shortcut its title and symbol from one table indexed by the enumeration's value, and
 * turns saved texts into a bar that keeps its rules. Raw texts become cases through atajoDeBarra,
 * and both ways of filling a bar stop at `maximo`.
 */
#include "SirelNucleo/Perfil/AtajoDeBarra.h"

#include <algorithm>

#include "Plataforma/texto/Textos.h"

namespace sirel {
namespace {

struct Aspecto {
  const char* titulo;  // the Spanish source text
  std::string_view icono;
};

// In the order of the enumeration.
constexpr Aspecto kAspectos[] = {
    {"Buscar en las notas", "magnifyingglass"},
    {"Traducir con la cámara", "camera.viewfinder"},
    {"Viaje", "suitcase"},
    {"Podcast", "antenna.radiowaves.left.and.right"},
    {"Conversar", "bubble.left.and.text.bubble.right"},
    {"Practicar idiomas", "character.bubble"},
    {"Rastreo GPS", "location.north.circle"},
    {"Notas", "book.pages"},
};
// Catches a case added without its row, but not rows in the wrong order: those would compile and
// give a shortcut another's title and symbol.
static_assert(std::size(kAspectos) == kAtajosDeBarra.size());

const Aspecto& aspecto(AtajoDeBarra atajo) { return kAspectos[static_cast<std::size_t>(atajo)]; }

}  // namespace

std::string titulo(AtajoDeBarra atajo) {
  return plataforma::texto::traducir(plataforma::texto::kDominioPrincipal, aspecto(atajo).titulo);
}

std::string_view icono(AtajoDeBarra atajo) { return aspecto(atajo).icono; }

std::vector<AtajoDeBarra> BarraDeArriba::atajos(const std::optional<std::vector<std::string>>& guardados) {
  if (!guardados) return {deSerie.begin(), deSerie.end()};
  std::vector<AtajoDeBarra> barra;
  for (const std::string& crudo : *guardados) {
    // Counts accepted shortcuts, not texts read, so unknown and repeated texts use up no place:
    // "viaje", "x", "viaje", "notas" gives viaje and notas.
    if (barra.size() >= maximo) break;
    const auto atajo = atajoDeBarra(crudo);
    if (atajo && std::find(barra.begin(), barra.end(), *atajo) == barra.end()) barra.push_back(*atajo);
  }
  return barra;
}

bool BarraDeArriba::alternar(AtajoDeBarra atajo, std::vector<AtajoDeBarra>& en) {
  if (const auto donde = std::find(en.begin(), en.end(), atajo); donde != en.end()) {
    en.erase(donde);
    return true;
  }
  // Tested after the removal above, so a full bar can still lose a shortcut.
  if (en.size() >= maximo) return false;
  en.push_back(atajo);
  return true;
}

std::string BarraDeArriba::iconoDeViaje(const std::optional<std::string>& guardado) {
  if (guardado && std::find(iconosDeViaje.begin(), iconosDeViaje.end(), *guardado) != iconosDeViaje.end())
    return *guardado;
  return std::string(iconosDeViaje.front());
}

}  // namespace sirel
