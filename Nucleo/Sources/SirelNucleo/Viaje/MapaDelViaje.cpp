/*
 * Derives the map's filter, its searches and their key from one table that gives each layer a
 * title, a symbol and its categories. Having categories is what makes a layer need a search:
 * aBuscar drops the others, and claveDeBusqueda builds on its result and on the area capped by
 * zonaDeBusqueda, so the key follows what would be searched. Styles are handled apart, with a
 * fallback for saved text that matches none.
 */
#include "SirelNucleo/Viaje/MapaDelViaje.h"

#include <algorithm>
#include <cmath>

#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Viaje/NumeroFijo.h"

namespace sirel {

namespace {

namespace textos = plataforma::texto;

// `titulo` is the text to look up, translated by the caller on each call, so the table itself
// holds nothing that depends on the language.
struct Aspecto {
  const char* titulo;
  std::string_view icono;
  std::vector<std::string_view> categorias;
};

const Aspecto& aspecto(CapaDelMapa capa) {
  // Rows are found by the enumerator's number, so they must keep the order of CapaDelMapa:
  // hospitales is 7 and takes the eighth row. A layer added to the enumeration needs its row here
  // and a larger array size, or the lookup would read past the end.
  static const std::array<Aspecto, 10> kAspectos = {{
      {"Mis puntos", "mappin.and.ellipse", {}},
      {"Lugares de interés", "star", {}},
      {"Gasolineras", "fuelpump", {"MKPOICategoryGasStation", "MKPOICategoryEVCharger"}},
      {"Farmacias", "cross.case", {"MKPOICategoryPharmacy"}},
      {"Hoteles", "bed.double", {"MKPOICategoryHotel"}},
      {"Restaurantes", "fork.knife", {"MKPOICategoryRestaurant", "MKPOICategoryCafe"}},
      {"Policía", "shield", {"MKPOICategoryPolice"}},
      {"Hospitales", "cross", {"MKPOICategoryHospital"}},
      {"Aparcamientos", "parkingsign", {"MKPOICategoryParking"}},
      {"Cajeros", "banknote", {"MKPOICategoryATM"}},
  }};
  return kAspectos[static_cast<std::size_t>(capa)];
}

// The nearest multiple of 0.005, in floating point: a NaN or a huge value stays what it is.
std::string ajustada(double valor) { return conDecimalesFijos(std::round(valor * 200) / 200, 3); }

}  // namespace

std::string titulo(CapaDelMapa capa) { return textos::traducir(textos::kDominioPrincipal, aspecto(capa).titulo); }
std::string_view icono(CapaDelMapa capa) { return aspecto(capa).icono; }
std::vector<std::string_view> categorias(CapaDelMapa capa) { return aspecto(capa).categorias; }

std::vector<CapaDelMapa> CapasDelMapa::elegidas(const std::optional<std::vector<std::string>>& guardadas) {
  if (!guardadas) return {deSerie.begin(), deSerie.end()};
  std::vector<CapaDelMapa> capas;
  for (const std::string& crudo : *guardadas) {
    const std::optional<CapaDelMapa> capa = capaDelMapa(crudo);
    // The search through `capas` drops repeats while keeping the saved order, which a set would
    // lose.
    if (capa && std::find(capas.begin(), capas.end(), *capa) == capas.end()) capas.push_back(*capa);
  }
  return capas;
}

FiltroDelMapa CapasDelMapa::categorias(const std::vector<CapaDelMapa>& capas) {
  // Must be asked first: interes has no categories of its own, so beside farmacias it would add
  // nothing and the map would be cut down to pharmacies.
  if (std::find(capas.begin(), capas.end(), CapaDelMapa::interes) != capas.end()) {
    return {FiltroDelMapa::Caso::todas, {}};
  }
  std::vector<std::string> todas;
  for (CapaDelMapa capa : capas) {
    for (std::string_view categoria : aspecto(capa).categorias) todas.emplace_back(categoria);
  }
  // Keeps `solo` from ever carrying an empty list; misPuntos alone ends here.
  if (todas.empty()) return {FiltroDelMapa::Caso::ninguna, {}};
  return {FiltroDelMapa::Caso::solo, std::move(todas)};
}

std::vector<CapaDelMapa> CapasDelMapa::aBuscar(const std::vector<CapaDelMapa>& capas) {
  std::vector<CapaDelMapa> buscadas;
  for (CapaDelMapa capa : capas) {
    if (!aspecto(capa).categorias.empty()) buscadas.push_back(capa);
  }
  return buscadas;
}

ZonaDelMapa CapasDelMapa::zonaDeBusqueda(double latitud, double longitud, double alto, double ancho) {
  // std::min keeps its first argument unless the second is smaller: a NaN span stays NaN.
  return {latitud, longitud, std::min(alto, zonaMaxima), std::min(ancho, zonaMaxima)};
}

std::string CapasDelMapa::claveDeBusqueda(const std::vector<CapaDelMapa>& capas, double latitud, double longitud,
                                          double alto, double ancho) {
  const std::vector<CapaDelMapa> buscadas = aBuscar(capas);
  // Leaves before the area is written, so moving the map does not change the key while there is
  // nothing to search.
  if (buscadas.empty()) return "";
  // Capping comes before snapping, so spans of 0.3 and 2 degrees both write "0.150" and zooming
  // out further keeps the same key.
  const ZonaDelMapa zona = zonaDeBusqueda(latitud, longitud, alto, ancho);
  std::vector<std::string_view> nombres;
  for (CapaDelMapa capa : buscadas) nombres.push_back(valorCrudo(capa));
  std::sort(nombres.begin(), nombres.end());
  std::string clave;
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    if (i > 0) clave += ',';
    clave += nombres[i];
  }
  clave += '|';
  // Latitude 40.4168 times 200 is 8083.36, rounded to 8083, and divided by 200 gives "40.415";
  // small moves of the map therefore share a key.
  clave += ajustada(zona.latitud) + ',' + ajustada(zona.longitud) + ',' + ajustada(zona.alto) + ',' +
           ajustada(zona.ancho);
  return clave;
}

EstiloDelMapa estiloDelMapa(const std::optional<std::string_view>& guardado) {
  if (!guardado) return EstiloDelMapa::calles;
  return kCasosDeEstiloDelMapa.caso(*guardado).value_or(EstiloDelMapa::calles);
}

std::string titulo(EstiloDelMapa estilo) {
  // Indexed by the enumerator's number: the titles must keep the order of EstiloDelMapa and grow
  // with it.
  static constexpr std::array<const char*, 4> kTitulos = {"Calles", "Satélite", "Relieve 3D", "Edificios 3D"};
  return textos::traducir(textos::kDominioPrincipal, kTitulos[static_cast<std::size_t>(estilo)]);
}

bool tresD(EstiloDelMapa estilo) { return estilo == EstiloDelMapa::relieve3D || estilo == EstiloDelMapa::edificios3D; }

}  // namespace sirel
