// The airline e-ticket reader: one block per flight (a flight line "XY 1234 · Línea Azul", the
// three-capital airport codes, times, dates, airport names, terminals, the duration with the
// aircraft) and labelled lines for seat, cabin and hold baggage, with the ticket number and the
// booking reference anywhere. Pure functions without state, never failing; any thread.
// "Trimmed" here means without spaces and tabs (Zs and U+0009) at either end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Viaje/DetallesDeReserva.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel::LectorDeBillete {

// A flight booking (a new random id) of the lines of a text (TextoFoto::lineas), the printed
// times local to `zona`: title "<first airline>: <route>", the ticket number as printed and the
// booking reference in capitals, `desde` the first leg's departure and `hasta` the last leg's
// arrival, details with only the ticket number and one leg per flight block that has two
// airport codes. Nothing when no such block is found.
std::optional<Reserva> reserva(const std::vector<std::string>& lineas, const plataforma::tiempo::Zona& zona);

// The steps, for the tests.

// Finer lines: a known label ("Terminal", "Asiento", "Seat", "Ticket number", …) that follows
// other text starts a line of its own, and so does a time that ends a line after other text;
// every piece trimmed, the empty ones dropped.
std::vector<std::string> partir(const std::vector<std::string>& lineas);
// The leg of one flight block (its first line the flight line); nothing without two airport
// codes. Seat, cabin and baggage stay absent.
std::optional<Tramo> tramo(const std::vector<std::string>& bloque, const plataforma::tiempo::Zona& zona);
// The i-th "Asiento|Seat", "Cabina|Cabin" and "Facturado|Checked" values of `lineas` into leg
// i ("-" and "—" count as no value; values beyond the legs are dropped).
void equipaje(const std::vector<std::string>& lineas, std::vector<Tramo>& tramos);
// "<first leg's airline>: <route>", the route the codes joined by " – ", a leg's origin left
// out when it repeats the code before it.
std::string titulo(const std::vector<Tramo>& tramos);

}  // namespace sirel::LectorDeBillete
