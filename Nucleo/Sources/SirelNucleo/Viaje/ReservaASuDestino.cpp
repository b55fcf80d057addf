/*
 * Files bookings into the trip's destinations as places that carry the booking's id, which is how
 * later calls find them again. ponerEnSuDestino skips a booking already filed, looks for a
 * destination with a place near it and hands that destination's name to anadir. anadir finds or
 * creates the destination by name, takes the booking out of the others and stores it with what the
 * user had added.
 */
#include <algorithm>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel {

using plataforma::base::Uuid;

namespace {

// What the user added to a place, which a booking's place never brings: kept when the place
// is replaced or moved, so that the plan and the place's photos are not lost.
void conservarLoDelUsuario(const Sitio& de, Sitio& en) {
  // Absent values are copied too, so `en` ends with exactly what `de` had in these six fields; the
  // remaining ones keep the booking's data.
  en.web = de.web;
  en.horario = de.horario;
  en.nota = de.nota;
  en.dia = de.dia;
  en.visitado = de.visitado;
  en.fotos = de.fotos;
}

const Sitio* sitioCon(const Destino& d, const Uuid& id) {
  const auto s = std::find_if(d.sitios.begin(), d.sitios.end(), [&](const Sitio& x) { return x.id == id; });
  return s == d.sitios.end() ? nullptr : &*s;
}

}  // namespace

bool MisDestinos::tiene(const Uuid& reserva) const {
  return std::any_of(destinos.begin(), destinos.end(), [&](const Destino& d) { return sitioCon(d, reserva); });
}

// The first match in stored order wins: with two destinations in range, the earlier one is
// returned even if the later one is closer.
std::optional<Uuid> MisDestinos::destinoCercano(const Coordenadas& a) const {
  for (const Destino& d : destinos)
    for (const Sitio& s : d.sitios)
      if (s.coordenadas && cerca(distancia::porArcoseno(s.coordenadas->latitud, s.coordenadas->longitud, a.latitud,
                                                        a.longitud)))
        return d.id;
  return std::nullopt;
}

std::optional<Uuid> MisDestinos::anadir(const Reserva& reserva, std::string_view aDestino) {
  const std::string nombre = plataforma::texto::recortarEspacios(aDestino);
  if (nombre.empty() || plataforma::texto::recortarEspacios(reserva.titulo).empty()) return std::nullopt;

  const std::string buscado = plataforma::texto::formaDeComparacion(nombre);
  std::string forma;
  std::optional<Uuid> objetivo;
  for (const Destino& d : destinos) {
    plataforma::texto::formaDeComparacion(d.nombre, forma);
    if (forma == buscado) {
      objetivo = d.id;
      break;
    }
  }
  if (!objetivo) objetivo = crearDestino(nombre);
  if (!objetivo) return std::nullopt;

  Sitio sitio = reserva.comoSitio();
  std::optional<Sitio> anterior;
  bool enElObjetivo = false;
  for (Destino& d : destinos) {
    const Sitio* s = sitioCon(d, reserva.id);
    if (!s) continue;
    if (d.id == *objetivo) {
      // The place the new one replaces: what the user gave it counts before a moved one's.
      if (!enElObjetivo) {
        anterior = *s;
        enElObjetivo = true;
      }
      continue;
    }
    // Copied before the erase, which invalidates `s`. With copies in two destinations, neither of
    // them the target, the first one's data is kept.
    if (!anterior) anterior = *s;
    std::erase_if(d.sitios, [&](const Sitio& x) { return x.id == reserva.id; });
  }
  if (anterior) conservarLoDelUsuario(*anterior, sitio);
  guardarSitio(sitio, *objetivo);
  return objetivo;
}

std::optional<std::string> MisDestinos::ponerEnSuDestino(const Reserva& reserva) {
  if (tiene(reserva.id)) return std::nullopt;
  if (!reserva.coordenadas || !reserva.coordenadas->validas()) return std::nullopt;
  const std::optional<Uuid> cercano = destinoCercano(*reserva.coordenadas);
  if (!cercano) return std::nullopt;
  const auto d = std::find_if(destinos.begin(), destinos.end(), [&](const Destino& x) { return x.id == *cercano; });
  // Copied because anadir takes only a view of the name and changes `destinos` while it works.
  const std::string nombre = d->nombre;
  if (!anadir(reserva, nombre)) return std::nullopt;
  return nombre;
}

}  // namespace sirel
