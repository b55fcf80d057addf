#include "SirelNucleo/Viaje/Foto/TiposFoto.h"

#include <array>
#include <vector>

namespace sirel::TiposFoto {
namespace {

// contar over the words of every line, in line order.
std::int64_t contarEn(std::span<const LineaFoto> lineas, std::initializer_list<const Conjunto*> conjuntos) {
  std::int64_t total = 0;
  for (const LineaFoto& linea : lineas) total += contar(linea.palabras, conjuntos);
  return total;
}

std::optional<std::string> comoTexto(std::optional<std::string_view> tipo) {
  if (!tipo) return std::nullopt;
  return std::string(*tipo);
}

}  // namespace

const Conjunto& vuelo() {
  static const Conjunto palabras = {"vuelo", "flight", "boarding", "embarque", "aerolinea",
                                    "airline", "vol", "flug", "volo", "voo"};
  return palabras;
}

const Conjunto& hotel() {
  static const Conjunto palabras = {"hotel",  "hostal", "hostel", "check",   "habitacion", "room",
                                    "noches", "nights", "nuits",  "alojamiento", "albergue", "pension",
                                    "posada", "resort", "motel",  "parador"};
  return palabras;
}

const Conjunto& apartamento() {
  static const Conjunto palabras = {"apartamento", "apartamentos", "apartment", "apartments", "appartement"};
  return palabras;
}

const Conjunto& alquiler() {
  static const Conjunto palabras = {"alquiler", "rental", "rent", "coche", "vehiculo",
                                    "mietwagen", "car",   "hire", "voiture", "noleggio"};
  return palabras;
}

const Conjunto& actividad() {
  static const Conjunto palabras = {"ticket",    "tickets", "museo",  "museum",  "musee",  "concierto",
                                    "concert",   "teatro",  "theatre", "theater", "tour",   "excursion",
                                    "tren",      "train",   "bus",    "autobus", "ferry",  "barco",
                                    "admission", "espectaculo", "show", "evento", "event", "partido"};
  return palabras;
}

const Conjunto& transporte() {
  static const Conjunto palabras = {"tren", "train", "bus",   "autobus", "ferry",    "barco",  "car",
                                    "rental", "rent", "coche", "taxi",   "estacion", "station"};
  return palabras;
}

const Conjunto& restaurante() {
  static const Conjunto palabras = {"restaurante", "restaurant", "ristorante", "cocina",  "bar",
                                    "cafe",        "cafeteria",  "tapas",      "pizzeria", "bistro",
                                    "trattoria",   "cuisine",    "asador",     "marisqueria"};
  return palabras;
}

const Conjunto& museo() {
  static const Conjunto palabras = {"museo",   "museum",  "musee",      "museu",
                                    "galeria", "gallery", "exposicion", "exhibition"};
  return palabras;
}

const Conjunto& playa() {
  static const Conjunto palabras = {"playa", "beach", "plage", "spiaggia", "praia", "cala"};
  return palabras;
}

const Conjunto& turistica() {
  static const Conjunto palabras = {"monumento", "monument", "catedral", "cathedral", "castillo", "castle",
                                    "mirador",   "parque",   "park",     "palacio",   "palace",   "basilica",
                                    "iglesia",   "church",   "ruinas",   "jardin",    "garden"};
  return palabras;
}

std::optional<std::string> deReserva(std::span<const LineaFoto> lineas, bool hayVuelo) {
  const std::array<Puntuado, 4> pares = {{
      {"vuelo", contarEn(lineas, {&vuelo()}) + (hayVuelo ? 3 : 0)},
      {"hotel", contarEn(lineas, {&hotel()})},
      {"alquiler", contarEn(lineas, {&alquiler()})},
      {"actividad", contarEn(lineas, {&actividad()})},
  }};
  return comoTexto(ganador(pares));
}

std::optional<std::string> deSitio(std::span<const LineaFoto> lineas, bool hayVuelo) {
  const std::array<Puntuado, 6> pares = {{
      {"hotel", contarEn(lineas, {&hotel(), &apartamento()})},
      {"transporte", contarEn(lineas, {&vuelo(), &transporte()}) + (hayVuelo ? 3 : 0)},
      {"restaurante", contarEn(lineas, {&restaurante()})},
      {"museo", contarEn(lineas, {&museo()})},
      {"playa", contarEn(lineas, {&playa()})},
      {"zonaTuristica", contarEn(lineas, {&turistica()})},
  }};
  return comoTexto(ganador(pares));
}

std::int64_t contar(std::span<const std::string> palabras, std::initializer_list<const Conjunto*> conjuntos) {
  std::int64_t total = 0;
  for (const std::string& palabra : palabras) {
    for (const Conjunto* conjunto : conjuntos) {
      if (conjunto->count(palabra)) {
        ++total;
        break;
      }
    }
  }
  return total;
}

std::optional<std::string_view> ganador(std::span<const Puntuado> pares) {
  std::optional<Puntuado> mejor;
  for (const Puntuado& par : pares)
    if (par.second > 0 && (!mejor || par.second > mejor->second)) mejor = par;
  if (!mejor) return std::nullopt;
  return mejor->first;
}

}  // namespace sirel::TiposFoto
