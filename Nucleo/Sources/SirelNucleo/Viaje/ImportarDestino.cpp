// Storing a destination received from somebody else (MisDestinos::importar) and merging places
// into a destination.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MismoSitio.h"
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"

namespace sirel {

using plataforma::base::Uuid;
namespace unicode = plataforma::texto;

std::string MisDestinos::quien(const std::optional<std::string>& enviadoPor) {
  const std::string recortado = unicode::recortarEspacios(enviadoPor.value_or(""));
  if (recortado.empty()) return kAlguien;
  return unicode::primerosCaracteres(recortado, kLargoDeQuien);
}

void MisDestinos::juntar(const std::vector<Sitio>& sitios, const Uuid& destino) {
  Destino* d = buscar(destino);
  if (!d) return;
  // Each name is made comparable once, those of the places merged in included.
  std::vector<std::string> nombres;
  nombres.reserve(d->sitios.size() + sitios.size());
  for (const Sitio& s : d->sitios) nombres.push_back(MismoSitio::nombreComparable(s.nombre));
  for (const Sitio& nuevo : sitios) {
    const std::string suyo = MismoSitio::nombreComparable(nuevo.nombre);
    std::size_t i = 0;
    while (i < d->sitios.size() && !MismoSitio::mismo(d->sitios[i], nombres[i], nuevo, suyo)) ++i;
    if (i < d->sitios.size()) {
      d->sitios[i].completar(nuevo);
      continue;
    }
    // No place there has its id (the rule would have taken it), so it goes last, unless its
    // name is blank.
    const std::size_t antes = d->sitios.size();
    guardarSitio(nuevo, destino);
    if (d->sitios.size() > antes) nombres.push_back(MismoSitio::nombreComparable(d->sitios.back().nombre));
  }
}

std::optional<Uuid> MisDestinos::importar(const FicheroDeDestino& fichero, const ComoGuardar& como) {
  const Destino& recibido = fichero.destino;
  if (const auto* en = std::get_if<ComoGuardar::EnMiDestino>(&como.caso)) {
    if (!buscar(en->destino)) return std::nullopt;
    juntar(recibido.sitios, en->destino);
    return en->destino;
  }
  if (const auto* nuevo = std::get_if<ComoGuardar::EnDestinoNuevo>(&como.caso)) {
    std::optional<Uuid> id = crearDestino(nuevo->nombre.value_or(recibido.nombre));
    if (!id && nuevo->nombre) id = crearDestino(recibido.nombre);
    if (id) juntar(recibido.sitios, *id);
    return id;
  }
  std::string remitente = quien(fichero.enviadoPor);
  if (Destino* tenido = buscar(recibido.id)) {
    if (tenido->compartidoPor) tenido->compartidoPor = std::move(remitente);
  } else {
    destinos.emplace_back(recibido.id, recibido.nombre, std::vector<Sitio>{}, std::move(remitente));
  }
  juntar(recibido.sitios, recibido.id);
  return recibido.id;
}

}  // namespace sirel
