#include "SirelNucleo/Viaje/MiViaje.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

FicheroCifrado<MiViaje> MiViaje::fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado) {
  return FicheroCifrado<MiViaje>(carpeta / kNombreDeFichero, cifrado);
}

std::vector<Reserva> MiViaje::ordenadas() const {
  std::vector<Reserva> lista = reservas;
  // A stable sort keeps the stored order among equal starts and among the undated.
  std::stable_sort(lista.begin(), lista.end(), [](const Reserva& a, const Reserva& b) {
    if (a.desde && b.desde) return a.desde->desde2001 < b.desde->desde2001;
    return a.desde.has_value() && !b.desde.has_value();
  });
  return lista;
}

std::vector<Reserva> MiViaje::proximas(plataforma::tiempo::Fecha ahora) const {
  std::vector<Reserva> lista = ordenadas();
  std::erase_if(lista, [&](const Reserva& r) {
    const std::optional<plataforma::tiempo::Fecha>& fin = r.hasta ? r.hasta : r.desde;
    return fin && !(fin->desde2001 >= ahora.desde2001);
  });
  return lista;
}

bool MiViaje::guardar(const Reserva& reserva) {
  if (plataforma::texto::recortarEspacios(reserva.titulo).empty()) return false;
  const auto mismo = std::find_if(reservas.begin(), reservas.end(), [&](const Reserva& r) { return r.id == reserva.id; });
  if (mismo != reservas.end()) {
    *mismo = reserva;
  } else {
    reservas.push_back(reserva);
  }
  return true;
}

void MiViaje::borrar(const plataforma::base::Uuid& id) {
  std::erase_if(reservas, [&](const Reserva& r) { return r.id == id; });
}

}  // namespace sirel
