/*
 * Guesses the kind of a booking or a place by counting known words in the photo's lines. The word
 * sets are turned once into a single table from word to bit mask; puntuar walks the lines' folded
 * words through it, and deReserva and deSitio differ in the sets they group under each kind.
 * ganador then takes the highest score, with ties going to the earlier row, so the order of the
 * rows is part of the result. A known flight adds 3 points to the kind that covers flights.
 */
#include "SirelNucleo/Viaje/Foto/TiposFoto.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace sirel::TiposFoto {
namespace {

// Which of the ten sets hold a word, one bit per set.
enum : std::uint16_t {
  // Each set needs a bit of its own here and a row in conjuntosDe; without the row its words score
  // nothing.
  kVuelo = 1 << 0,
  kHotel = 1 << 1,
  kApartamento = 1 << 2,
  kAlquiler = 1 << 3,
  kActividad = 1 << 4,
  kTransporte = 1 << 5,
  kRestaurante = 1 << 6,
  kMuseo = 1 << 7,
  kPlaya = 1 << 8,
  kTuristica = 1 << 9,
};

const std::unordered_map<std::string_view, std::uint16_t>& conjuntosDe() {
  static const auto tabla = [] {
    std::unordered_map<std::string_view, std::uint16_t> t;
    const std::pair<const Conjunto*, std::uint16_t> conjuntos[] = {
        {&vuelo(), kVuelo},           {&hotel(), kHotel},       {&apartamento(), kApartamento},
        {&alquiler(), kAlquiler},     {&actividad(), kActividad}, {&transporte(), kTransporte},
        {&restaurante(), kRestaurante}, {&museo(), kMuseo},     {&playa(), kPlaya},
        {&turistica(), kTuristica},
    };
    // A new word starts at 0 and gathers a bit from each set that has it: "tren" is in actividad
    // (16) and transporte (32), so its mask is 48.
    for (const auto& [conjunto, bit] : conjuntos)
      for (const std::string_view palabra : *conjunto) t[palabra] |= bit;
    return t;
  }();
  return tabla;
}

// The score of each kind over the words of every line, in one walk: a word counts once for a
// kind when any of the kind's sets (the bits of its mask) holds it. The same counts as contar
// of each kind's sets, without walking the words once per kind.
template <std::size_t N>
std::array<std::int64_t, N> puntuar(std::span<const LineaFoto> lineas, const std::array<std::uint16_t, N>& mascaras) {
  std::array<std::int64_t, N> puntos{};
  const auto& tabla = conjuntosDe();
  for (const LineaFoto& linea : lineas) {
    // Repeats count: "hotel" on three lines is three points.
    for (const std::string_view palabra : linea.palabras) {
      const auto it = tabla.find(palabra);
      if (it == tabla.end()) continue;
      for (std::size_t k = 0; k < N; ++k)
        if (it->second & mascaras[k]) ++puntos[k];
    }
  }
  return puntos;
}

// Copies the winning name into a string of its own, so the result does not depend on the view.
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
  // Words are cut at punctuation, so "Check-in" reaches the table as "check" and "in"; the entry
  // is therefore "check" alone.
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
  // "car", "rental", "rent" and "coche" are in transporte too: deReserva counts them for
  // "alquiler", deSitio for "transporte".
  static const Conjunto palabras = {"alquiler", "rental", "rent", "coche", "vehiculo",
                                    "mietwagen", "car",   "hire", "voiture", "noleggio"};
  return palabras;
}

const Conjunto& actividad() {
  // The museum words here are also in museo, so "museum" speaks for "actividad" in a booking and
  // for "museo" in a place.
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
  // The masks and the rows below must keep the same order, since p[k] is the score of the k-th
  // mask.
  const auto p = puntuar<4>(lineas, {kVuelo, kHotel, kAlquiler, kActividad});
  // With a known flight and no flight words, "vuelo" has 3: three hotel words only tie and lose to
  // the earlier row, and four win.
  const std::array<Puntuado, 4> pares = {{
      {"vuelo", p[0] + (hayVuelo ? 3 : 0)},
      {"hotel", p[1]},
      {"alquiler", p[2]},
      {"actividad", p[3]},
  }};
  return comoTexto(ganador(pares));
}

std::optional<std::string> deSitio(std::span<const LineaFoto> lineas, bool hayVuelo) {
  // Joined bits make one kind of two sets, so "apartamento" scores for "hotel" and "flight" for
  // "transporte". Here "hotel" is the first row, so it wins a 3 to 3 tie against the flight bonus.
  const auto p = puntuar<6>(lineas, {kHotel | kApartamento, kVuelo | kTransporte, kRestaurante, kMuseo, kPlaya, kTuristica});
  const std::array<Puntuado, 6> pares = {{
      {"hotel", p[0]},
      {"transporte", p[1] + (hayVuelo ? 3 : 0)},
      {"restaurante", p[2]},
      {"museo", p[3]},
      {"playa", p[4]},
      {"zonaTuristica", p[5]},
  }};
  return comoTexto(ganador(pares));
}

std::int64_t contar(std::span<const std::string> palabras, std::initializer_list<const Conjunto*> conjuntos) {
  std::int64_t total = 0;
  for (const std::string& palabra : palabras) {
    for (const Conjunto* conjunto : conjuntos) {
      // The break keeps a word held by several of the given sets at one point. Words are compared
      // exactly, so they must come folded.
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
  // The strict comparison keeps the earlier of equal rows: scores 2, 5, 5 give the second. Rows at
  // zero are passed over, so with no positive score there is no winner.
  for (const Puntuado& par : pares)
    if (par.second > 0 && (!mejor || par.second > mejor->second)) mejor = par;
  if (!mejor) return std::nullopt;
  return mejor->first;
}

}  // namespace sirel::TiposFoto
