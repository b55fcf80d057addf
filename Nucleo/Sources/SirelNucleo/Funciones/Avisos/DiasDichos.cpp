// The interval and the day of FraseDicha.
#include <algorithm>
#include <cmath>
#include <limits>

#include "SirelNucleo/Funciones/Avisos/FraseDicha.h"
#include "SirelNucleo/Funciones/Avisos/Numeros.h"

namespace sirel {
namespace {

// Doubles as the border between the two kinds of interval: sacarDentro gives whole days for a unit
// at least this long and seconds for a shorter one.
constexpr double kSegundosDelDia = 86'400;

const std::vector<FraseDicha::Palabras>& abrenIntervalo() {
  static const std::vector<FraseDicha::Palabras> tabla = {{"dentro", "de"}, {"en"}};
  return tabla;
}

struct DiaDeLaSemana {
  std::string_view nombre;
  int numero;
};
// Names stand in folded form, without accents, because they are compared with the words of
// normales. The numbers are those Dia::Semana expects.
constexpr DiaDeLaSemana kDiasDeLaSemana[] = {
    {"domingo", 1}, {"lunes", 2}, {"martes", 3}, {"miercoles", 4}, {"jueves", 5}, {"viernes", 6}, {"sabado", 7},
};

std::optional<int> diaDeLaSemana(std::string_view palabra) {
  for (const DiaDeLaSemana& d : kDiasDeLaSemana) {
    if (d.nombre == palabra) return d.numero;
  }
  return std::nullopt;
}

// Whole days from a count of seconds, truncated towards zero; counts past the 64-bit range
// stay at its ends.
std::int64_t diasEnteros(double segundos) {
  const double dias = std::trunc(segundos / kSegundosDelDia);
  // Tested before the cast, because converting a double outside the 64-bit range is undefined
  // behaviour. A spoken amount can be any 64-bit integer, and multiplying it by a unit can go past
  // that range.
  constexpr double kTope = 9.2e18;  // below 2^63, exactly representable
  if (dias >= kTope) return std::numeric_limits<std::int64_t>::max();
  if (dias <= -kTope) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(dias);
}

}  // namespace

std::optional<double> FraseDicha::unidad(std::string_view palabra) {
  struct Unidad {
    std::string_view nombre;
    double segundos;
  };
  static constexpr Unidad kUnidades[] = {
      {"minuto", 60},      {"minutos", 60},     {"hora", 3600},        {"horas", 3600},
      {"dia", 86'400},     {"dias", 86'400},    {"semana", 604'800},   {"semanas", 604'800},
  };
  for (const Unidad& u : kUnidades) {
    if (u.nombre == palabra) return u.segundos;
  }
  return std::nullopt;
}

// The position in this table is the month number less one, and sacarFecha relies on that, so the
// order must stay.
const std::vector<std::string_view>& FraseDicha::meses() {
  static const std::vector<std::string_view> tabla = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                                      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  return tabla;
}

// Tries both openers at each position and gives up on a candidate as soon as one part is missing.
// Nothing is marked until opener, amount and unit have all matched, so "en casa" is passed over
// and a later "en 10 minutos" is still found.
std::optional<Dentro> FraseDicha::sacarDentro() {
  const auto n = static_cast<std::ptrdiff_t>(normales.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    for (const Palabras& abre : abrenIntervalo()) {
      bool esta = true;
      for (std::size_t j = 0; j < abre.size() && esta; ++j) esta = es(i + static_cast<std::ptrdiff_t>(j), abre[j]);
      if (!esta) continue;
      const std::ptrdiff_t c = i + static_cast<std::ptrdiff_t>(abre.size());
      if (!libre(c) || !libre(c + 1)) continue;
      const std::optional<double> porUnidad = unidad(normales[static_cast<std::size_t>(c + 1)]);
      if (!porUnidad) continue;
      // Holds for "media", so "media hora" is 0.5 * 3600 = 1800 seconds. Any other amount replaces
      // it, with "un" and "una" read as 1 by Numeros::valor.
      double cantidad = 0.5;
      if (normales[static_cast<std::size_t>(c)] != "media") {
        const std::optional<std::int64_t> numero = Numeros::valor(normales[static_cast<std::size_t>(c)]);
        if (!numero) continue;
        cantidad = static_cast<double>(*numero);
      }
      std::ptrdiff_t fin = c + 1;
      // Half of the same unit is added: "una hora y media" is 1.5 * 3600 = 5400 seconds.
      if (es(c + 2, "y") && es(c + 3, "media")) {
        cantidad += 0.5;
        fin = c + 3;
      }
      marcar(i, fin);
      const double segundos = cantidad * *porUnidad;
      // Days and weeks lose their fraction here: "media semana" is 3.5 days and gives 3.
      if (*porUnidad >= kSegundosDelDia) return Dentro{Dentro::Dias{diasEnteros(segundos)}};
      return Dentro{Dentro::Segundos{segundos}};
    }
  }
  return std::nullopt;
}

std::optional<Dia> FraseDicha::sacarDia() {
  struct Palabra {
    Palabras palabras;
    std::int64_t dias;
  };
  // "pasado manana" must come before "manana", or the shorter entry would match inside it and give
  // tomorrow. The table order also wins over the sentence order.
  static const std::vector<Palabra> kPalabras = {{{"pasado", "manana"}, 2}, {{"manana"}, 1}, {{"hoy"}, 0}};
  for (const Palabra& p : kPalabras) {
    if (const std::optional<std::size_t> donde = buscar(p.palabras)) {
      const auto desde = static_cast<std::ptrdiff_t>(*donde);
      marcar(desde, desde + static_cast<std::ptrdiff_t>(p.palabras.size()) - 1);
      return Dia{Dia::DesdeHoy{p.dias}};
    }
  }
  if (std::optional<Dia> dia = sacarDiaDeLaSemana()) return dia;
  return sacarFecha();
}

// Finds the weekday first, then widens the range over the words around it, so that none of them
// stays behind in the title.
std::optional<Dia> FraseDicha::sacarDiaDeLaSemana() {
  const auto n = static_cast<std::ptrdiff_t>(normales.size());
  for (std::ptrdiff_t p = 0; p < n; ++p) {
    if (!libre(p)) continue;
    const std::optional<int> numero = diaDeLaSemana(normales[static_cast<std::size_t>(p)]);
    if (!numero) continue;
    std::ptrdiff_t inicio = p;
    // Probing p - 1 needs no bounds check, since es is false for a position outside the phrase.
    if (es(p - 1, "proximo")) inicio = p - 1;
    bool este = false;
    // Looks to the left of "proximo" when that was there. "el proximo lunes" therefore takes three
    // words and gives the same value as a bare "lunes"; only "este" or "esta" changes the result.
    if (es(inicio - 1, "este") || es(inicio - 1, "esta")) {
      este = true;
      --inicio;
    } else if (es(inicio - 1, "el")) {
      --inicio;
    }
    std::ptrdiff_t fin = p;
    if (es(p + 1, "que") && es(p + 2, "viene")) fin = p + 2;
    marcar(inicio, fin);
    return Dia{Dia::Semana{*numero, este}};
  }
  return std::nullopt;
}

// A number alone is not enough, since it could be a quantity as in "comprar 3 panes". It needs a
// month after it, or "el" or "dia" before it; otherwise the search goes on with the next number.
std::optional<Dia> FraseDicha::sacarFecha() {
  const auto n = static_cast<std::ptrdiff_t>(normales.size());
  for (std::ptrdiff_t k = 0; k < n; ++k) {
    if (!libre(k)) continue;
    const std::optional<std::int64_t> numero = Numeros::valor(normales[static_cast<std::size_t>(k)]);
    if (!numero || *numero < 1 || *numero > 31) continue;
    const int d = static_cast<int>(*numero);
    std::ptrdiff_t inicio = k;
    if (es(k - 1, "dia")) inicio = k - 1;
    // Steps back from wherever inicio now stands, so "el 5", "dia 5" and "el dia 5" are all
    // covered.
    if (es(inicio - 1, "el")) --inicio;

    if (es(k + 1, "de") && libre(k + 2)) {
      const auto& nombres = meses();
      const auto mes = std::find(nombres.begin(), nombres.end(), normales[static_cast<std::size_t>(k + 2)]);
      if (mes != nombres.end()) {
        // The index in meses() becomes a month from 1 to 12: "marzo" is at index 2 and gives 3.
        Dia::Fecha fecha{d, static_cast<int>(mes - nombres.begin()) + 1, std::nullopt};
        std::ptrdiff_t fin = k + 2;
        if (es(k + 3, "de") && libre(k + 4)) {
          // Read with entero, so a year in words is not accepted. When the year is missing or
          // below 2000, fin stays at the month and the words after it remain free.
          const std::optional<std::int64_t> anio = Numeros::entero(normales[static_cast<std::size_t>(k + 4)]);
          if (anio && *anio >= 2000) {
            fecha.anio = *anio;
            fin = k + 4;
          }
        }
        marcar(inicio, fin);
        return Dia{fecha};
      }
    }
    // Reached also when "de" is followed by something other than a month: "el 5 de Juan" takes "el
    // 5" and leaves the rest.
    if (inicio < k) {
      marcar(inicio, k);
      return Dia{Dia::Fecha{d, std::nullopt, std::nullopt}};
    }
  }
  return std::nullopt;
}

}  // namespace sirel
