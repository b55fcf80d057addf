/*
 * Searches four lists of the notebook and gathers their hits in one vector. The entry point runs
 * one helper per list, and each helper appends to the same output, so the order of the calls is
 * the order of the result. The helpers share one pattern: score the item's main text, with extra
 * texts where it has them, skip it when there is no score, and otherwise build a hit with an id
 * prefix of its own.
 */
#include "SirelNucleo/Buscar/ProveedorDelCuaderno.h"

#include "Plataforma/texto/FormatoDeNumero.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"

namespace sirel {

const std::vector<std::string>& ProveedorDelCuaderno::cubre() {
  static const std::vector<std::string> k{"CuadernoDeViaje.ciudades", "CuadernoDeViaje.antesDeSalir",
                                          "CuadernoDeViaje.gastos", "CuadernoDeViaje.carteles"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDelCuaderno::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::relojes, SeccionDeBusqueda::antesDeSalir,
                                                SeccionDeBusqueda::gastos, SeccionDeBusqueda::carteles};
  return k;
}

std::string ProveedorDelCuaderno::cantidad(const plataforma::decimal::Decimal& cantidad) {
  // Built on the first call and kept for later ones. The minimum of zero decimals is what lets a
  // whole amount read "3" and not "3,00".
  static const plataforma::texto::FormatoDeNumero formato("es_ES", {.minimoDeDecimales = 0, .maximoDeDecimales = 2});
  return formato.escribir(cantidad);
}

std::vector<AciertoDeBusqueda> ProveedorDelCuaderno::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> salida;
  // Moving one of these calls moves its whole block of hits, since nothing sorts the vector
  // afterwards.
  ciudades(consulta, salida);
  tareas(consulta, salida);
  gastos(consulta, salida);
  carteles(consulta, salida);
  return salida;
}

void ProveedorDelCuaderno::ciudades(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const {
  for (const CiudadDelReloj& c : cuaderno_.ciudades) {
    const auto p = consulta.puntos(c.nombre, {c.zona});
    if (!p) continue;
    salida.push_back({SeccionDeBusqueda::relojes,
                      {"ciudad:" + c.id.texto(), c.nombre, "Reloj \u00B7 " + c.zona, {LugarDeBusqueda::Viaje{"relojes"}},
                       *p}});
  }
}

void ProveedorDelCuaderno::tareas(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const {
  for (const TareaAntesDeSalir& t : cuaderno_.antesDeSalir) {
    // Only the task's text is scored. Whether it is done changes the detail but does not filter it
    // out, so finished tasks are found too.
    const auto p = consulta.puntos(t.texto);
    if (!p) continue;
    salida.push_back({SeccionDeBusqueda::antesDeSalir,
                      {"tarea:" + t.id.texto(), t.texto, std::string(t.hecha ? "Hecho" : "Por hacer"),
                       {LugarDeBusqueda::Viaje{"utiles"}}, *p}});
  }
}

void ProveedorDelCuaderno::gastos(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const {
  for (const Gasto& g : cuaderno_.gastos) {
    // The currency's name is looked up from the code at search time, so an expense can be found by
    // that name although the notebook stores just the code.
    const auto p = consulta.puntos(g.concepto, {g.moneda, DineroDePaises::nombre(g.moneda)});
    if (!p) continue;
    salida.push_back({SeccionDeBusqueda::gastos,
                      {"gasto:" + g.id.texto(), g.concepto, cantidad(g.cantidad) + " " + g.moneda,
                       {LugarDeBusqueda::Viaje{"utiles"}}, *p}});
  }
}

void ProveedorDelCuaderno::carteles(const ConsultaDeBusqueda& consulta, std::vector<AciertoDeBusqueda>& salida) const {
  // The list of signs is itself optional, unlike the other three, and must be checked before the
  // loop dereferences it.
  if (!cuaderno_.carteles) return;
  for (const Cartel& c : *cuaderno_.carteles) {
    std::string titulo = c.texto.empty() ? std::string("Cartel con logo") : c.texto;
    const auto p = consulta.puntos(titulo, {c.traduccion});
    if (!p) continue;
    // The title is moved only here, after the score has read it.
    salida.push_back({SeccionDeBusqueda::carteles,
                      {"cartel:" + c.id.texto(), std::move(titulo), c.traduccion.value_or("Cartel"),
                       {LugarDeBusqueda::Viaje{"cartel"}}, *p}});
  }
}

}  // namespace sirel
