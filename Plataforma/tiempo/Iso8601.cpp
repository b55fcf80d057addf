/*
 * Converts between instants and ISO 8601 text by integer arithmetic on proleptic Gregorian days,
 * with no use of ICU or of a Zona. Writing shifts the instant by the requested offset, splits it
 * into days, seconds and fraction, and gets the date from civilDesdeDias. Reading checks the
 * fields first, then goes back through diasDesdeCivil and subtracts the offset. Writing reports
 * failure by throwing FalloISO8601, reading by returning nothing.
 */
#include "Plataforma/tiempo/Iso8601.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace plataforma::tiempo {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t diasDesdeCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day comes last: January and February belong to
  // the year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 falls in era -1 as year 399 of it, which keeps `yoe`
  // within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0; the -3 works through unsigned wraparound. (153 * month + 2) / 5 gives
  // the days before the month: April, month 1, gives 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of diasDesdeCivil. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306
// from March, hence month 10 (January), day 1, and 1970 once the year is moved on.
void civilDesdeDias(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing, so that the last day of a leap year
  // does not spill into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z in Unix seconds: the years the text can hold.
constexpr double kUnixDel0000 = -62'167'219'200.0;
constexpr double kUnixDel10000 = 253'402'300'800.0;

// Accepts ASCII digits alone, no sign or space, and fails when the text ends early; `valor` is
// meaningful only on true.
bool digitos(std::string_view t, std::size_t desde, std::size_t cuantos, int& valor) {
  valor = 0;
  for (std::size_t i = desde; i < desde + cuantos; ++i) {
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    valor = valor * 10 + (t[i] - '0');
  }
  return true;
}

}  // namespace

bool cabeEnISO8601(Fecha fecha) {
  // Rounded down first: half a second before year 10000 still fits, half a second before year 0
  // does not.
  const double unix = std::floor(fecha.unix());
  return unix >= kUnixDel0000 && unix < kUnixDel10000;  // false for NaN too
}

std::string fechaISO8601(Fecha fecha) { return fechaISO8601(fecha, FormaISO8601{}); }

std::string fechaISO8601(Fecha fecha, const FormaISO8601& forma) {
  if (forma.decimales < 0 || forma.decimales > 6 || forma.desfaseMinutos <= -24 * 60 || forma.desfaseMinutos >= 24 * 60)
    throw FalloISO8601(ErrorISO8601::fueraDeRango, "forma ISO 8601 no válida");
  std::int64_t escala = 1;
  for (int i = 0; i < forma.decimales; ++i) escala *= 10;
  // In units of the last digit written, the fraction cut (not rounded) as whole seconds are; a
  // hair is added to digits of a fraction so that 0.25 stored as 0.2499999... still writes 25.
  const double local = fecha.unix() + forma.desfaseMinutos * 60.0;
  const double unidades = std::floor(local * static_cast<double>(escala) + (forma.decimales > 0 ? 1e-6 : 0.0));
  if (!std::isfinite(unidades)) throw FalloISO8601(ErrorISO8601::noFinita, "fecha no finita");
  // Checked before the cast, since converting a double beyond the 64-bit range is undefined.
  if (std::fabs(unidades) > 9e15) throw FalloISO8601(ErrorISO8601::fueraDeRango, "año fuera de 0000-9999");
  const auto total = static_cast<std::int64_t>(unidades);
  std::int64_t segundos = total / escala, fraccion = total % escala;
  // Division truncates toward zero, so instants before 1970 need a borrow here and again for the
  // days: -0.25 s with two decimals is -25 units, then second -1 and fraction 75, then day -1 and
  // second 86399, written 1969-12-31T23:59:59.75.
  if (fraccion < 0) {
    fraccion += escala;
    --segundos;
  }
  std::int64_t dias = segundos / 86400, resto = segundos % 86400;
  if (resto < 0) {
    resto += 86400;
    --dias;
  }
  std::int64_t y;
  unsigned m, d;
  civilDesdeDias(dias, y, m, d);
  // The year is that of the shifted time, so 9999-12-31T23:30Z written at +60 minutes is refused.
  if (y < 0 || y > 9999) throw FalloISO8601(ErrorISO8601::fueraDeRango, "año fuera de 0000-9999");
  char t[48];
  int n = std::snprintf(t, sizeof t, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                        static_cast<long long>(resto / 3600), static_cast<long long>(resto / 60 % 60),
                        static_cast<long long>(resto % 60));
  std::string texto(t, static_cast<std::size_t>(n));
  if (forma.decimales > 0) {
    // Padded with zeros to the full width: a fraction of 5 with three decimals is ".005".
    n = std::snprintf(t, sizeof t, ".%0*lld", forma.decimales, static_cast<long long>(fraccion));
    texto.append(t, static_cast<std::size_t>(n));
  }
  if (forma.desfaseMinutos == 0) {
    texto += 'Z';
  } else {
    // The sign is written apart, so both parts come from the magnitude: -90 gives "-01:30".
    const int a = forma.desfaseMinutos < 0 ? -forma.desfaseMinutos : forma.desfaseMinutos;
    n = std::snprintf(t, sizeof t, "%c%02d:%02d", forma.desfaseMinutos < 0 ? '-' : '+', a / 60, a % 60);
    texto.append(t, static_cast<std::size_t>(n));
  }
  return texto;
}

