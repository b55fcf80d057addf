// The built-in material of read-aloud practice, in Spanish: short sentences per level, one
// reading text per level, the cut of a text into the sentences of a batch, and common verbs with
// an example each. Fixed tables; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Practicar/PerfilDePractica.h"

namespace sirel::BancoDePractica {

struct Verbo {
  std::string infinitivo;
  std::string ejemplo;  // a short sentence with the verb

  const std::string& id() const { return infinitivo; }
  friend bool operator==(const Verbo&, const Verbo&) = default;
};

// The sentences of `nivel`, from short ones in the present up: 6 for a1, 5 for the others.
std::vector<std::string> frases(NivelMCER nivel);
// The reading text of `nivel`, two to four sentences.
std::string_view lectura(NivelMCER nivel);
// 14 common verbs, from "ser" to "buscar".
const std::vector<Verbo>& verbos();

// The sentences of `texto` by the Unicode sentence boundaries, each trimmed of white space and
// line breaks, blank ones left out; when none is left, the whole text trimmed as the only one,
// or none for a blank text.
std::vector<std::string> oraciones(std::string_view texto);

}  // namespace sirel::BancoDePractica
