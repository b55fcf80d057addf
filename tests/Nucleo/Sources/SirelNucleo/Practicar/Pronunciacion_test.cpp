/*
 * Pins down how a sentence read aloud is scored against the text heard, how text is cut into
 * comparable pieces, and how a score turns into a verdict and its message. The main table runs
 * puntuar on a sentence, what was heard and a language, then compares the points and one
 * right-or-wrong mark per expected word. The later tests look at the parts of that result: the
 * position and written form each word keeps, the folded form used for comparing, and the two score
 * limits.
 */
#include "SirelNucleo/Practicar/Pronunciacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sirel;
using namespace sirel::Pronunciacion;

const Idioma kEspanol{"es-ES", "Español"};
const Idioma kChino{"zh-CN", "Chino"};

// Reduces a result to its marks in word order, so a table row can state them as a plain list of 1
// and 0.
std::vector<bool> marcas(const Resultado& r) {
  std::vector<bool> salida;
  for (const Palabra& p : r.palabras) salida.push_back(p.bien);
  return salida;
}

TEST(Pronunciacion, ScoresByTheRules) {
  struct Fila {
    const char* nombre;
    const char* esperado;
    const char* oido;
    // A row may bind this reference to a temporary, as the Japanese one does, because brace
    // initialization of an aggregate keeps the temporary alive as long as the array. Giving Fila a
    // constructor would lose that.
    const Idioma& idioma;
    int puntos;
    std::vector<bool> bien;
  } filas[] = {
      {"case and accents do not count", "Me gusta la fruta", "me gusta la fruta", kEspanol, 100, {1, 1, 1, 1}},
      {"accents on either side", "Él está aquí", "el esta AQUI", kEspanol, 100, {1, 1, 1}},
      {"a missing word is wrong", "Me gusta la fruta", "me gusta fruta", kEspanol, 75, {1, 1, 0, 1}},
      {"a replaced word is wrong, not extra", "Me gusta la fruta", "me gusta la fresa", kEspanol, 75, {1, 1, 1, 0}},
      {"an extra word costs 25 / n", "Me gusta la fruta", "me gusta mucho la fruta", kEspanol, 93, {1, 1, 1, 1}},
      {"two extra words", "Me gusta la fruta", "me gusta la fruta roja y", kEspanol, 87, {1, 1, 1, 1}},
      {"a word replaced by two is wrong, one extra",
       "Me gusta la fruta",
       "me gusta la fresa roja",
       kEspanol,
       68,
       {1, 1, 1, 0}},
      {"many extra words stop at 0", "Hola", "hola a b c d e", kEspanol, 0, {1}},
      {"nothing heard", "Me gusta la fruta", "", kEspanol, 0, {0, 0, 0, 0}},
      {"only punctuation heard", "Me gusta la fruta", "¿?", kEspanol, 0, {0, 0, 0, 0}},
      {"nothing to read", "¿?", "hola", kEspanol, 0, {}},
      {"nothing to read nor heard", "", "", kEspanol, 0, {}},
      {"zh-CN by characters", "你好吗", "你好", kChino, 66, {1, 1, 0}},
      {"punctuation is no character token", "你好吗？", "你好吗", kChino, 100, {1, 1, 1}},
      {"ja, ko and th by characters too", "ありがとう", "ありがと", Idioma{"ja-JP", "Japonés"}, 80, {1, 1, 1, 1, 0}},
      {"the same text in Spanish is one word", "你好吗", "你好", kEspanol, 0, {0}},
  };
  // The points agree with (100 * right - 25 * extra) / n, cut down to a whole number and never
  // below 0. With n = 4, one extra word gives 100 - 6.25 = 93, and three right plus one extra
  // gives 75 - 6.25 = 68. With n = 1, five extras would cost 125, so the score stops at 0.
  for (const Fila& f : filas) {
    const Resultado r = puntuar(f.esperado, f.oido, f.idioma);
    EXPECT_EQ(r.puntos, f.puntos) << f.nombre;
    EXPECT_EQ(marcas(r), f.bien) << f.nombre;
  }
}

TEST(Pronunciacion, WordsKeepTheirPositionAndWrittenForm) {
  // The missed "el" keeps its place 2 and is marked wrong, so later words don't shift. Accents and
  // the question marks don't count, which leaves 3 of 4 right, or 75.
  const Resultado r = puntuar("¿Dónde está el baño?", "donde esta baño", kEspanol);
  const std::vector<Palabra> esperadas{{0, "Dónde", true}, {1, "está", true}, {2, "el", false}, {3, "baño", true}};
  EXPECT_EQ(r, (Resultado{75, esperadas}));
}

TEST(Pronunciacion, PiecesByWordsAndByCharacters) {
  // Each piece pairs the written form with the folded one. The hyphen separates words as the comma
  // does, while a digit stays in its word.
  EXPECT_EQ(trozos("Él, 2x-Ñu", false), (std::vector<Trozo>{{"Él", "el"}, {"2x", "2x"}, {"Ñu", "nu"}}));
  // A letter with its combining accent is one character; symbols and spaces are dropped.
  EXPECT_EQ(trozos("Á好 e\u0301！€3", true),
            (std::vector<Trozo>{{"Á", "a"}, {"好", "好"}, {"e\u0301", "e"}, {"3", "3"}}));
  EXPECT_EQ(sinEspacios(), (std::set<std::string>{"ja", "ko", "th", "zh"}));
}

TEST(Pronunciacion, VerdictThresholdsAndMessages) {
  // Both sides of each limit are tried: 90 and 60 already belong to the better verdict.
  const std::pair<int, Veredicto> filas[] = {{100, Veredicto::muyBien}, {90, Veredicto::muyBien},
                                             {89, Veredicto::casi},     {60, Veredicto::casi},
                                             {59, Veredicto::otraVez},  {0, Veredicto::otraVez}};
  for (const auto& [puntos, esperado] : filas) EXPECT_EQ(veredicto(puntos), esperado) << puntos;
  EXPECT_EQ(frase(Veredicto::muyBien), "¡Muy bien! Se te entiende perfectamente.");
  EXPECT_EQ(frase(Veredicto::casi), "Casi. Escucha otra vez las palabras en rojo y repite.");
  EXPECT_EQ(frase(Veredicto::otraVez), "Vamos otra vez: escúchala despacio y repítela.");
}

}  // namespace
