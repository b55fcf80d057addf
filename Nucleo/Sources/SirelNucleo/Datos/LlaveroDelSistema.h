// The key store of the running system: one item of the desktop's Secret Service per account,
// kept either on this device only or marked for synchronisation, under a service name and,
// when given, a group.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Plataforma/base/Fallo.h"
#include "Plataforma/secretos/SecretService.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

namespace sirel {

// A failure of the system key store, with the status number it answered. A failure like every
// other (area "sirel::ErrorLlavero", the status as payload); the case's name is the status's
// ("bloqueado", "sinServicio", ...), or "estado" for a status without one.
class ErrorLlavero : public plataforma::base::FalloBase {
 public:
  explicit ErrorLlavero(std::int32_t estado);
  std::int32_t estado() const noexcept { return estado_; }
  // The user's sentence for the status, in the current language.
  std::string errorDescription() const;
  friend bool operator==(const ErrorLlavero& a, const ErrorLlavero& b) { return a.estado_ == b.estado_; }

 private:
  std::int32_t estado_;
};

// Items of one store are those of its `servicio`, its `grupo` (or none) and its choice of
// `sincronizada`: a store never sees the items of a store that differs in any of the three.
// Reading an empty account gives nothing and deleting it succeeds; other failures throw
// ErrorLlavero.
//
// The Secret Service can only add an item beside those already there, so every change (save,
// delete, check-and-set) takes its turn under an exclusive lock on the file `turno` (see
// plataforma::ficheros::Cerrojo), which every store of this user shares, in every process:
// no change ever sees another half done. A lock that cannot be taken throws
// FalloDeCoordinacion and changes nothing. Without `turno` the changes take turns within this
// process only.
class LlaveroDelSistema final : public AlmacenDeLlaves {
 public:
  LlaveroDelSistema(std::string servicio, std::optional<std::string> grupo, bool sincronizada,
                    std::shared_ptr<plataforma::secretos::Secretos> secretos = plataforma::secretos::delSistema(),
                    std::optional<std::filesystem::path> turno = turnoDelUsuario());

  // "velmoria/llavero" in the user's runtime folder ($XDG_RUNTIME_DIR), else in the user's
  // cache folder ($XDG_CACHE_HOME, ~/.cache); nothing when none is known.
  static std::optional<std::filesystem::path> turnoDelUsuario();

  std::optional<BytesSecretos> leer(const std::string& cuenta) override;
  // Replaces the item: the old one is deleted, then the new one added. When the add fails the
  // old value is added back before the failure is thrown, so that a failed save does not lose
  // the key that was there.
  void guardar(VistaDeBytes bytes, const std::string& cuenta) override;
  void borrar(const std::string& cuenta) override;
  // Under the turn: the item when there is one, else `bytes` added and then read back.
  BytesSecretos guardarSiFalta(VistaDeBytes bytes, const std::string& cuenta) override;

  std::string servicio;
  std::optional<std::string> grupo;
  bool sincronizada;

 private:
  class Turno;
  Turno tomarTurno() const;
  plataforma::secretos::Atributos atributos(const std::string& cuenta) const;
  std::shared_ptr<plataforma::secretos::Secretos> secretos_;
  std::optional<std::filesystem::path> turno_;
};

}  // namespace sirel
