/*
 * Holds two fixed budgets and picks one by provider identifier. Both are function-local statics,
 * built once on first use, so the references handed out stay valid between calls.
 */
#include "SirelNucleo/IA/AlcanceDeIA.h"

#include "SirelNucleo/IA/ProveedoresDeSerie.h"

namespace sirel {

const AlcanceDeIA& AlcanceDeIA::aparato() {
  // The numbers follow the field order turnos, porTurno, tema, resumir; reordering those fields
  // would silently swap the limits.
  static const AlcanceDeIA alcance{12, 1500, 4000, 20000, ""};
  return alcance;
}

const AlcanceDeIA& AlcanceDeIA::grande() {
  static const AlcanceDeIA alcance{
      80, 6000, 60000, 300000,
      "Tienes un modelo grande: piensa a fondo antes de responder, ten en cuenta toda la charla y la nota, "
      "aporta matices, ejemplos concretos y datos que se puedan comprobar, y si no estás seguro de un dato, dilo."};
  return alcance;
}

const AlcanceDeIA& AlcanceDeIA::para(std::string_view proveedor) {
  return proveedor == ProveedoresDeSerie::idApple ? aparato() : grande();
}

}  // namespace sirel
