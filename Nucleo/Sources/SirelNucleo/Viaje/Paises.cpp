/*
 * Builds the country cards once, joining four tables of rows with the electricity table by country
 * code, and answers lookups by walking the result. The list is static and constant, so the
 * pointers `pais` returns stay valid while the program runs.
 */
#include "SirelNucleo/Viaje/Paises.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Sedes.h"

namespace sirel {

const std::string& Paises::wikipediaElectricidad() {
  static const std::string direccion = std::string(sedes::kWikipedia) + "/wiki/Mains_electricity_by_country";
  return direccion;
}

const std::vector<Pais>& Paises::todos() {
  static const std::vector<Pais> tarjetas = [] {
    const auto& mapa = electricidad();
    std::vector<Pais> lista;
    for (const auto* tabla : {&paisesA(), &paisesB(), &paisesC(), &paisesD()}) {
      for (const Pais& fila : *tabla) {
        Pais tarjeta = fila;
        // A country without an entry keeps the electricity values and sources of its row.
        if (const auto it = mapa.find(fila.codigo); it != mapa.end()) {
          const Electricidad& e = it->second;
          tarjeta.enchufes = e.enchufes;
          tarjeta.voltaje = e.voltaje;
          tarjeta.frecuencia = e.frecuencia;
          tarjeta.notaElectricidad = e.nota;
          // Values, flag and both sources are replaced together, so the card does not credit a
          // row's source for figures taken from the map.
          tarjeta.electricidadFuenteOficial = false;
          tarjeta.fuentes[CampoDePais::enchufes] = wikipediaElectricidad();
          tarjeta.fuentes[CampoDePais::voltaje] = wikipediaElectricidad();
        }
        lista.push_back(std::move(tarjeta));
      }
    }
    return lista;
  }();
  return tarjetas;
}

const Pais* Paises::pais(std::string_view codigo) {
  // A byte with its high bit set belongs to a non-ASCII character.
  const bool ascii = std::all_of(codigo.begin(), codigo.end(), [](char c) { return (c & 0x80) == 0; });
  std::string buscado;
  if (ascii) {
    // The same as full upper-casing for ASCII, without the round trip through UTF-16.
    buscado.assign(codigo);
    for (char& c : buscado)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  } else {
    buscado = plataforma::texto::mayusculas(codigo);
  }
  // The comparison is exact, so the codes in the tables must be upper case: "fr" is looked up as
  // "FR".
  for (const Pais& tarjeta : todos())
    if (tarjeta.codigo == buscado) return &tarjeta;
  return nullptr;
}

std::vector<CampoSinComprobar> Paises::sinComprobar() {
  std::vector<CampoSinComprobar> lista;
  for (const Pais& tarjeta : todos()) {
    const std::set<CampoDePais> rellenos = tarjeta.camposRellenos();
    for (const CampoDePais campo : kCamposDePais)
      if (!rellenos.contains(campo)) lista.push_back({tarjeta.codigo, campo});
  }
  return lista;
}

}  // namespace sirel
