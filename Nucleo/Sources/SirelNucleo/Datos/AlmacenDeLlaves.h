// The key store: raw key bytes kept under an account name. Every store of the core keeps its
// 256-bit key in one, under a fixed account, and creates it on first use. Keys come and go in
// wiping storage (BytesSecretos), so that no freed block keeps one.
#pragma once

#include <optional>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"

namespace sirel {

using plataforma::base::Bytes;
using plataforma::base::BytesSecretos;
using plataforma::base::VistaDeBytes;

class AlmacenDeLlaves {
 public:
  virtual ~AlmacenDeLlaves() = default;

  // The bytes stored under `cuenta`, or nothing when it holds no item. Throws when the store fails.
  virtual std::optional<BytesSecretos> leer(const std::string& cuenta) = 0;
  // Stores `bytes` under `cuenta`, replacing what was there. Throws when the store fails.
  virtual void guardar(VistaDeBytes bytes, const std::string& cuenta) = 0;
  // Removes the item of `cuenta`; removing a missing item succeeds. Throws when the store fails.
  virtual void borrar(const std::string& cuenta) = 0;
  // Stores `bytes` under `cuenta` only when it holds no item, and gives what it holds then:
  // `bytes`, or what was there first. One check-and-set against every other caller of the same
  // store, in this process or (for a store shared between processes) in another, so that two
  // first uses at once agree on one value. Throws when the store fails.
  virtual BytesSecretos guardarSiFalta(VistaDeBytes bytes, const std::string& cuenta) = 0;

  // The notes store's key (account "historial"), created, stored and given on first use.
  // A stored value is given as it is, whatever its length. Throws what the store throws.
  BytesSecretos llaveDelHistorial();

  // The user's key text for an AI provider (account "ia." + provider), or nothing: every
  // failure, and bytes that are not UTF-8, read as nothing.
  std::optional<std::string> llaveIA(const std::string& proveedor) noexcept;
  // Stores the key text trimmed of white space and line breaks; a blank text removes the key.
  // Throws what the store throws.
  void guardarLlaveIA(const std::string& llave, const std::string& proveedor);

  // A key text kept under any account (the AI keys above, the reading voices' keys): the
  // account's bytes as UTF-8 text, or nothing; every failure, and bytes that are not UTF-8,
  // read as nothing.
  std::optional<std::string> llaveDeTexto(const std::string& cuenta) noexcept;
  // Stores the key text trimmed of white space and line breaks; a blank text removes the item.
  // Throws what the store throws.
  void guardarLlaveDeTexto(const std::string& llave, const std::string& cuenta);

  // Read the account; when nothing is there, make a new 256-bit key and store it with
  // `guardarSiFalta`, giving what is stored then. The common first-use steps of every store's
  // key: two processes making the first key at once get the same one.
  BytesSecretos llaveCreadaSiFalta(const std::string& cuenta);
};

}  // namespace sirel
