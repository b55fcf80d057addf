// The values that outlive a talk with the AI talk partner: how long its answers are, the talk's
// settings, its turns and the saved talk that a note keeps. Their JSON is part of the notes file.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// How long the partner's answers are; coded as its raw value "rapida", "corta" or "larga".
enum class LargoDeRespuesta { rapida, corta, larga };

inline constexpr auto kCasosDeLargo = plataforma::json::casos<LargoDeRespuesta>(
    {{LargoDeRespuesta::rapida, "rapida"}, {LargoDeRespuesta::corta, "corta"}, {LargoDeRespuesta::larga, "larga"}});
constexpr const auto& casosDe(LargoDeRespuesta) { return kCasosDeLargo; }

inline constexpr std::array<LargoDeRespuesta, 3> kLargosDeRespuesta = kCasosDeLargo.todos();

inline std::string_view valorCrudo(LargoDeRespuesta largo) { return kCasosDeLargo.crudo(largo); }
// Nothing for any text but the three raw values.
inline std::optional<LargoDeRespuesta> largoDeRespuesta(std::string_view crudo) { return kCasosDeLargo.caso(crudo); }

// The settings of one talk.
struct AjusteDeCharla {
  LargoDeRespuesta largo = LargoDeRespuesta::corta;
  std::string propias;  // the person's own instructions, possibly empty

  AjusteDeCharla() = default;
  AjusteDeCharla(LargoDeRespuesta largo_, std::string propias_) : largo(largo_), propias(std::move(propias_)) {}
  // From the older yes/no setting: long answers or short ones.
  static AjusteDeCharla deLargas(bool largas, std::string propias);

  // The older setting: true exactly for `larga`; setting false gives `corta`, also from `rapida`.
  bool largas() const { return largo == LargoDeRespuesta::larga; }
  void ponerLargas(bool largas);

  friend bool operator==(const AjusteDeCharla&, const AjusteDeCharla&) = default;
};

// Writes "largo", "largas" and "propias". Reads "largo" when present (one of the raw values),
// else "largas" (true gives `larga`, anything else `corta`); a missing "propias" is empty.
void to_json(plataforma::json::Json& j, const AjusteDeCharla& a);
void from_json(const plataforma::json::Json& j, AjusteDeCharla& a);

// One turn of a talk. Equal when speaker and text are, whatever the ids; not hashed.
struct TurnoDePodcast {
  enum class Quien { persona, ia };

  plataforma::base::Uuid id;
  Quien quien = Quien::persona;
  std::string texto;

  TurnoDePodcast() = default;
  // A turn with a new random id.
  TurnoDePodcast(Quien quien_, std::string texto_);

  friend bool operator==(const TurnoDePodcast& a, const TurnoDePodcast& b) {
    return a.quien == b.quien && a.texto == b.texto;
  }

  // {"id", "quien", "texto"}, all three required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("turno", campo("id", &TurnoDePodcast::id), campo("quien", &TurnoDePodcast::quien),
                                      campo("texto", &TurnoDePodcast::texto));
  }
};

inline constexpr auto kCasosDeQuien = plataforma::json::casos<TurnoDePodcast::Quien>(
    {{TurnoDePodcast::Quien::persona, "persona"}, {TurnoDePodcast::Quien::ia, "ia"}});
constexpr const auto& casosDe(TurnoDePodcast::Quien) { return kCasosDeQuien; }

inline std::string_view valorCrudo(TurnoDePodcast::Quien quien) { return kCasosDeQuien.crudo(quien); }
inline std::optional<TurnoDePodcast::Quien> quienDeTurno(std::string_view crudo) { return kCasosDeQuien.caso(crudo); }

// A saved talk. Equal when the turns are pairwise equal (speaker and text) and the settings are;
// its hash feeds the turns' count and texts and the settings, never ids or speakers.
struct CharlaGuardada {
  std::vector<TurnoDePodcast> turnos;
  AjusteDeCharla ajuste;

  friend bool operator==(const CharlaGuardada&, const CharlaGuardada&) = default;

  // {"turnos", "ajuste"}, both required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("charla", campo("turnos", &CharlaGuardada::turnos),
                                      campo("ajuste", &CharlaGuardada::ajuste));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::LargoDeRespuesta> {
  std::size_t operator()(sirel::LargoDeRespuesta largo) const noexcept;
};

template <>
struct std::hash<sirel::AjusteDeCharla> {
  std::size_t operator()(const sirel::AjusteDeCharla& a) const noexcept;
};

template <>
struct std::hash<sirel::CharlaGuardada> {
  std::size_t operator()(const sirel::CharlaGuardada& c) const noexcept;
};
