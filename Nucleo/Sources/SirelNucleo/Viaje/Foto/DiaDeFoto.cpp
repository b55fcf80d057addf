/*
 * Checks days against the Gregorian calendar and numbers them, so that dates can be compared by
 * distance.
 */
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"

namespace sirel {
namespace {

bool bisiesto(std::int64_t anio) { return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0; }

// Needs mes from 1 to 12, as it indexes the table; real() tests the month first.
std::int64_t diasDelMes(std::int64_t anio, std::int64_t mes) {
  constexpr std::int64_t dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && bisiesto(anio) ? 29 : dias[mes - 1];
}

}  // namespace

std::optional<DiaDeFoto> DiaDeFoto::real(std::int64_t anio, std::int64_t mes, std::int64_t dia) {
  if (anio < 1900 || anio > 2100 || mes < 1 || mes > 12 || dia < 1 || dia > diasDelMes(anio, mes)) return std::nullopt;
  return DiaDeFoto{anio, mes, dia};
}

std::int64_t DiaDeFoto::ordinal() const {
  // Counted from March, so that the leap day ends the year.
  std::int64_t y = anio;
  std::int64_t m = mes;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  // The month term counts days since 1 March: April gives (153 + 2) / 5 = 31.
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + dia;
}

}  // namespace sirel
