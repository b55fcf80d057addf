// Telling the language of a text: up to three ranked hypotheses with their share of the text,
// and the dominant language. Languages are tags whose part before any "-" is an ISO 639 code
// ("es", "en", "zh-Hant"). A seam with one implementation over CLD2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::idioma {

struct Hipotesis {
  std::string idioma;
  double probabilidad = 0;  // 0 to 1
  friend bool operator==(const Hipotesis&, const Hipotesis&) = default;
};

struct Reconocimiento {
  std::optional<std::string> dominante;
  std::vector<Hipotesis> hipotesis;  // at most three, the likeliest first
  friend bool operator==(const Reconocimiento&, const Reconocimiento&) = default;
};

class ReconocedorDeIdioma {
 public:
  virtual ~ReconocedorDeIdioma() = default;
  // Never throws; a text in no language it knows gives no dominant language and no hypotheses.
  virtual Reconocimiento reconocer(std::string_view texto) const = 0;
};

// CLD2 over the whole text as plain text (ill-formed UTF-8 read with U+FFFD in its place); a
// hypothesis's probability is the share of the text's letters CLD2 gives that language.
class ReconocedorCLD2 : public ReconocedorDeIdioma {
 public:
  Reconocimiento reconocer(std::string_view texto) const override;
};

}  // namespace plataforma::idioma
