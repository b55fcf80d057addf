#include "Plataforma/extension/ProveedorDeElementos.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace plataforma::extension {
namespace {

using ficheros::ErrorDeFichero;
using ficheros::FalloDeFichero;
using ficheros::Ruta;
namespace fs = std::filesystem;

constexpr std::string_view kPrefijo = "sirel-copia-";  // then "<process id>-XXXXXX"

// The copies that processes killed in the middle of a share left in the temporary folder: this
// user's folders of copies whose process is gone and whose lock nobody holds.
void quitarCopiasAbandonadas(const Ruta& temporal) noexcept {
  std::error_code error;
  for (fs::directory_iterator it(temporal, error), fin; !error && it != fin; it.increment(error)) {
    const std::string nombre = it->path().filename().string();
    if (!nombre.starts_with(kPrefijo)) continue;
    const std::string_view resto = std::string_view(nombre).substr(kPrefijo.size());
    const std::size_t guion = resto.find('-');
    if (guion == std::string_view::npos || resto.size() - guion - 1 != 6) continue;
    long dueno = 0;
    const auto leido = std::from_chars(resto.data(), resto.data() + guion, dueno);
    if (leido.ec != std::errc() || leido.ptr != resto.data() + guion) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (ficheros::abandonado(it->path(), dueno)) {
      std::error_code ignorado;
      fs::remove_all(it->path(), ignorado);
    }
  }
}

// A private folder (0700) holding a copy (0600) of `original` under the same name, removed when
// it goes. The folder carries the process id and is locked while the copy lives, so that a
// later load can tell one left by a killed share, and removes it.
class Copia {
 public:
  explicit Copia(const Ruta& original) {
    const Ruta temporal = fs::temp_directory_path();
    quitarCopiasAbandonadas(temporal);
    std::string nombre(kPrefijo);
    nombre.append(std::to_string(::getpid())).append("-XXXXXX");
    std::string plantilla = (temporal / nombre).string();
    if (!::mkdtemp(plantilla.data()))
      throw FalloDeFichero(ErrorDeFichero::noSeCrea, "no se crea la carpeta de la copia", errno);
    carpeta_ = plantilla;
    try {
      candado_.emplace(carpeta_);
      if (!ficheros::esFicheroNormal(original))
        throw FalloDeFichero(ficheros::existe(original) ? ErrorDeFichero::noSeLee : ErrorDeFichero::noExiste,
                             "no hay fichero en " + original.string(), ENOENT);
      ruta_ = carpeta_ / original.filename();
      copiar(original, ruta_);
    } catch (...) {
      quitar();
      throw;
    }
  }
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;
  ~Copia() { quitar(); }

  const Ruta& ruta() const { return ruta_; }

 private:
  // Read to its end, whatever size it claims (files of /proc claim none).
  static void copiar(const Ruta& desde, const Ruta& hasta) {
    ficheros::Lector lector = ficheros::Lector::abrir(desde);
    ficheros::Escritor escritor = ficheros::Escritor::crearNuevo(hasta);  // 0600
    std::vector<std::uint8_t> trozo(1 << 16);
    while (const std::size_t n = lector.leer(trozo)) escritor.escribir(base::VistaDeBytes(trozo.data(), n));
    escritor.cerrar();
  }
  void quitar() noexcept {
    std::error_code ignorado;
    fs::remove_all(carpeta_, ignorado);
    candado_.reset();
  }
  Ruta carpeta_;
  Ruta ruta_;
  std::optional<ficheros::Candado> candado_;
};

}  // namespace

ProveedorDeElementos::ProveedorDeElementos(ficheros::Ruta fichero)
    : ProveedorDeElementos(fichero, TipoUniforme::deFichero(fichero.filename().string())) {}

ProveedorDeElementos::ProveedorDeElementos(ficheros::Ruta fichero, std::vector<TipoUniforme> tipos)
    : fichero_(std::move(fichero)), tipos_(std::move(tipos)) {}

std::shared_ptr<ProveedorDeElementos> ProveedorDeElementos::sinFichero(std::vector<TipoUniforme> tipos) {
  auto proveedor = std::make_shared<ProveedorDeElementos>(Ruta(), std::move(tipos));
  proveedor->fichero_.reset();
  return proveedor;
}

ProveedorDeElementos::~ProveedorDeElementos() {
  std::vector<std::thread> hilos;
  {
    std::lock_guard<std::mutex> guarda(cerrojo_);
    hilos.swap(hilos_);
  }
  for (auto& hilo : hilos) {
    // A handler that drops the last reference goes on by itself.
    if (hilo.get_id() == std::this_thread::get_id()) hilo.detach();
    else if (hilo.joinable()) hilo.join();
  }
}

bool ProveedorDeElementos::tieneElementoDeTipo(const std::string& identificador) const {
  return std::any_of(tipos_.begin(), tipos_.end(),
                     [&](const TipoUniforme& t) { return t.identificador == identificador; });
}

void ProveedorDeElementos::cargarRepresentacionDeFichero(const std::string& identificador, Manejador manejador) {
  const bool conforma = tieneElementoDeTipo(identificador);
  std::lock_guard<std::mutex> guarda(cerrojo_);
  pedidas_.push_back(identificador);
  hilos_.emplace_back([fichero = fichero_, conforma, identificador, manejador = std::move(manejador)] {
    std::optional<Copia> copia;
    std::exception_ptr error;
    try {
      if (!conforma) throw FalloDeFichero(ErrorDeFichero::formatoNoAdmitido, "no es de tipo " + identificador);
      if (!fichero) throw FalloDeFichero(ErrorDeFichero::noExiste, "el proveedor no entrega fichero");
      copia.emplace(*fichero);
    } catch (...) {
      error = std::current_exception();
    }
    if (copia) manejador(copia->ruta(), false, nullptr);
    else manejador(std::nullopt, false, error);
  });
}

std::vector<std::string> ProveedorDeElementos::cargasPedidas() const {
  std::lock_guard<std::mutex> guarda(cerrojo_);
  return pedidas_;
}

}  // namespace plataforma::extension