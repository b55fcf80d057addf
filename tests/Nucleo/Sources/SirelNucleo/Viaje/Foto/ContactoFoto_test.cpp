#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"

#include <gtest/gtest.h>

#include <string>

namespace sirel {
namespace {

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

}  // namespace
}  // namespace sirel
