/*
 * Runs one detector, fixed at a known instant in Madrid, over Spanish texts and checks the kind,
 * the exact text and the instant of what it finds. Tables of small cases go through vistos(),
 * which turns UTF-16 ranges into pieces of the text. A second table pins whole results as lines
 * written by enLinea(). Random but repeatable texts then set the detector's phone numbers against
 * those of libphonenumber's own matcher over the same text. The last test bounds how the time
 * grows with the length.
 */
#include "Plataforma/detector/DetectorDeDatos.h"

#include <gtest/gtest.h>
#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/Crecimiento.h"
#include "soporte/TextosConDatos.h"

namespace {

using plataforma::detector::Coincidencia;
using plataforma::detector::DetectorDelSistema;
using plataforma::detector::TipoDeDato;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::ComponentesDeFecha;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// Built on first use and kept for the whole run. The result of conId is dereferenced without a
// check, so the tests need a system that knows Europe/Madrid.
const Zona& madrid() {
  static const Zona zona = *Zona::conId("Europe/Madrid");
  return zona;
}

// The default of 9:00 is also the hour expected of a date found without one: "mañana" is compared
// with en(2026, 10, 22), that is, 22 October at 9:00.
Fecha en(int anio, int mes, int dia, int hora = 9, int minuto = 0) {
  return *Calendario(madrid()).fecha(ComponentesDeFecha{anio, mes, dia, hora, minuto, 0});
}

// Wednesday 21 October 2026, 12:00 in Madrid.
const DetectorDelSistema& detector() {
  // A fixed reference instant keeps relative dates the same on any day the tests run: "el lunes",
  // seen from this Wednesday, is Monday 26 October.
  static const DetectorDelSistema d(en(2026, 10, 21, 12), madrid());
  return d;
}

// The constructor lets a table row leave out the date, as phones and addresses do. Equality takes
// in the three fields, so a phone that came with a date would not match its row.
struct Visto {
  Visto(TipoDeDato t, std::string z, std::optional<Fecha> f = std::nullopt) : tipo(t), trozo(std::move(z)), fecha(f) {}
  TipoDeDato tipo;
  std::string trozo;
  std::optional<Fecha> fecha;
  friend bool operator==(const Visto&, const Visto&) = default;
};

std::vector<Visto> vistos(const std::string& texto) {
  std::vector<Visto> lista;
  for (const Coincidencia& c : detector().buscar(texto)) {
    // The detector counts in UTF-16 units and substr in bytes, so both ends are converted. In "Su
    // móvil es +34 612345678" the number starts at unit 12 but at byte 13, because the ó takes two
    // bytes. The dereference needs each end to fall where byteDeUtf16 has an answer.
    const std::size_t desde = *plataforma::texto::byteDeUtf16(texto, c.desde);
    const std::size_t hasta = *plataforma::texto::byteDeUtf16(texto, c.desde + c.largo);
    lista.push_back({c.tipo, texto.substr(desde, hasta - desde), c.fecha});
  }
  return lista;
}

std::string describir(const std::vector<Visto>& v) {
  std::string s;
  for (const Visto& x : v) {
    s += "[" + std::to_string(static_cast<int>(x.tipo)) + " '" + x.trozo + "' " +
         (x.fecha ? std::to_string(x.fecha->unix()) : "-") + "] ";
  }
  return s;
}

constexpr TipoDeDato kTel = TipoDeDato::telefono;
constexpr TipoDeDato kDir = TipoDeDato::direccion;
constexpr TipoDeDato kFecha = TipoDeDato::fecha;

TEST(DetectorDeDatos, FindsPhonesDatesAndAddressesInTextOrder) {
  struct Caso {
    std::string texto;
    std::vector<Visto> esperado;
  };
  // Dates lacking a part take it from the reference instant and are not moved forward when that
  // has passed: "el 5 de mayo" is May 2026 although it is already October, and "A las 8" is this
  // morning. Numeric dates are day first, so 5/6 is 5 June. After a street number, "Madrid"
  // belongs to the address, but "Juan" in "Calle Mayor 5, Juan vendrá" does not.
  const std::vector<Caso> casos = {
      {"Llama a Ana al 600 123 456 mañana.", {{kTel, "600 123 456"}, {kFecha, "mañana", en(2026, 10, 22)}}},
      {"Su móvil es +34 612345678", {{kTel, "+34 612345678"}}},
      {"Fijo: 91 123 45 67", {{kTel, "91 123 45 67"}}},
      {"En Londres: +44 20 7946 0958", {{kTel, "+44 20 7946 0958"}}},
      {"Cita el 5 de mayo a las 10", {{kFecha, "el 5 de mayo a las 10", en(2026, 5, 5, 10)}}},
      {"el 5 de mayo de 2027", {{kFecha, "el 5 de mayo de 2027", en(2027, 5, 5)}}},
      {"Reunión 5/6, 10:30 en la sala", {{kFecha, "5/6, 10:30", en(2026, 6, 5, 10, 30)}}},
      {"Entrega 05-03-2026.", {{kFecha, "05-03-2026", en(2026, 3, 5)}}},
      {"vence el 31/12/27", {{kFecha, "el 31/12/27", en(2027, 12, 31)}}},
      {"mañana a las 10", {{kFecha, "mañana a las 10", en(2026, 10, 22, 10)}}},
      {"pasado mañana a las 5 de la tarde", {{kFecha, "pasado mañana a las 5 de la tarde", en(2026, 10, 23, 17)}}},
      {"A las 8 salimos", {{kFecha, "A las 8", en(2026, 10, 21, 8)}}},
      {"quedamos a la una y media", {{kFecha, "a la una y media", en(2026, 10, 21, 1, 30)}}},
      {"el lunes a las 9:15", {{kFecha, "el lunes a las 9:15", en(2026, 10, 26, 9, 15)}}},
      {"hoy", {{kFecha, "hoy", en(2026, 10, 21)}}},
      {"Vivo en la Calle Mayor 5, Madrid", {{kDir, "Calle Mayor 5, Madrid"}}},
      {"en calle de Alcalá 42, 28014 Madrid.", {{kDir, "calle de Alcalá 42, 28014 Madrid"}}},
      {"C/ Gran Vía 12 tercero", {{kDir, "C/ Gran Vía 12"}}},
      {"Avda. de la Constitución, 3B y luego", {{kDir, "Avda. de la Constitución, 3B"}}},
      {"Plaza de España 1, Sevilla", {{kDir, "Plaza de España 1, Sevilla"}}},
      {"Paseo de Gracia 92 Barcelona", {{kDir, "Paseo de Gracia 92 Barcelona"}}},
      {"Calle Mayor 5, Juan vendrá", {{kDir, "Calle Mayor 5"}}},
      {"Tel. 600123456, Calle Luna 3 el 5/3",
       {{kTel, "600123456"}, {kDir, "Calle Luna 3"}, {kFecha, "el 5/3", en(2026, 3, 5)}}},
  };
  for (const Caso& c : casos) {
    const std::vector<Visto> v = vistos(c.texto);
    // Comparing whole lists makes a missing find, an extra one or a wrong order fail alike.
    EXPECT_EQ(v, c.esperado) << c.texto << "\n  got: " << describir(v);
  }
}

TEST(DetectorDeDatos, GivesNothingWhereNothingIsCertain) {
  // Near misses: amounts, references and ISBNs with as many digits as a phone, a bare year,
  // "mañana" meaning morning, streets without a number, and dates that do not exist, such as 31/2
  // or the month 20 in 10/20. A rule loosened to catch more texts should still leave these empty.
  for (const std::string& texto : std::vector<std::string>{
           "",
           "Cuesta 1.234.567 euros",
           "Cuesta 12,50 € y el otro 600 €",
           "En 2026 y en 1999 pasó",
           "Ref. 2024-0012-AB",
           "ISBN 978-84-376-0494-7",
           "ISBN 9788437604947",
           "A las10 no",
           "Son las 10:30",
           "Marcador 3:2 al final",
           "por la mañana y esta mañana",
           "los lunes voy al gimnasio",
           "la calle mayor está cortada",
           "Calle Mayor sin número",
           "el 31/2 no existe, ni el 32 de enero",
           "versión 1.2.3 y 10/20",
           "Código postal 28013",
           "Llama al 123",
       }) {
    const std::vector<Visto> v = vistos(texto);
    EXPECT_TRUE(v.empty()) << texto << "\n  got: " << describir(v);
  }
}

TEST(DetectorDeDatos, CountsRangesInUtf16Units) {
  // The emoji takes two UTF-16 units and four bytes.
  const std::vector<Coincidencia> c = detector().buscar("\U0001F600 ñ 600 123 456");
  // Stops the test here if the count is wrong, since the next lines index the first element.
  ASSERT_EQ(c.size(), 1U);
  // Two units for the emoji, then a space, the ñ and another space: 2 + 1 + 1 + 1 = 5. Counted in
  // bytes it would be 8.
  EXPECT_EQ(c[0].desde, 5U);
  EXPECT_EQ(c[0].largo, 11U);
  EXPECT_TRUE(detector().buscar("\xFF\xFE 600 123 456").empty());  // ill-formed: no phones
}

// Kind, UTF-16 range and instant of every match, as written by the pinned tables below.
std::string enLinea(const std::vector<Coincidencia>& encontradas) {
  // Indexed by the numeric value of TipoDeDato, so the order of these names has to follow that of
  // the enumeration.
  static const char* const kTipos[] = {"tel", "dir", "fecha"};
  std::string s;
  for (const Coincidencia& c : encontradas) {
    // "tel 15+11; fecha 27+6 1792652400; " reads as a phone of 11 units starting at unit 15, then
    // a date of 6 units at 27 whose instant is 22 October 2026, 9:00 in Madrid. The separator also
    // follows the last match, and a text without matches gives an empty string.
    s += std::string(kTipos[static_cast<int>(c.tipo)]) + " " + std::to_string(c.desde) + "+" + std::to_string(c.largo);
    if (c.fecha) s += " " + std::to_string(static_cast<long long>(c.fecha->unix()));
    s += "; ";
  }
  return s;
}

// The results as the detector gave them when it ran the phone matcher over the whole text.
TEST(DetectorDeDatos, KeepsItsResultsOnVariedTexts) {
  // A detector apart from the shared one, because the instants pinned below depend on the
  // reference instant that goes with these texts.
  const DetectorDelSistema fijo(pruebas::instanteDeLosDatos(), madrid());
  const std::vector<std::string> esperados{
      "",
      "",
      "tel 15+11; fecha 27+6 1792652400; ",
      "tel 12+13; tel 36+12; ",
      "tel 12+16; tel 39+17; ",
      "tel 0+11; tel 12+11; tel 24+15; ",
      "",
      "tel 5+9; dir 16+12; fecha 29+6 1772697600; ",
      "tel 4+9; tel 24+11; ",
      "tel 30+9; ",
      "tel 11+19; tel 34+15; tel 53+17; ",
      "fecha 0+11 1792578600; tel 21+11; tel 41+11; fecha 53+11 1792579500; ",
      "tel 6+11; tel 20+14; tel 37+12; tel 52+11; ",
      "tel 5+11; tel 20+15; ",
      "tel 10+11; ",
      "fecha 17+12 1777964400; dir 33+13; ",
      "",
      "fecha 5+21 1777968000; fecha 29+19 1793002500; fecha 50+33 1792767600; ",
      "fecha 8+10 1780648200; fecha 39+10 1772697600; fecha 57+11 1830240000; ",
      "fecha 0+15 1792656000; fecha 17+21 1792539000; fecha 40+7 1792562400; ",
      "",
      "",
      "dir 11+13; dir 46+32; ",
      "dir 0+14; dir 24+28; dir 61+26; ",
      "dir 0+18; dir 30+13; ",
      "dir 8+13; dir 34+14; ",
      "dir 0+13; dir 16+14; dir 33+13; ",
      "",
      "",
      "",
      "",
      "",
      "",
      "tel 11+14; tel 35+14; tel 56+11; tel 79+11; ",
      "tel 3+11; tel 33+11; ",
      "",
      "",
      "tel 0+11; tel 13+11; tel 26+11; ",
      "tel 4+11; tel 20+11; tel 37+11; tel 56+11; ",
      "dir 8+27; tel 46+11; fecha 58+21 1777968000; ",
  };
  const std::vector<std::pair<std::size_t, std::uint64_t>> largos{
      {2213, 0x60762005c4949524ULL},
      {8523, 0x12c07a7daa2dda9fULL},
      {23468, 0xe983fa53f40a71e4ULL},
  };
  pruebas::comprobarFijados([&](const std::string& t) { return enLinea(fijo.buscar(t)); }, esperados, largos);
}

// The detector walks the matcher's candidates itself, testing each with the text about it; the
// matcher over the whole text must find the same numbers: each of its numbers is one of the
// detector's, or lies across a date or address the detector found instead. Gives the count of
// the detector's numbers.
std::size_t comprobarContraElBuscadorEntero(const std::string& texto) {
  using i18n::phonenumbers::PhoneNumberMatch;
  using i18n::phonenumbers::PhoneNumberMatcher;
  // Two lists for two questions: the phones alone must be numbers of the matcher too, while a
  // number of the matcher may be covered by a find of any kind.
  std::vector<std::pair<std::size_t, std::size_t>> suyos;  // byte ranges of the detector's finds
  std::vector<std::pair<std::size_t, std::size_t>> telefonos;
  for (const Coincidencia& c : detector().buscar(texto)) {
    const std::size_t desde = *plataforma::texto::byteDeUtf16(texto, c.desde);
    const std::size_t hasta = *plataforma::texto::byteDeUtf16(texto, c.desde + c.largo);
    suyos.emplace_back(desde, hasta);
    if (c.tipo == kTel) telefonos.emplace_back(desde, hasta);
  }
  // Spain is the region for numbers without a prefix. The last argument is how many failed
  // candidates the matcher allows itself before giving up, so a low value could end its search
  // before the end of a long text.
  PhoneNumberMatcher entero(*i18n::phonenumbers::PhoneNumberUtil::GetInstance(), texto, "ES",
                            PhoneNumberMatcher::VALID, 65535);
  std::vector<std::pair<std::size_t, std::size_t>> delEntero;
  PhoneNumberMatch m;
  while (entero.HasNext() && entero.Next(&m)) {
    // Start and length are taken in bytes here, the unit the detector's ranges were converted to,
    // so the pairs can be compared directly.
    const auto desde = static_cast<std::size_t>(m.start());
    delEntero.emplace_back(desde, desde + m.raw_string().size());
  }
  for (const auto& t : telefonos) {
    // Both ends have to agree: a number that the detector cut shorter or longer than the matcher
    // counts as found only by the detector.
    EXPECT_NE(std::find(delEntero.begin(), delEntero.end(), t), delEntero.end())
        << "found only by the detector: " << texto.substr(t.first, t.second - t.first) << " at " << t.first;
  }
  for (const auto& [desde, hasta] : delEntero) {
    // The ranges are half open, so touching is not covering: a find at 5 to 10 does not cover a
    // number at 10 to 21, since 10 < 10 is false.
    const bool tapado = std::any_of(suyos.begin(), suyos.end(), [&](const auto& r) {
      return r.first < hasta && desde < r.second;
    });
    EXPECT_TRUE(tapado) << "missed by the detector: " << texto.substr(desde, hasta - desde) << " at " << desde;
  }
  // Lets the callers check that their random texts held numbers at all; without any, both
  // comparisons above would pass over empty lists.
  return telefonos.size();
}

TEST(DetectorDeDatos, FindsThePhonesOfTheMatcherOverTheWholeText) {
  // Pieces of numbers, prefixes, extension marks, separators, full-width and other Unicode forms,
  // and bits of dates and addresses. Plain spaces are repeated to come up more often and let the
  // pieces join into numbers.
  const char* const fichas[] = {
      "600", "123", "456", "45", "67", "91", "+34", "+", "(91)", "(", ")", "[", "]", "ext", "ext.", "x", "#", ";ext=",
      ",", ",,", ":", ":15", "12:30", "/", "-", ".", " ", " ", " ", " ", "  ", "\n", "\r\n", "\t", "a", "Calle",
      "abc", "\u00E9", "%", "\u20AC", "\u00A0", "\u3000", "\uFF16", "anexo", "int", "Tel", "~", "1", "0", "612345678",
      "912345678", "ext 12", "\u00F1", "5/3", "el", "y", "o", "de", "\u00AD", "\u2010", "x 3", "Ext. 4", "e", "Z", "b",
      "\uFF08", "\uFF0B", "/x", "2012-03-04 10", "1/2/12", "\u0661", "\uFF5E", "\u0434\u043E\u0431", "\u00F3"};
  // The fixed seed gives the same texts on each run, so a failure can be repeated. Taking
  // remainders rather than a standard distribution keeps them the same across standard libraries
  // too.
  std::mt19937 azar(3);
  // Hides the function vistos() inside this test; here it is the running total of phones found.
  std::size_t vistos = 0;
  for (int vez = 0; vez < 150; ++vez) {
    std::string texto;
    // The length is drawn once, from 600 to 1199 pieces, and then one piece is drawn per turn.
    for (std::size_t i = 600 + azar() % 600; i > 0; --i) texto += fichas[azar() % std::size(fichas)];
    vistos += comprobarContraElBuscadorEntero(texto);
  }
  EXPECT_GT(vistos, 500U);  // the texts hold numbers enough to show a fault
}

// Stretches with nothing to cut them at, longer than what the detector hands the matcher at
// once: numbers between commas on one line, numbers glued together, runs of digits, and numbers
// between commas mixed with dates and addresses.
TEST(DetectorDeDatos, FindsThePhonesOfTheMatcherOverTheWholeTextInLongRuns) {
  static const char* const otros[] = {"el 5 de mayo", "Calle Mayor 5", "a las 10", "5/3", "+34 612345678",
                                      "ext 12", "ma\u00F1ana a las 8", "12:30"};
  std::mt19937 azar(5);
  // Nine digits beginning with 6, the form of a Spanish mobile number.
  auto numero = [&] {
    std::string n = "6";
    for (int i = 0; i < 8; ++i) n += static_cast<char>('0' + azar() % 10);
    return n;
  };
  std::size_t vistos = 0;
  for (int vez = 0; vez < 3; ++vez) {
    std::string pegados;
    std::string cifras;
    std::string mezcla;
    while (pegados.size() < 3000) pegados += numero();
    while (cifras.size() < 3000) {
      // A long run of digits with a separator after about one digit in forty, so the places where
      // a number might begin are many and the places to cut are few.
      cifras += static_cast<char>('0' + azar() % 10);
      if (azar() % 40 == 0) cifras += " ,-/.x"[azar() % 6];
    }
    while (mezcla.size() < 3000) {
      // About two turns in three add a number, written with a space after its third digit, as in
      // "612 345678"; the others add a date, an address, an extension or a number with prefix.
      mezcla += azar() % 3 != 0 ? numero().insert(3, " ") : std::string(otros[azar() % std::size(otros)]);
      mezcla += ", ";
    }
    // Dropping 0 to 12 bytes from the front shifts where the numbers fall, so that any limit
    // inside the detector does not meet them at the same place each time.
    for (const std::string& texto :
         {pruebas::telefonosEnUnaLinea(2000 + azar() % 2000).substr(azar() % 13), pegados, cifras, mezcla}) {
      vistos += comprobarContraElBuscadorEntero(texto);
    }
  }
  EXPECT_GT(vistos, 500U);
}

TEST(DetectorDeDatos, TimeGrowsWithTheTextNotWithItsSquare) {
  for (const auto hacer : {pruebas::textoConDatosDistintos, pruebas::telefonosEnUnaLinea}) {
    // Only the text handed to the lambda is used: the work is done by the shared detector, whose
    // zone and instant are those of the other tests.
    const double razon = pruebas::razonEnTextosConDatos(
        [](const std::string& texto, const plataforma::detector::DetectorDeDatos&) { (void)detector().buscar(texto); },
        hacer);
    // For 16 times the text, linear work takes about 16 times as long and quadratic work about
    // 256. The limit of 40 tells them apart with room for uneven timings.
    EXPECT_LT(razon, 40) << "16 times the text took " << razon << " times the time";
  }
}

}  // namespace
