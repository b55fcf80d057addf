// The notes store's side of a backup: what goes into one, and taking a restored one in.
#include "SirelNucleo/Datos/CopiaDeSeguridad.h"
#include "SirelNucleo/Datos/Historial.h"

namespace sirel {

PaqueteDeCopia Historial::paraCopia() const {
  std::lock_guard guarda(mutex_);
  return PaqueteDeCopia{notas_, libretas_, {}};
}

void Historial::recuperar(const PaqueteDeCopia& paquete) {
  for (const Nota& n : paquete.notas) exigirFechaGuardable(n);
  std::lock_guard guarda(mutex_);
  // Notes deleted since the backup was made come back: only a restore clears tombstones.
  for (const Nota& n : paquete.notas) borradas_.erase(n.id);
  for (const Libreta& l : paquete.libretas) borradas_.erase(l.id);
  juntarDentro(Contenido{paquete.notas, paquete.libretas, std::nullopt});
  escribirDentro();
}

}  // namespace sirel
