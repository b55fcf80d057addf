/*
 * Turns the bookings of the held trip into hits, one pass in stored order. A booking's kind is
 * first looked up as text, because that text is both scored and shown; the booking number is
 * scored as stored and gets its "Reserva " prefix only for the detail.
 */
#include "SirelNucleo/Buscar/ProveedorDeReservas.h"

#include "SirelNucleo/Buscar/PartesDelDetalle.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeReservas::cubre() {
  // The trip's name is listed too because it is scored along with each booking; it makes no hit of
  // its own, so a trip without bookings gives nothing.
  static const std::vector<std::string> k{"MiViaje.reservas", "MiViaje.nombre"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeReservas::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::miViaje};
  return k;
}

const std::map<TipoDeReserva, std::string>& ProveedorDeReservas::tipos() {
  static const std::map<TipoDeReserva, std::string> k{{TipoDeReserva::vuelo, "Vuelo"},
                                                      {TipoDeReserva::hotel, "Hotel"},
                                                      {TipoDeReserva::actividad, "Actividad"},
                                                      {TipoDeReserva::alquiler, "Alquiler"}};
  return k;
}

std::vector<AciertoDeBusqueda> ProveedorDeReservas::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  const std::optional<std::string> nombreDelViaje = viaje_.nombre;
  for (const Reserva& r : viaje_.reservas) {
    // find() rather than at(): a kind missing from the map becomes an absent text, neither scored
    // nor shown, instead of an exception.
    const auto t = tipos().find(r.tipo);
    const std::optional<std::string> tipo =
        t == tipos().end() ? std::optional<std::string>{} : std::optional<std::string>{t->second};
    const auto p = consulta.puntos(
        r.titulo, {tipo, r.direccion, r.numeroDeReserva, r.nota, r.habitacion, r.redWifi, nombreDelViaje});
    if (!p) continue;
    std::optional<std::string> numero;
    // A hotel with number 123 reads "Hotel · Reserva 123"; without a number the optional stays
    // empty and the detail is just "Hotel".
    if (r.numeroDeReserva) numero = "Reserva " + *r.numeroDeReserva;
    aciertos.push_back({SeccionDeBusqueda::miViaje,
                        {"reserva:" + r.id.texto(), r.titulo, buscar::unirPresentes({&tipo, &numero}),
                         {LugarDeBusqueda::Viaje{"miViaje"}}, *p}});
  }
  return aciertos;
}

}  // namespace sirel
