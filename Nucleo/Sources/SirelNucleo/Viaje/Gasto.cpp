#include "SirelNucleo/Viaje/Gasto.h"

#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Conversor.h"

namespace sirel {

Gasto::Gasto(plataforma::base::Uuid id_, std::string concepto_, plataforma::decimal::Decimal cantidad_,
             std::string_view moneda_, plataforma::tiempo::Fecha fecha_, std::optional<plataforma::base::Uuid> foto_)
    : id(id_), concepto(std::move(concepto_)), cantidad(std::move(cantidad_)),
      moneda(plataforma::texto::mayusculas(moneda_)), fecha(fecha_), foto(foto_) {}

std::optional<plataforma::decimal::Decimal> Gasto::enEuros(const std::optional<CambiosDelDia>& con) const {
  // The caller's amount may come from anywhere (the field is public): what the notebook would
  // not store is not summed either.
  if (!cantidadAdmitida(cantidad)) return std::nullopt;
  if (moneda == "EUR") return cantidad;
  if (!con) return std::nullopt;
  std::optional<plataforma::decimal::Decimal> euros;
  try {
    euros = Conversor::convertir(cantidad, moneda, "EUR", *con);
  } catch (const plataforma::decimal::FalloDecimal&) {
    return std::nullopt;  // a rate computed far beyond what can be read (the map is public)
  }
  if (euros && !cantidadAdmitida(*euros)) return std::nullopt;
  return euros;
}

bool cantidadAdmitida(const plataforma::decimal::Decimal& cantidad) {
  using plataforma::decimal::Decimal;
  static const Decimal limite = Decimal::desdeJSON("1e38");
  constexpr int kLugares = 38;
  const Decimal magnitud = cantidad.signo() < 0 ? -cantidad : cantidad;
  if (magnitud >= limite) return false;
  return cantidad.redondeado(kLugares, plataforma::decimal::Redondeo::mitadAPar) == cantidad;
}

void comprobarLeido(const Gasto& gasto) {
  if (!cantidadAdmitida(gasto.cantidad))
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido,
                                      "\"cantidad\" fuera de lo que admite un gasto: " + gasto.cantidad.texto());
}

}  // namespace sirel
