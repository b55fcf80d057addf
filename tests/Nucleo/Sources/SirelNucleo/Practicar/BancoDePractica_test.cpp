/*
 * Checks the built-in practice material: sentences and a reading text for each level, a list of
 * verbs, and the splitter that cuts a text into sentences. Expected values sit in tables that a
 * loop walks, mostly naming the level or text when a check fails. The splitter is run over the
 * bank sentences and the reading texts as well as over short inputs of its own, so a change to it
 * can fail several tests here.
 */
#include "SirelNucleo/Practicar/BancoDePractica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace {

using namespace sirel;
using namespace sirel::BancoDePractica;

// Compares whole strings, so a sentence that differs just in an accent or in its final mark does
// not count as present.
bool contiene(const std::vector<std::string>& lista, const std::string& frase) {
  return std::find(lista.begin(), lista.end(), frase) != lista.end();
}

TEST(BancoDePractica, SentenceBanksByLevel) {
  struct Fila {
    NivelMCER nivel;
    std::size_t cuantas;
    const char* una;
  } filas[] = {
      {NivelMCER::a1, 6, "¿Dónde está el baño?"},
      {NivelMCER::a2, 5, "¿A qué hora abre la tienda?"},
      {NivelMCER::b1, 5, "Si tengo tiempo, te llamo esta noche."},
      {NivelMCER::b2, 5, "Te lo diría si lo supiera."},
      {NivelMCER::c1, 5, "No es que no quiera ayudarte, es que no puedo."},
      {NivelMCER::c2, 5, "Huelga decir que la decisión no fue en absoluto sencilla."},
  };
  // Stops the test when a level has no row, because the loop walks the rows and would pass over
  // that level unnoticed.
  ASSERT_EQ(std::size(filas), kNivelesMCER.size());
  for (const Fila& f : filas) {
    const std::vector<std::string> banco = frases(f.nivel);
    EXPECT_EQ(banco.size(), f.cuantas) << valorCrudo(f.nivel);
    EXPECT_TRUE(contiene(banco, f.una)) << valorCrudo(f.nivel);
    for (const std::string& frase : banco) {
      // Each is one sentence, as a batch cut from it would hold it.
      EXPECT_EQ(oraciones(frase), std::vector<std::string>{frase}) << frase;
      EXPECT_TRUE(plataforma::texto::esUtf8(frase)) << frase;
    }
  }
}

TEST(BancoDePractica, ReadingTextsByLevel) {
  struct Fila {
    NivelMCER nivel;
    std::size_t bytes;
    const char* exacto;
  } filas[] = {
      {NivelMCER::a1, 98, nullptr},
      {NivelMCER::a2, 130,
       "El domingo pasado fuimos al parque. Hacía sol y comimos bocadillos bajo un árbol. Después jugamos con la "
       "pelota hasta la tarde."},
      {NivelMCER::b1, 172, nullptr},
      {NivelMCER::b2, 169,
       "Cada vez más personas eligen la bicicleta para ir al trabajo. No solo es más barata que el coche, sino que "
       "además ayuda a reducir la contaminación y mejora la salud."},
      {NivelMCER::c1, 173, nullptr},
      {NivelMCER::c2, 201, nullptr},
  };
  // Sizes count bytes, not letters: in UTF-8 "Hacía" has five letters but takes six bytes. Rows
  // with a null exacto check just the length and the number of sentences, which must be from two
  // to four.
  for (const Fila& f : filas) {
    const std::string_view texto = lectura(f.nivel);
    EXPECT_EQ(texto.size(), f.bytes) << valorCrudo(f.nivel);
    if (f.exacto) {
      EXPECT_EQ(texto, f.exacto);
    }
    const std::size_t cuantas = oraciones(texto).size();
    EXPECT_GE(cuantas, 2u) << valorCrudo(f.nivel);
    EXPECT_LE(cuantas, 4u) << valorCrudo(f.nivel);
  }
  EXPECT_EQ(
      oraciones(lectura(NivelMCER::a2)),
      (std::vector<std::string>{"El domingo pasado fuimos al parque.", "Hacía sol y comimos bocadillos bajo un árbol.",
                                "Después jugamos con la pelota hasta la tarde."}));
}

TEST(BancoDePractica, Verbs) {
  const char* infinitivos[] = {"ser",   "estar",  "tener", "ir",    "hacer",     "querer",   "poder",
                               "decir", "hablar", "comer", "vivir", "necesitar", "entender", "buscar"};
  const std::vector<Verbo>& lista = verbos();
  // An assert, because the loop takes its bound from lista and uses the same index on infinitivos.
  ASSERT_EQ(lista.size(), std::size(infinitivos));
  for (std::size_t i = 0; i < lista.size(); ++i) {
    EXPECT_EQ(lista[i].infinitivo, infinitivos[i]);
    EXPECT_EQ(lista[i].id(), infinitivos[i]);
    EXPECT_FALSE(lista[i].ejemplo.empty()) << infinitivos[i];
  }
  EXPECT_EQ(lista[0], (Verbo{"ser", "Soy estudiante."}));
  EXPECT_EQ(lista[6], (Verbo{"poder", "¿Puedo pasar?"}));
  EXPECT_EQ(lista[12], (Verbo{"entender", "No entiendo esta palabra."}));
}

TEST(BancoDePractica, SentencesOfAText) {
  struct Fila {
    const char* texto;
    std::vector<std::string> oraciones;
  } filas[] = {
      {"Hola. ¿Qué tal?", {"Hola.", "¿Qué tal?"}},
      {"  ¡Hola!   ¿Vienes?\n\nSí.  ", {"¡Hola!", "¿Vienes?", "Sí."}},
      {"Uno\nDos", {"Uno", "Dos"}},
      {"  sin punto final ", {"sin punto final"}},
      {"", {}},
      {" \n\t ", {}},
  };
  // A line break ends a sentence even without a full stop, so "Uno" and "Dos" on separate lines
  // give two. Outer blanks are trimmed, unfinished text is kept, and blank input gives an empty
  // list, not one empty string.
  for (const Fila& f : filas) EXPECT_EQ(oraciones(f.texto), f.oraciones) << f.texto;
}

}  // namespace
