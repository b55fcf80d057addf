/*
 * Checks the reader that turns the European Central Bank's rates XML into a date and a map from
 * currency code to decimal rate. Small tables put fragments inside the bank's envelope and state
 * either the date and rates they must give or the error that refuses them. A seeded generator then
 * writes documents that use more of XML, and each is read twice: by LectorBCE::leer, and by
 * xmllint followed by a few regular expressions. Both readings must agree, and that last test is
 * skipped where xmllint cannot be run.
 */
#include "SirelNucleo/Viaje/LectorBCE.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SoporteDeCambios.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::bytesDe;
using plataforma::decimal::Decimal;
using pruebas::cambios::datos;

// Expected rates are built from decimal text, so no binary floating point rounds them before they
// are compared.
Decimal d(const char* t) { return Decimal::desdeJSON(t); }

// The bank's envelope around `cubos`.
std::string envoltura(const std::string& cubos) {
  // The envelope makes the bank's namespace the default one, so a plain Cube in a row belongs to
  // it. The outer Cube has no attributes, so a row that adds none gives a well-formed document
  // without rates.
  return "<?xml version='1.0' encoding='UTF-8'?>\n"
         "<gesmes:Envelope xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01' "
         "xmlns='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'>\n"
         "<gesmes:subject>Reference rates</gesmes:subject>\n<Cube>" +
         cubos + "</Cube>\n</gesmes:Envelope>\n";
}

CambiosDelDia leer(const std::string& documento) { return LectorBCE::leer(bytesDe(documento)); }

TEST(LectorBCE, ReadsTheBanksDocumentLayout) {
  const CambiosDelDia c = LectorBCE::leer(pruebas::leer(datos("eurofxref-daily.xml")));
  EXPECT_EQ(c.fecha, "2026-09-29");
  // The count catches codes that are dropped or merged, which the few rates looked up below would
  // not show.
  EXPECT_EQ(c.porEuro.size(), 30u);
  EXPECT_EQ(c.porEuro.at("USD"), d("1.1361"));
  EXPECT_EQ(c.porEuro.at("JPY"), d("178.91"));
  EXPECT_EQ(c.porEuro.at("IDR"), d("20468"));
  EXPECT_EQ(c.porEuro.at("ZAR"), d("18.677"));
  EXPECT_FALSE(c.otraFuente);
  // These rules must hold for each entry, not just the ones named above: three bytes, already
  // upper-case, and a rate above zero.
  for (const auto& [codigo, cambio] : c.porEuro) {
    EXPECT_EQ(codigo.size(), 3u);
    EXPECT_EQ(codigo, plataforma::texto::mayusculas(codigo));
    EXPECT_GT(cambio.signo(), 0);
  }
  EXPECT_EQ(LectorBCE::direccion().texto(), "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml");
}

