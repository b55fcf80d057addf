/*
 * Turns a growing transcript into turn-taking orders by remembering which leading part of it is
 * already used up. oido strips that part and keeps the rest as the current phrase with the time of
 * its last change; reloj closes the phrase after enough silence and hands it out. The changes of
 * turn go through olvidarLoOido, so words already dealt with do not return as new ones. terminada
 * is final: no event leaves it.
 */
#include "SirelNucleo/ManosLibres.h"

#include <array>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace texto = plataforma::texto;

namespace {

bool espacioOPuntuacion(char32_t p) { return texto::esEspacio(p) || texto::esPuntuacion(p); }
bool blancoOPuntuacion(char32_t p) { return texto::esBlanco(p) || texto::esPuntuacion(p); }

// Letters counted by user-perceived character, by the character's first code point.
int letras(std::string_view t) {
  int n = 0;
  for (const auto& c : texto::caracteres(t)) {
    if (texto::esAlfabetico(texto::primerPunto(c.en(t)))) ++n;
  }
  return n;
}

}  // namespace

void ManosLibres::olvidarLoOido() {
  base_ = todo_;
  dicho_.clear();
  ultimoCambio_.reset();
}

std::optional<ManosLibres::Orden> ManosLibres::oido(std::string_view entrada, plataforma::tiempo::Fecha a) {
  std::string t = texto::recortarEspacios(entrada);
  if (fase_ == Fase::terminada) return std::nullopt;
  const bool sigue = t.starts_with(base_);
  // A recogniser that started over: what it holds now is all new.
  if (!sigue && texto::contarCaracteres(t) < texto::contarCaracteres(base_)) base_.clear();
  // Recorded while pensando too, so that words heard during the wait are used up by the next reset
  // and do not count as an interruption.
  todo_ = t;
  std::string_view resto = t;
  if (t.starts_with(base_)) resto.remove_prefix(base_.size());
  std::string nuevo = texto::recortarSi(resto, espacioOPuntuacion);

  switch (fase_) {
    case Fase::escuchando:
    case Fase::oyendo:
      // An unchanged text must not renew ultimoCambio_, or a recogniser that repeats itself would
      // keep the phrase from ending.
      if (!nuevo.empty() && nuevo != dicho_) {
        dicho_ = std::move(nuevo);
        ultimoCambio_ = a;
        fase_ = Fase::oyendo;
      }
      return std::nullopt;
    case Fase::hablando:
      // "sí" has two letters and lets the answer go on; "para" has four and cuts it. The
      // interrupting words stay in dicho_ as the start of the next phrase.
      if (letras(nuevo) >= letrasParaInterrumpir) {
        fase_ = Fase::oyendo;
        dicho_ = std::move(nuevo);
        ultimoCambio_ = a;
        return Orden::callar();
      }
      return std::nullopt;
    case Fase::pensando:
    case Fase::terminada:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<ManosLibres::Orden> ManosLibres::reloj(plataforma::tiempo::Fecha ahora) {
  // With the last change at 10.0, a tick at 10.5 gives nothing and one at 10.75 closes the phrase.
  if (fase_ != Fase::oyendo || !ultimoCambio_ || dicho_.empty() ||
      ahora.desde2001 - ultimoCambio_->desde2001 < silencioDeFinDeFrase) {
    return std::nullopt;
  }
  // Taken out before olvidarLoOido, which clears dicho_.
  std::string frase = std::move(dicho_);
  olvidarLoOido();
  if (esDespedida(frase)) {
    fase_ = Fase::terminada;
    return Orden::terminar();
  }
  fase_ = Fase::pensando;
  return Orden::enviar(std::move(frase));
}

void ManosLibres::empiezaAHablar() {
  if (fase_ == Fase::terminada) return;
  olvidarLoOido();
  fase_ = Fase::hablando;
}

void ManosLibres::terminoDeHablar() {
  // In oyendo the user has already interrupted, so a late end of playback must not wipe the phrase
  // in progress.
  if (fase_ != Fase::pensando && fase_ != Fase::hablando) return;
  olvidarLoOido();
  fase_ = Fase::escuchando;
}

std::optional<ManosLibres::Orden> ManosLibres::tocar() {
  if (fase_ != Fase::pensando && fase_ != Fase::hablando) return std::nullopt;
  olvidarLoOido();
  fase_ = Fase::escuchando;
  return Orden::callar();
}

void ManosLibres::terminar() { fase_ = Fase::terminada; }

bool ManosLibres::esDespedida(std::string_view entrada) {
  static constexpr std::array<std::string_view, 12> kDespedidas = {
      "para", "adios", "terminar", "termina", "fin", "hasta luego",
      "stop", "goodbye", "bye", "para ya", "ya esta", "corta"};
  // "¡Adiós!" becomes "adios" and matches; "para mañana" does not, because the whole utterance is
  // compared.
  const std::string t = texto::recortarSi(texto::plegar(texto::minusculas(entrada)), blancoOPuntuacion);
  for (auto d : kDespedidas) {
    if (t == d) return true;
  }
  return false;
}

}  // namespace sirel
