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

// An absent sender and one of nothing but white space both end as kAlguien. Trimming comes before
// the cut, so leading spaces use up none of the kLargoDeQuien characters.
std::string MisDestinos::quien(const std::optional<std::string>& enviadoPor) {
  const std::string recortado = unicode::recortarEspacios(enviadoPor.value_or(""));
  if (recortado.empty()) return kAlguien;
  return unicode::primerosCaracteres(recortado, kLargoDeQuien);
}

void MisDestinos::juntar(const std::vector<Sitio>& sitios, const Uuid& destino) {
  Destino* d = buscar(destino);
  if (!d) return;
  MismoSitio::Indice indice(d->sitios);
  // The index has to hear of each append, so that a later place in the same batch can match one
  // added a moment earlier.
  for (const Sitio& nuevo : sitios) {
    if (const auto i = indice.primero(nuevo)) {
      d->sitios[*i].completar(nuevo);  // id, kind and name stay: the index holds
    } else if (anadirSitio(*d, nuevo)) {
      // guardarSitio's append: no place there has its id, or the rule would have taken it.
      indice.anadido();
    }
  }
}

std::optional<Uuid> MisDestinos::importar(const FicheroDeDestino& fichero, const ComoGuardar& como) {
  const Destino& recibido = fichero.destino;
  if (const auto* en = std::get_if<ComoGuardar::EnMiDestino>(&como.caso)) {
    // Checked here because juntar returns silently for an unknown destination, and the caller
    // would get an id under which nothing was stored.
    if (!buscar(en->destino)) return std::nullopt;
    juntar(recibido.sitios, en->destino);
    return en->destino;
  }
  if (const auto* nuevo = std::get_if<ComoGuardar::EnDestinoNuevo>(&como.caso)) {
    std::optional<Uuid> id = crearDestino(nuevo->nombre.value_or(recibido.nombre));
    // A second attempt makes sense only when a name was given: without one, value_or has already
    // tried the received name.
    if (!id && nuevo->nombre) id = crearDestino(recibido.nombre);
    if (id) juntar(recibido.sitios, *id);
    return id;
  }
  std::string remitente = quien(fichero.enviadoPor);
  if (Destino* tenido = buscar(recibido.id)) {
    // A destination held without compartidoPor stays without it; one that has it takes the latest
    // sender.
    if (tenido->compartidoPor) tenido->compartidoPor = std::move(remitente);
  } else {
    // Starts with no places, so that juntar below also merges duplicates within the received list.
    destinos.emplace_back(recibido.id, recibido.nombre, std::vector<Sitio>{}, std::move(remitente));
  }
  juntar(recibido.sitios, recibido.id);
  return recibido.id;
}

}  // namespace sirel
