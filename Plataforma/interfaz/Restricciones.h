// Layout constraints as data: "first.attribute = second.attribute + constant", held by the
// nearest view that contains both once activated. Nothing here solves them.
#pragma once

#include <vector>

namespace plataforma::interfaz {

class Vista;

enum class Atributo {
  bordeInicial,    // leading edge
  bordeFinal,      // trailing edge
  centroVertical,  // vertical centre
};

struct Restriccion {
  Vista* primera = nullptr;
  Atributo atributoDeLaPrimera = Atributo::bordeInicial;
  Vista* segunda = nullptr;
  Atributo atributoDeLaSegunda = Atributo::bordeInicial;
  double constante = 0;
  bool activa = false;

  friend bool operator==(const Restriccion&, const Restriccion&) = default;

  // Activates them all together, each added to the nearest view that holds both of its views.
  // Throws std::logic_error, activating none, when some pair of views shares no ancestor.
  static void activar(std::vector<Restriccion> restricciones);
};

// One attribute of one view, from which a constraint is made.
struct Ancla {
  Vista* vista = nullptr;
  Atributo atributo = Atributo::bordeInicial;

  // "this = otra + constante", not yet active.
  Restriccion igualA(const Ancla& otra, double constante = 0) const {
    return Restriccion{vista, atributo, otra.vista, otra.atributo, constante, false};
  }
};

}  // namespace plataforma::interfaz