// The values that the spoken-date grammar reads from a sentence, before any calendar is
// consulted: an interval, a day, an hour and a part of the day. FraseDicha reads them (its
// sacar… operations) and Resolver turns them into one instant.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace sirel {

// An interval from now: said in minutes or hours (seconds, with fraction), or in days or weeks
// (whole days from today).
struct Dentro {
  struct Segundos {
    double segundos = 0;
    friend bool operator==(const Segundos&, const Segundos&) = default;
  };
  struct Dias {
    std::int64_t dias = 0;
    friend bool operator==(const Dias&, const Dias&) = default;
  };
  std::variant<Segundos, Dias> caso;
  friend bool operator==(const Dentro&, const Dentro&) = default;
};

// The day said.
struct Dia {
  // Days after today: 0 today, 1 tomorrow, 2 the day after.
  struct DesdeHoy {
    std::int64_t dias = 0;
    friend bool operator==(const DesdeHoy&, const DesdeHoy&) = default;
  };
  // The next such weekday (1 Sunday, 2 Monday … 7 Saturday); `este` when said with "este" or
  // "esta", which lets it be today.
  struct Semana {
    int diaDeLaSemana = 0;
    bool este = false;
    friend bool operator==(const Semana&, const Semana&) = default;
  };
  // A day of the month (1 to 31), with the month (1 to 12) and the year when they were said.
  struct Fecha {
    int dia = 0;
    std::optional<int> mes;
    std::optional<std::int64_t> anio;
    friend bool operator==(const Fecha&, const Fecha&) = default;
  };
  std::variant<DesdeHoy, Semana, Fecha> caso;
  friend bool operator==(const Dia&, const Dia&) = default;
};

// A part of the day.
enum class Franja { manana, mediodia, tarde, noche, madrugada };

// The part of the day that each folded name word names.
const std::unordered_map<std::string_view, Franja>& nombresDeFranjas();
// The hour taken when only the part of the day was said: 9, 14, 17, 21 and 6.
int horaPorDefecto(Franja franja);

// An hour and minute as said: the hour 0 to 24, the minute 0 to 59.
struct HoraDicha {
  int hora = 0;
  int minuto = 0;
  friend bool operator==(const HoraDicha&, const HoraDicha&) = default;
};

// A part of the day as said; `hoy` when said with "esta", which means today.
struct FranjaDicha {
  Franja franja = Franja::manana;
  bool hoy = false;
  friend bool operator==(const FranjaDicha&, const FranjaDicha&) = default;
};

// Everything read from one sentence; each may be absent.
struct LoDicho {
  std::optional<Dia> dia;
  std::optional<HoraDicha> hora;
  std::optional<FranjaDicha> franja;
  std::optional<Dentro> dentro;
  friend bool operator==(const LoDicho&, const LoDicho&) = default;
};

}  // namespace sirel
