// The language to speak on the trip, as a language tag, with the reason for the choice: the
// country's language unless it is Spanish, else the language used last, else English. Pure;
// any thread.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"

namespace sirel {

struct IdiomaParaHablar {
  enum class Motivo { pais, ultimo, defecto };

  struct Eleccion {
    std::string codigo;  // a language tag
    Motivo motivo = Motivo::defecto;
    friend bool operator==(const Eleccion&, const Eleccion&) = default;
  };

  static constexpr std::string_view porDefecto = "en-US";

  // The lookup's tag for `pais` when a country is given, the lookup knows it and the tag does
  // not begin with "es-"; else `ultimo` unchanged when given and not empty; else porDefecto.
  // The lookup gets the code as given.
  static Eleccion elegir(const std::optional<std::string>& pais, const std::optional<std::string>& ultimo,
                         const std::function<std::optional<std::string>(std::string_view)>& idiomaDelPais);
  // The same over FrasesDeViaje::idiomaPrincipal(), the code upper-cased.
  static Eleccion elegir(const std::optional<std::string>& pais, const std::optional<std::string>& ultimo);
};

inline constexpr auto kCasosDeMotivo = plataforma::json::casos<IdiomaParaHablar::Motivo>(
    {{IdiomaParaHablar::Motivo::pais, "pais"},
     {IdiomaParaHablar::Motivo::ultimo, "ultimo"},
     {IdiomaParaHablar::Motivo::defecto, "defecto"}});
constexpr const auto& casosDe(IdiomaParaHablar::Motivo) { return kCasosDeMotivo; }

inline std::string_view valorCrudo(IdiomaParaHablar::Motivo motivo) { return kCasosDeMotivo.crudo(motivo); }

}  // namespace sirel
