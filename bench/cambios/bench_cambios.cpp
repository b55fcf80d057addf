// The exchange rates' two costs that grow with use:
// - a year of 250 daily central bank documents (32 rates each, the real layout) through
//   LectorBCE::leer, against the floor: expat over the same bytes with no handlers at all.
//   Target: within 2 times.
// - 100,000 conversions of amounts with cents between random pairs of a day's currencies
//   (the euro among them) through Conversor::convertir, against the same steps in doubles
//   over the same rates: look both codes up, multiply, divide, round to the target's minor
//   units. Target: within 3 times, and under 50 ms.
//
//   bench_cambios [veces]   (default 15)
#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/decimal/Decimal.h"
#include "SirelNucleo/Viaje/Conversor.h"
#include "SirelNucleo/Viaje/LectorBCE.h"
#include "comun/Medir.h"

namespace {

using plataforma::decimal::Decimal;

const char* const kMonedas[] = {"USD", "JPY", "BGN", "CZK", "DKK", "GBP", "HUF", "PLN", "RON", "SEK", "CHF",
                                "ISK", "NOK", "TRY", "AUD", "BRL", "CAD", "CNY", "HKD", "IDR", "ILS", "INR",
                                "KRW", "MXN", "MYR", "NZD", "PHP", "SGD", "THB", "ZAR", "RUB", "HRK"};
constexpr int kDocumentos = 250;
constexpr int kConversiones = 100000;

// A rate of 4 to 6 significant places between 0.1 and 20,000, written as the bank writes it.
std::string tasa(std::mt19937_64& azar) {
  const int cifras = std::uniform_int_distribution<int>(10000, 99999)(azar);
  const int coma = std::uniform_int_distribution<int>(0, 5)(azar);  // digits before the point
  std::string t = std::to_string(cifras);
  if (coma == 0) return "0." + t;
  t.insert(std::min<std::size_t>(static_cast<std::size_t>(coma), t.size()), ".");
  if (t.back() == '.') t.pop_back();
  return t;
}

// The bank's document of one day, as it is served: declaration, prefixed envelope, default
// namespace, single quotes, tabs.
std::string documento(const std::string& dia, std::mt19937_64& azar) {
  std::string d =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
      "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
      "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n\t</gesmes:Sender>\n"
      "\t<Cube>\n\t\t<Cube time='" +
      dia + "'>\n";
  for (const char* m : kMonedas) d += std::string("\t\t\t<Cube currency='") + m + "' rate='" + tasa(azar) + "'/>\n";
  return d + "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>\n";
}

// The weekdays of 2024, up to 250 of them.
std::vector<std::string> diasHabiles() {
  std::vector<std::string> dias;
  const int largo[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int semana = 0;  // 2024-01-01 was a Monday
  for (int mes = 1; mes <= 12; ++mes)
    for (int dia = 1; dia <= largo[mes - 1]; ++dia, semana = (semana + 1) % 7) {
      if (semana >= 5 || dias.size() == kDocumentos) continue;
      const auto dosCifras = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
      dias.push_back("2024-" + dosCifras(mes) + "-" + dosCifras(dia));
    }
  return dias;
}

void leerUnAno(int veces) {
  std::mt19937_64 azar(8102);
  std::vector<std::string> documentos;
  std::size_t bytes = 0;
  for (const std::string& dia : diasHabiles()) {
    documentos.push_back(documento(dia, azar));
    bytes += documentos.back().size();
  }
  std::size_t tasas = 0;
  const auto conElLector = [&] {
    tasas = 0;
    for (const std::string& d : documentos) {
      const auto cambios = sirel::LectorBCE::leer(
          plataforma::base::VistaDeBytes(reinterpret_cast<const std::uint8_t*>(d.data()), d.size()));
      tasas += cambios.porEuro.size();
    }
  };
  const auto soloExpat = [&] {
    for (const std::string& d : documentos) {
      XML_Parser p = XML_ParserCreate(nullptr);
      const bool bien = XML_Parse(p, d.data(), static_cast<int>(d.size()), XML_TRUE) == XML_STATUS_OK;
      XML_ParserFree(p);
      if (!bien) std::abort();
    }
  };
  // Alternated, so that neither gets a quieter stretch of the machine.
  std::vector<double> lector, suelo;
  conElLector();
  soloExpat();
  for (int i = 0; i < veces; ++i) {
    lector.push_back(bench::mediana(1, conElLector));
    suelo.push_back(bench::mediana(1, soloExpat));
  }
  std::sort(lector.begin(), lector.end());
  std::sort(suelo.begin(), suelo.end());
  const double l = lector[lector.size() / 2], s = suelo[suelo.size() / 2];
  std::printf("a year of the bank's documents: %zu documents, %.0f KB, %zu rates (median of %d)\n", documentos.size(),
              static_cast<double>(bytes) / 1024, tasas, veces);
  std::printf("  LectorBCE::leer          %8.2f ms\n", l);
  std::printf("  expat with no handlers   %8.2f ms\n", s);
  std::printf("  ratio                    %8.2f   (target: within 2) %s\n", l / s, l <= 2 * s ? "met" : "MISSED");
}

void convertir(int veces) {
  std::mt19937_64 azar(8101);
  sirel::CambiosDelDia dia{"2024-01-05", {}, std::nullopt};
  std::map<std::string, double> dobles;
  for (const char* m : kMonedas) {
    const std::string t = tasa(azar);
    dia.porEuro.emplace(m, Decimal::desdeTexto(t));
    dobles.emplace(m, std::stod(t));
  }
  std::vector<std::string> codigos(std::begin(kMonedas), std::end(kMonedas));
  codigos.emplace_back("EUR");
  struct Paso {
    Decimal cantidad;
    double cantidadD;
    const std::string* de;
    const std::string* a;
  };
  std::vector<Paso> pasos;
  std::uniform_int_distribution<std::size_t> codigo(0, codigos.size() - 1);
  for (int i = 0; i < kConversiones; ++i) {
    const auto centimos = std::uniform_int_distribution<std::int64_t>(1, 100000000)(azar);  // up to 1,000,000.00
    const std::string c = std::to_string(centimos / 100) + "." + std::to_string(100 + centimos % 100).substr(1);
    pasos.push_back({Decimal::desdeTexto(c), std::stod(c), &codigos[codigo(azar)], &codigos[codigo(azar)]});
  }

  std::vector<Decimal> exactos(pasos.size());
  std::vector<double> aproximados(pasos.size());
  const auto conDecimales = [&] {
    for (std::size_t i = 0; i < pasos.size(); ++i)
      exactos[i] = *sirel::Conversor::convertir(pasos[i].cantidad, *pasos[i].de, *pasos[i].a, dia);
  };
  const auto conDobles = [&] {
    for (std::size_t i = 0; i < pasos.size(); ++i) {
      const auto cambio = [&](const std::string& m) {
        if (m == "EUR") return 1.0;
        const auto it = dobles.find(m);
        if (it == dobles.end()) std::abort();
        return it->second;
      };
      const double escala = std::pow(10.0, sirel::Conversor::decimales(*pasos[i].a));
      aproximados[i] = std::round(pasos[i].cantidadD * cambio(*pasos[i].a) / cambio(*pasos[i].de) * escala) / escala;
    }
  };
  std::vector<double> exacto, doble;
  conDecimales();
  conDobles();
  for (int i = 0; i < veces; ++i) {
    exacto.push_back(bench::mediana(1, conDecimales));
    doble.push_back(bench::mediana(1, conDobles));
  }
  std::sort(exacto.begin(), exacto.end());
  std::sort(doble.begin(), doble.end());
  const double e = exacto[exacto.size() / 2], d = doble[doble.size() / 2];
  int distintos = 0;
  for (std::size_t i = 0; i < pasos.size(); ++i) distintos += exactos[i].aDouble() != aproximados[i];
  std::printf("%d conversions over %zu rates (median of %d)\n", kConversiones, dia.porEuro.size(), veces);
  std::printf("  Conversor::convertir     %8.2f ms   (target: under 50 ms) %s\n", e, e < 50 ? "met" : "MISSED");
  std::printf("  the same in doubles      %8.2f ms\n", d);
  std::printf("  ratio                    %8.2f   (target: within 3) %s\n", e / d, e <= 3 * d ? "met" : "MISSED");
  std::printf("  conversions where the doubles gave another minor unit: %d\n", distintos);
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  leerUnAno(veces);
  convertir(veces);
  return 0;
}
