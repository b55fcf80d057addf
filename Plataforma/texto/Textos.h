// Texts for users, looked up by their Spanish source text (the gettext msgid) in the message
// catalogue of one text domain per bundle, for the current locale; the Spanish text serves
// when there is no translation.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace plataforma::texto {

// The share extension's own texts.
inline constexpr const char* kDominioExtension = "SirelZuzovudav";
// The core library's texts (its resource bundle).
inline constexpr const char* kDominioNucleo = "SirelNucleo";
// Texts the core looks up in the running application's main bundle.
inline constexpr const char* kDominioPrincipal = "Velmoria";

// The translation of `espanol` in `dominio`, or `espanol` itself. Catalogues are looked for
// under $SIREL_TEXTOS when set, else in the folder the build made.
std::string traducir(const char* dominio, const std::string& espanol);

using Valor = std::variant<std::string, long long>;

// Fills a text's placeholders in order: "%@" takes the next text value, "%lld" and "%d" the
// next number, "%%" is a percent sign. A placeholder without a value, or with one of the other
// kind, is left as it stands; values left over are ignored.
std::string rellenar(std::string_view formato, std::initializer_list<Valor> valores);

// traducir, then rellenar.
std::string traducirCon(const char* dominio, const std::string& espanol, std::initializer_list<Valor> valores);

}  // namespace plataforma::texto
