// The supported languages: a language as a tag and its Spanish name, the fixed table of the 20
// supported ones with its lookups, and the name of a language for readers of a locale.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

struct Idioma {
  std::string codigo;  // language part, "-", region: "es-ES"
  std::string nombre;  // Spanish name, capitalised: "Inglés"

  const std::string& id() const { return codigo; }

  // The text of `codigo` before its first "-" ("zh" for "zh-CN"); all of it when it has none.
  std::string base() const;
  // The last non-empty piece of `codigo` between "-", lowercased ("br" for "pt-BR"); empty when
  // there is none.
  std::string pais() const;
  // `nombre` with its first character lowercased: "portugués (Brasil)".
  std::string enMinusculaEnEspanol() const;
  // "al inglés".
  std::string conArticulo() const;
  // The name for the user's current locale, as it stands inside a sentence, or on its own.
  std::string enMinuscula() const;
  std::string visible() const;

  // The name of `idioma` for readers of `locale` (an identifier such as "es_MX" or "en-US").
  // Spanish readers get `nombre`, lowercased first when `aislado`; others get the locale's own
  // name for `codigo`, capitalised first unless `aislado`, or the Spanish form when the locale
  // has none.
  static std::string enIdioma(const Idioma& idioma, std::string_view locale, bool aislado);

  friend bool operator==(const Idioma&, const Idioma&) = default;

  // {"codigo", "nombre"}, both required texts.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("idioma", campo("codigo", &Idioma::codigo), campo("nombre", &Idioma::nombre));
  }
};

struct Idiomas {
  // The 20 supported languages, in the fixed order every lookup walks.
  static const std::vector<Idioma>& todos();
  static const Idioma& espanol();
  static const Idioma& ingles();

  // The language whose code is `codigo` exactly; failing that, the first whose language part is
  // the text of `codigo` before its first "-"; failing that, nothing. Case-sensitive.
  static std::optional<Idioma> con(std::string_view codigo);

  // The language for a device that prefers `preferidos`, most preferred first: an exact match
  // of any of them before a partial match of any; Spanish when none matches.
  static Idioma delAparato(const std::vector<std::string>& preferidos);
};

}  // namespace sirel

template <>
struct std::hash<sirel::Idioma> : plataforma::json::HashPorCampos<sirel::Idioma> {};
