/*
 * Chooses the currency pair the converter opens with, keeping what it can of the saved one.
 * inicial() asks monedaDe() for the country's currency, which tries the built-in cards before the
 * money table.
 */
#include "SirelNucleo/Viaje/ParejaDeMonedas.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace sirel {

std::optional<std::string> ParejaDeMonedas::monedaDe(const std::optional<std::string>& pais) {
  if (!pais) return std::nullopt;
  const std::string codigo = plataforma::texto::mayusculas(*pais);
  if (const Pais* tarjeta = Paises::pais(codigo)) return tarjeta->moneda;
  for (const PaisConDinero& fila : DineroDePaises::paises()) {
    if (fila.codigo != codigo) continue;
    if (fila.monedas.empty()) return std::nullopt;
    return fila.monedas.front();
  }
  return std::nullopt;
}

ParejaDeMonedas ParejaDeMonedas::inicial(const std::optional<ParejaDeMonedas>& guardada,
                                         const std::optional<std::string>& pais) {
  if (guardada && guardada->pais == pais) return *guardada;
  const std::string de = guardada ? guardada->de : "EUR";
  if (const auto moneda = monedaDe(pais); moneda && *moneda != de) return {de, *moneda, pais};
  std::string a = guardada ? guardada->a : "USD";
  // The defaults already differ, so this only matters for a saved pair with equal sides: "USD" to
  // "USD" opens as "USD" to "EUR".
  if (a == de) a = de == "USD" ? "EUR" : "USD";
  return {de, a, pais};
}

}  // namespace sirel
