// An HTTP request ready to send: built by pure functions, sent by whoever holds a client.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/red/Cabeceras.h"

namespace plataforma::red {

// How a response cache may serve the request.
enum class PoliticaDeCache {
  segunProtocolo,  // as the HTTP caching rules allow (the protocol's default)
};

struct Peticion {
  // Absolute (scheme and host); a ConstructorDeUrl makes one.
  Url direccion;
  std::string metodo = "GET";
  // Sent in this order, as they are; checked when they were added.
  Cabeceras cabeceras;
  std::optional<base::Bytes> cuerpo;
  // The longest the whole exchange may take, from the connection to the body's last byte.
  std::chrono::milliseconds plazo{60'000};
  PoliticaDeCache cache = PoliticaDeCache::segunProtocolo;

  friend bool operator==(const Peticion&, const Peticion&) = default;
};

}  // namespace plataforma::red
