#include "Plataforma/extension/ProveedorDeElementos.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace plataforma::extension {
namespace {

using ficheros::ErrorDeFichero;
using ficheros::FalloDeFichero;
using ficheros::Ruta;
namespace fs = std::filesystem;

// A private folder holding a copy of `original` under the same name, removed when it goes.
class Copia {
 public:
  explicit Copia(const Ruta& original) {
    std::string plantilla = (fs::temp_directory_path() / "sirel-copia-XXXXXX").string();
    if (!::mkdtemp(plantilla.data()))
      throw FalloDeFichero(ErrorDeFichero::noSeCrea, "no se crea la carpeta de la copia", errno);
    carpeta_ = plantilla;
    if (!ficheros::esFicheroNormal(original)) {
      quitar();
      throw FalloDeFichero(ficheros::existe(original) ? ErrorDeFichero::noSeLee : ErrorDeFichero::noExiste,
                           "no hay fichero en " + original.string(), ENOENT);
    }
    ruta_ = carpeta_ / original.filename();
    std::error_code error;
    fs::copy_file(original, ruta_, error);
    if (error) {
      quitar();
      throw FalloDeFichero(ErrorDeFichero::noSeLee, "no se copia " + original.string() + ": " + error.message(),
                           error.value());
    }
  }
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;
  ~Copia() { quitar(); }

  const Ruta& ruta() const { return ruta_; }

 private:
  void quitar() noexcept {
    std::error_code ignorado;
    fs::remove_all(carpeta_, ignorado);
  }
  Ruta carpeta_;
  Ruta ruta_;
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