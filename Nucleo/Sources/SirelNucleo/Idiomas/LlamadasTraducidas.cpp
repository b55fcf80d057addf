/*
 * Checks languages against a fixed set of full tags, so the region counts as much as the language.
 */
#include "SirelNucleo/Idiomas/LlamadasTraducidas.h"

namespace sirel {

const std::set<std::string, std::less<>>& LlamadasTraducidas::codigos() {
  static const std::set<std::string, std::less<>> conjunto{"de-DE", "zh-CN", "ko-KR", "es-ES", "fr-FR",
                                                           "en-US", "it-IT", "ja-JP", "pt-BR"};
  return conjunto;
}

bool LlamadasTraducidas::admite(const Idioma& idioma) { return codigos().contains(idioma.codigo); }

bool LlamadasTraducidas::admite(const Idioma& uno, const Idioma& otro) {
  // Inequality compares both code and name; the two membership tests look at the code alone.
  return uno != otro && admite(uno) && admite(otro);
}

}  // namespace sirel
