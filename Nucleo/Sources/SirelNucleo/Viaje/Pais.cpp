/*
 * Turns the fields of a country card into what callers use: a number to dial, a notebook place, a
 * flag name, a name to show and the set of filled fields. It also holds the hand-written JSON and
 * hash of the sources. Both walk the map in key order, so equal values give the same list and the
 * same hash.
 */
#include "SirelNucleo/Viaje/Pais.h"

#include <utility>

#include "Plataforma/base/Hash.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/texto/Contiene.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace json = plataforma::json;

std::optional<std::string> Emergencias::aMarcar() const {
  if (general) return general;
  if (policia) return policia;
  return ambulancia;
}

namespace {

bool espacioOTabulador(char c) { return c == ' ' || c == '\t'; }

// Each loop tests for empty first, because front() and back() are undefined on an empty view. A
// text of blanks alone ends up empty, which `comoSitio` takes as no address.
std::string_view sinEspaciosNiTabuladores(std::string_view texto) {
  while (!texto.empty() && espacioOTabulador(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && espacioOTabulador(texto.back())) texto.remove_suffix(1);
  return texto;
}

}  // namespace

std::optional<Sitio> Consulado::comoSitio(std::string_view locale) const {
  if (!direccion) return std::nullopt;
  const std::string_view recortada = sinEspaciosNiTabuladores(*direccion);
  if (recortada.empty()) return std::nullopt;
  std::string lugar(recortada);
  // Avoids naming the city twice: "12 rue Uno" with the city "Lyon" becomes "12 rue Uno, Lyon",
  // while "12 rue Uno, Lyon" stays as it is.
  if (ciudad && !plataforma::texto::contieneSinDistinguirMayusculas(lugar, *ciudad, locale)) {
    lugar += ", ";
    lugar += *ciudad;
  }
  return Sitio(plataforma::base::Uuid::nuevo(), TipoDeSitio::otros, nombre, std::move(lugar), std::nullopt,
               telefono, std::nullopt, web);
}

std::optional<Sitio> Consulado::comoSitio() const { return comoSitio(plataforma::texto::localeActual()); }

std::optional<std::string> FuentesDePais::de(CampoDePais campo) const {
  const auto it = direcciones.find(campo);
  if (it == direcciones.end()) return std::nullopt;
  return it->second;
}

void aJson(json::Json& j, const FuentesDePais& fuentes, const json::Forma&) {
  j = json::Json::array();
  for (const auto& [campo, direccion] : fuentes.direcciones) {
    j.push_back(std::string(kCasosDeCampoDePais.crudo(campo)));
    j.push_back(direccion);
  }
}

void desdeJson(const json::Json& j, FuentesDePais& fuentes, const json::Forma&) {
  if (!j.is_array()) json::fallarTipo("fuentes", "una lista");
  // Checked before the loop so that `j[i + 1]` exists for each pair.
  if (j.size() % 2 != 0) throw json::FalloJSON(json::ErrorJSON::valorNoValido, "\"fuentes\" de largo impar");
  // Filled apart and moved over at the end, so `fuentes` keeps its old value when an element
  // fails.
  FuentesDePais leidas;
  for (std::size_t i = 0; i < j.size(); i += 2) {
    const auto campo = json::leer<CampoDePais>(j[i], {}, "fuentes");
    auto direccion = json::comoValor<std::string>(j[i + 1], "fuentes");
    if (!leidas.direcciones.emplace(campo, std::move(direccion)).second)
      throw json::FalloJSON(json::ErrorJSON::valorNoValido, "\"fuentes\" repite un campo");
  }
  fuentes = std::move(leidas);
}

// `Paises::sinComprobar` reports whatever is absent from this set, so a new case of `CampoDePais`
// needs its own test here or it would show as missing on every card.
std::set<CampoDePais> Pais::camposRellenos() const {
  std::set<CampoDePais> campos;
  if (!moneda.empty()) campos.insert(CampoDePais::moneda);
  if (emergencias.general || emergencias.policia || emergencias.ambulancia || emergencias.bomberos)
    campos.insert(CampoDePais::emergencias);
  if (!enchufes.empty()) campos.insert(CampoDePais::enchufes);
  if (voltaje) campos.insert(CampoDePais::voltaje);
  if (conduce) campos.insert(CampoDePais::conduce);
  if (propina) campos.insert(CampoDePais::propina);
  if (consulado) campos.insert(CampoDePais::consulado);
  return campos;
}

std::string Pais::bandera() const {
  return plataforma::texto::minusculas(codigo);
}

std::string Pais::nombreAMostrar(std::string_view codigo, std::string_view enEspanol, std::string_view idioma) {
  // Only the language part is compared, and before the region lookup, so Spanish readers get the
  // card's own name and not the locale's.
  if (plataforma::texto::idiomaDe(idioma) == "es") return std::string(enEspanol);
  if (auto nombreLocal = plataforma::texto::nombreDeRegion(codigo, idioma)) return std::move(*nombreLocal);
  return std::string(enEspanol);
}

}  // namespace sirel

std::size_t std::hash<sirel::FuentesDePais>::operator()(const sirel::FuentesDePais& fuentes) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, fuentes.direcciones.size());
  for (const auto& [campo, direccion] : fuentes.direcciones) {
    plataforma::base::mezclarHash(h, campo);
    plataforma::base::mezclarHash(h, direccion);
  }
  return h;
}
