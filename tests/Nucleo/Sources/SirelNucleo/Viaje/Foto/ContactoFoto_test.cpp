/*
 * Checks how a postal address, a telephone number, an e-mail address and a web address are found
 * in lines of text. Each search goes through the lines in order and returns the first match, or an
 * empty optional. The smaller steps they rest on, such as removing a label, splitting out runs of
 * digits or judging a domain, have tables of their own, so a failure can be traced to the step
 * that caused it. The last test guards the word sets used to recognise lines.
 */
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {
namespace {

using Lineas = std::vector<std::string>;
constexpr auto nada = std::nullopt;

// The whole string must be the address: one "@" with text before it, ASCII only, and a domain with
// a dot inside it but at neither end. Nothing is trimmed here, so a comma or final dot left on the
// token makes it fail.
TEST(ContactoFotoEsCorreo, FormasDeDireccion) {
  const struct {
    std::string texto;
    bool esperado;
  } casos[] = {
      {"ana@ejemplo.es", true},
      {"Ana.Garcia+viajes@correo.ejemplo.com", true},
      {"a_b%c-d@x-y.io", true},
      {"@ejemplo.es", false},             // nothing before the "@"
      {"ana@@ejemplo.es", false},         // a second "@"
      {"ana@ejemplo@es.com", false},
      {"ana @ejemplo.es", false},         // a space
      {"anñ@ejemplo.es", false},          // a letter outside ASCII
      {"ana@eje\u0301mplo.es", false},    // a combining mark after an ASCII letter
      {"ana@ejemplo", false},             // no "." in the domain
      {"ana@.ejemplo.es", false},
      {"ana@ejemplo.es.", false},
      {"ana@", false},
      {"ana", false},
      {"", false},
      {"ana@ejemplo.es,", false},         // the caller trims punctuation first
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ContactoFoto::esCorreo(caso.texto), caso.esperado) << caso.texto;
  }
}

// The first address line decides the result: its label is cut, and a next line that starts with a
// postal code is joined with ", ". "Calle Mayor 5" and "28001 Madrid" thus become "Calle Mayor 5,
// 28001 Madrid". If the address already has a code, as in "Calle Mayor 5, 28001", the next line is
// left alone. A label with nothing after it stops the search with no result, even when a good
// address line follows.
TEST(ContactoFotoDireccion, AddressLinesAndTheirPostalLine) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> esperado;
  } casos[] = {
      {"a labelled line", {"Hotel Sol", "Direcci\u00F3n: Calle Mayor 5, 28001 Madrid"}, "Calle Mayor 5, 28001 Madrid"},
      {"the postal line joins", {"Calle Mayor 5", "28001 Madrid"}, "Calle Mayor 5, 28001 Madrid"},
      {"a city first is no postal line", {"Calle Mayor 5", "Madrid 28001"}, "Calle Mayor 5"},
      {"an address with its code takes no more", {"Calle Mayor 5, 28001", "28001 Madrid"}, "Calle Mayor 5, 28001"},
      {"a label without a colon", {"Address 10 Downing Street"}, "10 Downing Street"},
      {"an empty label ends the search", {"Direcci\u00F3n:", "Calle Mayor 5"}, nada},
      {"an empty label takes no postal line", {"Direcci\u00F3n:", "28001 Madrid"}, nada},
      {"the first address line wins", {"Tel 912 345 678", "Av. de la Paz 3", "Calle Mayor 5"}, "Av. de la Paz 3"},
      {"a house number before the street", {"12 rue de Rivoli", "75001 Paris"}, "12 rue de Rivoli, 75001 Paris"},
      {"no address line", {"Hotel Sol", "221B Baker Street"}, nada},
      {"the last line has no next", {"Calle Mayor 5"}, "Calle Mayor 5"},
      {"no lines", {}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::direccion(c.lineas), c.esperado) << c.nombre;
}

// A line qualifies by a label, by a kind of street at its start, or by a house number followed by
// a kind of street. More text must follow the kind of street, so "Rue" alone fails, and "5
// estrellas" fails because its second word is no street. An "@" or "http" overrules even a label,
// which keeps e-mail and web lines out of the address. Labels match whatever their capitals or
// accents.
TEST(ContactoFotoDireccion, WhatMakesAnAddressLine) {
  const struct {
    std::string linea;
    bool esperado;
  } casos[] = {
      {"12 rue de Rivoli", true},           // a house number, then a kind of street
      {"C/ Mayor 5", true},
      {"Calle Mayor 5", true},
      {"Piazza Navona 1", true},
      {"Rue", false},                       // a kind of street alone
      {"221B Baker Street", false},         // not all digits, no label, no street first
      {"123456 Main Street", false},        // six digits are no house number
      {"Direcci\u00F3n: Gran V\u00EDa 1", true},
      {"ANSCHRIFT Hauptstra\u00DFe 1", true},
      {"Address: ana@ejemplo.es", false},   // an "@" anywhere
      {"Address: HTTP://ejemplo.es", false},  // "http" in the fold
      {"Hotel Sol", false},
      {"5 estrellas", false},
      {" -- ", false},                      // no words
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::esDireccion(c.linea), c.esperado) << c.linea;
}

