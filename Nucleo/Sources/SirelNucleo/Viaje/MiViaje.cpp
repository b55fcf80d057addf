/*
 * Works on a trip's bookings in memory: sorted and filtered views are copies, while saving and
 * deleting edit the vector and leave writing the sealed file to the caller. A freshly read
 * confirmation can go through alDia first, which merges it with a stored booking under the stored
 * id, so that passing the result to guardar replaces that booking instead of appending a second
 * one. The remaining functions derive nights, Wi-Fi text and a place from a single booking.
 */
#include "SirelNucleo/Viaje/MiViaje.h"

#include <algorithm>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

FicheroCifrado<MiViaje> MiViaje::fichero(const plataforma::ficheros::Ruta& carpeta, const Cifrado& cifrado) {
  return FicheroCifrado<MiViaje>(carpeta / kNombreDeFichero, cifrado);
}

std::vector<Reserva> MiViaje::ordenadas() const {
  std::vector<Reserva> lista = reservas;
  // A stable sort keeps the stored order among equal starts and among the undated.
  std::stable_sort(lista.begin(), lista.end(), [](const Reserva& a, const Reserva& b) {
    if (a.desde && b.desde) return a.desde->desde2001 < b.desde->desde2001;
    // Two undated bookings give false both ways, so they count as equal, which keeps this the
    // strict weak ordering that std::stable_sort requires.
    return a.desde.has_value() && !b.desde.has_value();
  });
  return lista;
}

std::vector<Reserva> MiViaje::proximas(plataforma::tiempo::Fecha ahora) const {
  std::vector<Reserva> lista = ordenadas();
  std::erase_if(lista, [&](const Reserva& r) {
    // With ahora at 1000, a booking from 900 to 1100 stays and one with only a start of 900 goes.
    const std::optional<plataforma::tiempo::Fecha>& fin = r.hasta ? r.hasta : r.desde;
    return fin && !(fin->desde2001 >= ahora.desde2001);
  });
  return lista;
}

bool MiViaje::guardar(const Reserva& reserva) {
  if (plataforma::texto::recortarEspacios(reserva.titulo).empty()) return false;
  const auto mismo = std::find_if(reservas.begin(), reservas.end(), [&](const Reserva& r) { return r.id == reserva.id; });
  if (mismo != reservas.end()) {
    *mismo = reserva;
  } else {
    reservas.push_back(reserva);
  }
  return true;
}

void MiViaje::borrar(const plataforma::base::Uuid& id) {
  std::erase_if(reservas, [&](const Reserva& r) { return r.id == id; });
}

MiViaje::AlDia MiViaje::alDia(const Reserva& nueva) const {
  if (!nueva.numeroDeReserva) return {nueva, false};
  const std::string referencia = plataforma::texto::recortarBlancos(*nueva.numeroDeReserva);
  if (referencia.empty()) return {nueva, false};
  const auto guardada = std::find_if(reservas.begin(), reservas.end(), [&](const Reserva& r) {
    return r.tipo == nueva.tipo && r.numeroDeReserva &&
           plataforma::texto::igualesCanonicamente(*r.numeroDeReserva, referencia);
  });
  if (guardada == reservas.end()) return {nueva, false};

  Reserva unida = nueva;
  unida.id = guardada->id;
  if (!unida.coordenadas) unida.coordenadas = guardada->coordenadas;
  if (!unida.telefono) unida.telefono = guardada->telefono;
  if (!unida.correo) unida.correo = guardada->correo;
  // Here the kept value wins, unlike the three fields above: a note in the new reading survives
  // only when none was kept.
  if (guardada->nota) unida.nota = guardada->nota;
  // What the user set on the kept booking outlives a new reading of the confirmation.
  unida.habitacion = guardada->habitacion;
  unida.redWifi = guardada->redWifi;
  unida.claveWifi = guardada->claveWifi;
  // Inside braces a local is not moved implicitly, so without std::move the whole booking would be
  // copied.
  return {std::move(unida), true};
}

std::optional<std::int64_t> Reserva::noches(const plataforma::tiempo::Zona& zonaDelAparato) const {
  if (tipo != TipoDeReserva::hotel && tipo != TipoDeReserva::alquiler) return std::nullopt;
  if (!desde || !hasta) return std::nullopt;
  const plataforma::tiempo::Calendario calendario(detalles ? detalles->zonaDeLectura(zonaDelAparato) : zonaDelAparato);
  // Arriving on the 10th at 23:00 and leaving on the 12th at 08:00 gives 2, though only 33 hours
  // pass; leaving on the day of arrival gives 0, not nothing.
  const std::optional<std::int64_t> dias = calendario.diasEntre(*desde, *hasta);
  if (!dias || *dias < 0) return std::nullopt;
  return dias;
}

std::optional<std::string> Reserva::textoDelWifi() const {
  namespace textos = plataforma::texto;
  std::string texto;
  if (redWifi) texto = textos::traducirCon(textos::kDominioNucleo, "Wifi: %@", {*redWifi});
  if (claveWifi) {
    if (redWifi) texto += '\n';
    texto += textos::traducirCon(textos::kDominioNucleo, "Contraseña: %@", {*claveWifi});
  }
  if (!redWifi && !claveWifi) return std::nullopt;
  return texto;
}

namespace {

std::optional<std::string> direccionParaIr(const Reserva& r) {
  if (r.direccion) {
    std::string recortada = plataforma::texto::recortarBlancos(*r.direccion);
    if (!recortada.empty()) return recortada;
  }
  if (r.detalles && r.detalles->tramos && !r.detalles->tramos->empty()) {
    const Tramo& primero = r.detalles->tramos->front();
    if (!primero.origen.empty()) {
      // A first leg from "MAD" with airport "Barajas" gives "Barajas (MAD)"; with a blank or
      // absent airport it gives "MAD airport".
      if (primero.aeropuertoSalida) {
        const std::string aeropuerto = plataforma::texto::recortarBlancos(*primero.aeropuertoSalida);
        if (!aeropuerto.empty()) return aeropuerto + " (" + primero.origen + ")";
      }
      return primero.origen + " airport";
    }
  }
  // Reached only with an absent or blank address, so a blank one goes out unchanged.
  return r.direccion;
}

TipoDeSitio tipoDeSitioDe(TipoDeReserva tipo) {
  switch (tipo) {
    case TipoDeReserva::hotel: return TipoDeSitio::hotel;
    case TipoDeReserva::vuelo: return TipoDeSitio::transporte;
    case TipoDeReserva::actividad:
    case TipoDeReserva::alquiler: return TipoDeSitio::otros;
  }
  return TipoDeSitio::otros;
}

}  // namespace

Sitio Reserva::comoSitio() const {
  return Sitio(id, tipoDeSitioDe(tipo), titulo, direccionParaIr(*this), coordenadas, telefono, correo);
}

}  // namespace sirel
