// Scoring one reading aloud: the sentence the learner was given against what speech
// recognition heard, word by word (character by character for languages written without
// spaces), each expected word marked as said well or not, with 0 to 100 points, a verdict and
// a short message. Case and diacritics do not count. Pure value code; any thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel::Pronunciacion {

// One expected word and its mark.
struct Palabra {
  std::int64_t id = 0;  // position in the expected sentence, from 0
  std::string texto;    // as written in the expected sentence
  bool bien = false;    // said well

  friend bool operator==(const Palabra&, const Palabra&) = default;
};

struct Resultado {
  int puntos = 0;                 // 0 to 100
  std::vector<Palabra> palabras;  // every expected word, in order

  friend bool operator==(const Resultado&, const Resultado&) = default;
};

enum class Veredicto { muyBien, casi, otraVez };

// A piece of a text: as written, and folded for case and diacritics, which is what compares.
struct Trozo {
  std::string texto;
  std::string normal;

  friend bool operator==(const Trozo&, const Trozo&) = default;
};

// The language parts ("zh", "ja", "ko", "th") scored by characters instead of words.
const std::set<std::string>& sinEspacios();

// The pieces of `texto`: by words (Palabras::trocear), or, when `porCaracteres`, each
// user-perceived character that is a letter or a number, any script; the rest is dropped.
std::vector<Trozo> trozos(std::string_view texto, bool porCaracteres);

// Every expected piece is wrong where the word diff of the folded pieces removes or replaces
// it; every heard piece inserted beyond those replaced costs 25 points divided by the number of
// expected pieces. Points are (100 × right − 25 × extra) ÷ expected, truncated, never below 0;
// 0 with no words when `esperado` has no piece, and 0 (every word wrong) when `oido` has none.
Resultado puntuar(std::string_view esperado, std::string_view oido, const Idioma& idioma);

// muyBien from 90 points, casi from 60 to 89, otraVez below 60.
Veredicto veredicto(int puntos);

// The message for the learner, in the user's language. "En rojo" means the words not said well.
std::string frase(Veredicto veredicto);

}  // namespace sirel::Pronunciacion
