// The failure of the exchange-rate downloaders and readers. The rate service never throws it:
// whoever shows one to the user words it.
#pragma once

#include "Plataforma/base/Fallo.h"

namespace sirel {

enum class ErrorMonedas {
  sinRed,      // no document came: no reply, or no status 200 from any address tried
  malFormado,  // a document came but does not read: broken XML or JSON, a broken rate or date
  sinCambios,  // the rates document reads but carries no date or not a single rate
};
using FalloMonedas = plataforma::base::Fallo<ErrorMonedas>;

}  // namespace sirel
