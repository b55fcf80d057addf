/*
 * Checks a personal vocabulary that replaces what the recogniser heard with the way the user
 * writes it. diccionario folds the terms into a map of keys, cambios looks up runs of words of a
 * text in that map, and corregir gives the text with the replacements made. The remaining tests
 * cover editing the list, the hints made from it, its JSON form and its encrypted file, which
 * opens only with the key that sealed it.
 */
#include "SirelNucleo/Funciones/Vocabulario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;

// Keeps the strings exactly as given. poner trims and refuses blanks, so padded or blank terms can
// only be set up this way.
Termino termino(std::string escrito, std::vector<std::string> comoSeOye) {
  return {Uuid::nuevo(), std::move(escrito), std::move(comoSeOye)};
}

TEST(Vocabulario, ReplacesHeardFormsByTheWrittenForm) {
  const Vocabulario v{{
      termino("C\u00E1diz", {"ca diz"}),
      termino("Nueva York", {"nueva york"}),
      termino("NY", {"york"}),
      termino("Largo", {"uno dos tres cuatro cinco", "seis siete ocho nueve"}),
      termino("COVID-19", {"covid diecinueve"}),
  }};
  struct Caso {
    std::string texto;
    std::string esperado;
  };
  // Neighbouring words are joined and folded into a key: "ca diz" gives "cadiz", which stands for
  // Cádiz. Longer runs are tried first, so "nueva york" becomes "Nueva York" before "york" can
  // become "NY". A hyphen is dropped when a term is made into a key, so "covid 19" finds COVID-19,
  // yet in the text it keeps "ca" and "diz" apart.
  const std::vector<Caso> casos = {
      {"voy a ca diz", "voy a C\u00E1diz"},
      {"voy a ca, diz", "voy a ca, diz"},              // a comma splits the window
      {"voy a ca\ndiz", "voy a ca\ndiz"},              // so does a line break
      {"voy a ca  diz", "voy a C\u00E1diz"},           // several spaces do not
      {"voy a CADIZ", "voy a C\u00E1diz"},             // the written form is a key too
      {"ca-diz", "ca-diz"},                            // a hyphen splits the window too
      {"\u00BFca diz?", "\u00BFC\u00E1diz?"},             // punctuation around a match stays
      {"nueva york", "Nueva York"},                    // longest window first
      {"en york", "en NY"},
      {"seis siete ocho nueve", "Largo"},              // four words are joined
      {"uno dos tres cuatro cinco", "uno dos tres cuatro cinco"},  // five are not
      {"el covid 19 y el Covid diecinueve", "el COVID-19 y el COVID-19"},
      {"", ""},
      {"nada que ver", "nada que ver"},
  };
  for (const Caso& c : casos) EXPECT_EQ(v.corregir(c.texto), c.esperado) << c.texto;
  EXPECT_EQ(Vocabulario{}.corregir("ca diz"), "ca diz");
}

TEST(Vocabulario, MapOfHeardFormsFollowsTheTerms) {
  Vocabulario v{{
      termino(" \tC\u00E1diz\t", {"ca diz", "", "--"}),
      termino("  ", {"nada"}),                      // a blank written form gives nothing
      termino("Cadis", {"ca-diz"}),                  // a later term wins the same key
      termino("COVID 19", {}),
  }};
  const Vocabulario::Claves claves = v.diccionario();
  // Cádiz first claims "cadiz", then the "ca-diz" of Cadis folds to the same key and overwrites
  // it. The heard forms "" and "--" have no letters or digits and add no key.
  EXPECT_EQ(claves, (Vocabulario::Claves{{"cadiz", "Cadis"}, {"cadis", "Cadis"}, {"covid19", "COVID 19"}}));

  const std::string texto = "De ca diz, a C\u00E1diz.";
  const std::vector<Vocabulario::Reemplazo> cambios = Vocabulario::cambios(texto, claves);
  ASSERT_EQ(cambios.size(), 2u);
  // Ranges refer to the original text, so the replacement of one match does not shift the next.
  EXPECT_EQ(cambios[0].rango.en(texto), "ca diz");
  EXPECT_EQ(cambios[1].rango.en(texto), "C\u00E1diz");
  EXPECT_EQ(cambios[1].escrito, "Cadis");
}

