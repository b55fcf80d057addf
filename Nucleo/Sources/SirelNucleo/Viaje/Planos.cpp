/*
 * Frames sets of positions on a map and stores map images beside an index of plans. Saving and
 * deleting both reread the index through lista(), write it back whole and then sweep the image
 * files against the list just written.
 */
#include "SirelNucleo/Viaje/Planos.h"

#include <algorithm>

namespace sirel {

std::optional<EncuadreDelPlano> EncuadreDelPlano::de(const std::vector<Coordenadas>& posiciones) {
  std::optional<EncuadreDelPlano> encuadre;
  double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
  for (const Coordenadas& p : posiciones) {
    if (!p.validas()) continue;
    // The first valid position sets all four extremes; starting from the zeros would stretch the
    // area to latitude and longitude 0.
    if (!encuadre) {
      encuadre.emplace();
      latMin = latMax = p.latitud;
      lonMin = lonMax = p.longitud;
      continue;
    }
    latMin = std::min(latMin, p.latitud);
    latMax = std::max(latMax, p.latitud);
    lonMin = std::min(lonMin, p.longitud);
    lonMax = std::max(lonMax, p.longitud);
  }
  if (!encuadre) return std::nullopt;
  encuadre->centro = Coordenadas{(latMin + latMax) * 0.5, (lonMin + lonMax) * 0.5};
  // Latitudes 40 and 42 give a centre of 41 and a span of 2.6; a single position has no extent and
  // gets the minimum.
  encuadre->alto = std::max(minimo, 1.3 * (latMax - latMin));
  encuadre->ancho = std::max(minimo, 1.3 * (lonMax - lonMin));
  return encuadre;
}

AlmacenDePlanos::AlmacenDePlanos(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : almacen_(carpeta, llaves, {"planos", nombreDeLlave, "planos.sirel", ".plano"}) {}

std::vector<PlanoGuardado> AlmacenDePlanos::lista() const {
  auto planos = almacen_.leerLista<PlanoGuardado>();
  std::stable_sort(planos.begin(), planos.end(),
                   [](const PlanoGuardado& a, const PlanoGuardado& b) { return a.fecha > b.fecha; });
  return planos;
}

PlanoGuardado AlmacenDePlanos::guardar(const std::string& nombre, const std::optional<plataforma::base::Uuid>& destino,
                                       VistaDeBytes imagen, plataforma::tiempo::Fecha ahora) const {
  almacen_.crearCarpeta();
  PlanoGuardado plano{plataforma::base::Uuid::nuevo(), nombre, ahora, destino};
  // The image goes first, so the index never names one that was not written. The sweep comes last
  // and needs the list that includes the new plan, or its image would count as unnamed.
  almacen_.escribirBlob(plano.id, imagen);
  auto planos = lista();
  // Appending is enough, since lista() sorts on each read.
  planos.push_back(plano);
  almacen_.escribirLista(planos);
  barrer(planos);
  return plano;
}

std::optional<Bytes> AlmacenDePlanos::imagen(const PlanoGuardado& plano) const { return almacen_.leerBlob(plano.id); }

void AlmacenDePlanos::borrar(const plataforma::base::Uuid& id) const {
  almacen_.quitarBlob(id);
  auto planos = lista();
  std::erase_if(planos, [&](const PlanoGuardado& p) { return p.id == id; });
  almacen_.escribirLista(planos);
  barrer(planos);
}

void AlmacenDePlanos::barrer(const std::vector<PlanoGuardado>& planos) const {
  almacen_.barrer(planos, [](const PlanoGuardado&) { return true; });
}

}  // namespace sirel
