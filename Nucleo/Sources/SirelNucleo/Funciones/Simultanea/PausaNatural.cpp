/*
 * Collects final phrases in pendiente_ until the word limit, a long enough quiet or the end of
 * listening hands them out through entregar, which also resets the voice time and the phrase mark.
 */
#include "SirelNucleo/Funciones/Simultanea/PausaNatural.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel {

std::int64_t PausaNatural::palabras() const {
  std::int64_t n = 0;
  for (const auto& frase : pendiente_) n += static_cast<std::int64_t>(Palabras::trocear(frase).size());
  return n;
}

std::optional<std::string> PausaNatural::entregar() {
  std::optional<std::string> pieza;
  for (const auto& frase : pendiente_) {
    if (pieza) {
      *pieza += ' ';
      *pieza += frase;
    } else {
      pieza = frase;
    }
  }
  pendiente_.clear();
  ultimaVoz_.reset();
  aMedias_ = false;
  return pieza;
}

std::optional<std::string> PausaNatural::definitiva(std::string_view texto, plataforma::tiempo::Fecha en) {
  std::string t = plataforma::texto::recortarEspacios(texto);
  // Cleared before the blank check, because a blank final result also ends the phrase; left set,
  // the mark would hold back cortarSiCalla.
  aMedias_ = false;
  if (t.empty()) return std::nullopt;
  pendiente_.push_back(std::move(t));
  ultimaVoz_ = en;
  // Counted after adding the phrase, so phrases stay whole: with a limit of 10, phrases of 8 and 5
  // words leave as one piece of 13.
  if (palabras() >= maximoPalabras_) return entregar();
  return std::nullopt;
}

void PausaNatural::provisional(std::string_view texto, plataforma::tiempo::Fecha en) {
  const bool voz = !plataforma::texto::recortarEspacios(texto).empty();
  aMedias_ = voz;
  if (voz) ultimaVoz_ = en;
}

std::optional<std::string> PausaNatural::cortarSiCalla(plataforma::tiempo::Fecha ahora) {
  if (aMedias_ || !ultimaVoz_) return std::nullopt;
  if (ahora.desde2001 - ultimaVoz_->desde2001 >= silencio_) return entregar();
  return std::nullopt;
}

std::optional<std::string> PausaNatural::vaciar() { return entregar(); }

}  // namespace sirel