// Covers two helpers whose results feed the address search: the removal of the label and the test
// for a postal line.
TEST(ContactoFotoDireccion, LabelsAndPostalLines) {
  const struct {
    std::string linea;
    std::string esperado;
  } etiquetas[] = {
      {"Direcci\u00F3n: Calle Mayor 5", "Calle Mayor 5"},
      {"Address:\t Baker St 1 \u00A0", "Baker St 1"},
      {"Adresse 3 rue X: bis", "bis"},           // the first ":" wins over the first space
      {"Anschrift Hauptstr. 1", "Hauptstr. 1"},  // no ":": after the first space
      {"Direccion", ""},                          // neither
      {"Calle Mayor 5", "Calle Mayor 5"},         // no label: unchanged
      {"  Calle: 5", "  Calle: 5"},
  };
  // In "Adresse 3 rue X: bis" the cut falls after the colon, so "3 rue X" goes as well and only
  // "bis" remains. What is left after a cut loses the spaces at its ends, no-break spaces
  // included. A line without a label keeps even its leading spaces and its colon, as "  Calle: 5"
  // shows.
  for (const auto& c : etiquetas) EXPECT_EQ(ContactoFoto::sinEtiqueta(c.linea), c.esperado) << c.linea;

  // The first token must be four or five ASCII digits and a word with a letter must follow: "1010
  // Wien" passes, while "28001 5" has no town and "280011 Madrid" has one digit too many.
  const struct {
    std::string linea;
    bool esperado;
  } postales[] = {
      {"28001 Madrid", true},
      {"1010 Wien", true},
      {"(28001) \u00C1vila", true},   // tokens lose their edge punctuation
      {"10115 \u0411\u0435\u0440\u043B\u0438\u043D", true},  // a letter of any script
      {"Madrid 28001", false},
      {"28001", false},
      {"123 Madrid", false},
      {"280011 Madrid", false},
      {"28001 5", false},
      {"\uFF12\uFF18\uFF10\uFF10\uFF11 Madrid", false},  // full-width digits are not ASCII
  };
  for (const auto& c : postales) EXPECT_EQ(ContactoFoto::empiezaPorPostal(c.linea), c.esperado) << c.linea;
}

// A line is considered only if it has a phone word or starts with a plus, so the nine digits after
// "Habitación" are ignored. Its runs are then tried in turn, and one with 9 to 15 digits is
// returned with its own spacing: "612 34 56 78" has 3+2+2+2 = 9. Runs of 8 and 16 digits are
// passed over and the search moves on, first along the same line and then to the next.
TEST(ContactoFotoTelefono, PhoneLinesAndTheirRuns) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> esperado;
  } casos[] = {
      {"after a phone word", {"Tel: +44 20 7946 0123"}, "+44 20 7946 0123"},
      {"the opening parenthesis is cut", {"Tel. (+44) 20-7946-0123"}, "+44) 20-7946-0123"},
      {"no phone word, no plus", {"020 7946 0123"}, nada},
      {"a leading plus, letters end the run", {"+44 20 7946 0958 ext 12"}, "+44 20 7946 0958"},
      {"8 and 16 digits, then the next line", {"Tel 1234 5678", "Phone 1234567812345678", "M\u00F3vil 612 34 56 78"},
       "612 34 56 78"},
      {"15 digits are a phone", {"tel 123456789012345"}, "123456789012345"},
      {"a word among others", {"Reservas y tel\u00E9fono: 91.234.56.78 9"}, "91.234.56.78 9"},
      {"a later run of the same line", {"Phone 12 / 600 111 222"}, "600 111 222"},
      {"no phone line", {"Hotel Sol", "Habitaci\u00F3n 912345678"}, nada},
      {"no lines", {}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::telefono(c.lineas), c.esperado) << c.nombre;
}

