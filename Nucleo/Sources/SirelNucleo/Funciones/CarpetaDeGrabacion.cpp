#include "SirelNucleo/Funciones/CarpetaDeGrabacion.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/ficheros/Coordinacion.h"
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

// The plain file a chunk is sealed from: its name, the version of it that was read (device,
// inode, size, modification time) and a digest of its bytes. Kept in the state before the
// chunk is written, so that after a stop between writing the chunk and removing the plain file
// a retry with that same file knows it is sealed already. A recorder that writes its next chunk
// under the same name makes another version (a new time or inode) and other bytes.
struct OrigenDeTrozo {
  std::int64_t trozo = 0;  // the number of the chunk it became
  std::string nombre;
  std::uint64_t dispositivo = 0;
  std::uint64_t inodo = 0;
  std::int64_t tamano = 0;
  std::int64_t modificadaNs = 0;
  Bytes resumen;  // SHA-256

  friend bool operator==(const OrigenDeTrozo&, const OrigenDeTrozo&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "origenDelTrozo", campo("trozo", &OrigenDeTrozo::trozo), campo("nombre", &OrigenDeTrozo::nombre),
        campo("dispositivo", &OrigenDeTrozo::dispositivo), campo("inodo", &OrigenDeTrozo::inodo),
        campo("tamano", &OrigenDeTrozo::tamano), campo("modificadaNs", &OrigenDeTrozo::modificadaNs),
        campo("resumen", &OrigenDeTrozo::resumen));
  }
};

// What "estado.sirel" holds: the recording's members, and beside them the optional member
// "origenDelTrozo". Readers of the recording alone ignore it; a state without it (or with one
// that does not read) is a state without an origin.
struct EstadoGuardado {
  GrabacionEnCurso grabacion;
  std::optional<OrigenDeTrozo> origen;
};

void aJson(plataforma::json::Json& j, const EstadoGuardado& e, const plataforma::json::Forma& forma) {
  plataforma::json::escribir(j, e.grabacion, forma);
  plataforma::json::poner(j, "origenDelTrozo", e.origen, forma);
}

void desdeJson(const plataforma::json::Json& j, EstadoGuardado& e, const plataforma::json::Forma& forma) {
  e.grabacion = plataforma::json::leer<GrabacionEnCurso>(j, forma);
  try {
    e.origen = plataforma::json::opcional<OrigenDeTrozo>(j, "origenDelTrozo", forma);
  } catch (const plataforma::json::FalloJSON&) {
    e.origen.reset();
  } catch (const nlohmann::json::exception&) {
    e.origen.reset();
  }
}

std::optional<OrigenDeTrozo> origenDe(const ficheros::Ruta& claro, const Bytes& plano, std::int64_t trozo) {
  const std::optional<ficheros::Huella> huella = ficheros::huellaDe(claro);
  if (!huella || huella->tamano != static_cast<std::int64_t>(plano.size())) return std::nullopt;
  const auto resumen = plataforma::cripto::sha256(plano);
  return OrigenDeTrozo{trozo,         claro.filename().string(), huella->dispositivo,
                       huella->inodo, huella->tamano,            huella->modificadaNs,
                       Bytes(resumen.begin(), resumen.end())};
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
  auto guardado = FicheroCifrado<EstadoGuardado>(estado(), cifrado_).leer();
  if (!guardado) return std::nullopt;
  return std::move(guardado->grabacion);
}

void CarpetaDeGrabacion::apuntar(const std::vector<std::string>& frases, const std::vector<Segmento>& segmentos) const {
  const FicheroCifrado<EstadoGuardado> fichero(estado(), cifrado_);
  auto guardado = fichero.leer();
  if (!guardado) return;
  guardado->grabacion.frases = frases;
  guardado->grabacion.segmentos = segmentos;
  fichero.guardar(*guardado);
}

void CarpetaDeGrabacion::marcar(double segundos) const {
  const FicheroCifrado<EstadoGuardado> fichero(estado(), cifrado_);
  auto guardado = fichero.leer();
  if (!guardado) return;
  auto& marcas = guardado->grabacion.marcas;
  marcas = Marcas::anadir(segundos, marcas.value_or(std::vector<double>{}));
  fichero.guardar(*guardado);
}

std::string CarpetaDeGrabacion::nombreDeTrozo(std::int64_t numero) {
  char nombre[48];
  std::snprintf(nombre, sizeof nombre, "trozo-%06" PRId64 ".sirel", numero);
  return nombre;
}

void CarpetaDeGrabacion::guardarTrozo(const ficheros::Ruta& claro) const {
  const auto numero = static_cast<std::int64_t>(trozos().size()) + 1;
  const auto destino = carpeta_ / nombreDeTrozo(numero);
  const Bytes plano = ficheros::leerTodo(claro);

  const FicheroCifrado<EstadoGuardado> fichero(estado(), cifrado_);
  std::optional<EstadoGuardado> guardado;
  try {
    guardado = fichero.leer();
  } catch (const std::exception&) {
    // A state that does not read is left as it is; the chunk goes in without its origin.
  }
  const std::optional<OrigenDeTrozo> origen = guardado ? origenDe(claro, plano, numero) : std::nullopt;
  if (origen && guardado->origen && guardado->origen->trozo == numero - 1) {
    OrigenDeTrozo anterior = *origen;
    anterior.trozo = numero - 1;
    if (*guardado->origen == anterior) {
      // This very file is the last chunk already; the process stopped before removing it.
      ficheros::quitarSiHay(claro);
      return;
    }
  }

  const Bytes sellado = cifrado_.cerrar(plano);
  if (origen) {
    // The origin is in the state before the chunk is: a stop between the two leaves an origin
    // whose chunk is missing, which the next call simply writes.
    guardado->origen = origen;
    fichero.guardar(*guardado);
  }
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
