/*
 * Checks how the recognised text of a receipt becomes a name, an amount, a currency and a day.
 * Whole sample receipts go through leer first; later tests take its rules one at a time, some
 * through leer and some by calling tiene, importes, total or dia directly. The rules depend on
 * each other: word lists decide which line holds the total, and that line is the first place
 * searched for the currency.
 */
#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "soporte/Soporte.h"
#include "soporte/Memoria.h"

namespace sirel {
namespace {

using plataforma::decimal::Decimal;
using Lineas = std::vector<std::string>;
constexpr auto nada = std::nullopt;
// A fixed today keeps the results the same whatever day the tests run, since dates without a year
// are placed by it.
constexpr DiaDeFoto kHoy{2025, 3, 20};

std::string unidas(const Lineas& lineas) {
  std::string texto;
  for (const std::string& l : lineas) texto += l + "\n";
  return texto;
}

// A receipt typed as the recogniser gives it, from tests/datos/tiques (found beside this file
// when the test runs outside ctest).
std::string tique(const std::string& nombre) {
  const char* datos = std::getenv("SIREL_PRUEBAS_DATOS");
  // Without the variable, five steps up from this file's folder reach tests, whose datos folder is
  // used. That needs a __FILE__ path that still resolves from the directory the test runs in.
  const std::filesystem::path carpeta =
      datos != nullptr ? std::filesystem::path(datos)
                       : std::filesystem::path(__FILE__).parent_path() / "../../../../../datos";
  return plataforma::base::textoDe(pruebas::leer(carpeta / "tiques" / nombre));
}

TEST(LectorDeTique, HandCheckedReceipts) {
  // The yen total has no cents, so it can only be found through a total word: the fallback for
  // receipts without one takes amounts with cents alone.
  const struct {
    const char* fichero;
    std::optional<std::string> concepto;
    std::optional<Decimal> cantidad;
    std::optional<std::string> moneda;
    std::optional<DiaDeFoto> dia;
  } casos[] = {
      {"cafe.txt", "CAF\u00C9 CENTRAL", Decimal::desdeTexto("5.20"), "EUR", DiaDeFoto{2025, 3, 12}},
      {"supermercado.txt", "SUPERMERCADOS LA PLAZA S.L.", Decimal::desdeTexto("14.19"), "EUR", DiaDeFoto{2025, 3, 8}},
      {"gasolinera.txt", "ESTACION DE SERVICIO EL PINAR", Decimal::desdeTexto("60.29"), "EUR", DiaDeFoto{2025, 3, 5}},
      {"taxi.txt", "RADIO TAXI CIUDAD", Decimal::desdeTexto("27.45"), "EUR", DiaDeFoto{2025, 3, 14}},
      {"factura.txt", "TALLERES HERMANOS RUIZ", Decimal::desdeTexto("1839.20"), "EUR", DiaDeFoto{2025, 3, 3}},
      {"libras.txt", "THE CORNER KITCHEN", Decimal::desdeTexto("21.94"), "GBP", DiaDeFoto{2025, 3, 15}},
      {"yenes.txt", "KONBINI SAKURA", Decimal(959), "JPY", DiaDeFoto{2025, 3, 10}},
  };
  for (const auto& c : casos) {
    const DatosDeTique d = LectorDeTique::leer(tique(c.fichero), kHoy);
    EXPECT_EQ(d.concepto, c.concepto) << c.fichero;
    EXPECT_EQ(d.cantidad, c.cantidad) << c.fichero;
    EXPECT_EQ(d.moneda, c.moneda) << c.fichero;
    EXPECT_EQ(d.dia, c.dia) << c.fichero;
  }
}

TEST(LectorDeTique, NothingToRead) {
  EXPECT_TRUE(LectorDeTique::leer("", kHoy).vacio());
  EXPECT_TRUE(LectorDeTique::leer(" \n\t\n", kHoy).vacio());
  // A bare number has no letters for a name, no cents and no total word, so every field stays
  // empty.
  EXPECT_TRUE(LectorDeTique::leer("12\n", kHoy).vacio());
  DatosDeTique conDia;
  conDia.dia = DiaDeFoto{2025, 1, 1};
  EXPECT_FALSE(conDia.vacio());
}

TEST(LectorDeTiqueTiene, WholeWordsInARow) {
  const struct {
    const char* linea;
    const char* entrada;
    bool esperado;
  } casos[] = {
      {"TOTAL 23,80", "total", true},
      {"Importes 23,80", "importe", false},
      {"IMPORTE: 23,80", "importe", true},
      {"Subtotal 20,00", "total", false},
      {"Sub total 20,00", "sub total", true},
      {"Sub-total 20,00", "sub total", true},
      {"Sub  -  total", "sub total", true},
      {"sub-total", "sub-total", false},  // the line's words never hold a "-"
      {"Balance due: 12.00", "balance due", true},
      {"Balance 12.00 due", "balance due", false},
      {"A PAGAR", "a pagar", true},
      {"3 art\u00CDculos", "articulos", true},
      {"www.cafe.es", "www", true},
      {"totalmente", "total", false},
      {"", "total", false},
  };
  for (const auto& c : casos) {
    const std::string_view lista[] = {c.entrada};
    EXPECT_EQ(LectorDeTique::tiene(c.linea, lista), c.esperado) << c.linea << " / " << c.entrada;
  }
}

TEST(LectorDeTiqueImportes, EachTokenThatReads) {
  using Importe = LectorDeTique::Importe;
  // The flag tells whether the amount was written with cents. Brackets around a token are dropped,
  // so "(12)" reads as 12, while "x", the name and "7%" give nothing.
  EXPECT_EQ(LectorDeTique::importes("2 x Caf\u00E9 3,00 \u20AC1.50 (12) 7%"),
            (std::vector<Importe>{{Decimal(2), false}, {Decimal::desdeTexto("3"), true},
                                  {Decimal::desdeTexto("1.5"), true}, {Decimal(12), false}}));
  EXPECT_TRUE(LectorDeTique::importes("Gracias").empty());
}

DatosDeTique leerLineas(const Lineas& lineas) { return LectorDeTique::leer(unidas(lineas), kHoy); }

TEST(LectorDeTiqueTotal, WhichLineHoldsTheTotal) {
  // A line with a total word and no fuera word gives its rightmost amount, or the next line's when
  // it has none; the largest of these wins if it is above zero. Otherwise the largest amount with
  // cents outside fuera lines is taken. So "Total" followed by "Cambio 1,20" gives nothing, as
  // that line is barred from both steps, while "Pan 2,00" followed by "Total" falls back to 2.
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<Decimal> cantidad;
  } casos[] = {
      {"a line with a fuera word is passed over", {"TOTAL 23,80", "TOTAL EFECTIVO 50,00"}, Decimal::desdeTexto("23.8")},
      {"the amount on the next line", {"Total", "23,80 EUR"}, Decimal::desdeTexto("23.8")},
      {"not from a next line with a fuera word", {"Total", "Cambio 1,20"}, nada},
      {"a fuera word once folded", {"Total 3 art\u00EDculos 23,80"}, nada},
      {"the largest total wins", {"Importe 10,00", "Total 12,00"}, Decimal(12)},
      {"the rightmost amount of the line", {"TOTAL 2 12,00 13,50"}, Decimal::desdeTexto("13.5")},
      {"a total of zero is no total", {"Total 0,00", "Pan 1,20"}, Decimal::desdeTexto("1.2")},
      {"largest with cents when no total word", {"Pan 1,20", "Vino 8,50"}, Decimal::desdeTexto("8.5")},
      {"no cents, no total", {"Mesa 12"}, nada},
      {"with cents but on a fuera line", {"IVA 21% 3,99"}, nada},
      {"a thousands group is no cents", {"Pan 1,200"}, nada},
      {"a total word and no amount anywhere", {"Total"}, nada},
      {"the line after the last", {"Pan 2,00", "Total"}, Decimal(2)},
  };
  for (const auto& c : casos) EXPECT_EQ(leerLineas(c.lineas).cantidad, c.cantidad) << c.nombre;

