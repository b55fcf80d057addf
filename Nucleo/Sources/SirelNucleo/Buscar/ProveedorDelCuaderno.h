// The search source over the travel notebook of the current trip: its world-clock cities, its
// pre-departure tasks, its expenses and its on-screen signs, each list into its own section.
// The notebook's other fields (country, currency pair, who set the country, proposed clocks,
// departure city) are never searched: BuscadorUnico::sinBuscar() says why.
//
// Holds a copy of the notebook; never throws; any thread. Reads the money table for the
// currencies' names (loaded once by its own owner).
#pragma once

#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"

namespace sirel {

class ProveedorDelCuaderno final : public ProveedorDe<ProveedorDelCuaderno> {
 public:
  explicit ProveedorDelCuaderno(CuadernoDeViaje cuaderno) : cuaderno_(std::move(cuaderno)) {}

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  const CuadernoDeViaje& cuaderno() const { return cuaderno_; }

  // The hits of the clocks, then the tasks, the expenses and the signs, each list in stored
  // order:
  // - a city (`relojes`): title its name, also found by its zone; detail "Reloj · <zona>";
  // - a task (`antesDeSalir`): detail "Hecho" or "Por hacer";
  // - an expense (`gastos`): title its concept, also found by its currency code as stored and
  //   the currency's name; detail the amount as es_ES writes it with at most two fraction
  //   digits (halves to even), a space and the code as stored ("42,5 eur");
  // - a sign (`carteles`): title its text, or "Cartel con logo" when that is empty; also found
  //   by its translation, which is its detail ("Cartel" when there is none).
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

  // The amount of an expense as its detail writes it: "42,5", "3", "1234,5", "12.345,68".
  static std::string cantidad(const plataforma::decimal::Decimal& cantidad);

 private:
  void ciudades(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const;
  void tareas(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const;
  void gastos(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const;
  void carteles(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const;

  CuadernoDeViaje cuaderno_;
};

}  // namespace sirel
