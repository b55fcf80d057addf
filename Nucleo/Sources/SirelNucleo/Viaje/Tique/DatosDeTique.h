// What a receipt's text says: what it was for, the total paid, its currency and its day. Every
// field may be absent (nothing found); equal when all four are.
#pragma once

#include <optional>
#include <string>

#include "Plataforma/decimal/Decimal.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"

namespace sirel {

struct DatosDeTique {
  std::optional<std::string> concepto;                        // at most 60 characters
  std::optional<plataforma::decimal::Decimal> cantidad;       // never negative
  std::optional<std::string> moneda;                          // an ISO 4217 code in capitals
  std::optional<DiaDeFoto> dia;

  friend bool operator==(const DatosDeTique&, const DatosDeTique&) = default;

  // All four absent.
  bool vacio() const { return !concepto && !cantidad && !moneda && !dia; }
};

}  // namespace sirel
