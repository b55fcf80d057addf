/*
 * Keeps the saved destinations and their places as one flat list of comparison forms and answers a
 * query in two steps. porHacer scans the list and reports each match by its position, and hacer
 * takes that position back as its key and builds the shown result from destinos_. Both read the
 * list through formas(), which fills it once, so a position names the same entry in both steps.
 */
#include "SirelNucleo/Buscar/ProveedorDeDestinos.h"

#include <mutex>

#include "SirelNucleo/Buscar/FormasFijas.h"
#include "SirelNucleo/Buscar/PartesDelDetalle.h"

namespace sirel {

namespace {

// No place can have this index, since a vector cannot hold that many elements, so it can share the
// field with real indexes.
constexpr std::size_t kElDestino = SIZE_MAX;

}  // namespace

struct ProveedorDeDestinos::Formas {
  struct DeAcierto {
    std::size_t destino;
    std::size_t sitio;  // kElDestino for the destination's own hit
    buscar::FormasFijas formas;
  };
  // A once_flag can be neither copied nor moved; kept in this struct behind a shared pointer, it
  // leaves the provider itself copyable.
  std::once_flag hecho;
  std::vector<DeAcierto> aciertos;
};

ProveedorDeDestinos::ProveedorDeDestinos(MisDestinos destinos)
    : destinos_(std::move(destinos)), formas_(std::make_shared<Formas>()) {}

const std::vector<std::string>& ProveedorDeDestinos::cubre() {
  static const std::vector<std::string> k{"MisDestinos.destinos"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeDestinos::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::destinos};
  return k;
}

const ProveedorDeDestinos::Formas& ProveedorDeDestinos::formas() const {
  // The first caller fills the list while concurrent callers wait, and nothing changes it
  // afterwards, so later reads need no lock. Entries hold indexes instead of pointers into
  // destinos_, so they also suit a copy of the provider with its own vector. For destinations with
  // 2 and 1 places the positions are 0 (first), 1 and 2 (its places), 3 (second) and 4 (its
  // place).
  std::call_once(formas_->hecho, [&] {
    auto& lista = formas_->aciertos;
    const auto& destinos = destinos_.destinos;
    for (std::size_t d = 0; d < destinos.size(); ++d) {
      const Destino& destino = destinos[d];
      lista.push_back({d, kElDestino, buscar::FormasFijas(destino.nombre, {})});
      const std::optional<std::string> nombreDelDestino = destino.nombre;
      for (std::size_t s = 0; s < destino.sitios.size(); ++s) {
        const Sitio& sitio = destino.sitios[s];
        lista.push_back({d, s,
                         buscar::FormasFijas(sitio.nombre, {std::string(nombre(sitio.tipo)), sitio.direccion,
                                                            sitio.horario, sitio.web, sitio.nota, nombreDelDestino})});
      }
    }
  });
  return *formas_;
}

bool ProveedorDeDestinos::porHacer(const ConsultaDeBusqueda& consulta, std::vector<AciertoPorHacer>& aciertos) const {
  if (consulta.palabras().empty()) return true;
  const auto& lista = formas().aciertos;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    const auto& f = lista[i].formas;
    if (const auto nivel = f.puntos(consulta)) aciertos.push_back({&SeccionDeBusqueda::destinos, *nivel, f.titulo, i});
  }
  return true;
}

ResultadoDeBusqueda ProveedorDeDestinos::hacer(std::size_t clave) const {
  const auto& a = formas().aciertos.at(clave);
  const Destino& destino = destinos_.destinos[a.destino];
  const LugarDeBusqueda lugar{LugarDeBusqueda::Destino{destino.id}};
  if (a.sitio == kElDestino) {
    const std::size_t n = destino.sitios.size();
    // The closing 0 only fills the points field: no query reaches this method, and porHacer has
    // already reported the level.
    return {"destino:" + destino.id.texto(), destino.nombre,
            n == 1 ? std::string("1 sitio") : std::to_string(n) + " sitios", lugar, 0};
  }
  const Sitio& sitio = destino.sitios[a.sitio];
  const std::optional<std::string> tipo = std::string(nombre(sitio.tipo));
  // unirPresentes takes pointers to optionals, so the two plain texts are wrapped in named locals
  // that outlive the call.
  const std::optional<std::string> nombreDelDestino = destino.nombre;
  return {"sitio:" + sitio.id.texto(), sitio.nombre, buscar::unirPresentes({&tipo, &nombreDelDestino, &sitio.direccion}),
          lugar, 0};
}

std::vector<AciertoDeBusqueda> ProveedorDeDestinos::resultados(const ConsultaDeBusqueda& consulta) const {
  return resultadosHechos(consulta);
}

}  // namespace sirel
