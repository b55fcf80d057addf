#include "SirelNucleo/Funciones/CarpetaDeGrabacion.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "SirelNucleo/Funciones/Contador/Marcas.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;

namespace {

// The folder's entries sorted by name; none when it cannot be listed. Hidden ones included.
std::vector<ficheros::Ruta> entradas(const ficheros::Ruta& carpeta) {
  std::vector<ficheros::Ruta> lista;
  try {
    for (const std::string& nombre : ficheros::nombresEn(carpeta)) lista.push_back(carpeta / nombre);
  } catch (const ficheros::FalloDeFichero&) {
    lista.clear();
  }
  return lista;
}

// Removes one entry of the parent: a link or a plain file itself, a folder with its contents
// (links inside it removed, never followed). Failures are ignored.
void quitarEntrada(const ficheros::Ruta& entrada) noexcept {
  try {
    ficheros::quitarCarpeta(entrada);
  } catch (const ficheros::FalloDeFichero&) {
  }
}

}  // namespace

CarpetaDeGrabacion::CarpetaDeGrabacion(ficheros::Ruta carpeta, Cifrado cifrado)
    : carpeta_(std::move(carpeta)), cifrado_(std::move(cifrado)) {}

CarpetaDeGrabacion CarpetaDeGrabacion::nueva(const ficheros::Ruta& padre, const Cifrado& cifrado,
                                             plataforma::tiempo::Fecha inicio, const std::string& idioma,
                                             const plataforma::base::Uuid& id) {
  CarpetaDeGrabacion grabacion(padre / id.texto(), cifrado);
  ficheros::crearCarpetas(grabacion.carpeta_);
  GrabacionEnCurso estado;
  estado.inicio = inicio;
  estado.idioma = idioma;
  FicheroCifrado<GrabacionEnCurso>(grabacion.estado(), cifrado).guardar(estado);
  return grabacion;
}

std::vector<CarpetaDeGrabacion> CarpetaDeGrabacion::pendientes(const ficheros::Ruta& padre, const Cifrado& cifrado) {
  std::vector<CarpetaDeGrabacion> guardadas;
  for (auto& entrada : entradas(padre)) {
    CarpetaDeGrabacion grabacion(std::move(entrada), cifrado);
    if (grabacion.tieneAlgo())
      guardadas.push_back(std::move(grabacion));
    else
      quitarEntrada(grabacion.carpeta_);
  }
  return guardadas;
}

std::optional<plataforma::base::Uuid> CarpetaDeGrabacion::id() const {
  return plataforma::base::Uuid::desdeTexto(carpeta_.filename().string());
}

bool CarpetaDeGrabacion::tieneAlgo() const {
  if (!trozos().empty()) return true;
  if (!ficheros::existe(estado())) return false;
  try {
    const auto grabacion = leer();
    return grabacion && !grabacion->frases.empty();
  } catch (...) {
    return true;  // a state that cannot be read is never taken for empty
  }
}

std::optional<GrabacionEnCurso> CarpetaDeGrabacion::leer() const {
  return FicheroCifrado<GrabacionEnCurso>(estado(), cifrado_).leer();
}

void CarpetaDeGrabacion::apuntar(const std::vector<std::string>& frases, const std::vector<Segmento>& segmentos) const {
  const FicheroCifrado<GrabacionEnCurso> fichero(estado(), cifrado_);
  auto grabacion = fichero.leer();
  if (!grabacion) return;
  grabacion->frases = frases;
  grabacion->segmentos = segmentos;
  fichero.guardar(*grabacion);
}

void CarpetaDeGrabacion::marcar(double segundos) const {
  const FicheroCifrado<GrabacionEnCurso> fichero(estado(), cifrado_);
  auto grabacion = fichero.leer();
  if (!grabacion) return;
  grabacion->marcas = Marcas::anadir(segundos, grabacion->marcas.value_or(std::vector<double>{}));
  fichero.guardar(*grabacion);
}

std::string CarpetaDeGrabacion::nombreDeTrozo(std::int64_t numero) {
  char nombre[48];
  std::snprintf(nombre, sizeof nombre, "trozo-%06" PRId64 ".sirel", numero);
  return nombre;
}

void CarpetaDeGrabacion::guardarTrozo(const ficheros::Ruta& claro) const {
  const auto destino = carpeta_ / nombreDeTrozo(static_cast<std::int64_t>(trozos().size()) + 1);
  const Bytes sellado = cifrado_.cerrar(ficheros::leerTodo(claro));
  // Written to a temporary, flushed and renamed: the plain file goes only once this returns.
  ficheros::escribirAtomico(destino, sellado);
  ficheros::quitarSiHay(claro);
}

std::vector<ficheros::Ruta> CarpetaDeGrabacion::trozos() const {
  auto lista = entradas(carpeta_);
  std::erase_if(lista, [](const ficheros::Ruta& r) { return !r.filename().string().starts_with("trozo-"); });
  return lista;
}

Bytes CarpetaDeGrabacion::abrir(const ficheros::Ruta& trozo) const { return cifrado_.abrir(ficheros::leerTodo(trozo)); }

void CarpetaDeGrabacion::borrar() const { quitarEntrada(carpeta_); }

}  // namespace sirel
