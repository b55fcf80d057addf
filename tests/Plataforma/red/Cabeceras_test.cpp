/*
 * Exercises a list of HTTP header fields that checks each name and value as it is added. Accepted
 * fields stay in order with their spelling and are looked up without regard to ASCII case. A
 * refused one throws an error naming the bad half, name or value, and leaves the list unchanged.
 */
#include "Plataforma/red/Cabeceras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using plataforma::red::Cabecera;
using plataforma::red::Cabeceras;
using plataforma::red::ErrorDePeticion;

TEST(Cabeceras, KeepsTheOrderWrittenAndFindsNamesWhateverTheirCase) {
  Cabeceras cabeceras;
  cabeceras.anadir("Content-Type", "application/json");
  cabeceras.anadir("x-api-key", "clave");
  cabeceras.anadir("Accept", "*/*");
  cabeceras.anadir("X-Api-Key", "otra");
  // A second field of the same name is stored beside the first, neither merged with it nor
  // replacing it.
  EXPECT_EQ(cabeceras.campos(), (std::vector<Cabecera>{{"Content-Type", "application/json"},
                                                       {"x-api-key", "clave"},
                                                       {"Accept", "*/*"},
                                                       {"X-Api-Key", "otra"}}));
  EXPECT_EQ(cabeceras.valor("content-type"), "application/json");
  EXPECT_EQ(cabeceras.valor("X-API-KEY"), "clave");  // the first of two
  EXPECT_EQ(cabeceras.valor("Authorization"), std::nullopt);
  // One letter short of a stored name: lookup compares whole names, not prefixes.
  EXPECT_EQ(cabeceras.valor("Content-Typ"), std::nullopt);
  // Only ASCII letters fold: "K" (Kelvin sign) is not "k".
  EXPECT_EQ(cabeceras.valor("x-api-\u212Aey"), std::nullopt);
}

TEST(Cabeceras, AcceptsValuesThatAreOneLine) {
  // Outer spaces must survive untrimmed, and a tab is allowed although it is a control character.
  // The last value is not valid UTF-8, so values are handled as bytes rather than decoded text.
  for (const std::string& valor : std::vector<std::string>{
           "", "Bearer sk-abc", " espacios y\ttabuladores ", "ma\u00F1ana \u00E9\u00F1", "\x80\xff"}) {
    Cabeceras cabeceras;
    cabeceras.anadir("X", valor);
    EXPECT_EQ(cabeceras.valor("x"), valor);
  }
}

TEST(Cabeceras, RefusesFieldsThatWouldSplitOrBreakAHeader) {
  struct Caso {
    const char* porque;
    std::string nombre;
    std::string valor;
    ErrorDePeticion error;
  };
  // The NUL row passes its length, 3, because a string built from the bare literal would stop at
  // "k" and be a valid value.
  const std::vector<Caso> casos = {
      {"key pasted with a line break", "Authorization", "Bearer sk-abc\n", ErrorDePeticion::valorDeCabecera},
      {"carriage return alone", "x-api-key", "a\rb", ErrorDePeticion::valorDeCabecera},
      {"a second header smuggled in", "x-api-key", "k\r\nHost: otro", ErrorDePeticion::valorDeCabecera},
      {"NUL cuts the value in C", "x-api-key", std::string("k\0z", 3), ErrorDePeticion::valorDeCabecera},
      {"vertical tab", "x-api-key", "sk-abc\v", ErrorDePeticion::valorDeCabecera},
      {"form feed", "x-api-key", "sk\fabc", ErrorDePeticion::valorDeCabecera},
      {"DEL", "x-api-key", "sk-abc\x7f", ErrorDePeticion::valorDeCabecera},
      {"another C0 control", "x-api-key", "\x01sk-abc", ErrorDePeticion::valorDeCabecera},
      {"empty name", "", "v", ErrorDePeticion::nombreDeCabecera},
      {"colon in the name", "Host:", "v", ErrorDePeticion::nombreDeCabecera},
      {"space in the name", "Content Type", "v", ErrorDePeticion::nombreDeCabecera},
      {"line break in the name", "X\r\nY", "v", ErrorDePeticion::nombreDeCabecera},
      {"non-ASCII name", "Contrase\u00F1a", "v", ErrorDePeticion::nombreDeCabecera},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    // Starts with one good field, so the check after the refusal can tell an untouched list from
    // one that was emptied or half extended.
    Cabeceras cabeceras{{"Accept", "*/*"}};
    EXPECT_FALLO(cabeceras.anadir(c.nombre, c.valor), c.error);
    EXPECT_EQ(cabeceras.campos(), (std::vector<Cabecera>{{"Accept", "*/*"}}));  // left as it was
  }
  // The list constructor applies the same checks, and one bad field fails the whole construction
  // even after a good one. The outer parentheses keep the commas inside the braces from splitting
  // the macro's arguments.
  EXPECT_FALLO((Cabeceras{{"A", "1"}, {"B", "2\n"}}), ErrorDePeticion::valorDeCabecera);
}

TEST(Cabeceras, DoesNotQuoteARefusedValueInItsMessage) {
  try {
    // The refused value holds a key, and exception messages tend to be logged or shown.
    Cabeceras().anadir("Authorization", "Bearer sk-secreta\n");
    FAIL() << "did not throw";
  } catch (const plataforma::base::Fallo<ErrorDePeticion>& fallo) {
    EXPECT_EQ(std::string(fallo.what()).find("sk-secreta"), std::string::npos) << fallo.what();
  }
}

}  // namespace
