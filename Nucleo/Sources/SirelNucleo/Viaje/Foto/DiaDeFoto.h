// A calendar day read from photo text (year, month, day). Built memberwise it checks nothing;
// real() gives only real Gregorian days of the years 1900 to 2100. Equal when all three fields
// are, ordered by year, then month, then day; hashed over the three in that order.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

#include "Plataforma/json/Json.h"

namespace sirel {

struct DiaDeFoto {
  std::int64_t anio = 0;
  std::int64_t mes = 0;  // 1 to 12
  std::int64_t dia = 0;  // 1 to 31

  friend bool operator==(const DiaDeFoto&, const DiaDeFoto&) = default;
  friend std::strong_ordering operator<=>(const DiaDeFoto&, const DiaDeFoto&) = default;

  // The day, unchanged, when 1900 <= anio <= 2100, 1 <= mes <= 12 and 1 <= dia <= the month's
  // length (February has 29 days in Gregorian leap years); otherwise nothing.
  static std::optional<DiaDeFoto> real(std::int64_t anio, std::int64_t mes, std::int64_t dia);

  // A day number: the difference of two days' ordinals is the number of days between them.
  // Meant for real days and today's (far from the limits of the arithmetic).
  std::int64_t ordinal() const;

  // The field list the hash goes over; the day is never stored.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("diaDeFoto", campo("anio", &DiaDeFoto::anio), campo("mes", &DiaDeFoto::mes),
                                      campo("dia", &DiaDeFoto::dia));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::DiaDeFoto> : plataforma::json::HashPorCampos<sirel::DiaDeFoto> {};
