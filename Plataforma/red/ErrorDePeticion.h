// What a request value refuses to hold: it is never sent half-checked.
#pragma once

namespace plataforma::red {

enum class ErrorDePeticion {
  nombreDeCabecera,  // a header name that is empty or not an HTTP token
  valorDeCabecera,   // a header value holding a control character other than tab (CR and LF split it)
  direccion,         // an address that is not an absolute http or https URL
};

}  // namespace plataforma::red