// The whole map is compared, so a row fails on an extra code as well as on a missing or wrong one.
TEST(LectorBCE, CodesRatesAndDatesThatRead) {
  struct Caso {
    const char* que;
    std::string cubos;
    const char* fecha;
    std::map<std::string, Decimal> porEuro;
  };
  // In the last-wins row, USD goes from 1.09 to 1.0921 while GBP keeps 0.86 from the earlier day,
  // although the date moves on to 2024-01-05. In the prefixed row, the x:Cube has a two-letter
  // code, a negative rate and no time before it, so taking it for the bank's element would refuse
  // the document. The accent row holds four code points (e, U+0301, u, r) that count as three
  // characters.
  const Caso casos[] = {
      {"a lower-case code is stored upper-cased", "<Cube time='2024-01-05'><Cube currency='usd' rate='1.0921'/></Cube>",
       "2024-01-05", {{"USD", d("1.0921")}}},
      {"the time and the rate on one element", "<Cube time='2024-01-05' currency='JPY' rate='161.5'/>", "2024-01-05",
       {{"JPY", d("161.5")}}},
      {"the last time and the last rate of each code win",
       "<Cube time='2024-01-04'><Cube currency='USD' rate='1.09'/><Cube currency='GBP' rate='0.86'/></Cube>"
       "<Cube time='2024-01-05'><Cube currency='USD' rate='1.0921'/></Cube>",
       "2024-01-05", {{"USD", d("1.0921")}, {"GBP", d("0.86")}}},
      {"a prefixed Cube, other elements and texts are ignored",
       "<x:Cube xmlns:x='urn:x' currency='US' rate='-1'/><Rate currency='GBP' rate='x'/>"
       "<Cube time='2024-01-05'>texto<![CDATA[<Cube currency='CHF' rate='1'/>]]><Cube currency='USD' rate='1.0921'/></Cube>",
       "2024-01-05", {{"USD", d("1.0921")}}},
      {"leading zeros and an ending point", "<Cube time='2024-01-05'><Cube currency='HUF' rate='0386.'/></Cube>",
       "2024-01-05", {{"HUF", d("386")}}},
      {"a leap day", "<Cube time='2024-02-29'><Cube currency='USD' rate='1.0921'/></Cube>", "2024-02-29",
       {{"USD", d("1.0921")}}},
      // Codes are counted as a reader sees characters, not in bytes or code points.
      {"three letters of two bytes each", "<Cube time='2024-01-05'><Cube currency='\u00E9\u00F1\u00FC' rate='2'/></Cube>",
       "2024-01-05", {{"\u00C9\u00D1\u00DC", d("2")}}},
      {"a letter with its accent apart is one character",
       "<Cube time='2024-01-05'><Cube currency='e\u0301ur' rate='2'/></Cube>", "2024-01-05", {{"E\u0301UR", d("2")}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const CambiosDelDia leido = leer(envoltura(c.cubos));
    EXPECT_EQ(leido.fecha, c.fecha);
    EXPECT_EQ(leido.porEuro, c.porEuro);
    EXPECT_FALSE(leido.otraFuente);
  }
}

// One bad entry refuses the document: nothing is kept from the good entries beside it. A document
// that is sound but holds no rate gives a different error, sinCambios.
TEST(LectorBCE, BrokenDocumentsAreRefusedWhole) {
  struct Caso {
    const char* que;
    std::string documento;
    ErrorMonedas error;
  };
  // The sound USD rate comes first, so a refusal shows that an entry already read does not save
  // the document.
  const auto con = [](const std::string& rate) {
    return envoltura("<Cube time='2024-01-05'><Cube currency='USD' rate='1.0921'/><Cube currency='JPY' rate='" + rate +
                     "'/></Cube>");
  };
  const auto malo = ErrorMonedas::malFormado;
  // 'ßab' has three characters, but its capitals are SSAB, so the length that counts is the one
  // after upper-casing. The cut-off row keeps 200 characters, which end near the subject element
  // and before any Cube, so it must be told apart from a complete document without rates.
  const Caso casos[] = {
      {"a rate before any time", envoltura("<Cube currency='USD' rate='1.0921'/><Cube time='2024-01-05'/>"), malo},
      {"a two-letter code", envoltura("<Cube time='2024-01-05'><Cube currency='US' rate='1.0921'/></Cube>"), malo},
      {"a four-letter code", envoltura("<Cube time='2024-01-05'><Cube currency='USDT' rate='1.0921'/></Cube>"), malo},
      {"a code whose capitals are four letters", envoltura("<Cube time='2024-01-05'><Cube currency='ßab' rate='1'/></Cube>"),
       malo},
      {"no rate", envoltura("<Cube time='2024-01-05'><Cube currency='USD'/></Cube>"), malo},
      {"a decimal comma", con("1,0921"), malo},
      {"a sign", con("-1"), malo},
      {"zero", con("0"), malo},
      {"two points", con("1.2.3"), malo},
      {"an exponent", con("1e5"), malo},
      {"a space around it", con(" 161.5"), malo},
      {"an empty rate", con(""), malo},
      {"a time that is a word", envoltura("<Cube time='x'><Cube currency='USD' rate='1.0921'/></Cube>"), malo},
      {"a time that is no real day", envoltura("<Cube time='2024-02-30'><Cube currency='USD' rate='1.0921'/></Cube>"), malo},
      {"a time not written in full", envoltura("<Cube time='2024-1-5'><Cube currency='USD' rate='1.0921'/></Cube>"), malo},
      {"a bad time after a good one",
       envoltura("<Cube time='2024-01-05'><Cube currency='USD' rate='1.0921'/></Cube><Cube time='x'/>"), malo},
      {"an empty reply", "", malo},
      {"a cut-off document", envoltura("<Cube time='2024-01-05'><Cube currency='USD' rate='1.0921'/></Cube>").substr(0, 200),
       malo},
      {"an HTML page", "<html><body><p>Not found</p></body>", malo},
      {"a document type", "<!DOCTYPE x [<!ENTITY e 'USD'>]><Cube time='2024-01-05'><Cube currency='&e;' rate='1'/></Cube>",
       malo},
      {"a time with no rates", envoltura("<Cube time='2024-01-05'></Cube>"), ErrorMonedas::sinCambios},
      {"no Cube with attributes", envoltura("<Cube><Cube/></Cube>"), ErrorMonedas::sinCambios},
      {"rates nowhere", "<rates/>", ErrorMonedas::sinCambios},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(leer(c.documento), c.error);
  }
}

TEST(LectorBCE, RatesAreStrictPositiveDecimals) {
  // The second half is the value in its plain form, or nothing where the text must be refused.
  // Digits on one side of the point are enough, so ".5" and "5." read, but "." has none. Zero is
  // refused however it is written, as are signs, exponents, surrounding spaces and digits outside
  // ASCII.
  const std::pair<std::string, std::optional<const char*>> casos[] = {
      {"1.0921", "1.0921"},
      {"161.5", "161.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"00012.50", "12.5"},
      {"0.0001", "0.0001"},
      {"0", std::nullopt},
      {"0.000", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1,0921", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1e5", std::nullopt},
      {"1E5", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1\n", std::nullopt},
      {"1.2.3", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // an Arabic-Indic one
      {"NaN", std::nullopt},
      {std::string(101, '9'), std::nullopt},  // beyond a Decimal's digits
  };
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    const auto v = LectorBCE::cambio(texto);
    // This must be an ASSERT: when it passes, a value in v means that esperado has one too, and it
    // is dereferenced below.
    ASSERT_EQ(v.has_value(), esperado.has_value());
    if (v) {
      EXPECT_EQ(*v, d(*esperado));
    }
  }
}

// --- Against libxml2 ---------------------------------------------------------------------------

// A rates document with the features of XML a reader must see through, each on when asked.
struct Variante {
  // The row with everything at once fills these fields by position, so adding or moving one
  // changes what that row asks for.
  bool comentarios = false;
  bool cdata = false;       // CDATA text among the rates, one of them looking like a rate element
  bool referencias = false;  // character references inside codes and rates
  bool prefijados = false;  // x:Cube elements with rates, which are not the bank's
  bool comillasDobles = false;
  bool instrucciones = false;
  enum { utf8, utf16le, utf16be } codificacion = utf8;
};

struct Generado {
  std::string bytes;
  // Shown in the failure trace, where UTF-16 bytes could not be read.
  std::string texto;  // the same, as UTF-8
};

// Each choice is drawn from azar, so the variant and seed named in a failure give the same
// document again in the same build. One more draw anywhere changes what follows it.
Generado generar(const Variante& v, std::mt19937& azar) {
  // "usd" stands beside "USD" so that two spellings can meet under one key, where the later rate
  // must win.
  const char* codigos[] = {"USD", "JPY", "GBP", "CHF", "usd", "SEK", "NOK", "ISK", "ZAR", "THB"};
  const char q = v.comillasDobles ? '"' : '\'';
  const auto attr = [&](const std::string& nombre, const std::string& valor) { return " " + nombre + "=" + q + valor + q; };
  const auto referenciar = [&](const std::string& s) {
    if (!v.referencias) return s;
    std::string r;
    for (char c : s) {
      if (azar() % 3 == 0) {
        char t[16];
        // Writes a decimal or a hexadecimal reference: 'U' becomes &#85; or &#x55;.
        std::snprintf(t, sizeof t, azar() % 2 ? "&#%d;" : "&#x%X;", static_cast<unsigned char>(c));
        r += t;
      } else {
        r += c;
      }
    }
    return r;
  };
  std::string t;
  t += v.codificacion == Variante::utf8 ? "<?xml version='1.0' encoding='UTF-8'?>\n" : "<?xml version='1.0' encoding='UTF-16'?>\n";
  // EEK is not among the codes drawn below, so reading the element inside this comment would add a
  // key. The dash and the ñ bring characters beyond ASCII into the UTF-16 forms.
  if (v.comentarios) t += "<!-- Tipos de cambio de referencia — año <Cube currency='EEK' rate='1'/> -->\n";
  t += "<gesmes:Envelope xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01' "
       "xmlns='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'"
       + std::string(v.prefijados ? " xmlns:x='urn:otro'" : "") + ">\n";
  t += "<gesmes:subject>Reference rates</gesmes:subject>\n<Cube>\n";
  if (v.instrucciones) t += "<?procesar cambios?>\n";
  // With two days, the second time must replace the first, and its rates must replace those of the
  // same codes.
  const int dias = 1 + static_cast<int>(azar() % 2);
  for (int dia = 0; dia < dias; ++dia) {
    char fecha[24];
    std::snprintf(fecha, sizeof fecha, "2024-01-%02d", 4 + dia);
    t += "<Cube" + attr("time", referenciar(fecha)) + ">\n";
    for (int i = 0; i < 6; ++i) {
      const std::string codigo = codigos[azar() % std::size(codigos)];
      // Adding 1 keeps the rate above zero, which the reader would refuse. The decimals are not
      // padded, so a draw of 7 gives ".7".
      const std::string rate = std::to_string(1 + azar() % 2000) + "." + std::to_string(azar() % 10000);
      if (v.comentarios && azar() % 2) t += "<!-- " + codigo + " -->";
      if (v.cdata && azar() % 2) t += "<![CDATA[<Cube currency='XXX' rate='9'/> & ]]>";
      // A reader that took this for the bank's element would meet a negative rate and refuse the
      // whole document.
      if (v.prefijados && azar() % 2) t += "<x:Cube" + attr("currency", "XPT") + attr("rate", "-5") + "/>";
      t += "<Cube" + attr("currency", referenciar(codigo)) + attr("rate", referenciar(rate)) + "/>\n";
    }
    t += "</Cube>\n";
  }
  t += "</Cube>\n</gesmes:Envelope>\n";
  if (v.instrucciones) t += "<?fin?>\n";

  Generado g{t, t};
  if (v.codificacion != Variante::utf8) {
    const bool le = v.codificacion == Variante::utf16le;
    std::u16string unidades;
    for (const auto& p : plataforma::texto::puntos(t)) {
      const char32_t c = p.valor;
      if (c < 0x10000) {
        unidades += static_cast<char16_t>(c);
      } else {
        // Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        unidades += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        unidades += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    // The XML declaration says just UTF-16, so this mark is what tells the byte order.
    g.bytes = le ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : unidades) {
      const char alto = static_cast<char>(u >> 8), bajo = static_cast<char>(u & 0xFF);
      // The dash U+2014 is written 14 20 in little-endian order and 20 14 in big-endian.
      g.bytes += le ? std::string{bajo, alto} : std::string{alto, bajo};
    }
  }
  return g;
}

// What the bank's reading rule gives over xmllint's canonical form of the document (UTF-8,
// references resolved, CDATA as text, attributes in double quotes): the last time, and the last
// rate of each upper-cased code, of the elements named exactly "Cube".
std::pair<std::string, std::map<std::string, std::string>> segunXmllint(const std::string& canonico) {
  // "<" must stand right before "Cube", which leaves out x:Cube, and the canonical form escapes
  // "<" in what was CDATA. A rate element inside a comment keeps its single quotes, so it does not
  // match the double quotes asked for here.
  static const std::regex elemento(R"(<Cube((?:\s+[A-Za-z:]+="[^"]*")*)\s*/?>)");
  static const std::regex atributo(R"(([A-Za-z:]+)="([^"]*)\")");
  std::pair<std::string, std::map<std::string, std::string>> r;
  for (auto e = std::sregex_iterator(canonico.begin(), canonico.end(), elemento); e != std::sregex_iterator(); ++e) {
    // This copy must outlive the inner loop, whose iterators point into it.
    const std::string atributos = (*e)[1];
    std::map<std::string, std::string> a;
    for (auto i = std::sregex_iterator(atributos.begin(), atributos.end(), atributo); i != std::sregex_iterator(); ++i)
      a[(*i)[1]] = (*i)[2];
    if (a.contains("time")) r.first = a["time"];
    // Elements come in document order and assignment overwrites, which gives the last-wins rule;
    // "usd" after "USD" replaces its rate.
    if (a.contains("currency")) r.second[plataforma::texto::mayusculas(a["currency"])] = a["rate"];
  }
  return r;
}

TEST(LectorBCE, GeneratedVariantsReadAsXmllintReadsThem) {
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Debian's libxml2-utils is not installed";
  pruebas::CarpetaTemporal t;
  const auto fichero = t / "cambios.xml";
  const auto errores = t / "errores.txt";
  struct Fila {
    const char* que;
    Variante variante;
  };
  const Fila filas[] = {
      {"plain", {}},
      {"comments, one holding a rate element", {.comentarios = true}},
      {"CDATA holding a rate element", {.cdata = true}},
      {"character references in times, codes and rates", {.referencias = true}},
      {"prefixed Cube elements", {.prefijados = true}},
      {"double quotes and processing instructions", {.comillasDobles = true, .instrucciones = true}},
      {"UTF-16 little-endian", {.comentarios = true, .codificacion = Variante::utf16le}},
      {"UTF-16 big-endian", {.cdata = true, .referencias = true, .codificacion = Variante::utf16be}},
      {"everything at once",
       {true, true, true, true, true, true, Variante::utf16le}},
  };
  for (const Fila& f : filas) {
    for (unsigned semilla = 1; semilla <= 4; ++semilla) {
      std::mt19937 azar(semilla);
      const Generado g = generar(f.variante, azar);
      SCOPED_TRACE(std::string(f.que) + ", seed " + std::to_string(semilla) + ":\n" + g.texto);
      // The view carries the length, so the zero bytes of UTF-16 do not end the text early.
      pruebas::escribir(fichero, std::string_view(g.bytes));
      // The canonical form is UTF-8 whatever the input's encoding, so one set of expressions
      // serves all rows. Error output goes to its own file, to stay out of the document and be
      // shown if xmllint fails.
      const std::string orden = "xmllint --nonet --c14n '" + fichero.string() + "' 2>'" + errores.string() + "'";
      FILE* tubo = ::popen(orden.c_str(), "r");
      ASSERT_NE(tubo, nullptr);
      std::string canonico;
      char bloque[4096];
      // The pipe is read to its end before pclose, or xmllint could fail while still writing.
      for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0;) canonico.append(bloque, n);
      ASSERT_EQ(::pclose(tubo), 0) << plataforma::base::textoDe(pruebas::leer(errores));

      const auto [fecha, rates] = segunXmllint(canonico);
      std::map<std::string, Decimal> esperado;
      // Rates become decimals here, so the two readings are compared by value and not by spelling.
      for (const auto& [codigo, rate] : rates) esperado[codigo] = Decimal::desdeTexto(rate);
      const CambiosDelDia leido = LectorBCE::leer(bytesDe(g.bytes));
      EXPECT_EQ(leido.fecha, fecha);
      EXPECT_EQ(leido.porEuro, esperado) << canonico;
    }
  }
}

}  // namespace
