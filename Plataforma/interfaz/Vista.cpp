/*
 * Builds the tree of views and files each constraint in it. A parent owns its subviews through
 * shared pointers while a child points back with a plain one, and activation climbs those back
 * pointers to find the view that will hold a constraint.
 */
#include "Plataforma/interfaz/Vista.h"

#include <stdexcept>

namespace plataforma::interfaz {
namespace {

// A view counts as holding itself, so a constraint between a view and its own subview is held by
// that view.
bool contiene(const Vista* ancestro, const Vista* vista) {
  for (; vista; vista = vista->supervista())
    if (vista == ancestro) return true;
  return false;
}

// The nearest view that is `a` or holds it and also holds `b`.
Vista* ancestroComun(Vista* a, Vista* b) {
  for (Vista* v = a; v; v = v->supervista())
    if (contiene(v, b)) return v;
  return nullptr;
}

}  // namespace

void Vista::anadirSubvista(std::shared_ptr<Vista> hija) {
  // The last test stops a view from going under its own descendant: the loop would make every
  // climb through `supervista_` endless.
  if (!hija || hija.get() == this || hija->supervista_ || contiene(hija.get(), this))
    throw std::logic_error("la vista no se puede añadir aquí");
  hija->supervista_ = this;
  subvistas_.push_back(std::move(hija));
}

void Restriccion::activar(std::vector<Restriccion> restricciones) {
  std::vector<Vista*> dondes;
  // Every holder is found before anything is stored, so one constraint with no common ancestor
  // throws with none of the batch activated.
  for (const auto& r : restricciones) {
    Vista* donde = r.primera && r.segunda ? ancestroComun(r.primera, r.segunda) : nullptr;
    if (!donde) throw std::logic_error("restricción entre vistas sin antepasado común");
    dondes.push_back(donde);
  }
  for (std::size_t i = 0; i < restricciones.size(); ++i) {
    restricciones[i].activa = true;
    dondes[i]->restricciones_.push_back(restricciones[i]);
  }
}

}  // namespace plataforma::interfaz
