/*
 * Looks languages up in one fixed table and words their names for readers of a locale. Lookups try
 * the whole tag first and then only the part before the first hyphen, where table order decides
 * between regional variants. Names come from the platform's locale data, with the stored Spanish
 * name as the fallback.
 */
#include "SirelNucleo/Idiomas/Idioma.h"

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace loc = plataforma::texto;

std::string_view antesDelGuion(std::string_view codigo) { return codigo.substr(0, codigo.find('-')); }

// The pointer leads into the static table, so callers may keep it without owning anything; null
// means no exact match.
const Idioma* exacto(std::string_view codigo) {
  for (const auto& idioma : Idiomas::todos())
    if (idioma.codigo == codigo) return &idioma;
  return nullptr;
}

}  // namespace

std::string Idioma::base() const { return std::string(antesDelGuion(codigo)); }

std::string Idioma::pais() const {
  std::string_view resto = codigo, ultimo;
  while (!resto.empty()) {
    const auto guion = resto.find('-');
    const std::string_view pieza = resto.substr(0, guion);
    // Empty pieces are passed over, so "pt-BR-" still gives "br"; a tag without a hyphen gives
    // itself, "es" for "es".
    if (!pieza.empty()) ultimo = pieza;
    if (guion == std::string_view::npos) break;
    resto.remove_prefix(guion + 1);
  }
  return plataforma::texto::minusculas(ultimo);
}

std::string Idioma::enMinusculaEnEspanol() const { return plataforma::texto::primeraEnMinuscula(nombre); }

std::string Idioma::conArticulo() const { return "al " + enMinusculaEnEspanol(); }

std::string Idioma::enMinuscula() const { return enIdioma(*this, loc::localeActual(), true); }

std::string Idioma::visible() const { return enIdioma(*this, loc::localeActual(), false); }

std::string Idioma::enIdioma(const Idioma& idioma, std::string_view locale, bool aislado) {
  const auto enEspanol = [&] { return aislado ? idioma.enMinusculaEnEspanol() : idioma.nombre; };
  if (loc::idiomaDe(locale) == "es") return enEspanol();
  const auto nombre = loc::nombreDeIdioma(idioma.codigo, locale);
  if (!nombre) return enEspanol();
  // Not lowercased when `aislado`, unlike the Spanish path: some languages, such as German,
  // capitalise language names inside a sentence.
  return aislado ? *nombre : plataforma::texto::primeraEnMayuscula(*nombre);
}

const std::vector<Idioma>& Idiomas::todos() {
  static const std::vector<Idioma> tabla{
      {"es-ES", "Español"},   {"en-US", "Inglés"},
      {"fr-FR", "Francés"},   {"de-DE", "Alemán"},
      {"it-IT", "Italiano"},  {"pt-PT", "Portugués (Portugal)"},
      {"pt-BR", "Portugués (Brasil)"}, {"nl-NL", "Neerlandés"},
      {"pl-PL", "Polaco"},    {"ru-RU", "Ruso"},
      {"uk-UA", "Ucraniano"}, {"tr-TR", "Turco"},
      {"ar-SA", "Árabe"},     {"zh-CN", "Chino"},
      {"ja-JP", "Japonés"},   {"ko-KR", "Coreano"},
      {"hi-IN", "Hindi"},     {"id-ID", "Indonesio"},
      {"th-TH", "Tailandés"}, {"vi-VN", "Vietnamita"},
  };
  return tabla;
}

const Idioma& Idiomas::espanol() {
  static const Idioma idioma{"es-ES", "Español"};
  return idioma;
}

const Idioma& Idiomas::ingles() {
  static const Idioma idioma{"en-US", "Inglés"};
  return idioma;
}

std::optional<Idioma> Idiomas::con(std::string_view codigo) {
  if (const Idioma* idioma = exacto(codigo)) return *idioma;
  const std::string_view parte = antesDelGuion(codigo);
  // The first entry in table order wins, so "pt" and "pt-AO" both give "pt-PT", which stands
  // before "pt-BR"; reordering the table changes these answers.
  for (const auto& idioma : todos())
    if (antesDelGuion(idioma.codigo) == parte) return idioma;
  return std::nullopt;
}

Idioma Idiomas::delAparato(const std::vector<std::string>& preferidos) {
  // Two full passes, so a later exact match beats an earlier partial one: {"en-GB", "fr-FR"} gives
  // "fr-FR", while {"en-GB"} alone reaches "en-US" in the second pass.
  for (const auto& codigo : preferidos)
    if (const Idioma* idioma = exacto(codigo)) return *idioma;
  for (const auto& codigo : preferidos)
    if (auto idioma = con(codigo)) return *idioma;
  return espanol();
}

}  // namespace sirel
