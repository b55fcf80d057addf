#include "Plataforma/base/BytesSecretos.h"

#include <string.h>

namespace plataforma::base::detalle {

// explicit_bzero is not optimised away, however dead the buffer looks to the compiler.
void borrar(void* p, std::size_t n) noexcept {
  if (p && n) ::explicit_bzero(p, n);
}

}  // namespace plataforma::base::detalle
