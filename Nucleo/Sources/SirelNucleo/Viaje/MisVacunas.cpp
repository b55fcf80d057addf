/*
 * Judges the user's vaccination records against a country's requirements and keeps those records
 * in a sealed store. A comparison calls estado once for each distinct key, which checks the
 * matching records until one is valid on the given day; diaDeReferencia can supply that day from
 * the trip. The store methods delegate to almacen_, and both saving and deleting end in a sweep
 * fed with the list that the record step returned.
 */
#include "SirelNucleo/Viaje/MisVacunas.h"

#include <algorithm>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace sirel {

using plataforma::tiempo::Fecha;

bool MiVacuna::vale(Fecha el) const {
  if (!validaHasta) return true;
  const plataforma::tiempo::Calendario madrid(zonaMadrid());
  // Both instants drop to the start of their Madrid day, so a record valid until the 10th at 09:00
  // still counts at 22:00 that day and fails from the 11th.
  const auto hasta = madrid.inicioDelDia(*validaHasta);
  const auto dia = madrid.inicioDelDia(el);
  // An instant the calendar cannot place gives no day: compared as it is.
  return hasta.value_or(*validaHasta) >= dia.value_or(el);
}

EstadoDeVacuna CompararVacunas::estado(const std::string& clave, const std::vector<MiVacuna>& mias, Fecha el) {
  bool alguna = false;
  for (const MiVacuna& v : mias) {
    if (v.clave != clave) continue;
    // One valid record settles it, so an expired dose listed earlier does not hide a renewed one.
    if (v.vale(el)) return EstadoDeVacuna::laTienes;
    alguna = true;
  }
  return alguna ? EstadoDeVacuna::caducada : EstadoDeVacuna::teFalta;
}

std::optional<std::vector<VacunaComparada>> CompararVacunas::comparar(const EntradaDePais& entrada,
                                                                      const std::vector<MiVacuna>& mias, Fecha el) {
  if (!entrada.obligatorias && !entrada.recomendadas) return std::nullopt;
  std::vector<VacunaComparada> filas;
  const auto yaEsta = [&](const std::string& clave) {
    return std::any_of(filas.begin(), filas.end(), [&](const VacunaComparada& f) { return f.clave == clave; });
  };
  if (entrada.obligatorias) {
    for (const VacunaPedida& v : *entrada.obligatorias) {
      if (yaEsta(v.vacuna)) continue;
      filas.push_back({v.vacuna, true, v.soloSi, estado(v.vacuna, mias, el)});
    }
  }
  if (entrada.recomendadas) {
    for (const std::string& clave : *entrada.recomendadas) {
      // A key already present as required keeps that row and its condition.
      if (yaEsta(clave)) continue;
      filas.push_back({clave, false, std::nullopt, estado(clave, mias, el)});
    }
  }
  return filas;
}

Fecha CompararVacunas::diaDeReferencia(const MiViaje& viaje, Fecha ahora) {
  std::optional<Fecha> siguiente;
  for (const Reserva& r : viaje.reservas) {
    if (!r.desde || *r.desde < ahora) continue;
    if (!siguiente || *r.desde < *siguiente) siguiente = r.desde;
  }
  return siguiente.value_or(ahora);
}

AlmacenDeVacunas::AlmacenDeVacunas(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : almacen_(carpeta, llaves, {"vacunas", nombreDeLlave, "lista.sirel", ".foto"}) {}

std::vector<MiVacuna> AlmacenDeVacunas::lista() const { return almacen_.leerLista<MiVacuna>(); }

MiVacuna AlmacenDeVacunas::guardar(const MiVacuna& vacuna, std::optional<VistaDeBytes> foto) const {
  MiVacuna copia = vacuna;
  copia.tieneFoto = foto.has_value();
  almacen_.crearCarpeta();
  // The photo step comes before the list, so if it throws, the stored list is not rewritten.
  if (foto)
    almacen_.escribirBlob(copia.id, *foto);
  else
    quitarFoto(copia.id);
  barrer(almacen_.guardarRegistro(copia));
  return copia;
}

void AlmacenDeVacunas::quitarFoto(const plataforma::base::Uuid& id) const { almacen_.quitarBlob(id); }

std::optional<Bytes> AlmacenDeVacunas::foto(const plataforma::base::Uuid& id) const { return almacen_.leerBlob(id); }

void AlmacenDeVacunas::borrar(const plataforma::base::Uuid& id) const {
  // The list is rewritten first: in the reverse order, a failed rewrite would leave a listed
  // record whose photo is gone.
  const auto quedan = almacen_.quitarRegistro<MiVacuna>(id);
  quitarFoto(id);
  barrer(quedan);
}

void AlmacenDeVacunas::barrer(const std::vector<MiVacuna>& lista) const {
  almacen_.barrer(lista, [](const MiVacuna&) { return true; });  // foto() reads a listed id's file
}

}  // namespace sirel
