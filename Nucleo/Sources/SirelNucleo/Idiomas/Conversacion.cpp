/*
 * Keeps the turns of a two-language conversation and derives its views from them: lines for one
 * side, a transcript and timed segments. A turn enters with its original text, and its translation
 * is attached later through the id that apuntar returned. Each view copes with a translation that
 * has not arrived.
 */
#include "SirelNucleo/Idiomas/Conversacion.h"

#include <algorithm>
#include <unordered_map>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

using plataforma::base::Uuid;

std::vector<TramoDeCharla> TramoDeCharla::utiles(const std::vector<TramoDeCharla>& tramos) {
  std::vector<TramoDeCharla> resultado;
  std::copy_if(tramos.begin(), tramos.end(), std::back_inserter(resultado),
               [](const TramoDeCharla& t) { return t.esUtil(); });
  return resultado;
}

Conversacion::Sentido Conversacion::sentido(Lado lado) const {
  return lado == Lado::yo ? Sentido{mio, suyo} : Sentido{suyo, mio};
}

Conversacion::Sentido Conversacion::sentido(const Turno& turno) const {
  // A turn that recorded its languages keeps them after intercambiar; if either is absent, the
  // current pair is used.
  if (turno.desde && turno.hacia) return {*turno.desde, *turno.hacia};
  return sentido(turno.lado);
}

void Conversacion::intercambiar() { std::swap(mio, suyo); }

std::optional<Uuid> Conversacion::apuntar(std::string_view texto, Lado lado, plataforma::tiempo::Fecha ahora) {
  std::string recortado = plataforma::texto::recortarEspacios(texto);
  if (recortado.empty()) return std::nullopt;
  const Sentido s = sentido(lado);
  Turno turno{Uuid::nuevo(), lado, ahora, std::move(recortado), std::nullopt, s.desde, s.hacia};
  turnos_.push_back(std::move(turno));
  // Read from the stored turn, as `turno` has been moved from.
  return turnos_.back().id;
}

void Conversacion::ponerTraduccion(std::string texto, const Uuid& id) {
  auto turno = std::find_if(turnos_.begin(), turnos_.end(), [&](const Turno& t) { return t.id == id; });
  // An unknown id is ignored, and a second translation replaces the first.
  if (turno != turnos_.end()) turno->traducido = std::move(texto);
}

std::vector<Conversacion::Linea> Conversacion::lineas(Lado para) const {
  std::vector<Linea> resultado;
  resultado.reserve(turnos_.size());
  for (const Turno& turno : turnos_) {
    const bool esSuyo = turno.lado == para;
    // The other side sees "…" until the translation arrives.
    std::string texto = esSuyo ? turno.original : turno.traducido.value_or("\u2026");
    resultado.push_back({turno, std::move(texto), esSuyo});
  }
  return resultado;
}

std::string Conversacion::transcripcion() const {
  std::string resultado;
  for (const Turno& turno : turnos_) {
    const Sentido s = sentido(turno);
    // Compares addresses, not contents, to tell the first turn.
    if (&turno != &turnos_.front()) resultado += "\n\n";
    resultado += "[" + s.desde.nombre + "] " + turno.original;
    if (turno.traducido) resultado += "\n[" + s.hacia.nombre + "] " + *turno.traducido;
  }
  return resultado;
}

std::vector<Uuid> Conversacion::turnosDesde(std::int64_t n) const {
  std::vector<Uuid> resultado;
  // A negative n counts as 0 and one past the end gives nothing; with three turns, 2 gives the
  // last.
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); i < turnos_.size(); ++i)
    resultado.push_back(turnos_[i].id);
  return resultado;
}

std::vector<Segmento> Conversacion::segmentos(const std::vector<TramoDeCharla>& tramos) const {
  // The first utterance of each id, so that long recordings are laid out in one pass.
  std::unordered_map<Uuid, const Turno*> porId;
  for (const Turno& turno : turnos_) porId.try_emplace(turno.id, &turno);

  std::vector<Segmento> resultado;
  double t = 0;
  for (const TramoDeCharla& tramo : tramos) {
    // Skipped without moving the clock: useful stretches of 2 and 4 with an unused 3 between them
    // give 0 to 2 and 2 to 6.
    if (!tramo.esUtil()) continue;
    std::string texto;
    bool primero = true;
    const auto anadir = [&](const std::string& linea) {
      if (!primero) texto += '\n';
      texto += linea;
      primero = false;
    };
    for (const Uuid& id : tramo.turnos) {
      const auto encontrado = porId.find(id);
      if (encontrado == porId.end()) continue;
      anadir(encontrado->second->original);
      if (encontrado->second->traducido) anadir(*encontrado->second->traducido);
    }
    if (!texto.empty()) resultado.push_back({t, t + tramo.duracion, std::move(texto)});
    // Also moves on for a useful stretch with no text, so later segments keep their place in time.
    t += tramo.duracion;
  }
  return resultado;
}

}  // namespace sirel
