/*
 * Derives the proposals from the country's code, plugs, voltage, driving side and currency, then
 * takes out those already noted. The rules run first and the filter last, so the comparison is
 * between finished localised texts and the texts of the tasks. The code sets are local statics
 * handed out by reference, and both the rules and the callers read the same ones.
 */
#include "SirelNucleo/Viaje/AntesDeSalirSolo.h"

#include <algorithm>
#include <unordered_set>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Textos.h"

namespace sirel::AntesDeSalirSolo {
namespace {

using Conjunto = std::set<std::string, std::less<>>;

std::string texto(const char* espanol) { return plataforma::texto::traducir(plataforma::texto::kDominioNucleo, espanol); }

// Every proposal for the country, before the noted tasks are taken out.
std::vector<std::string> todas(const Pais& pais, bool hayCambio) {
  namespace textos = plataforma::texto;
  std::vector<std::string> lista;
  lista.push_back(texto(basteElDNI().contains(pais.codigo) ? "DNI o pasaporte en vigor" : "Pasaporte en vigor"));
  lista.push_back(texto(tarjetaSanitaria().contains(pais.codigo) ? "Tarjeta Sanitaria Europea"
                                                                  : "Seguro de viaje con asistencia médica"));
  const Conjunto& deEspana = enchufesDeEspana();
  // One shared letter is enough to need no adapter: plugs A and C propose nothing, while A and B
  // give "A, B". The test for empty comes first because none_of is true over an empty range, which
  // would propose an adapter with no types named.
  if (!pais.enchufes.empty() &&
      std::none_of(pais.enchufes.begin(), pais.enchufes.end(), [&](const std::string& e) { return deEspana.contains(e); })) {
    std::string tipos;
    for (const std::string& e : pais.enchufes) tipos += (tipos.empty() ? "" : ", ") + e;
    lista.push_back(textos::traducirCon(textos::kDominioNucleo, "Adaptador de enchufe (allí usan tipo %@)", {tipos}));
  }
  // The optional is tested before it is read, so an unknown voltage proposes nothing. The value is
  // widened to long long to match the %lld placeholder.
  if (pais.voltaje && *pais.voltaje < 200)
    lista.push_back(textos::traducirCon(textos::kDominioNucleo, "Cargadores que acepten %lld V (en la etiqueta: 100-240 V)",
                                        {static_cast<long long>(*pais.voltaje)}));
  if (pais.conduce == LadoDeConducir::izquierda) lista.push_back(texto("Recordar que allí se conduce por la izquierda"));
  if (!pais.moneda.empty() && pais.moneda != "EUR" && !hayCambio)
    lista.push_back(texto("Bajar el cambio del día en Monedas (luego sirve sin internet)"));
  return lista;
}

}  // namespace

const Conjunto& tarjetaSanitaria() {
  static const Conjunto codigos = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                   "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                                   "PL", "PT", "RO", "SK", "SI", "SE", "IS", "LI", "NO", "CH"};
  return codigos;
}

const Conjunto& basteElDNI() {
  // Starts from a copy of the health-card set, so a code added there also counts here.
  static const Conjunto codigos = [] {
    Conjunto c = tarjetaSanitaria();
    c.insert("AD");
    return c;
  }();
  return codigos;
}

const Conjunto& enchufesDeEspana() {
  static const Conjunto letras = {"C", "E", "F"};
  return letras;
}

std::vector<std::string> propuestas(const Pais& pais, bool hayCambio, const std::vector<TareaAntesDeSalir>& yaApuntadas) {
  // The noted texts are folded once into a set, and each proposal is folded the same way before
  // the lookup.
  std::unordered_set<std::string> apuntadas;
  for (const TareaAntesDeSalir& t : yaApuntadas) apuntadas.insert(plataforma::texto::formaDeComparacion(t.texto));
  std::vector<std::string> lista = todas(pais, hayCambio);
  std::erase_if(lista, [&](const std::string& p) { return apuntadas.contains(plataforma::texto::formaDeComparacion(p)); });
  return lista;
}

}  // namespace sirel::AntesDeSalirSolo
