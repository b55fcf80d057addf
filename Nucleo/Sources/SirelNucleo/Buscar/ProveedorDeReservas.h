// The search source over the bookings of the current trip.
//
// A booking is scored by its title, with its kind's name, address, booking number, note, room,
// Wi-Fi network name and the trip's name as the other texts (the Wi-Fi password, contact
// details and dates are never searched). Hits come in stored order, not the trip's date order.
// Holds a copy of the trip; never throws; any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel {

class ProveedorDeReservas final : public ProveedorDe<ProveedorDeReservas> {
 public:
  explicit ProveedorDeReservas(MiViaje viaje) : viaje_(std::move(viaje)) {}

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();
  // The shown name of each kind of booking: "Vuelo", "Hotel", "Actividad", "Alquiler". Built
  // once, on first use, safely from any thread.
  static const std::map<TipoDeReserva, std::string>& tipos();

  const MiViaje& viaje() const { return viaje_; }

  // Section `miViaje`: id "reserva:<id>", detail the present parts of (kind's name, "Reserva "
  // and the booking number) joined with " · ", going to the trip's screen "miViaje".
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

 private:
  MiViaje viaje_;
};

}  // namespace sirel
