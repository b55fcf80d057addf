// Twenty useful Spanish sentences for a traveller in five themes, and which of the supported
// languages is spoken in a country. Constant tables, built once; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

// The themes, in this order.
enum class TemaDeFrase { urgencias, saludo, comer, moverse, alojamiento };

inline constexpr auto kCasosDeTemaDeFrase = plataforma::json::casos<TemaDeFrase>(
    {{TemaDeFrase::urgencias, "urgencias"},
     {TemaDeFrase::saludo, "saludo"},
     {TemaDeFrase::comer, "comer"},
     {TemaDeFrase::moverse, "moverse"},
     {TemaDeFrase::alojamiento, "alojamiento"}});
constexpr const auto& casosDe(TemaDeFrase) { return kCasosDeTemaDeFrase; }

// Every theme in declaration order.
inline constexpr std::array<TemaDeFrase, 5> kTemasDeFrase = kCasosDeTemaDeFrase.todos();

inline std::string_view valorCrudo(TemaDeFrase tema) { return kCasosDeTemaDeFrase.crudo(tema); }
// Nothing for any text but the five raw values, compared exactly ("Urgencias" gives nothing).
inline std::optional<TemaDeFrase> temaDeFrase(std::string_view crudo) { return kCasosDeTemaDeFrase.caso(crudo); }

// The Spanish label: "Urgencias", "Saludar y entenderse", "Comer", "Moverse", "Alojamiento".
std::string_view nombre(TemaDeFrase tema);

struct FraseDeViaje {
  TemaDeFrase tema = TemaDeFrase::urgencias;
  std::string texto;

  // No two built-in phrases share a text.
  const std::string& id() const { return texto; }

  friend bool operator==(const FraseDeViaje&, const FraseDeViaje&) = default;
};

struct FrasesDeViaje {
  // The twenty phrases, themes in declaration order: 6, 4, 4, 3 and 3 of them.
  static const std::vector<FraseDeViaje>& todas();
  // Upper-case ISO 3166 alpha-2 code to the tag of the supported language spoken there (thirty
  // countries; "es-ES" for the Spanish-speaking ones, "en-US" for the English-speaking ones).
  static const std::map<std::string, std::string, std::less<>>& idiomaPrincipal();
  // The supported language of idiomaPrincipal() for `pais`, upper-cased first; nothing for a
  // country without an entry or the empty code.
  static std::optional<Idioma> idioma(std::string_view pais);
};

}  // namespace sirel

// The theme's raw value, then the text.
template <>
struct std::hash<sirel::FraseDeViaje> {
  std::size_t operator()(const sirel::FraseDeViaje& frase) const noexcept;
};
