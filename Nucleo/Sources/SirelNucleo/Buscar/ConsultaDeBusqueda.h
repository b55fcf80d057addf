// The query of one search: the words of the typed text in their comparison form, and the one
// rule that says whether a record matches it and how well. Every source scores with it, so a
// hit's level means the same in every section.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sirel {

class ConsultaDeBusqueda {
 public:
  // `texto` kept exactly as given; `palabras` are the words of its comparison form
  // (plataforma::texto::formaDeComparacion). Never fails.
  explicit ConsultaDeBusqueda(std::string_view texto);

  const std::string& texto() const { return texto_; }
  const std::vector<std::string>& palabras() const { return palabras_; }

  // The match level of a record with main text `titulo` and other searchable texts `otros`
  // (absent ones skipped), lower is better: 0 the title is the query; 1 the title begins with
  // the query; 2 every word is in the title; 3 every word is in the title and the other texts
  // together. Nothing when it does not match, and always nothing for a query without words.
  // A word of fewer than 3 characters (grapheme clusters) is in a text when some word of the
  // text begins with it; a longer one when the text holds it anywhere. The other texts are
  // folded only when the title alone does not match.
  std::optional<int> puntos(std::string_view titulo, const std::vector<std::optional<std::string>>& otros = {}) const;

  // The same query without the words in `fuera` (words in comparison form, compared exactly);
  // the others keep their order and repetitions, `texto` stays.
  ConsultaDeBusqueda sin(const std::set<std::string, std::less<>>& fuera) const;

  // Whether `palabra` is in `texto` (a comparison form) by the rule above. One scan of `texto`.
  static bool aparece(std::string_view palabra, std::string_view texto);
  // Whether every word is in `texto`. A query of many words reads `texto` once for all of
  // them, so the cost stays that of the query plus the text.
  bool todasEn(std::string_view texto) const;
  // The level 0, 1 or 2 that the title with comparison form `forma` reaches alone; nothing
  // for a query without words or a title that does not hold every word. For sources that keep
  // their forms: with the combined form (`forma`, then " " and the form of each present other
  // text), `nivelDelTitulo(forma)` else 3 when `todasEn(combinada)` is what puntos() gives.
  std::optional<int> nivelDelTitulo(std::string_view forma) const;

 private:
  struct Indice;
  std::string texto_;
  std::vector<std::string> palabras_;
  std::string unidas_;  // palabras_ joined by single spaces
  // Made for a query of many words; shared by copies.
  std::shared_ptr<const Indice> indice_;
};

}  // namespace sirel