// A run may hold digits, spaces, hyphens, dots, parentheses and pluses; anything else ends it. It
// is then cut to start at its first digit or plus and to end at its last digit: "(+44)
// 20-7946-0123" loses only the opening parenthesis, and "+-+1-" only the final hyphen. No length
// is checked here, so "12" and "3" come out as runs and the phone search has to discard them.
TEST(ContactoFotoTelefono, RunsFromFirstDigitOrPlusToLastDigit) {
  const struct {
    std::string texto;
    std::vector<std::string> esperado;
  } casos[] = {
      {"Tel. (+44) 20-7946-0123", {"+44) 20-7946-0123"}},
      {"a 12 b (3) c", {"12", "3"}},
      {"( - ) . +", {}},                          // runs without a digit are dropped
      {"+-+1-", {"+-+1"}},
      {"1\u0301 2", {"2"}},                       // a digit with a mark separates
      {"\uFF11\uFF12 34", {"34"}},
      {"", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::tramos(c.texto), c.esperado) << c.texto;
}

TEST(ContactoFotoCorreo, FirstEmailTokenInSmallLetters) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> esperado;
  } casos[] = {
      {"after a label with a colon", {"Hotel Sol", "E-mail: Reservas@HotelSol.ES"}, "reservas@hotelsol.es"},
      {"a label glued to it makes one token", {"E-mail:Reservas@HotelSol.ES"}, nada},
      {"after a spaced label", {"Correo: Ana@Ejemplo.com."}, "ana@ejemplo.com"},
      {"the first of several", {"a@b.co x@y.zz", "c@d.ee"}, "a@b.co"},
      {"a later line", {"sin correo @", "info@sol.es"}, "info@sol.es"},
      {"none", {"ana@ejemplo", "www.sol.es"}, nada},
      {"no lines", {}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::correo(c.lineas), c.esperado) << c.nombre;
}

TEST(ContactoFotoWeb, AddressesFromTokens) {
  const struct {
    const char* nombre;
    Lineas lineas;
    std::optional<std::string> esperado;
  } casos[] = {
      {"www. gets https", {"Web: www.hotelsol.es"}, "https://www.hotelsol.es"},
      {"capital HTTPS kept", {"HTTPS://HotelSol.es/Reserva"}, "HTTPS://HotelSol.es/Reserva"},
      {"http kept", {"Visit http://sol.es today"}, "http://sol.es"},
      {"a bare domain alone", {"hotelsol.es"}, "https://hotelsol.es"},
      {"a bare domain after a word", {"Web hotelsol.es"}, nada},
      {"the search goes on to the next line", {"Web hotelsol.es", "(hotelsol.es)"}, "https://hotelsol.es"},
      {"a price alone", {"12.50"}, nada},
      {"an e-mail never", {"info@www.sol.es"}, nada},
      {"www. and one letter", {"www.a"}, nada},
      {"www. and two letters", {"www.ab"}, "https://www.ab"},
      {"first token of the first line that has one", {"Hotel Sol", "www.a.es http://b.es"}, "https://www.a.es"},
      {"no lines", {}, nada},
  };
  for (const auto& c : casos) EXPECT_EQ(ContactoFoto::web(c.lineas), c.esperado) << c.nombre;
}

TEST(ContactoFotoWeb, TokensAndDomains) {
  const struct {
    std::string ficha;
    bool sola;
    std::optional<std::string> esperado;
  } fichas[] = {
      {"WWW.Sol.ES", false, "https://WWW.Sol.ES"},
      {"www.", true, nada},
      {"Sol.ES", true, "https://Sol.ES"},
      {"Sol.ES", false, nada},
      {"http://", false, "http://"},
      {"ana@sol.es", true, nada},
      {"hotel-sol.co.uk", true, "https://hotel-sol.co.uk"},
  };
  for (const auto& c : fichas) EXPECT_EQ(ContactoFoto::webDe(c.ficha, c.sola), c.esperado) << c.ficha;

  // A domain has at least two parts joined by single dots, each of ASCII letters, digits or
  // hyphens, and the last of two or more letters only. That last rule is what keeps the price
  // "12.50" from becoming a link.
  const struct {
    std::string texto;
    bool esperado;
  } dominios[] = {
      {"sol.es", true},       {"a-b.c-d.info", true}, {"x1.io", true},   {"sol", false},
      {"sol.e", false},       {"sol.e5", false},      {"sol..es", false}, {".sol.es", false},
      {"sol.es.", false},     {"s_l.es", false},      {"s\u00F3l.es", false}, {"12.50", false},
      {"", false},            {".", false},
  };
  for (const auto& c : dominios) EXPECT_EQ(ContactoFoto::dominio(c.texto), c.esperado) << c.texto;
}

// Text is folded before its words are compared, so an entry with a capital or an accent could
// never match. The sizes are fixed as well: adding or removing a word means changing the number
// here.
TEST(ContactoFotoConjuntos, WordSetsAreFolded) {
  EXPECT_EQ(ContactoFoto::telefonos().size(), 12u);
  EXPECT_EQ(ContactoFoto::etiquetas().size(), 6u);
  EXPECT_EQ(ContactoFoto::vias().size(), 38u);
  // Each entry must come back from palabras as one word and unchanged, which also rules out
  // entries that would be split in two.
  for (const auto* conjunto : {&ContactoFoto::telefonos(), &ContactoFoto::etiquetas(), &ContactoFoto::vias()})
    for (std::string_view palabra : *conjunto)
      EXPECT_EQ(TextoFoto::palabras(palabra), std::vector<std::string>{std::string(palabra)}) << palabra;
}

}  // namespace
}  // namespace sirel
