// A key store that lives in memory: what tests and tools use in place of the system keychain.
#pragma once

#include <functional>
#include <map>
#include <mutex>

#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

namespace sirel {

class AlmacenDeLlavesEnMemoria final : public AlmacenDeLlaves {
 public:
  // What a failing store throws; tests set it to make every operation fail.
  using Averia = std::function<void(const std::string& operacion, const std::string& cuenta)>;

  std::optional<BytesSecretos> leer(const std::string& cuenta) override;
  void guardar(VistaDeBytes bytes, const std::string& cuenta) override;
  void borrar(const std::string& cuenta) override;
  // Fails as `guardar` does (the failure is asked for as "guardar").
  BytesSecretos guardarSiFalta(VistaDeBytes bytes, const std::string& cuenta) override;

  // Called before every operation; it may throw to simulate a failing store.
  void averiar(Averia averia);
  std::size_t cuantas() const;

 private:
  void comprobar(const char* operacion, const std::string& cuenta) const;
  mutable std::mutex cerrojo_;
  std::map<std::string, BytesSecretos> llaves_;
  Averia averia_;
};

}  // namespace sirel
