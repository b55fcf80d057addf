/*
 * Checks how euro rates from a second source are read, compared with the bank's, joined to them
 * and downloaded. The tests follow the data: `leer` turns bytes into a date and rates, `cerca` and
 * `cuadra` decide whether a table may stand beside the bank's, `juntar` adds what the bank lacks,
 * and `completar` runs the chain with a saved copy as the fall-back. Up to there a `DescargaFalsa`
 * hands over the bytes where a download is wanted. The last tests run `DescargaDeOtrasMonedas`
 * against local HTTPS servers, where the order of the mirrors and the status of each answer decide
 * the result.
 */
#include "SirelNucleo/Viaje/OtrasMonedas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "Plataforma/red/ClienteHTTP.h"
#include "SirelNucleo/Viaje/LectorBCE.h"
#include "Plataforma/texto/Unicode.h"
#include "SoporteDeCambios.h"
#include "soporte/ServidorHTTPS.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::textoDe;
using plataforma::decimal::Decimal;
namespace red = plataforma::red;
using pruebas::cambios::datos;
using pruebas::cambios::DescargaFalsa;
using pruebas::cambios::cruda;
using pruebas::cambios::redireccion;
using pruebas::cambios::respuesta;
using pruebas::cambios::tardia;

// The text goes straight into a `Decimal` without passing through a `double`, so an expected rate
// is exactly the number written and can be compared with `==`.
Decimal d(const char* t) { return Decimal::desdeJSON(t); }

OtrasMonedas::Leido leer(const std::string& json) { return OtrasMonedas::leer(bytesDe(json)); }

TEST(OtrasMonedas, TakesOnlyCurrentCodesWithinBoundsFromTheTable) {
  struct Caso {
    const char* que;
    const char* eur;  // the members of "eur"
    TablaDeCambios esperado;
  };
  // The tiny "aoa" rate lies just under 0.01 but would round to 0.01 as a `double`, so it enters
  // if the reader ever loses digits. Spellings are compared by value: 1.09 and 1.090 agree, 1.09
  // and 1.10 cancel each other and leave the other codes alone. A rate out of bounds is dropped
  // before that comparison, so "USD" at 0.001 does not cancel "usd" at 1.09. Exponents are worked
  // out exactly: 1.7890554702E+2 is 178.90554702.
  const Caso casos[] = {
      {"codes in any case are upper-cased", R"("usd":1.0921,"Gbp":0.86)", {{"USD", d("1.0921")}, {"GBP", d("0.86")}}},
      {"the euro, withdrawn codes and codes outside ISO never enter",
       R"("eur":1,"bgn":1.95583,"hrk":7.5345,"ang":2.04,"cuc":1.1,"sll":23000,"vef":97338092,"btc":0.00001,"1inch":11.3,"ats":13.7603,"xau":0.0003,"isk":136.9)",
       {{"ISK", d("136.9")}}},
      {"the bounds are inclusive", R"("aed":0.01,"afn":0.005,"all":10000000,"amd":10000001,"aoa":0.00999999999999999999999)",
       {{"AED", d("0.01")}, {"ALL", d("10000000")}}},
      {"two spellings with different rates give none", R"("usd":1.09,"USD":1.10,"chf":0.94)", {{"CHF", d("0.94")}}},
      {"two spellings with one rate give one", R"("usd":1.09,"USD":1.090)", {{"USD", d("1.09")}}},
      {"a spelling out of bounds is no conflict", R"("usd":1.09,"USD":0.001)", {{"USD", d("1.09")}}},
      {"rates are read digit for digit",
       R"("usd":1.136072021234567890123456789,"jpy":1.7890554702E+2,"gbp":858175790e-9)",
       {{"USD", d("1.136072021234567890123456789")}, {"JPY", d("178.90554702")}, {"GBP", d("0.85817579")}}},
      {"no rates", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // The member `otro` stands before "eur" to show that unknown members are skipped. An empty
    // `eur` text makes `{}`, which is a valid table without rates, not an error.
    const auto leido = leer(std::string(R"({"date":"2024-01-05","otro":[1,2],"eur":{)") + c.eur + "}}");
    EXPECT_EQ(leido.fecha, "2024-01-05");
    EXPECT_EQ(leido.porEuro, c.esperado);
  }
}

// One rate of the wrong type refuses the whole table, whereas a rate out of bounds only loses its
// own code. 1e5000 is correct JSON and still refused. The date needs both the exact form with
// two-digit month and day and a day that exists: 2024-02-30 has the form but no such day.
TEST(OtrasMonedas, TablesThatDoNotDecodeOrHaveNoRealDateAreRefused) {
  const char* casos[] = {
      "",
      "no es JSON",
      R"({"date":"2024-01-05"})",
      R"({"eur":{"usd":1.09}})",
      R"({"date":"2024-01-05","eur":[1.09]})",
      R"({"date":"2024-01-05","eur":{"usd":"1.09"}})",
      R"({"date":"2024-01-05","eur":{"usd":null}})",
      R"({"date":"2024-01-05","eur":{"usd":1e5000}})",
      R"({"date":20240105,"eur":{"usd":1.09}})",
      R"({"date":"2024-1-5","eur":{"usd":1.09}})",
      R"({"date":"2024-02-30","eur":{"usd":1.09}})",
      R"({"date":"05/01/2024","eur":{"usd":1.09}})",
      R"({"date":"2024-01-05","eur":{"usd":1.09})",
      R"([{"date":"2024-01-05","eur":{}}])",
  };
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    EXPECT_FALLO(leer(c), ErrorMonedas::malFormado);
  }
}

