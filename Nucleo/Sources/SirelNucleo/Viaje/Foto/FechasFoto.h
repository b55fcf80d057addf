// The dates and times written in photo text, in the ways Spanish, English, French, Italian,
// Portuguese and German write them ("03/04/2024", "2024-04-03", "3 de abril de 2024",
// "April 3rd", "14:30", "14h30", "2:30 pm"), reduced to the first and the last moment. Lines
// whose dates are not the booking's (issue, birth, expiry, purchase…) are skipped. A date
// without its year is placed in today's year, or the next when it would be more than 30 days
// past. Moments are written "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM". The tokens of a line are
// TextoFoto::fichas of its fold. Pure functions, never failing; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Hash.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel::FechasFoto {

// A time of day: hour 0 to 23, minute 0 to 59.
struct Hora {
  std::int64_t h = 0;
  std::int64_t m = 0;
  friend bool operator==(const Hora&, const Hora&) = default;
};

// One date found, with the time found for it when there is one.
struct Entrada {
  DiaDeFoto dia;
  std::optional<Hora> hora;
  friend bool operator==(const Entrada&, const Entrada&) = default;
};

// The first and the last moment written: both absent when there is none, the last absent when
// it equals the first.
using Extremos = std::pair<std::optional<std::string>, std::optional<std::string>>;

// The pieces of folded lines that mark a line to skip, matched inside the fold.
std::span<const std::string_view> saltar();

// The extremos of the entries of every line not skipped: a line's days (diasDe) with its times
// (horasDe), joined by juntar; a line without days lends its times to the last day of the
// latest earlier line that had one.
Extremos desdeHasta(std::span<const LineaFoto> lineas, DiaDeFoto hoy);

// One time per token at most, in token order: hora of the token without its trailing letters;
// those letters, or else the next token without its dots, as "am" or "pm" move the hour.
std::vector<Hora> horasDe(std::span<const std::string> fichas);

// The days of the tokens, in order: numerica of each, else conMes around a month name.
std::vector<DiaDeFoto> diasDe(std::span<const std::string> fichas, DiaDeFoto hoy);
// The same over the folded tokens of a line, as they are kept.
std::vector<Hora> horasDe(const PiezasFoto& fichas);
std::vector<DiaDeFoto> diasDe(const PiezasFoto& fichas, DiaDeFoto hoy);

// A day written with "/", "." or "-" (the first of them the token holds): three runs of ASCII
// digits, year first ("2024-04-03") or last and day first ("03/04/24"), read month first only
// when the second number is above 12 and the first is not.
std::optional<DiaDeFoto> numerica(std::string_view ficha);

// The day written around the month name at `posicion` (month `mes`): its day number before it
// (or before "de"), else after it; then a year of four characters, or "de" and one, after that;
// without a year, placed by `hoy`.
std::optional<DiaDeFoto> conMes(std::span<const std::string> fichas, std::size_t posicion, int mes, DiaDeFoto hoy);

// A day of the month, 1 to 31: one or two ASCII digits followed by nothing or by one of "st",
// "nd", "rd", "th", "er", "o", "º", "a".
std::optional<std::int64_t> dia(std::string_view ficha);

// A time "H:MM", "HH:MM", "HhMM" or "HHhMM" (the first ":" or "h" splits), below 24:00.
std::optional<Hora> hora(std::string_view ficha);

// Appends the entries of one line: its times on the previous day when it has no day; on its one
// day when it has one day and times; otherwise one entry per day, the n-th with the n-th time.
void juntar(std::span<const DiaDeFoto> dias, std::span<const Hora> horas, std::optional<DiaDeFoto> anterior,
            std::vector<Entrada>& entradas);

// The smallest and the largest entry (a day without time before the same day with one), after
// dropping the untimed entries of days that have a timed one; written with formato.
Extremos extremos(std::span<const Entrada> entradas);

// "%04d-%02d-%02d" of the day, then "T", dos(hour), ":" and dos(minute) when it has a time.
std::string formato(const Entrada& entrada);
// The number with at least two digits: "0" before any below 10.
std::string dos(std::int64_t numero);

}  // namespace sirel::FechasFoto

template <>
struct std::hash<sirel::FechasFoto::Hora> {
  std::size_t operator()(const sirel::FechasFoto::Hora& hora) const noexcept {
    std::size_t h = 0;
    plataforma::base::mezclarHash(h, hora.h);
    plataforma::base::mezclarHash(h, hora.m);
    return h;
  }
};
