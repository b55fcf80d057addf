// Saving a place the map search found (MisDestinos::guardarEncontrado) and the destination it
// goes to.
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Candidato.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MismoSitio.h"

namespace sirel {

using plataforma::base::Uuid;
namespace unicode = plataforma::texto;

std::optional<SitioGuardado> MisDestinos::guardarEncontrado(const Candidato& candidato, const std::optional<Uuid>& en) {
  const Sitio sitio = candidato.sitio();
  // A blank name would not be stored: nothing to give back, and no destination made for it.
  if (sitio.nombre.empty()) return std::nullopt;
  const std::string suyo = MismoSitio::nombreComparable(sitio.nombre);
  for (const Destino& d : destinos)
    for (const Sitio& s : d.sitios)
      if (MismoSitio::mismo(s, sitio, suyo)) return SitioGuardado{d.id, s};

  const Destino* elegido = en ? buscar(*en) : nullptr;
  const Uuid destino = elegido ? elegido->id : destinoDe(candidato);
  guardarSitio(sitio, destino);
  return SitioGuardado{destino, sitio};
}

Uuid MisDestinos::destinoDe(const Candidato& candidato) {
  std::vector<std::string> buscados;
  for (const auto* texto : {&candidato.ciudad, &candidato.pais})
    if (*texto) buscados.push_back(unicode::plegar(**texto));
  if (!buscados.empty()) {
    std::vector<std::string> nombres;
    nombres.reserve(destinos.size());
    for (const Destino& d : destinos) nombres.push_back(unicode::plegar(d.nombre));
    for (const std::string& buscado : buscados)
      for (std::size_t i = 0; i < destinos.size(); ++i)
        if (nombres[i] == buscado) return destinos[i].id;
  }

  for (const auto* texto : {&candidato.ciudad, &candidato.pais}) {
    if (!*texto) continue;
    const std::string recortado = unicode::recortarBlancos(**texto);
    if (recortado.empty()) continue;
    // Refused only when line breaks are all that is left besides spaces: then "Mis sitios".
    if (const auto id = crearDestino(recortado)) return *id;
    break;
  }
  if (const auto id = crearDestino(unicode::traducir(unicode::kDominioNucleo, kMisSitios))) return *id;
  return *crearDestino(kMisSitios);  // a blank translation would be a broken catalogue
}

}  // namespace sirel
