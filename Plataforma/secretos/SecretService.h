// Secrets kept by the desktop's Secret Service (gnome-keyring, KWallet…) through libsecret: look
// up, add and delete an item by its attributes, in the schema "es.velmoria.Llave", in the
// default collection. Calls are synchronous, may come from any thread, and never show a prompt:
// what would need one (a locked collection) fails with kBloqueado instead.
//
// Every operation answers with a status number, numbered as the keychain of the other platform
// numbers the same conditions, so that callers word them the same way.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"

namespace plataforma::secretos {

inline constexpr std::int32_t kBien = 0;
// Nothing matched the attributes.
inline constexpr std::int32_t kNoEncontrado = -25300;
// No Secret Service reachable: no session bus, nobody owning the service's name, no such
// collection.
inline constexpr std::int32_t kSinServicio = -25291;
// The collection or the item is locked; unlocking would need a prompt, which is refused.
inline constexpr std::int32_t kBloqueado = -25308;
// An attribute outside the schema.
inline constexpr std::int32_t kParametro = -50;
// Any other failure the service or the bus reported (a timeout, a broken reply…).
inline constexpr std::int32_t kFalloDelServicio = -26276;

inline constexpr const char* kEsquema = "es.velmoria.Llave";
// The schema's attributes, all text.
inline constexpr std::array<const char*, 4> kAtributos = {"servicio", "cuenta", "grupo", "sincronizada"};

using Atributos = std::map<std::string, std::string>;

// The three operations, behind an interface so that tests can put failures between a caller
// and the real service.
//
// An item matches `atributos` when it carries exactly those schema attributes with those
// values: an attribute left out of `atributos` must be absent from the item too.
class Secretos {
 public:
  virtual ~Secretos() = default;

  // kBien with the first match's secret in `secreto` (wiping storage: secrets are keys),
  // kNoEncontrado, or a failure.
  virtual std::int32_t buscar(const Atributos& atributos, base::BytesSecretos& secreto) = 0;
  // Adds a new item; an existing one with the same attributes is the caller's to delete first.
  // `etiqueta` is the name a keyring manager shows.
  virtual std::int32_t anadir(const Atributos& atributos, const std::string& etiqueta, base::VistaDeBytes secreto) = 0;
  // Deletes every match: kBien when there was one, kNoEncontrado when there was none.
  virtual std::int32_t borrar(const Atributos& atributos) = 0;
};

// The real service over D-Bus. Every call opens its own session with the service.
class ServicioDeSecretos final : public Secretos {
 public:
  ServicioDeSecretos() = default;
  // Another collection than the default one, by its object path.
  explicit ServicioDeSecretos(std::string coleccion) : coleccion_(std::move(coleccion)) {}

  std::int32_t buscar(const Atributos& atributos, base::BytesSecretos& secreto) override;
  std::int32_t anadir(const Atributos& atributos, const std::string& etiqueta, base::VistaDeBytes secreto) override;
  std::int32_t borrar(const Atributos& atributos) override;

 private:
  std::string coleccion_;  // empty: the default collection
};

// The session's Secret Service, in its default collection.
std::shared_ptr<Secretos> delSistema();

}  // namespace plataforma::secretos