  // Equal totals: the earlier line is the total's line.
  const LectorDeTique::LineasDeTique t(unidas({"Total 12,00", "Total 12,00 EUR"}));
  EXPECT_EQ(LectorDeTique::total(t.lineas), std::make_pair(std::optional(Decimal(12)), std::optional<std::size_t>(0)));
  const LectorDeTique::LineasDeTique siguiente(unidas({"Total", "23,80 EUR"}));
  // The index is that of the line holding the amount, not the word "Total", so the currency search
  // starts beside the amount.
  EXPECT_EQ(LectorDeTique::total(siguiente.lineas).second, std::optional<std::size_t>(1));
  const LectorDeTique::LineasDeTique ninguna(unidas({"Pan"}));
  EXPECT_EQ(LectorDeTique::total(ninguna.lineas), std::make_pair(std::optional<Decimal>(), std::optional<std::size_t>()));
}

TEST(LectorDeTiqueMoneda, CodeAsWrittenThenSymbol) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> moneda;
  } casos[] = {
      {"a symbol", {"23,80 \u20AC"}, "EUR"},
      {"a code in small letters is no code", {"23,80 eur"}, nada},
      {"a code with one capital", {"23,80 Eur"}, nada},
      {"a code in capitals", {"Total 23,80 EUR"}, "EUR"},
      {"a code between brackets", {"Total (USD) 5.00"}, "USD"},
      {"the dollar inside US$", {"US$ 12.00"}, "USD"},
      {"the total's line first", {"Pagado en USD", "Total", "23,80 EUR"}, "EUR"},
      {"then every line, codes before symbols", {"\u00A3 5.00", "Total 5.00", "Paid in CHF"}, "CHF"},
      {"a code before a symbol on the total's line", {"TOTAL \u20AC 5,00 CHF"}, "CHF"},
      {"three capitals that are no code", {"ABC 5,00"}, nada},
      {"an upper-case word that is a code", {"ALL INCLUSIVE 5,00"}, "ALL"},
      {"no currency", {"Total 5,00"}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(leerLineas(c.lineas).moneda, c.moneda) << c.nombre;
}

TEST(LectorDeTiqueConcepto, FirstNameLikeLineNearTheTop) {
  const std::string sesenta(60, 'a');
  // A name needs at least three letters, and letters must make up at least half of its characters,
  // spaces counted: "AB C.." has three in six and passes, "ABC 123456" has three in ten and does
  // not.
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> concepto;
  } casos[] = {
      {"the name before the address", {"CAF\u00C9 CENTRAL", "Calle Mayor 1", "Factura simplificada"}, "CAF\u00C9 CENTRAL"},
      {"a heading word", {"Ticket 0001", "Bar Pepe"}, "Bar Pepe"},
      {"too few letters", {"12/03/2025 10:15", "Bar Pepe"}, "Bar Pepe"},
      {"a total word", {"Total a pagar", "Bar Pepe"}, "Bar Pepe"},
      {"an amount", {"Pan 1,20", "Bar Pepe"}, "Bar Pepe"},
      {"two letters", {"AB", "Bar Pepe"}, "Bar Pepe"},
      {"letters under half", {"ABC 123456", "Bar Pepe"}, "Bar Pepe"},
      {"letters exactly half", {"AB C..", "Bar Pepe"}, "AB C.."},
      {"only the first five lines", {"1", "2", "3", "4", "5", "Bar Pepe"}, nada},
      {"cut to 60 characters", {sesenta + "bcd"}, sesenta},
      {"characters, not bytes", {std::string(70, 'x') + "\u00E9"}, std::string(60, 'x')},
  };
  for (const auto& c : casos) EXPECT_EQ(leerLineas(c.lineas).concepto, c.concepto) << c.nombre;
  // Sixty characters of two bytes each stay whole.
  std::string largo;
  for (int i = 0; i < 61; ++i) largo += "\u00F1";
  // The 61 letters take 122 bytes and the cut keeps 60 of them, 120 bytes; a cut at 60 bytes would
  // keep only 30.
  EXPECT_EQ(leerLineas({largo}).concepto, largo.substr(0, 120));
}

