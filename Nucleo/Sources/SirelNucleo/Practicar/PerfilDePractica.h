// The vocabulary of language practice: the learner's level on the common European scale, the
// age band, the limits that apply to a learner, and the learner's profile with the minutes
// practised on each of the last seven days (days counted in Madrid's calendar).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

// Coded as its raw value, which is also its `id`: "a1" … "c2".
enum class NivelMCER { a1, a2, b1, b2, c1, c2 };

inline constexpr auto kCasosDeNivel = plataforma::json::casos<NivelMCER>({{NivelMCER::a1, "a1"},
                                                                         {NivelMCER::a2, "a2"},
                                                                         {NivelMCER::b1, "b1"},
                                                                         {NivelMCER::b2, "b2"},
                                                                         {NivelMCER::c1, "c1"},
                                                                         {NivelMCER::c2, "c2"}});
constexpr const auto& casosDe(NivelMCER) { return kCasosDeNivel; }

inline constexpr std::array<NivelMCER, 6> kNivelesMCER = kCasosDeNivel.todos();

inline std::string_view valorCrudo(NivelMCER nivel) { return kCasosDeNivel.crudo(nivel); }
// Nothing for any text but the six raw values.
inline std::optional<NivelMCER> nivelMCER(std::string_view crudo) { return kCasosDeNivel.caso(crudo); }
// "A1 · Empiezo" … "C2 · Casi nativo", translated for the user's locale.
std::string nombre(NivelMCER nivel);

// Coded as its raw value: "hasta9", "de10a13", "de14a17", "adulto". The cases go from the
// youngest band up; rules that compare bands rely on this order.
enum class FranjaDeEdad { hasta9, de10a13, de14a17, adulto };

inline constexpr auto kCasosDeFranja = plataforma::json::casos<FranjaDeEdad>({{FranjaDeEdad::hasta9, "hasta9"},
                                                                             {FranjaDeEdad::de10a13, "de10a13"},
                                                                             {FranjaDeEdad::de14a17, "de14a17"},
                                                                             {FranjaDeEdad::adulto, "adulto"}});
constexpr const auto& casosDe(FranjaDeEdad) { return kCasosDeFranja; }

inline constexpr std::array<FranjaDeEdad, 4> kFranjasDeEdad = kCasosDeFranja.todos();

inline std::string_view valorCrudo(FranjaDeEdad franja) { return kCasosDeFranja.crudo(franja); }
inline std::optional<FranjaDeEdad> franjaDeEdad(std::string_view crudo) { return kCasosDeFranja.caso(crudo); }
// "Hasta 9 años" … "18 años o más", translated for the user's locale.
std::string nombre(FranjaDeEdad franja);
// Every band but `adulto`.
constexpr bool esMenor(FranjaDeEdad franja) { return franja != FranjaDeEdad::adulto; }
// `hasta9` and `de10a13`.
constexpr bool menorDe14(FranjaDeEdad franja) {
  return franja == FranjaDeEdad::hasta9 || franja == FranjaDeEdad::de10a13;
}

// The limits that apply to one learner. Nothing here enforces them; callers read them.
struct LimitesDePractica {
  int turnosPorSesion = 0;       // the learner's messages one talk may hold
  int minutosAlDia = 0;          // practice allowed per calendar day
  int caracteresPorMensaje = 0;  // the longest message, in user-perceived characters
  bool guardarCharla = false;    // the talk may be kept after the session

  friend bool operator==(const LimitesDePractica&, const LimitesDePractica&) = default;
};

// The name of the calendar day of `fecha` in Madrid: year, month and day in decimal without
// padding, joined by "-" ("2026-3-7"); "0-0-0" for an instant the calendar cannot place.
std::string claveDelDia(plataforma::tiempo::Fecha fecha);

// The learner's profile. PerfilDePractica{} is a new learner's: English, level a1, band adulto
// not yet chosen, no outside AI allowed, no minutes.
struct PerfilDePractica {
  Idioma idioma = Idiomas::ingles();
  NivelMCER nivel = NivelMCER::a1;
  FranjaDeEdad franja = FranjaDeEdad::adulto;
  bool elegido = false;                 // a band has been picked; the caller sets it
  bool adultoPermiteIAExterna = false;  // an adult allowed an outside AI for a learner under 14
  std::map<std::string, std::int64_t> minutosPorDia;  // day key to minutes; the last seven days

  // The most restrictive profile: band hasta9, chosen; otherwise as a new learner's.
  static PerfilDePractica restrictivo();

  // Adds `minutos` (a negative count adds 0) to the day of `ahora`, whose entry exists
  // afterwards, then keeps only the entries of the seven days found by stepping back from
  // `ahora` 0 to 6 whole periods of 86,400 seconds. Those are 24-hour steps, not calendar days:
  // around a change of clock one day may be missed and another met twice. Sums stop at the
  // largest count rather than overflow.
  void sumar(std::int64_t minutos, plataforma::tiempo::Fecha ahora);
  // The minutes of the day of `ahora`, 0 when it has no entry.
  std::int64_t minutosHoy(plataforma::tiempo::Fecha ahora) const;
  // Records a session that began at `desde`, of which `apuntados` minutes were already
  // recorded: every minute begun up to `ahora` (never fewer than 0) counts once, all of it on
  // the day of `ahora`. Gives the session's recorded minutes, never fewer than `apuntados`.
  std::int64_t apuntar(plataforma::tiempo::Fecha desde, std::int64_t apuntados, plataforma::tiempo::Fecha ahora);

  friend bool operator==(const PerfilDePractica&, const PerfilDePractica&) = default;

  // {"idioma": {"codigo", "nombre"}, "nivel", "franja", "elegido", "adultoPermiteIAExterna",
  // "minutosPorDia": {day key: integer}}. All six keys required; an unknown level or band, or
  // a value of the wrong kind, fails with Fallo<ErrorJSON>.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "perfil", campo("idioma", &PerfilDePractica::idioma), campo("nivel", &PerfilDePractica::nivel),
        campo("franja", &PerfilDePractica::franja), campo("elegido", &PerfilDePractica::elegido),
        campo("adultoPermiteIAExterna", &PerfilDePractica::adultoPermiteIAExterna),
        campo("minutosPorDia", &PerfilDePractica::minutosPorDia));
  }
};

}  // namespace sirel
