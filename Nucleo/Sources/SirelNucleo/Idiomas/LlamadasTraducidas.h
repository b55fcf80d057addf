// The languages that translated calls accept.
#pragma once

#include <set>
#include <string>

#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

struct LlamadasTraducidas {
  // The 9 accepted language tags ("pt-BR" is one, "pt-PT" is not).
  static const std::set<std::string, std::less<>>& codigos();

  // Its code is one of `codigos()`, exactly.
  static bool admite(const Idioma& idioma);
  // Two different languages, both accepted.
  static bool admite(const Idioma& uno, const Idioma& otro);
};

}  // namespace sirel
