/*
 * Turns a sentence into a reminder or an appointment by passing one FraseDicha through its
 * readers. Each reader marks the words it takes, so the order of the calls shapes the result.
 * Resolver makes a date of the values, and the leftover words become the title.
 */
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"

#include <algorithm>

#include "SirelNucleo/Funciones/Avisos/FraseDicha.h"
#include "SirelNucleo/Funciones/Avisos/Resolver.h"

namespace sirel {

const std::unordered_set<std::string_view>& InterpreteDeAvisos::palabrasDeCita() {
  static const std::unordered_set<std::string_view> tabla = {"cita", "reunion", "quedada"};
  return tabla;
}

std::optional<Aviso> InterpreteDeAvisos::entender(std::string_view texto) const {
  FraseDicha frase(texto);
  const bool orden = frase.sacarOrden();
  if (!orden) {
    const auto& deCita = palabrasDeCita();
    const bool cita = std::any_of(frase.normales.begin(), frase.normales.end(),
                                  [&](const std::string& palabra) { return deCita.contains(palabra); });
    if (!cita) return std::nullopt;
  }

  LoDicho dicho;
  dicho.dentro = frase.sacarDentro();
  dicho.hora = frase.sacarHora();
  // Read before the day: otherwise sacarDia would take the "manana" of "a las 8 de la manana" as
  // tomorrow.
  dicho.franja = frase.sacarFranja();
  dicho.dia = frase.sacarDia();

  const Resolver resolver{plataforma::tiempo::Calendario(zona), reloj()};
  const std::optional<FechaResuelta> resuelta = resolver.fecha(dicho);

  std::string titulo = frase.resto();
  if (titulo.empty()) titulo = orden ? "Recordatorio" : "Cita";
  Aviso aviso{orden ? Aviso::Tipo::recordatorio : Aviso::Tipo::cita, std::move(titulo), std::nullopt, false};
  if (resuelta) {
    aviso.fecha = resuelta->fecha;
    aviso.conHora = resuelta->conHora;
  }
  return aviso;
}

}  // namespace sirel