TEST(LectorDeTiqueDia, FromTheFirstMoment) {
  // The first ten characters are split at "-" and must give a year, month and day that exist.
  // "2025--03-12" is cut to "2025--03-1", whose pieces are 2025, 03 and 1.
  const struct {
    const char* momento;
    std::optional<DiaDeFoto> dia;
  } casos[] = {
      {"2025-03-12T10:15", DiaDeFoto{2025, 3, 12}},
      {"2025-03-12", DiaDeFoto{2025, 3, 12}},
      {"2025-02-30", nada},
      {"2025-03", nada},
      {"2025--03-12", DiaDeFoto{2025, 3, 1}},  // empty pieces dropped; ten characters end in "1"
      {"2025-3-1", DiaDeFoto{2025, 3, 1}},
      {"", nada},
  };
  for (const auto& c : casos) EXPECT_EQ(LectorDeTique::dia(c.momento), c.dia) << c.momento;
}

// What receipts may rely on, kept as it is read.
TEST(LectorDeTique, KeptReadings) {
  // A receipt dated only on its issue or purchase line gets no day.
  EXPECT_EQ(leerLineas({"Bar Pepe", "Fecha de emisi\u00F3n: 01/03/2025", "Total 5,00"}).dia, nada);
  EXPECT_EQ(leerLineas({"Bar Pepe", "Fecha de compra 01/03/2025", "Total 5,00"}).dia, nada);
  // The same date after a plain "Fecha" is taken, so it is the added words that rule out the two
  // above.
  EXPECT_EQ(leerLineas({"Bar Pepe", "Fecha 01/03/2025", "Total 5,00"}).dia, (DiaDeFoto{2025, 3, 1}));
  // Three digits after the last separator are thousands, whatever the currency.
  EXPECT_EQ(leerLineas({"TOTAL 12,500 KWD"}).cantidad, Decimal(12500));
  // A date without its year is placed by today.
  EXPECT_EQ(leerLineas({"Bar Pepe", "5 de marzo", "Total 5,00"}).dia, (DiaDeFoto{2025, 3, 5}));
}

// One long line of amounts: neither every token's amount nor a copy of its words is kept, so the
// peak grows with the text by a few times its size.
TEST(LectorDeTique, PeakMemoryOfOneLongLineWithinTenTimesTheText) {
  if (!pruebas::kMemoriaMedible) GTEST_SKIP() << "resident memory is not what the work holds under the sanitizers";
  // "1 " packs one amount into every two bytes, the hardest case: the limit of ten leaves about
  // twenty bytes for each token.
  for (const char* pieza : {"1 ", "Total 1,00 ", "Bar 2,50 \u20AC "}) {
    const auto porByte = pruebas::memoriaPorByte(pieza, [](const std::string& t) { (void)LectorDeTique::leer(t, kHoy); });
    ASSERT_TRUE(porByte) << pieza;
    EXPECT_LE(*porByte, 10.0) << pieza;
  }
}

}  // namespace
}  // namespace sirel
