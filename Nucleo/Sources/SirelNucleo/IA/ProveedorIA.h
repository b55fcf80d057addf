// A configured AI chat provider: which service, which wire format, where it is reached, which
// model it uses, and whether it needs the user's API key. The key itself is never part of the
// record: it stays in the key store under "ia." + `id` and is passed to each request.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Plataforma/red/Url.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/IA/FormatoIA.h"

namespace sirel {

struct ProveedorIA {
  std::string id;      // stable identifier ("claude", "chatgpt", …); names the key's account
  std::string nombre;  // shown to the user
  FormatoIA formato = FormatoIA::openAI;
  plataforma::red::Url urlBase;  // absolute; request paths are appended to it
  std::string modelo;       // empty while no model has been chosen
  bool necesitaLlave = true;

  // The host of `urlBase`, percent-encoded form, is exactly "localhost", "127.0.0.1" or "::1"
  // ("[::1]" in the address). False without a host.
  bool esLocal() const;
  // The scheme is exactly "https", or exactly "http" to a local host (`esLocal`): a cleartext
  // address is only ever a server on the same machine.
  bool direccionSegura() const;

  friend bool operator==(const ProveedorIA&, const ProveedorIA&) = default;
};

// The six keys "id", "nombre", "formato", "urlBase", "modelo", "necesitaLlave", written in that
// order and all required when reading; `urlBase` is the address text. Coded by hand rather than
// described: the address must parse as one. Reading throws FalloJSON (faltaClave,
// tipoEquivocado, or valorNoValido for an unknown format or an address that does not parse).
void to_json(plataforma::json::Json& j, const ProveedorIA& p);
void from_json(const plataforma::json::Json& j, ProveedorIA& p);

}  // namespace sirel

template <>
struct std::hash<sirel::ProveedorIA> {
  std::size_t operator()(const sirel::ProveedorIA& p) const noexcept;
};
