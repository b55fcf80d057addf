// Sorting 10,000 names of places and people (accents, case-only differences, numbers) stably
// with the project's collator, against ICU's collator, same locale and options, in a plain
// std::sort that calls it for every comparison. Target: within 1.2 times.
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/texto/Comparador.h"
#include "comun/Medir.h"
#include "piezas/Piezas.h"

namespace {

// Several entries differ only in case or accent, such as "Cádiz" and "cadiz", so many comparisons
// can't be settled by the base letters alone.
const char* const kPrimeros[] = {"Viaje", "viaje", "VIAJE", "Álava", "alava", "Ávila", "Cádiz", "cadiz", "Ñandú",
                                 "Nápoles", "Núñez", "Muñoz", "Zürich", "Óscar", "oscar", "Ángela", "Ana", "Łódź",
                                 "São Paulo", "Straße", "Çanakkale", "Reikiavik", "Écija", "Elche", "Logroño"};
const char* const kSegundos[] = {"de la Fuente", "del Río", "Pérez", "GARCÍA", "garcía", "Martín", "López", "y Sol",
                                 "Centro", "norte", "Sur", "Casco Antiguo", "Ibáñez", "Peña", "Ruíz", "Ortega"};

// Takes remainders of the raw generator instead of using distributions, whose results vary between
// standard libraries, so the fixed seed gives the same list everywhere. About half the names get a
// number from 0 to 199, and repeated names can occur.
std::vector<std::string> nombres() {
  std::mt19937 azar(10'000);
  std::vector<std::string> v;
  v.reserve(10'000);
  for (int i = 0; i < 10'000; ++i) {
    std::string n = kPrimeros[azar() % std::size(kPrimeros)];
    n += ' ';
    n += kSegundos[azar() % std::size(kSegundos)];
    if (azar() % 2) n += ' ' + std::to_string(azar() % 200);
    v.push_back(std::move(n));
  }
  return v;
}

void medir() {
  const std::vector<std::string> dados = nombres();
  // These options have to match the strength and numeric attribute set on the ICU collator below,
  // or the two lists could differ. With numeric order, "Sur 9" goes before "Sur 10".
  const plataforma::texto::OpcionesDeOrden opciones{plataforma::texto::Fuerza::terciaria, true};
  const plataforma::texto::Comparador comparador("es_ES", opciones);

  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> icu(icu::Collator::createInstance(icu::Locale("es", "ES"), error));
  icu->setStrength(icu::Collator::TERTIARY);
  icu->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, error);
  if (U_FAILURE(error)) {
    std::fprintf(stderr, "orden: ICU collator: %s\n", u_errorName(error));
    std::exit(1);
  }

  std::vector<std::string> nuestro, plano;
  // Every run needs a fresh unsorted copy, since sorting the previous result again would be a
  // different task. The clock starts after that copy and the lambda returns its own elapsed time,
  // which leaves the copying out.
  const double tNuestro = bench::mediana(15, [&] {
    nuestro = dados;
    const auto t0 = bench::Reloj::now();
    comparador.ordenar(nuestro);
    return bench::Reloj::now() - t0;
  }, 2);
  const double tPlano = bench::mediana(15, [&] {
    plano = dados;
    const auto t0 = bench::Reloj::now();
    std::sort(plano.begin(), plano.end(), [&](const std::string& a, const std::string& b) {
      // A new code for each comparison, because ICU functions do nothing when they are handed one
      // that already holds a failure.
      UErrorCode e = U_ZERO_ERROR;
      return icu->compareUTF8(a, b, e) == UCOL_LESS;
    });
    return bench::Reloj::now() - t0;
  }, 2);
  // Equal names here are identical texts, so both orders must be the same list.
  if (nuestro != plano) {
    // Stops before any ratio is printed, as times for two different orders would not be
    // comparable.
    std::fprintf(stderr, "orden: the two sorts disagree\n");
    std::exit(1);
  }
  const double razon = tNuestro / tPlano;
  std::printf("sorting 10,000 names (es_ES, tertiary, numeric), median of 15:\n");
  std::printf("  Comparador::ordenar (stable)      %8.2f ms\n", tNuestro);
  std::printf("  ICU collator in std::sort         %8.2f ms\n", tPlano);
  std::printf("  ratio %.2f (target at most 1.2): %s\n", razon, razon <= 1.2 ? "met" : "MISSED");
}

const bench::piezas::Registro registro("orden", medir);

}  // namespace
