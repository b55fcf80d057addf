/*
 * Edits the notebook in memory and adds up its expenses. Lists are searched linearly by id; saving
 * an expense or a sign replaces the first match or appends, while deleting removes every match.
 * Input is checked or trimmed before a list is touched, so a rejected value leaves no trace. The
 * caller has to write the notebook back for a change to last.
 */
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

using plataforma::base::Uuid;

FicheroCifrado<CuadernoDeViaje> CuadernoDeViaje::fichero(const plataforma::ficheros::Ruta& carpeta,
                                                         const Cifrado& cifrado) {
  return FicheroCifrado<CuadernoDeViaje>(carpeta / kNombreDeFichero, cifrado);
}

// Does not touch `paisPuestoPor`, which would keep describing the earlier country; elegirPais sets
// the two together.
void CuadernoDeViaje::ponerPais(std::optional<std::string_view> pais) {
  if (pais) {
    pais_ = plataforma::texto::mayusculas(*pais);
  } else {
    pais_ = std::nullopt;
  }
}

void CuadernoDeViaje::elegirPais(std::optional<std::string_view> pais, std::optional<PuestoPor> por) {
  ponerPais(pais);
  paisPuestoPor = pais ? por : std::nullopt;
}

void CuadernoDeViaje::anadirCiudad(const CiudadDelReloj& ciudad) {
  for (const CiudadDelReloj& c : ciudades) {
    // Both must match: the same name in another zone is added as a second city.
    if (plataforma::texto::igualesCanonicamente(c.nombre, ciudad.nombre) &&
        plataforma::texto::igualesCanonicamente(c.zona, ciudad.zona))
      return;
  }
  ciudades.push_back(ciudad);
}

void CuadernoDeViaje::borrarCiudad(const Uuid& id) {
  std::erase_if(ciudades, [&](const CiudadDelReloj& c) { return c.id == id; });
}

void CuadernoDeViaje::anadirTarea(std::string_view texto) {
  std::string recortado = plataforma::texto::recortarEspacios(texto);
  if (recortado.empty()) return;
  antesDeSalir.push_back(TareaAntesDeSalir{Uuid::nuevo(), std::move(recortado), false});
}

void CuadernoDeViaje::marcar(const Uuid& id) {
  const auto t = std::find_if(antesDeSalir.begin(), antesDeSalir.end(), [&](const TareaAntesDeSalir& x) { return x.id == id; });
  // Flips the state instead of setting it, so a second call with the same id undoes the first.
  if (t != antesDeSalir.end()) t->hecha = !t->hecha;
}

void CuadernoDeViaje::borrarTarea(const Uuid& id) {
  std::erase_if(antesDeSalir, [&](const TareaAntesDeSalir& t) { return t.id == id; });
}

std::int64_t CuadernoDeViaje::pendientes() const {
  return std::count_if(antesDeSalir.begin(), antesDeSalir.end(), [](const TareaAntesDeSalir& t) { return !t.hecha; });
}

void CuadernoDeViaje::guardarGasto(const Gasto& gasto) {
  if (plataforma::texto::recortarEspacios(gasto.concepto).empty()) return;
  if (gasto.cantidad.signo() <= 0 || !cantidadAdmitida(gasto.cantidad)) return;
  const auto g = std::find_if(gastos.begin(), gastos.end(), [&](const Gasto& x) { return x.id == gasto.id; });
  // Replacing in place keeps the expense's position in the list, which is also the order of
  // `sinCambio` in the total.
  if (g != gastos.end()) {
    *g = gasto;
  } else {
    gastos.push_back(gasto);
  }
}

void CuadernoDeViaje::borrarGasto(const Uuid& id) {
  std::erase_if(gastos, [&](const Gasto& g) { return g.id == id; });
}

TotalEnEuros CuadernoDeViaje::totalEnEuros(const std::optional<CambiosDelDia>& con) const {
  TotalEnEuros total;
  // Each term is under 10^38 with at most 38 places (enEuros says so), so the sum stays far
  // inside the decimal's 100 digits.
  for (const Gasto& g : gastos) {
    if (const auto euros = g.enEuros(con)) {
      total.euros += *euros;
    } else {
      // Kept whole, so the caller can show which expenses the sum leaves out.
      total.sinCambio.push_back(g);
    }
  }
  return total;
}

std::vector<Cartel> CuadernoDeViaje::listaDeCarteles() const { return carteles.value_or(std::vector<Cartel>{}); }

void CuadernoDeViaje::guardarCartel(const Cartel& cartel) {
  // Works on a copy because the emptiness test and the stored sign both need the trimmed texts.
  Cartel limpio = cartel;
  limpio.texto = plataforma::texto::recortarEspacios(cartel.texto);
  if (limpio.traduccion) {
    limpio.traduccion = plataforma::texto::recortarEspacios(*limpio.traduccion);
    if (limpio.traduccion->empty()) limpio.traduccion = std::nullopt;
  }
  // Must come before the list is created, or an empty sign would turn an absent `carteles` into an
  // empty list. A translation alone does not save the sign from being dropped; a logo does.
  if (limpio.vacio()) return;
  std::vector<Cartel>& lista = carteles ? *carteles : carteles.emplace();
  const auto c = std::find_if(lista.begin(), lista.end(), [&](const Cartel& x) { return x.id == limpio.id; });
  if (c != lista.end()) {
    *c = std::move(limpio);
  } else {
    lista.push_back(std::move(limpio));
  }
}

void CuadernoDeViaje::borrarCartel(const Uuid& id) {
  // An absent list becomes an empty one even when there is nothing to remove, and the notebook
  // then no longer compares equal to its earlier self.
  std::vector<Cartel>& lista = carteles ? *carteles : carteles.emplace();
  std::erase_if(lista, [&](const Cartel& c) { return c.id == id; });
}

}  // namespace sirel
