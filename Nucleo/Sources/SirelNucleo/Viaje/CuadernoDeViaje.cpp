#include "SirelNucleo/Viaje/CuadernoDeViaje.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

using plataforma::base::Uuid;

FicheroCifrado<CuadernoDeViaje> CuadernoDeViaje::fichero(const plataforma::ficheros::Ruta& carpeta,
                                                         const Cifrado& cifrado) {
  return FicheroCifrado<CuadernoDeViaje>(carpeta / kNombreDeFichero, cifrado);
}

void CuadernoDeViaje::ponerPais(std::optional<std::string_view> pais) {
  if (pais) {
    pais_ = plataforma::texto::mayusculas(*pais);
  } else {
    pais_ = std::nullopt;
  }
}

void CuadernoDeViaje::elegirPais(std::optional<std::string_view> pais, std::optional<PuestoPor> por) {
  ponerPais(pais);
  paisPuestoPor = pais ? por : std::nullopt;
}

void CuadernoDeViaje::anadirCiudad(const CiudadDelReloj& ciudad) {
  for (const CiudadDelReloj& c : ciudades) {
    if (plataforma::texto::igualesCanonicamente(c.nombre, ciudad.nombre) &&
        plataforma::texto::igualesCanonicamente(c.zona, ciudad.zona))
      return;
  }
  ciudades.push_back(ciudad);
}

void CuadernoDeViaje::borrarCiudad(const Uuid& id) {
  std::erase_if(ciudades, [&](const CiudadDelReloj& c) { return c.id == id; });
}

void CuadernoDeViaje::anadirTarea(std::string_view texto) {
  std::string recortado = plataforma::texto::recortarEspacios(texto);
  if (recortado.empty()) return;
  antesDeSalir.push_back(TareaAntesDeSalir{Uuid::nuevo(), std::move(recortado), false});
}

void CuadernoDeViaje::marcar(const Uuid& id) {
  const auto t = std::find_if(antesDeSalir.begin(), antesDeSalir.end(), [&](const TareaAntesDeSalir& x) { return x.id == id; });
  if (t != antesDeSalir.end()) t->hecha = !t->hecha;
}

void CuadernoDeViaje::borrarTarea(const Uuid& id) {
  std::erase_if(antesDeSalir, [&](const TareaAntesDeSalir& t) { return t.id == id; });
}

std::int64_t CuadernoDeViaje::pendientes() const {
  return std::count_if(antesDeSalir.begin(), antesDeSalir.end(), [](const TareaAntesDeSalir& t) { return !t.hecha; });
}

}  // namespace sirel