// Every member of a table's "eur" as Python's json reads it, exactly (decimal.Decimal):
// upper-cased code, a space, the rate.
constexpr const char* kTablaEnPython = R"(
import json, sys
from decimal import Decimal
tabla = json.load(open(sys.argv[1]), parse_float=Decimal, parse_int=Decimal)
print(tabla['date'])
for codigo, cambio in tabla['eur'].items():
    print(codigo.upper(), cambio)
)";

// Python's decoder serves as a second, independent reader of the same bytes, and the filter for
// codes and bounds is then applied here by hand. A mistake in `leer` therefore cannot hide in the
// expected values.
TEST(OtrasMonedas, PublishedTablesReadExactlyAsPythonReadsThem) {
  for (const char* nombre : {"2026.9.29/eur.min.json", "2026.9.21/eur.min.json", "exponentes/eur.min.json"}) {
    SCOPED_TRACE(nombre);
    const Bytes bytes = pruebas::leer(datos(nombre));
    const auto salida = pruebas::conPython(kTablaEnPython, textoDe(bytes));
    // Skipping returns from the whole test, so the remaining tables and the checks after the loop
    // do not run either.
    if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
    std::istringstream lineas(*salida);
    std::string fecha;
    // The script prints the date on the first line, so it has to be taken off before the pairs are
    // read.
    std::getline(lineas, fecha);
    TablaDeCambios esperado;
    std::size_t miembros = 0;
    // `>>` splits at white space, so each turn takes one code and its rate. `miembros` counts the
    // pairs left out below as well.
    for (std::string codigo, cambio; lineas >> codigo >> cambio; ++miembros) {
      const Decimal v = Decimal::desdeJSON(cambio);
      // The same rules as in the reader, bounds included. Two spellings of a code are not compared
      // here: `emplace` keeps the first, so a table with conflicting spellings would make this
      // test fail.
      if (OtrasMonedas::enUso().contains(codigo) && codigo != "EUR" && !OtrasMonedas::retiradas().contains(codigo) &&
          v >= d("0.01") && v <= d("10000000"))
        esperado.emplace(codigo, v);
    }
    const auto leido = OtrasMonedas::leer(bytes);
    EXPECT_EQ(leido.fecha, fecha);
    EXPECT_EQ(leido.porEuro, esperado);
    // Without these floors, two empty results would count as agreement.
    EXPECT_GT(miembros, 300u);
    EXPECT_GT(leido.porEuro.size(), 140u);
    for (const char* fuera : {"EUR", "BGN", "HRK", "VEF", "BTC", "ATS", "XAU"}) EXPECT_FALSE(leido.porEuro.contains(fuera)) << fuera;
  }
  // Exponents change no value.
  EXPECT_EQ(OtrasMonedas::leer(pruebas::leer(datos("exponentes/eur.min.json"))),
            OtrasMonedas::leer(pruebas::leer(datos("2026.9.29/eur.min.json"))));
  // One rate written out by hand ties the comparison to a known value, for the case that both
  // tables were misread in the same way.
  EXPECT_EQ(OtrasMonedas::leer(pruebas::leer(datos("2026.9.29/eur.min.json"))).porEuro.at("USD"), d("1.13607202"));
}

