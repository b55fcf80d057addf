// Turn-taking of a spoken dialogue with an AI that needs no touch: the caller feeds what the
// recogniser heard, clock ticks, the start and end of playback and taps, and carries out the
// orders that come back (send a phrase, stop speaking, end the dialogue). Sending, recognition,
// playback and the clock stay with the caller. Nothing is thrown: an event that does not fit
// the phase is ignored. Not locked: the caller serialises the events on one value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

class ManosLibres {
 public:
  enum class Fase { escuchando, oyendo, pensando, hablando, terminada };

  struct Orden {
    enum class Caso { enviar, callar, terminar };
    Caso caso = Caso::callar;
    std::string frase;  // only for `enviar`

    static Orden enviar(std::string frase) { return {Caso::enviar, std::move(frase)}; }
    static Orden callar() { return {Caso::callar, {}}; }
    static Orden terminar() { return {Caso::terminar, {}}; }
    friend bool operator==(const Orden&, const Orden&) = default;
  };

  // Seconds without change that end a phrase.
  static constexpr double silencioDeFinDeFrase = 0.7;
  // Letters of new speech that cut the answer short.
  static constexpr int letrasParaInterrumpir = 3;

  ManosLibres() = default;

  Fase fase() const { return fase_; }
  // What the user said since the last reset, as shown live.
  const std::string& dicho() const { return dicho_; }

  // The recogniser's running text (all it heard since it started) and when it arrived. While
  // speaking, enough new letters give `callar`.
  std::optional<Orden> oido(std::string_view texto, plataforma::tiempo::Fecha a);
  // A clock tick: after the pause that ends a phrase gives `enviar`, or `terminar` for a farewell.
  std::optional<Orden> reloj(plataforma::tiempo::Fecha ahora);
  void empiezaAHablar();
  void terminoDeHablar();
  // A tap while waiting or speaking gives `callar` and goes back to listening.
  std::optional<Orden> tocar();
  void terminar();

  // Whether a whole utterance is a farewell, ignoring case, accents and outer punctuation.
  static bool esDespedida(std::string_view texto);

  friend bool operator==(const ManosLibres&, const ManosLibres&) = default;

 private:
  void olvidarLoOido();

  Fase fase_ = Fase::escuchando;
  std::string dicho_;
  std::optional<plataforma::tiempo::Fecha> ultimoCambio_;
  std::string base_;  // leading part of the running text already used up
  std::string todo_;  // the latest running text, trimmed
};

}  // namespace sirel