TEST(Vocabulario, AddsTrimmedTermsAndRemovesById) {
  Vocabulario v;
  // Nothing is added when the written form is blank, even with a heard form given.
  v.poner("   ", {"algo"});
  EXPECT_TRUE(v.terminos.empty());
  v.poner("  C\u00E1diz \n", {"", "  ca diz  ", "\t"});
  // The same written form may be added twice; only the ids tell the two terms apart.
  v.poner("C\u00E1diz", {});
  ASSERT_EQ(v.terminos.size(), 2u);
  EXPECT_EQ(v.terminos[0].escrito, "C\u00E1diz");
  EXPECT_EQ(v.terminos[0].comoSeOye, std::vector<std::string>{"ca diz"});
  EXPECT_NE(v.terminos[0].id, v.terminos[1].id);
  // Copied before quitar, because removing the first term moves this one to index 0.
  const Uuid segundo = v.terminos[1].id;
  v.poner("Madrid", {});
  v.quitar(v.terminos[0].id);
  ASSERT_EQ(v.terminos.size(), 2u);
  EXPECT_EQ(v.terminos[0].id, segundo);
  EXPECT_EQ(v.terminos[1].escrito, "Madrid");
}

TEST(Vocabulario, HintsListEachWrittenFormOnce) {
  const Vocabulario v{{termino("C\u00E1diz", {}), termino(" cadiz ", {}), termino("", {}),
                       termino("Ribera del Duero", {"ribera"})}};
  // " cadiz " folds to the same key as "Cádiz", so only the first spelling is listed. Heard forms
  // such as "ribera" are not hints.
  EXPECT_EQ(v.pistas(), (std::vector<std::string>{"C\u00E1diz", "Ribera del Duero"}));
  EXPECT_EQ(v.pistaParaWhisper(), "C\u00E1diz, Ribera del Duero.");
  // With no terms the hint is empty, not a lone full stop.
  EXPECT_EQ(Vocabulario{}.pistaParaWhisper(), "");
}

TEST(Vocabulario, CodesEveryKeyAndRequiresThemAll) {
  // The id is read in lower case and written in upper case.
  const Vocabulario v{{{*Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), "C\u00E1diz", {"ca diz", "cadi"}}}};
  const std::string texto = plataforma::json::codificar(v);
  EXPECT_EQ(texto,
            "{\"terminos\":[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"escrito\":\"C\u00E1diz\","
            "\"comoSeOye\":[\"ca diz\",\"cadi\"]}]}");
  EXPECT_EQ(plataforma::json::decodificar<Vocabulario>(texto), v);
  EXPECT_FALLO(plataforma::json::decodificar<Vocabulario>("{}"), plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Vocabulario>(
                   R"({"terminos":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","escrito":"x"}]})"),
               plataforma::json::ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<Vocabulario>(
                   R"({"terminos":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","escrito":"x","comoSeOye":[1]}]})"),
               plataforma::json::ErrorJSON::tipoEquivocado);
}

TEST(Vocabulario, SealedStoreRoundTripsAndOpensUnderItsKeyOnly) {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  // The key is made on the first request and found again under the same name; the reopening below
  // depends on that.
  const Cifrado cifrado = Cifrado::desdeBytes(llaves.llaveCreadaSiFalta("pruebas"));
  const FicheroCifrado<Vocabulario> almacen = Vocabulario::almacen(t.ruta(), cifrado);
  EXPECT_EQ(almacen.fichero(), t / "vocabulario.sirel");
  // A file that does not exist yet reads as nullopt, while one sealed with another key is an
  // error.
  EXPECT_EQ(almacen.leer(), std::nullopt);

  Vocabulario v;
  v.poner("C\u00E1diz", {"ca diz"});
  almacen.guardar(v);
  EXPECT_EQ(Vocabulario::almacen(t.ruta(), Cifrado::desdeBytes(llaves.llaveCreadaSiFalta("pruebas"))).leer(), v);
  EXPECT_FALLO(Vocabulario::almacen(t.ruta(), Cifrado::desdeBytes(Cifrado::llaveNueva())).leer(),
               ErrorCifrado::noSeAbre);
}

}  // namespace
