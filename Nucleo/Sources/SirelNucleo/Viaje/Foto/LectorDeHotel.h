// The hotel confirmation reader, Spanish or English: the confirmation number, check-in and
// check-out days and hour ranges, rooms, guests, price, meals, the cancellation schedule, the
// property's name, address, GPS position and telephone, and a PIN. Two forms of the text are
// read: the joined text (the lines joined by single spaces) and the folded text (the joined
// text through TextoFoto::doblar, every "-" then a space, so "check-in" reads "check in").
// Positions are byte offsets into the folded text. Pure functions without state, never
// failing; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Viaje/DetallesDeReserva.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel::LectorDeHotel {

// A day found after a keyword, and where in the folded text that keyword begins.
struct Marca {
  DiaDeFoto dia;
  std::size_t posicion = 0;
  friend bool operator==(const Marca&, const Marca&) = default;
};

// A hotel booking (a new random id) of the lines of a text (TextoFoto::lineas), `hoy` giving
// the year of the days (the printed year is not read) and the printed times local to `zona`.
// Nothing without a confirmation number and a check-in and a check-out day.
std::optional<Reserva> reserva(const std::vector<std::string>& lineas, const DiaDeFoto& hoy,
                               const plataforma::tiempo::Zona& zona);

// The steps, for the tests.

// The days after the check-in keyword and after the first check-out keyword that follows it;
// a check-out before the check-in moves one year on (when that day exists).
std::optional<std::pair<Marca, Marca>> dias(std::string_view doblado, const DiaDeFoto& hoy);
// The first day number (1 to 31) and month name among the first 12 words from `desde`, in
// today's year, or the next when it lies over 30 days before today.
std::optional<DiaDeFoto> diaTras(std::string_view doblado, std::size_t desde, const DiaDeFoto& hoy);
// "<euros> €", then " · <dollars> US$" when a dollar amount follows, amounts as printed.
std::optional<std::string> precio(std::string_view unido);
// The meals the folded text says are included, in the table's order; nothing for none.
std::optional<std::vector<DetallesDeReserva::Comida>> comidas(std::string_view doblado);
// Free cancellation until a day and time (23:59 when none is printed), or always free.
void cancelacion(std::string_view doblado, const plataforma::tiempo::Zona& zona, DetallesDeReserva& detalles);
// The line just before the first address line, as printed.
std::optional<std::string> titulo(const std::vector<std::string>& lineas);
// The address line's value and up to four lines after it, before a telephone or position line.
std::optional<std::string> direccion(const std::vector<std::string>& lineas);
// The position "N 40° 25.123, W 3° 42.456" ("O" for west too), within ±90 and ±180.
std::optional<Coordenadas> gps(std::string_view unido);

}  // namespace sirel::LectorDeHotel
