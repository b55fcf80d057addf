// Bookings from the text of a photographed confirmation whose layout is known in detail (an
// airline e-ticket, a hotel confirmation), and the small pattern functions both layout readers
// are written with. Pure functions without state, never failing; any thread.
//
// Patterns are ICU regular expressions. Those that go through grupos() and todos() are compiled
// case-insensitive and with no other option; a pattern that does not compile finds nothing.
// Positions are byte offsets into the very text searched. A search that ICU stops (its
// backtracking or stack limits) counts as no match.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/texto/Patron.h"
#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel::LectorDeReserva {

// The texts of capture groups 1 to n of one match, in group order, each absent when its group
// took no part (the whole match is not among them).
using Grupos = std::vector<std::optional<std::string>>;

// The group list of the first match of `patron` in `texto` from byte `desde` on (the start
// when absent), or nothing: no match, a pattern that does not compile, a start beyond the end.
// A match of a pattern without groups gives an empty list. The text version compiles on each
// call; the readers pass patterns they compiled once.
std::optional<Grupos> grupos(std::string_view patron, std::string_view texto,
                             std::optional<std::size_t> desde = std::nullopt);
std::optional<Grupos> grupos(const plataforma::texto::Patron& patron, std::string_view texto,
                             std::optional<std::size_t> desde = std::nullopt);

// The group list of every non-overlapping match, in text order; empty for no match or a pattern
// that does not compile.
std::vector<Grupos> todos(std::string_view patron, std::string_view texto,
                          std::optional<std::size_t> desde = std::nullopt);
std::vector<Grupos> todos(const plataforma::texto::Patron& patron, std::string_view texto,
                          std::optional<std::size_t> desde = std::nullopt);

// The day of a day number, a month name and a year: both numbers by TextoFoto::entero, the
// month folded (TextoFoto::doblar) and looked up by MesesFoto::mes, the day by DiaDeFoto::real.
// Nothing when any of them does not read or the day does not exist.
std::optional<DiaDeFoto> dia(std::string_view diaDelMes, std::string_view mes, std::string_view anio);

// --- What both layout readers share -------------------------------------------------------

// `expresion` compiled (case-insensitive unless asked otherwise), for the readers' fixed
// patterns, each compiled once. A pattern that does not compile is a fault of the program:
// std::logic_error.
plataforma::texto::Patron fijo(std::string_view expresion, plataforma::texto::Patron::Mayusculas mayusculas =
                                                               plataforma::texto::Patron::Mayusculas::ignorar);

// The text of group `i` (from 0) of a group list; empty when it took no part or does not exist.
std::string grupo(const Grupos& grupos, std::size_t i);

// The date-time text DatosDeFoto::instante reads: the day "%04d-%02d-%02d", then, with a time,
// "T" and that time, a time of four characters ("9:30") with a leading "0".
std::string fechaYHora(const DiaDeFoto& dia, std::optional<std::string_view> hora = std::nullopt);

// The booking of a recognised text: its lines (TextoFoto::lineas) go first to the e-ticket
// reader (LectorDeBillete), and only when it finds nothing to the hotel reader (LectorDeHotel),
// with `hoy` and `zona`, the zone the printed times are local to. The booking returned carries
// the zone's identifier in its details' `zona`. Nothing when neither layout is recognised.
std::optional<Reserva> reserva(std::string_view texto, const DiaDeFoto& hoy, const plataforma::tiempo::Zona& zona);

}  // namespace sirel::LectorDeReserva
