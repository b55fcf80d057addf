/*
 * Converts amounts between currencies by crossing two euro rates. Codes are upper-cased at the
 * public entry points, because the helpers look them up exactly as given. A missing rate travels
 * as a null pointer from the helper and becomes an empty result.
 */
#include "SirelNucleo/Viaje/Conversor.h"

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

using plataforma::decimal::Decimal;
using plataforma::decimal::Redondeo;

// The rate of an upper-case code: 1 for the euro, else its entry when it is above zero; null
// for none.
const Decimal* cambioDe(const std::string& codigo, const CambiosDelDia& con) {
  // Static, so that the pointer returned for the euro outlives the call.
  static const Decimal uno(1);
  if (codigo == "EUR") return &uno;
  const auto it = con.porEuro.find(codigo);
  if (it == con.porEuro.end() || it->second.signo() <= 0) return nullptr;
  // Points into the caller's map, so it is good only while `con` exists and keeps that entry.
  return &it->second;
}

// The minor-unit decimals of an upper-case code.
int decimalesDeMayusculas(const std::string& codigo) {
  const auto& tabla = Conversor::decimalesRaros();
  const auto it = tabla.find(codigo);
  // An unknown code also gives 2, so this does not tell whether a currency exists.
  return it == tabla.end() ? 2 : it->second;
}

}  // namespace

const std::map<std::string, int, std::less<>>& Conversor::decimalesRaros() {
  static const std::map<std::string, int, std::less<>> tabla = {
      {"BHD", 3}, {"IQD", 3}, {"JOD", 3}, {"KWD", 3}, {"LYD", 3}, {"OMR", 3}, {"TND", 3}, {"BIF", 0},
      {"CLP", 0}, {"DJF", 0}, {"GNF", 0}, {"ISK", 0}, {"JPY", 0}, {"KMF", 0}, {"KRW", 0}, {"PYG", 0},
      {"RWF", 0}, {"UGX", 0}, {"UYI", 0}, {"VND", 0}, {"VUV", 0}, {"XAF", 0}, {"XOF", 0}, {"XPF", 0},
  };
  return tabla;
}

int Conversor::decimales(std::string_view codigo) { return decimalesDeMayusculas(plataforma::texto::mayusculas(codigo)); }

std::optional<Decimal> Conversor::convertir(const Decimal& cantidad, std::string_view de, std::string_view a,
                                            const CambiosDelDia& con) {
  const Decimal* desde = cambioDe(plataforma::texto::mayusculas(de), con);
  if (desde == nullptr) return std::nullopt;
  const std::string destino = plataforma::texto::mayusculas(a);
  const Decimal* hasta = cambioDe(destino, con);
  if (hasta == nullptr) return std::nullopt;
  // Multiplying first leaves the division as the only step that rounds. With rates of 1.1 for USD
  // and 160 for JPY, 10 USD is 1600 / 1.1 = 1454.54..., which at 0 places gives 1455.
  return Decimal::dividir(cantidad * *hasta, *desde, decimalesDeMayusculas(destino), Redondeo::mitadLejosDeCero);
}

Decimal Conversor::redondear(const Decimal& valor, int decimales) {
  return valor.redondeado(decimales, Redondeo::mitadLejosDeCero);
}

}  // namespace sirel
