// One JSON value of type T kept in one sealed file: encoded with the stores' default coding
// (instants as seconds since 2001), sealed with a Cifrado and written atomically. A missing
// file reads as nothing; every other failure propagates: the file system's
// Fallo<ErrorDeFichero>, the cipher's Fallo<ErrorCifrado>, the coder's Fallo<ErrorJSON>.
// Nothing is cached: every call reads or writes the whole file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"

namespace sirel {

namespace fichero_cifrado {
// The opened contents of the file, or nothing when there is no file.
std::optional<Bytes> leerAbierto(const plataforma::ficheros::Ruta& fichero, const Cifrado& cifrado);
// Creates the parent folders. Separate from the write so that it comes before the encoding.
void prepararCarpeta(const plataforma::ficheros::Ruta& fichero);
// Seals `claro` and replaces the file with it atomically; on failure the old file stays.
void cerrarYEscribir(const plataforma::ficheros::Ruta& fichero, const Cifrado& cifrado, std::string_view claro);
// Removes the file when there is one; a file gone since it was seen is no error. Other failures
// to remove it propagate.
void quitarSiExiste(const plataforma::ficheros::Ruta& fichero);
}  // namespace fichero_cifrado

template <typename T>
class FicheroCifrado {
 public:
  FicheroCifrado(plataforma::ficheros::Ruta fichero, Cifrado cifrado)
      : fichero_(std::move(fichero)), cifrado_(std::move(cifrado)) {}

  const plataforma::ficheros::Ruta& fichero() const { return fichero_; }
  const Cifrado& cifrado() const { return cifrado_; }

  // The stored value, or nothing when the file does not exist (nothing is created then).
  std::optional<T> leer() const {
    auto claro = fichero_cifrado::leerAbierto(fichero_, cifrado_);
    if (!claro) return std::nullopt;
    return plataforma::json::decodificar<T>(
        std::string_view(reinterpret_cast<const char*>(claro->data()), claro->size()));
  }

  // Replaces the file's contents with `valor`, creating the folders above it.
  void guardar(const T& valor) const {
    fichero_cifrado::prepararCarpeta(fichero_);
    fichero_cifrado::cerrarYEscribir(fichero_, cifrado_, plataforma::json::codificar(valor));
  }

 private:
  plataforma::ficheros::Ruta fichero_;
  Cifrado cifrado_;
};

}  // namespace sirel
