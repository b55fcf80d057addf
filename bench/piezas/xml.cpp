// XML events of a 1 MB rates-like document (one "Cube" element per rate, single quotes, under a
// prefixed envelope), handed to a handler that looks at every name, attribute and text, against
// the floor: expat over the same bytes with no handlers at all. Target: within 1.5 times.
#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "Plataforma/xml/Xml.h"
#include "comun/Medir.h"
#include "piezas/Piezas.h"

namespace {

// Adds whole rate elements until the text reaches `bytes` and then closes the open elements, so
// the result is a little longer than asked. The fixed seed repeats the same document on every run.
std::string documentoDeCambios(std::size_t bytes) {
  const char* const monedas[] = {"USD", "JPY", "BGN", "CZK", "DKK", "GBP", "HUF", "PLN", "RON", "SEK", "CHF"};
  std::mt19937 azar(8102);
  std::uniform_int_distribution<int> moneda(0, std::size(monedas) - 1), cifras(10000, 99999);
  std::string d =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<gesmes:Envelope xmlns:gesmes='urn:ejemplo:gesmes' xmlns='urn:ejemplo:cambios'>\n"
      "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
      "\t<Cube>\n\t\t<Cube time='2024-01-05'>\n";
  while (d.size() < bytes) {
    const int c = cifras(azar);
    d += "\t\t\t<Cube currency='";
    d += monedas[moneda(azar)];
    char rate[16];
    // Five digits split into one before the point and four after: 50007 gives 5 and 0007, so
    // "5.0007". The zero padding in %04d keeps the value right, and the text always fits the
    // buffer.
    std::snprintf(rate, sizeof rate, "%d.%04d", c / 10000, c % 10000);
    d += "' rate='";
    d += rate;
    d += "'/>\n";
  }
  return d + "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>\n";
}

// Adds up lengths without copying any text, so the handler puts little work of its own on top of
// the event reader's.
struct Cuenta : plataforma::xml::Eventos {
  std::size_t elementos = 0, atributos = 0, bytes = 0;
  void inicio(std::string_view nombre, const plataforma::xml::Atributos& a) override {
    ++elementos;
    bytes += nombre.size();
    for (const auto& x : a) bytes += x.nombre.size() + x.valor.size();
    atributos += a.size();
  }
  void texto(std::string_view t, bool) override { bytes += t.size(); }
  void fin(std::string_view nombre) override { bytes += nombre.size(); }
};

void medir() {
  const std::string documento = documentoDeCambios(1 << 20);
  Cuenta cuenta;
  // An untimed pass that fills the counts printed below; the timed runs use their own counter.
  plataforma::xml::analizar(documento, cuenta);

  const double soloExpat = bench::mediana(
      31,
      [&] {
        // An expat parser takes one document unless it is reset, so each run creates and frees its
        // own, and that cost is part of the floor. XML_TRUE marks the buffer as the last one,
        // which makes an unclosed element an error.
        XML_Parser p = XML_ParserCreate(nullptr);
        const bool bien =
            XML_Parse(p, documento.data(), static_cast<int>(documento.size()), XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(p);
        if (!bien) std::abort();
      },
      3);
  const double eventos = bench::mediana(
      31,
      [&] {
        Cuenta c;
        plataforma::xml::analizar(documento, c);
      },
      3);
  std::printf("xml: %.2f MB, %zu elements, %zu attributes\n", static_cast<double>(documento.size()) / 1e6,
              cuenta.elementos, cuenta.atributos);
  std::printf("  expat with no handlers      %8.2f ms\n", soloExpat);
  std::printf("  events to a handler         %8.2f ms\n", eventos);
  std::printf("  ratio                       %8.2f   (target: within 1.5) %s\n", eventos / soloExpat,
              eventos <= 1.5 * soloExpat ? "met" : "MISSED");
}

// Constructed before main starts, which is how the measurement is already in the map when main
// looks there.
const bench::piezas::Registro registro("xml", medir);

}  // namespace
