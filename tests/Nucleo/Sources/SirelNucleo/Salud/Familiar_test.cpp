/*
 * Checks a contact's behaviour from stored text to usable values. `llamar` and `escribir` turn
 * free text into a link or nothing, and their tables pair each input with the expected link or a
 * null pointer. The name and phone tests change a copy of one sample contact to see which texts
 * count as blank. The last test takes that sample through JSON and back, drops its keys one at a
 * time, and checks that equality and hashing agree.
 */
#include "SirelNucleo/Salud/Familiar.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
namespace json = plataforma::json;

// `desdeTexto` gives an optional, dereferenced here because the literal is well formed. It is in
// lower case, whereas the JSON below must show it in capitals.
const Uuid kId = *Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");

// The fields are filled by position, and six of them are strings in a row, so reordering the
// struct would still compile and silently swap values.
Familiar ana() { return Familiar{kId, "Ana", "Gómez Ruiz", "ana@example.com", "Calle Mayor 1", "600 000 001", "", true}; }

TEST(Familiar, LlamarKeepsDigitsAndALeadingPlusWithin3To15) {
  // The limits of 3 and 15 count digits and not the plus, so "+12" fails and a plus with 15 digits
  // passes. Spaces, hyphens, parentheses and full stops are dropped; any other character rejects
  // the whole text instead of being skipped.
  const std::pair<const char*, const char*> casos[] = {
      // text, link (nullptr: none)
      {"+34 600-123-456 78", "tel:+3460012345678"},
      {"(91).123.45.67", "tel:911234567"},
      {"112", "tel:112"},
      {"123456789012345", "tel:123456789012345"},
      {"+123456789012345", "tel:+123456789012345"},
      {"  600 000 001  ", "tel:600000001"},  // spaces go wherever they stand
      {"12", nullptr},
      {"1234567890123456", nullptr},
      {"+12", nullptr},
      {"600/000/001", nullptr},
      {"600 000 00a", nullptr},
      {"600\t000", nullptr},
      {"600000\n", nullptr},
      {"600+000", nullptr},  // a plus that does not lead
      {"++600000", nullptr},
      {"", nullptr},
      {"+", nullptr},
      {"\u0661\u0662\u0663", nullptr},  // digits, but not ASCII ones
      {"600\u00A0000", nullptr},        // a no-break space is not a space taken out
      {"6 \u0301 00", nullptr},         // a combining mark left behind
  };
  for (const auto& [texto, enlace] : casos) {
    const auto url = Familiar::llamar(texto);
    if (enlace) {
      ASSERT_TRUE(url) << texto;
      EXPECT_EQ(url->texto(), enlace) << texto;
    } else {
      // The message is built only if the expectation fails, which is when `url` has a value, so
      // dereferencing it there is valid.
      EXPECT_FALSE(url) << texto << " gave " << url->texto();
    }
  }
}

TEST(Familiar, EscribirTakesOneAtWithANameBeforeAndAFullStopAfter) {
  // Spaces and tabs are trimmed from the ends before the checks, but a space inside still refuses
  // the address. So do a percent sign, which would start an escape in a link, and letters outside
  // ASCII.
  const std::pair<const char*, const char*> casos[] = {
      {"  ana@example.com\t", "mailto:ana@example.com"},
      {"a.b_c+d-e@sub.example.es", "mailto:a.b_c+d-e@sub.example.es"},
      {"ana@example.", "mailto:ana@example."},  // the full stop may stand anywhere after the at sign
      {"ana@.com", "mailto:ana@.com"},
      {"ana@@example.com", nullptr},
      {"ana@b@example.com", nullptr},
      {"@example.com", nullptr},
      {"ana@example", nullptr},
      {"ana.example.com", nullptr},
      {"ana gomez@example.com", nullptr},
      {"ana%40@example.com", nullptr},
      {"anaé@example.com", nullptr},
      {"ana@example.com\n", nullptr},  // line breaks are not trimmed
      {"", nullptr},
  };
  for (const auto& [texto, enlace] : casos) {
    const auto url = Familiar::escribir(texto);
    if (enlace) {
      ASSERT_TRUE(url) << texto;
      EXPECT_EQ(url->texto(), enlace) << texto;
    } else {
      EXPECT_FALSE(url) << texto << " gave " << url->texto();
    }
  }
}

TEST(Familiar, FullNameAndPhonesSkipBlankTextsAndKeepTheRestAsStored) {
  Familiar f = ana();
  f.nombre = " Ana\t";
  // A no-break space counts as blank here, so the surname and its separator are left out, although
  // `llamar` refuses the same character.
  f.apellidos = "\u00A0";
  EXPECT_EQ(f.nombreCompleto(), "Ana");
  f.nombre = "";
  f.apellidos = "";
  EXPECT_EQ(f.nombreCompleto(), "");

  f.telefono1 = "   ";
  f.telefono2 = "600 000 002 ";
  // Blankness decides whether a phone is listed, but the text itself is not trimmed: the space at
  // its end stays.
  EXPECT_EQ(f.telefonos(), std::vector<std::string>{"600 000 002 "});
  f.telefono1 = "\t112";
  EXPECT_EQ(f.telefonos(), (std::vector<std::string>{"\t112", "600 000 002 "}));
  f.telefono1 = "";
  f.telefono2 = "\n";  // a line break is not blank
  EXPECT_EQ(f.telefonos(), std::vector<std::string>{"\n"});
}

TEST(Familiar, CodesEveryKeyAndRefusesAContactThatLacksOne) {
  const Familiar f = ana();
  EXPECT_EQ(json::codificar(f),
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","nombre":"Ana","apellidos":"Gómez Ruiz",)"
            R"("correo":"ana@example.com","direccion":"Calle Mayor 1","telefono1":"600 000 001","telefono2":"",)"
            R"("emergencia":true})");
  EXPECT_EQ(json::decodificar<Familiar>(json::codificar(f)), f);
  for (const char* clave : {"id", "nombre", "apellidos", "correo", "direccion", "telefono1", "telefono2", "emergencia"}) {
    // Parsed afresh in each round, so exactly one key is missing at a time. "telefono2" is
    // required too, even though its value here is empty.
    json::Json j = json::analizar(json::codificar(f));
    j.erase(clave);
    SCOPED_TRACE(clave);
    EXPECT_FALLO(json::decodificar<std::vector<Familiar>>(json::texto(json::Json::array({j}))), ErrorJSON::faltaClave);
  }
  json::Json j = json::analizar(json::codificar(f));
  // A number does not stand in for a boolean, not even 1.
  j["emergencia"] = 1;
  EXPECT_FALLO(json::decodificar<Familiar>(json::texto(j)), ErrorJSON::tipoEquivocado);

  // Equal contacts hash alike; any field tells them apart.
  Familiar otro = f;
  EXPECT_EQ(std::hash<Familiar>{}(otro), std::hash<Familiar>{}(f));
  otro.emergencia = false;
  EXPECT_NE(otro, f);
  // The second `f` is equal to the first and is dropped, while `otro` differs in one flag and
  // stays, leaving two.
  EXPECT_EQ((std::unordered_set<Familiar>{f, otro, f}.size()), 2u);
}

}  // namespace
