// A two-sided translated conversation: the user's language (`mio`), the other person's
// (`suyo`) and the utterances in the order they were noted, each with the direction it was
// translated in. The caller recognises and translates; this keeps the record, renders each
// side's view and a plain transcript, and lays a recording out on a timeline. No operation fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Segmento.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

// One recorded stretch of a conversation: the ids of the utterances said during it, in order,
// and the length of its recording in seconds.
struct TramoDeCharla {
  std::vector<plataforma::base::Uuid> turnos;
  double duracion = 0;

  // Longer than 0 s (NaN is not) and naming at least one utterance.
  bool esUtil() const { return duracion > 0 && !turnos.empty(); }
  // The useful stretches of `tramos`, in their order.
  static std::vector<TramoDeCharla> utiles(const std::vector<TramoDeCharla>& tramos);

  friend bool operator==(const TramoDeCharla&, const TramoDeCharla&) = default;

  // {"turnos": [UUID text], "duracion": number}, both required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("tramoDeCharla", campo("turnos", &TramoDeCharla::turnos),
                                      campo("duracion", &TramoDeCharla::duracion));
  }
};

class Conversacion {
 public:
  enum class Lado { yo, otro };

  struct Turno {
    plataforma::base::Uuid id;
    Lado lado = Lado::yo;
    plataforma::tiempo::Fecha fecha;
    std::string original;
    std::optional<std::string> traducido;
    std::optional<Idioma> desde;
    std::optional<Idioma> hacia;

    friend bool operator==(const Turno&, const Turno&) = default;

    // {"id", "lado", "fecha", "original"} required; "traducido", "desde", "hacia" only when present.
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("turno", campo("id", &Turno::id), campo("lado", &Turno::lado),
                                        campo("fecha", &Turno::fecha), campo("original", &Turno::original),
                                        campo("traducido", &Turno::traducido), campo("desde", &Turno::desde),
                                        campo("hacia", &Turno::hacia));
    }
  };

  struct Sentido {
    Idioma desde;
    Idioma hacia;
    friend bool operator==(const Sentido&, const Sentido&) = default;
  };

  // One line of a side's view: the utterance, the text that side reads, and whether that side
  // said it.
  struct Linea {
    Turno turno;
    std::string texto;
    bool esSuyo = false;
    friend bool operator==(const Linea&, const Linea&) = default;
  };

  Conversacion(Idioma mio_, Idioma suyo_) : mio(std::move(mio_)), suyo(std::move(suyo_)) {}
  // Two empty languages and no utterances; what a reader fills in.
  Conversacion() = default;

  Idioma mio;
  Idioma suyo;

  const std::vector<Turno>& turnos() const { return turnos_; }

  // (mio, suyo) for `yo`, (suyo, mio) for `otro`, from the current languages.
  Sentido sentido(Lado lado) const;
  // The utterance's own pair when both of its languages are stored, otherwise its side's pair.
  Sentido sentido(const Turno& turno) const;

  void intercambiar();

  // Notes `texto`, trimmed of white space and line breaks, as said by `lado` at `ahora`, with
  // the side's current direction kept in the utterance. Returns the new id; nothing, and no
  // change, when the trimmed text is empty.
  std::optional<plataforma::base::Uuid> apuntar(std::string_view texto, Lado lado,
                                                plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::ahora());

  // Sets the translation, untrimmed, of the first utterance with `id`; no utterance, no change.
  void ponerTraduccion(std::string texto, const plataforma::base::Uuid& id);

  // Removes every utterance; the languages stay.
  void vaciar() { turnos_.clear(); }

  // One line per utterance, in order, for the reader `lado`: its own utterances as said, the
  // other side's as translated, "…" for one not yet translated.
  std::vector<Linea> lineas(Lado para) const;

  // "[desde] original", plus "\n[hacia] traducido" when translated, blocks joined by "\n\n".
  std::string transcripcion() const;

  // The ids of the utterances from position `n` on (a negative `n` counts as 0).
  std::vector<plataforma::base::Uuid> turnosDesde(std::int64_t n) const;

  // The timeline of the useful stretches laid end to end: one piece per stretch that names
  // utterances with text (each one's original, then its translation when present, on lines of
  // their own). Ids of no utterance are skipped; a stretch without text leaves a gap.
  std::vector<Segmento> segmentos(const std::vector<TramoDeCharla>& tramos) const;

  friend bool operator==(const Conversacion&, const Conversacion&) = default;

  // {"mio", "suyo", "turnos"}, all required; the utterances are read strictly.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("conversacion", campo("mio", &Conversacion::mio),
                                      campo("suyo", &Conversacion::suyo), campo("turnos", &Conversacion::turnos_));
  }

 private:
  std::vector<Turno> turnos_;
};

inline constexpr auto kLadosDeConversacion =
    plataforma::json::casos<Conversacion::Lado>({{Conversacion::Lado::yo, "yo"}, {Conversacion::Lado::otro, "otro"}});
constexpr const auto& casosDe(Conversacion::Lado) { return kLadosDeConversacion; }

}  // namespace sirel

template <>
struct std::hash<sirel::TramoDeCharla> : plataforma::json::HashPorCampos<sirel::TramoDeCharla> {};
template <>
struct std::hash<sirel::Conversacion::Turno> : plataforma::json::HashPorCampos<sirel::Conversacion::Turno> {};
template <>
struct std::hash<sirel::Conversacion> : plataforma::json::HashPorCampos<sirel::Conversacion> {};
