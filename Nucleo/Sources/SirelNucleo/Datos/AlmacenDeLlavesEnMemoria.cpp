/*
 * Holds keys in a map by account name, guarded by one mutex. Reading, saving and deleting first go
 * through `comprobar`, which gives a configured failure the chance to throw, and then take the
 * lock for the map itself, so a simulated failure leaves the map unchanged.
 */
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"

namespace sirel {

void AlmacenDeLlavesEnMemoria::comprobar(const char* operacion, const std::string& cuenta) const {
  Averia averia;
  {
    std::lock_guard<std::mutex> g(cerrojo_);
    averia = averia_;
  }
  // Called on a copy with the lock released: the mutex is not recursive, so a callback that used
  // this store would otherwise deadlock.
  if (averia) averia(operacion, cuenta);
}

std::optional<BytesSecretos> AlmacenDeLlavesEnMemoria::leer(const std::string& cuenta) {
  comprobar("leer", cuenta);
  std::lock_guard<std::mutex> g(cerrojo_);
  auto it = llaves_.find(cuenta);
  if (it == llaves_.end()) return std::nullopt;
  return it->second;
}

void AlmacenDeLlavesEnMemoria::guardar(VistaDeBytes bytes, const std::string& cuenta) {
  comprobar("guardar", cuenta);
  std::lock_guard<std::mutex> g(cerrojo_);
  llaves_[cuenta].assign(bytes.begin(), bytes.end());
}

BytesSecretos AlmacenDeLlavesEnMemoria::guardarSiFalta(VistaDeBytes bytes, const std::string& cuenta) {
  comprobar("guardar", cuenta);
  std::lock_guard<std::mutex> g(cerrojo_);
  // `try_emplace` leaves an existing key alone, so callers racing for one account all get the
  // first one stored.
  return llaves_.try_emplace(cuenta, bytes.begin(), bytes.end()).first->second;
}

void AlmacenDeLlavesEnMemoria::borrar(const std::string& cuenta) {
  comprobar("borrar", cuenta);
  std::lock_guard<std::mutex> g(cerrojo_);
  llaves_.erase(cuenta);
}

void AlmacenDeLlavesEnMemoria::averiar(Averia averia) {
  std::lock_guard<std::mutex> g(cerrojo_);
  averia_ = std::move(averia);
}

std::size_t AlmacenDeLlavesEnMemoria::cuantas() const {
  std::lock_guard<std::mutex> g(cerrojo_);
  return llaves_.size();
}

}  // namespace sirel