// Seven days count as near and eight do not, in both directions. 2024-02-26 to 2024-03-04 is seven
// days only because of the leap day: three to the 29th and four more. Texts that are not dates are
// near nothing, not even each other, as the two empty ones show.
TEST(OtrasMonedas, DatesAreNearWithinSevenDaysEitherWay) {
  struct Caso {
    const char* a;
    const char* b;
    bool cerca;
  };
  const Caso casos[] = {
      {"2024-01-05", "2024-01-05", true},  {"2023-12-29", "2024-01-05", true},  {"2024-01-12", "2024-01-05", true},
      {"2023-12-28", "2024-01-05", false}, {"2024-01-13", "2024-01-05", false}, {"2024-02-26", "2024-03-04", true},
      {"2024-1-5", "2024-01-05", false},   {"2024-01-05", "x", false},          {"", "", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(OtrasMonedas::cerca(c.a, c.b), c.cerca) << c.a << " " << c.b;
  // Midnight UTC at the start of that day, in seconds since 1970.
  EXPECT_EQ(OtrasMonedas::dia("2024-01-05")->unix(), 1704412800);
  EXPECT_FALSE(OtrasMonedas::dia("2024-01-05T00:00"));
}

// `n` codes of the ISO list (after the euro) at rate 1 + i/100.
CambiosDelDia banco(std::size_t n, const char* fecha = "2024-01-05") {
  // The last member stays empty: rates from the bank alone name no second source.
  CambiosDelDia c{fecha, {}, {}};
  for (const std::string& codigo : OtrasMonedas::enUso()) {
    // The size is both the stop and the index `i`: the first code gets 1.00, the second 1.01 and
    // the thirtieth 1.29. Different rates make sure that a mix-up between codes shows.
    if (c.porEuro.size() == n) break;
    if (codigo != "EUR") c.porEuro.emplace(codigo, Decimal(100 + static_cast<int>(c.porEuro.size())) * d("0.01"));
  }
  return c;
}

// The first `n` codes of `c` with their rates.
TablaDeCambios primeros(const CambiosDelDia& c, std::size_t n) {
  // Codes are taken in the order in which `c` iterates. If `n` is larger than the bank's table,
  // the whole table comes back.
  TablaDeCambios t;
  for (const auto& par : c.porEuro)
    if (t.size() < n) t.insert(par);
  return t;
}

// The cases fix two conditions. Enough codes must be shared: 10 suffice when the bank has 30, but
// a bank with 5 needs all 5, and a bank with none never agrees. Then every shared rate must lie
// within 5 percent, since one bad rate among 30 sinks the table. Both limits are inclusive.
TEST(OtrasMonedas, ATableMustShareEnoughCodesAndAgreeOnEach) {
  const CambiosDelDia treinta = banco(30), cinco = banco(5), ninguno = banco(0);
  struct Caso {
    const char* que;
    // A reference to one of the three banks above, which are declared before the cases and so
    // outlive them.
    const CambiosDelDia& banco;
    // The table is built when its case runs, under that case's trace.
    std::function<TablaDeCambios()> tabla;
    bool cuadra;
  };
  // Shares `compartidos` codes with the bank and multiplies the last rate by `factor`.
  // `compartidos` must be at least 1, or there is no last element to take. The cases use 12, above
  // the 10 needed, so that only the changed rate decides. A factor of 0.95 must pass, which shows
  // that the difference is measured against the bank's rate: against the table's own rate it would
  // be 0.05 / 0.95, about 5.26 percent.
  const auto conCambio = [&](std::size_t compartidos, const char* factor) {
    TablaDeCambios t = primeros(treinta, compartidos);
    auto& ultimo = std::prev(t.end())->second;
    ultimo = ultimo * d(factor);
    // Added after the change on purpose: put in earlier, it could be the last element and take the
    // factor, leaving the shared rates in agreement.
    t.emplace("ZZZ", d("3"));  // not the bank's: no pair
    return t;
  };
  const Caso casos[] = {
      {"30 codes, 9 shared", treinta, [&] { return primeros(treinta, 9); }, false},
      {"30 codes, 10 shared", treinta, [&] { return primeros(treinta, 10); }, true},
      {"30 codes, all shared", treinta, [&] { return primeros(treinta, 30); }, true},
      {"5 codes, all shared", cinco, [&] { return primeros(cinco, 5); }, true},
      {"5 codes, 4 shared", cinco, [&] { return primeros(cinco, 4); }, false},
      {"no codes at all", ninguno, [&] { return primeros(treinta, 10); }, false},
      {"exactly 5 percent more", treinta, [&] { return conCambio(12, "1.05"); }, true},
      {"exactly 5 percent less", treinta, [&] { return conCambio(12, "0.95"); }, true},
      {"5.01 percent more", treinta, [&] { return conCambio(12, "1.0501"); }, false},
      {"5.01 percent less", treinta, [&] { return conCambio(12, "0.9499"); }, false},
      {"one in 30 disagrees", treinta, [&] { return conCambio(30, "2"); }, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(OtrasMonedas::cuadra(c.tabla(), c.banco), c.cuadra);
  }
}

// The bank's USD stays at 1.0921 although the other table says 1.2. The result keeps the bank's
// date, while the date of the second source travels beside the list of codes it gave, which is in
// alphabetical order.
TEST(OtrasMonedas, JoiningAddsOnlyWhatTheBankLacks) {
  const CambiosDelDia b{"2024-01-05", {{"USD", d("1.0921")}, {"JPY", d("161.5")}}, {}};
  const CambiosDelDia junto = OtrasMonedas::juntar(
      b, {{"USD", d("1.2")}, {"TWD", d("34.1")}, {"ARS", d("890")}, {"MXN", d("18.7")}}, "2024-01-04");
  EXPECT_EQ(junto, (CambiosDelDia{"2024-01-05",
                                  {{"USD", d("1.0921")}, {"JPY", d("161.5")}, {"TWD", d("34.1")}, {"ARS", d("890")},
                                   {"MXN", d("18.7")}},
                                  OtraFuenteDeCambio{"2024-01-04", {"ARS", "MXN", "TWD"}}}));
  // When nothing is added there is no second source at all, not one with an empty list; otherwise
  // the result would differ from `b`.
  EXPECT_EQ(OtrasMonedas::juntar(b, {{"USD", d("1.2")}}, "2024-01-04"), b);
  EXPECT_EQ(OtrasMonedas::juntar(b, {}, "2024-01-04"), b);
}

// Writes a table in the form that `leer` takes: codes in small letters and rates as bare numbers,
// so they are read digit for digit.
std::string tabla(const char* fecha, const TablaDeCambios& t) {
  std::string s = std::string(R"({"date":")") + fecha + R"(","eur":{)";
  for (const auto& [codigo, cambio] : t) s += "\"" + plataforma::texto::minusculas(codigo) + "\":" + cambio.texto() + ",";
  // Takes off the comma after the last member. For an empty table it would take the opening brace
  // of "eur" instead, hence the test.
  if (!t.empty()) s.pop_back();
  return s + "}}";
}

TEST(OtrasMonedas, CompletingUsesAnAgreeingTableOrElseTheSavedCodes) {
  // The bank publishes USD, JPY, GBP; the table agrees on them and adds ARS and TWD.
  const CambiosDelDia nuevo{"2024-01-05", {{"USD", d("1.0921")}, {"JPY", d("161.5")}, {"GBP", d("0.86")}}, {}};
  // The three shared rates are close to the bank's but not equal, JPY 160 against 161.5 being
  // under 1 percent off. `conTabla` thus shows that the bank's figures are the ones kept. EUR is
  // in the table and must not come through.
  const TablaDeCambios buena = {{"USD", d("1.09")},  {"JPY", d("160")},  {"GBP", d("0.861")},
                                {"ARS", d("890.5")}, {"TWD", d("34.1")}, {"EUR", d("1")}};
  const CambiosDelDia conTabla{"2024-01-05",
                               {{"USD", d("1.0921")}, {"JPY", d("161.5")}, {"GBP", d("0.86")}, {"ARS", d("890.5")},
                                {"TWD", d("34.1")}},
                               OtraFuenteDeCambio{"2024-01-04", {"ARS", "TWD"}}};
  // A saved copy whose second-source codes are ISK (the bank does not publish it) and GBP
  // (which it now does), from a table of 2023-12-29.
  const CambiosDelDia guardado{"2023-12-29",
                               {{"USD", d("1.1")}, {"ISK", d("150")}, {"GBP", d("0.9")}},
                               OtraFuenteDeCambio{"2023-12-29", {"GBP", "ISK", "NIO"}}};
  // Only ISK is taken from the saved copy. GBP is now published by the bank, NIO is listed but has
  // no saved rate, and the saved USD was never a second-source code.
  const CambiosDelDia conGuardado{"2024-01-05",
                                  {{"USD", d("1.0921")}, {"JPY", d("161.5")}, {"GBP", d("0.86")}, {"ISK", d("150")}},
                                  OtraFuenteDeCambio{"2023-12-29", {"ISK"}}};
  CambiosDelDia guardadoViejo = guardado;
  // Eight days before the bank's new date. The copy's own date stays at 2023-12-29, within the
  // seven days, so this shows that the second source's date is the one measured.
  guardadoViejo.otraFuente->fecha = "2023-12-28";
  CambiosDelDia guardadoSinOtra = guardado;
  guardadoSinOtra.otraFuente.reset();
  CambiosDelDia guardadoSoloGBP = guardado;
  guardadoSoloGBP.otraFuente->codigos = {"GBP"};

  // The body is captured by value because the inner function is called long after `con` has
  // returned.
  const auto con = [](std::string cuerpo) { return [cuerpo] { return bytesDe(cuerpo); }; };
  // The return type has to be written out: a lambda that only throws is deduced as `void` and
  // would not convert to a function returning `Bytes`.
  const std::function<Bytes()> sinRed = [] () -> Bytes { throw FalloMonedas(ErrorMonedas::sinRed); };
  // An exception of another type, to show that `completar` falls back on any failure and lets none
  // escape.
  const std::function<Bytes()> otroFallo = [] () -> Bytes { throw std::runtime_error("roto"); };
  TablaDeCambios discrepa = buena;
  // 170 against the bank's 161.5 is about 5.26 percent more, just beyond the limit.
  discrepa["JPY"] = d("170");
  struct Caso {
    const char* que;
    std::optional<std::function<Bytes()>> descarga;  // nothing: no downloader
    std::optional<CambiosDelDia> guardado;
    CambiosDelDia esperado;
  };
  // The two sources are never mixed. In the first case the saved ISK stays out because the table
  // was accepted, and a table that agrees but adds nothing also counts as accepted, so the saved
  // codes are not used there either. A table that is refused for any reason leads to the saved
  // codes, and if those fail too, to the bank's rates unchanged.
  const Caso casos[] = {
      {"an agreeing table of the day before", con(tabla("2024-01-04", buena)), guardado, conTabla},
      {"an agreeing table wins over the saved codes", con(tabla("2024-01-04", buena)), std::nullopt, conTabla},
      {"a table adding nothing", con(tabla("2024-01-05", primeros(nuevo, 3))), guardado, nuevo},
      {"no network: the saved codes within 7 days", sinRed, guardado, conGuardado},
      {"a failure of any kind: the same", otroFallo, guardado, conGuardado},
      {"no downloader: the same", std::nullopt, guardado, conGuardado},
      {"a table that does not read", con("<html/>"), guardado, conGuardado},
      {"a table 8 days before", con(tabla("2023-12-28", buena)), guardado, conGuardado},
      {"a disagreeing table", con(tabla("2024-01-04", discrepa)), guardado, conGuardado},
      {"a table sharing too few codes", con(tabla("2024-01-04", {{"USD", d("1.09")}, {"ARS", d("890")}})), guardado,
       conGuardado},
      {"saved codes 8 days old are not taken", sinRed, guardadoViejo, nuevo},
      {"a saved copy without second-source codes", sinRed, guardadoSinOtra, nuevo},
      {"saved codes the bank now publishes give no second source", sinRed, guardadoSoloGBP, nuevo},
      {"no saved copy and no table", sinRed, std::nullopt, nuevo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    if (c.descarga) {
      // A new downloader for each case, so that `veces` counts this case alone. It must be 1 even
      // after a failure: there is no second attempt.
      DescargaFalsa descarga(*c.descarga);
      EXPECT_EQ(OtrasMonedas::completar(nuevo, &descarga, c.guardado), c.esperado);
      EXPECT_EQ(descarga.veces, 1);
    } else {
      EXPECT_EQ(OtrasMonedas::completar(nuevo, nullptr, c.guardado), c.esperado);
    }
  }
}

TEST(OtrasMonedas, ThePublishedTableCompletesTheBanksDocumentOnlyWhenRecent) {
  const CambiosDelDia bce = LectorBCE::leer(pruebas::leer(datos("eurofxref-daily.xml")));
  DescargaFalsa reciente([] { return pruebas::leer(datos("2026.9.29/eur.min.json")); });
  const CambiosDelDia completo = OtrasMonedas::completar(bce, &reciente, std::nullopt);
  ASSERT_TRUE(completo.otraFuente);
  EXPECT_EQ(completo.otraFuente->fecha, "2026-09-29");
  EXPECT_GT(completo.otraFuente->codigos.size(), 100u);
  EXPECT_TRUE(std::is_sorted(completo.otraFuente->codigos.begin(), completo.otraFuente->codigos.end()));
  // These checks together say that the result is the bank's rates untouched plus exactly the
  // listed codes: no bank rate changed, no listed code is the bank's, and the sizes add up.
  for (const auto& [codigo, cambio] : bce.porEuro) EXPECT_EQ(completo.porEuro.at(codigo), cambio) << codigo;
  for (const std::string& codigo : completo.otraFuente->codigos) EXPECT_FALSE(bce.porEuro.contains(codigo)) << codigo;
  EXPECT_EQ(completo.porEuro.size(), bce.porEuro.size() + completo.otraFuente->codigos.size());
  EXPECT_EQ(completo.porEuro.at("ARS"), d("1732.54080866"));

  // Eight days older: the bank's rates alone.
  DescargaFalsa vieja([] { return pruebas::leer(datos("2026.9.21/eur.min.json")); });
  // With no saved copy either, refusing the table leaves the bank's document exactly as it was
  // read.
  EXPECT_EQ(OtrasMonedas::completar(bce, &vieja, std::nullopt), bce);
}

// --- The mirrors, over HTTPS on 127.0.0.1 ------------------------------------------------------

// Two servers and a client that trusts both.
struct Espejos {
  explicit Espejos(pruebas::ServidorHTTPS::Manejador primero, pruebas::ServidorHTTPS::Manejador segundo,
                   std::chrono::milliseconds inactividad = DescargaDeOtrasMonedas::inactividad)
      : uno(std::move(primero)), dos(std::move(segundo)) {
    // Each server has its own certificate. Both go into one PEM file, since the client's settings
    // take a single path, and it is written before the client is built.
    pruebas::escribir(carpeta / "ca.pem", textoDe(pruebas::leer(uno.certificado())) + textoDe(pruebas::leer(dos.certificado())));
    auto ajustes = descarga_de_cambios::ajustes(inactividad);
    ajustes.certificados = carpeta / "ca.pem";
    cliente.emplace(std::move(ajustes));
  }
  // The two paths differ, so a test can tell which mirror's address was used.
  DescargaDeOtrasMonedas descarga() {
    return DescargaDeOtrasMonedas(*cliente, {*red::Url::analizar(uno.direccion("/npm/v1/currencies/eur.min.json")),
                                             *red::Url::analizar(dos.direccion("/v1/currencies/eur.min.json"))});
  }
  // The order of the members matters: they are destroyed in reverse, so the client goes first,
  // while the servers and the folder with the certificates still exist. The client is optional
  // because it can only be built once that file has been written.
  pruebas::CarpetaTemporal carpeta;
  pruebas::ServidorHTTPS uno, dos;
  std::optional<red::ClienteHTTP> cliente;
};

pruebas::ServidorHTTPS::Manejador responde(pruebas::RespuestaDePrueba r) {
  return [r](const pruebas::PeticionRecibida&) { return r; };
}

TEST(DescargaDeOtrasMonedas, TriesTheMirrorsInOrderUntilOneAnswers200) {
  using R = pruebas::RespuestaDePrueba;
  // Exactly the largest body allowed. One more character, as in `grande + "7"`, makes the first
  // mirror count as failed.
  const std::string grande(descarga_de_cambios::kMaximoDelCuerpo, '7');
  struct Caso {
    const char* que;
    R primero;
    R segundo;
    std::optional<std::string> cuerpo;  // nothing: sinRed
    std::size_t alSegundo;              // requests the second mirror got
  };
  // Only the status 200 makes an answer, so an empty 200 is accepted while a 201 with a body is
  // not. The redirect to plain http ends that mirror's turn and the second one is asked. When no
  // mirror answers, the error is `sinRed` whatever the statuses were.
  const Caso casos[] = {
      {"the first answers", respuesta(200, "uno"), respuesta(200, "dos"), "uno", 0},
      {"404, then 200", respuesta(404, "no"), respuesta(200, "dos"), "dos", 1},
      {"a redirect to http", redireccion(302, "http://127.0.0.1:1/x"),
       respuesta(200, "dos"), "dos", 1},
      {"a body over 1 MiB, then one of exactly 1 MiB", respuesta(200, grande + "7"),
       respuesta(200, grande), grande, 1},
      {"an empty 200 is a body", respuesta(200), respuesta(200, "dos"), "", 0},
      {"both fail", respuesta(404), respuesta(500), std::nullopt, 1},
      {"201 is no 200", respuesta(201, "uno"), respuesta(304), std::nullopt, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Espejos espejos(responde(c.primero), responde(c.segundo));
    DescargaDeOtrasMonedas descarga = espejos.descarga();
    if (c.cuerpo) {
      EXPECT_EQ(textoDe(descarga.descargar()), *c.cuerpo);
    } else {
      EXPECT_FALLO(descarga.descargar(), ErrorMonedas::sinRed);
    }
    // An `ASSERT`, since the next lines index the first request. In each case the first mirror is
    // asked exactly once, without a retry.
    ASSERT_EQ(espejos.uno.peticiones().size(), 1u);
    EXPECT_EQ(espejos.uno.peticiones()[0].metodo, "GET");
    EXPECT_EQ(espejos.uno.peticiones()[0].ruta, "/npm/v1/currencies/eur.min.json");
    EXPECT_EQ(espejos.dos.peticiones().size(), c.alSegundo);
  }
}

TEST(DescargaDeOtrasMonedas, ASilentOrClosedMirrorCountsAsFailed) {
  // The answer would come after 3000 ms, ten times the 300 ms of silence the client puts up with.
  Espejos callado(responde(tardia("uno", std::chrono::milliseconds(3000))),
                  responde(respuesta(200, "dos")), std::chrono::milliseconds(300));
  EXPECT_EQ(textoDe(callado.descarga().descargar()), "dos");

  // The first server goes unused here: its address is replaced by a port on which nothing listens,
  // so the connection itself fails.
  Espejos cerrado(responde(respuesta(200)), responde(respuesta(200, "dos")));
  DescargaDeOtrasMonedas descarga(
      *cerrado.cliente, {*red::Url::analizar("https://127.0.0.1:" + std::to_string(pruebas::puertoCerrado()) + "/v1"),
                         *red::Url::analizar(cerrado.dos.direccion("/v1"))});
  EXPECT_EQ(textoDe(descarga.descargar()), "dos");

  EXPECT_EQ(DescargaDeOtrasMonedas::direccionesDeSerie().size(), 2u);
  for (const red::Url& u : DescargaDeOtrasMonedas::direccionesDeSerie()) {
    EXPECT_EQ(u.esquema(), "https");
    EXPECT_TRUE(u.ruta().ends_with("/v1/currencies/eur.min.json")) << u.texto();
  }
}

}  // namespace