namespace {

std::optional<Fecha> leer(std::string_view t, bool conFraccion) {
  int y, mo, d, h, mi, s;
  // Nineteen characters of date and time plus at least one of zone; this length check comes first
  // because the fixed positions are indexed directly.
  if (t.size() < 20 || !digitos(t, 0, 4, y) || t[4] != '-' || !digitos(t, 5, 2, mo) || t[7] != '-' ||
      !digitos(t, 8, 2, d) || (t[10] != 'T' && t[10] != 't') || !digitos(t, 11, 2, h) || t[13] != ':' ||
      !digitos(t, 14, 2, mi) || t[16] != ':' || !digitos(t, 17, 2, s))
    return std::nullopt;
  std::string_view zona = t.substr(19);
  double fraccion = 0;
  // Without `conFraccion` the point stays in `zona`, matches neither zone form below, and the text
  // is refused.
  if (conFraccion && !zona.empty() && zona[0] == '.') {
    std::size_t k = 1;
    double peso = 0.1;
    for (; k < zona.size() && zona[k] >= '0' && zona[k] <= '9'; ++k, peso /= 10) fraccion += (zona[k] - '0') * peso;
    if (k == 1) return std::nullopt;  // a point with no digit
    zona = zona.substr(k);
  }
  int desfase = 0;
  if (zona == "Z" || zona == "z") {
    desfase = 0;
  } else if (zona.size() == 6 && (zona[0] == '+' || zona[0] == '-') && zona[3] == ':') {
    int zh, zm;
    if (!digitos(zona, 1, 2, zh) || !digitos(zona, 4, 2, zm) || zh > 23 || zm > 59) return std::nullopt;
    desfase = (zh * 3600 + zm * 60) * (zona[0] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  static const int diasDelMes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table, which allows 29 days in February; the
  // leap-year test below settles that day. Second 60 is refused.
  if (mo < 1 || mo > 12 || d < 1 || d > diasDelMes[mo - 1] || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !bisiesto) return std::nullopt;
  const std::int64_t dias = diasDesdeCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // The fields are local time, so the offset is subtracted: 12:00+02:00 is 10:00 UTC.
  const std::int64_t unix = dias * 86400 + h * 3600 + mi * 60 + s - desfase;
  return Fecha::desdeUnix(static_cast<double>(unix) + fraccion);
}

}  // namespace

std::optional<Fecha> fechaDesdeISO8601(std::string_view t) { return leer(t, false); }

// Takes exactly "YYYY-MM-DD" and gives midnight UTC of that day, with the same day checks as leer.
std::optional<Fecha> diaDesdeISO8601(std::string_view t) {
  int y, mo, d;
  if (t.size() != 10 || !digitos(t, 0, 4, y) || t[4] != '-' || !digitos(t, 5, 2, mo) || t[7] != '-' ||
      !digitos(t, 8, 2, d))
    return std::nullopt;
  static const int diasDelMes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > diasDelMes[mo - 1]) return std::nullopt;
  const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !bisiesto) return std::nullopt;
  const std::int64_t dias = diasDesdeCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  return Fecha::desdeUnix(static_cast<double>(dias * 86400));
}

std::optional<Fecha> fechaDesdeISO8601ConFraccion(std::string_view t) { return leer(t, true); }

}  // namespace plataforma::tiempo
