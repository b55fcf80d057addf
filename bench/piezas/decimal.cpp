// Exact decimals against doubles: 100,000 amounts with cents times rates of 4 to 6 places,
// each rounded to cents with halves away from zero (the conversion's rounding), and the same
// amounts divided by their rates and rounded once (a total in euros). Also counts the steps
// where the doubles give another cent than the exact result. Then what the JSON reader that
// keeps numbers' texts for decimal fields costs an ordinary document (about 1 MB of records
// with instants, texts and integers, no decimals), against the library's own parse.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/json/Json.h"
#include "comun/Medir.h"
#include "piezas/Piezas.h"

namespace {

using plataforma::decimal::Decimal;
using plataforma::decimal::Redondeo;

constexpr int kPasos = 100000;

struct Datos {
  std::vector<Decimal> cantidades, tasas;
  std::vector<double> cantidadesD, tasasD;
};

// The generator has a fixed seed, so every run measures the same amounts and rates. Each value is
// first written as text, and both the Decimal and the double are read from that text, so the two
// sides start from the same written number.
Datos datos() {
  std::mt19937_64 azar(8101);
  Datos d;
  for (int i = 0; i < kPasos; ++i) {
    const auto centimos = std::uniform_int_distribution<std::int64_t>(1, 500000000)(azar);  // up to 5,000,000.00
    const int lugares = std::uniform_int_distribution<int>(4, 6)(azar);
    // The rate is drawn as a whole number of its last decimal place: with 4 places, 1 to 2,000,000
    // stands for 0.0001 to 200.0000. Starting at 1 keeps it above zero, which the divisions below
    // need.
    const auto tasa = std::uniform_int_distribution<std::int64_t>(1, 200 * static_cast<std::int64_t>(std::pow(10, lugares)))(azar);
    // Adding 100 and dropping the first digit keeps the leading zero of the cents: 1205 gives "12"
    // and "105" cut to "05", so "12.05".
    const std::string c = std::to_string(centimos / 100) + "." + std::to_string(100 + centimos % 100).substr(1);
    std::string t = std::to_string(tasa);
    // Pads small rates so that a digit is left before the point: 37 with 4 places becomes "00037",
    // and the point then goes in at position 1, giving "0.0037".
    if (static_cast<int>(t.size()) <= lugares) t.insert(0, static_cast<std::size_t>(lugares + 1) - t.size(), '0');
    t.insert(t.size() - static_cast<std::size_t>(lugares), ".");
    d.cantidades.push_back(Decimal::desdeTexto(c));
    d.tasas.push_back(Decimal::desdeTexto(t));
    d.cantidadesD.push_back(std::stod(c));
    d.tasasD.push_back(std::stod(t));
  }
  return d;
}

void medir() {
  const Datos d = datos();
  // Sized before timing, so the loops only assign into existing elements, and kept afterwards for
  // the comparison of results.
  std::vector<Decimal> exactos(kPasos), divididos(kPasos);
  std::vector<double> dobles(kPasos), doblesDivididos(kPasos);

  const double msDecimal = bench::mediana(9, [&] {
    for (std::size_t i = 0; i < kPasos; ++i)
      exactos[i] = (d.cantidades[i] * d.tasas[i]).redondeado(2, Redondeo::mitadLejosDeCero);
  }, 2);
  const double msDouble = bench::mediana(9, [&] {
    // std::round also takes halves away from zero, so any difference from the decimals comes from
    // binary fractions and not from another rounding rule.
    for (std::size_t i = 0; i < kPasos; ++i) dobles[i] = std::round(d.cantidadesD[i] * d.tasasD[i] * 100.0) / 100.0;
  }, 2);
  const double msDivision = bench::mediana(9, [&] {
    for (std::size_t i = 0; i < kPasos; ++i)
      divididos[i] = Decimal::dividir(d.cantidades[i], d.tasas[i], 2, Redondeo::mitadLejosDeCero);
  }, 2);
  const double msDivisionDouble = bench::mediana(9, [&] {
    for (std::size_t i = 0; i < kPasos; ++i) doblesDivididos[i] = std::round(d.cantidadesD[i] / d.tasasD[i] * 100.0) / 100.0;
  }, 2);

  // Each comparison adds 0 or 1. Exact equality works here because the largest results, about 5e14
  // cents, are still whole numbers a double holds exactly, so the division by 100 gives the double
  // nearest to that cent.
  int distintos = 0, distintosDivididos = 0;
  for (std::size_t i = 0; i < kPasos; ++i) {
    distintos += exactos[i].aDouble() != dobles[i];
    distintosDivididos += divididos[i].aDouble() != doblesDivididos[i];
  }
  std::printf("multiply and round to cents, %d steps: decimal %.2f ms, double %.2f ms, ratio %.1f (target 10)\n", kPasos,
              msDecimal, msDouble, msDecimal / msDouble);
  std::printf("divide and round to cents, %d steps: decimal %.2f ms, double %.2f ms, ratio %.1f\n", kPasos, msDivision,
              msDivisionDouble, msDivision / msDivisionDouble);
  std::printf("steps where the doubles gave another cent: %d of %d multiplied, %d of %d divided\n", distintos, kPasos,
              distintosDivididos, kPasos);
}

// A record of the sample document, unrelated to bench::piezas::Registro. The order of its members
// matters, since medirDocumento fills them by position.
struct Registro {
  std::string id;
  plataforma::tiempo::Fecha fecha;
  std::string texto;
  std::int64_t veces = 0;
  std::vector<double> puntos;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("registro", campo("id", &Registro::id), campo("fecha", &Registro::fecha),
                                      campo("texto", &Registro::texto), campo("veces", &Registro::veces),
                                      campo("puntos", &Registro::puntos));
  }
};

void medirDocumento() {
  std::mt19937_64 azar(2001);
  std::vector<Registro> registros;
  for (int i = 0; i < 8000; ++i) {
    const double fecha = 723456789.0 + std::uniform_real_distribution<double>(0, 1e8)(azar);
    // Adding i to a twelve-digit base keeps the last group of the identifier at twelve digits for
    // all 8,000 records.
    registros.push_back({"E621E1F8-C36C-495A-93FC-" + std::to_string(100000000000 + i), plataforma::tiempo::Fecha{fecha},
                         "Una nota dictada con algo de texto, número " + std::to_string(i), i,
                         {std::uniform_real_distribution<double>(-90, 90)(azar), std::uniform_real_distribution<double>(-180, 180)(azar)}});
  }
  const std::string texto = plataforma::json::codificar(registros);
  // Gathers the sizes from both timed loops and is tested at the end, so the parsed trees count as
  // used.
  std::size_t nodos = 0;
  const double msLibreria = bench::mediana(9, [&] { nodos += plataforma::json::analizar(texto).size(); }, 2);
  const double msDocumento = bench::mediana(9, [&] {
    const plataforma::json::Documento documento(texto);
    nodos += documento.arbol().size();
  }, 2);
  std::printf("an ordinary %.1f MB document: the library's parse %.2f ms, keeping numbers' texts %.2f ms, ratio %.2f\n",
              static_cast<double>(texto.size()) / 1e6, msLibreria, msDocumento, msDocumento / msLibreria);
  if (nodos == 0) std::printf("(no nodes)\n");
}

// The namespace must be spelled out, because plain Registro here names the record above.
const bench::piezas::Registro registro("decimal", [] {
  medir();
  medirDocumento();
});

}  // namespace
