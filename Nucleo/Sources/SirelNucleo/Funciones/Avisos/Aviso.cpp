/*
 * Converts a notice's kind to its text and back, and builds the JSON reading and writing on that
 * pair.
 */
#include "SirelNucleo/Funciones/Avisos/Aviso.h"

namespace sirel {

std::string_view valorCrudo(Aviso::Tipo tipo) { return tipo == Aviso::Tipo::cita ? "cita" : "recordatorio"; }

std::optional<Aviso::Tipo> tipoDeAviso(std::string_view crudo) {
  if (crudo == "recordatorio") return Aviso::Tipo::recordatorio;
  if (crudo == "cita") return Aviso::Tipo::cita;
  return std::nullopt;
}

void to_json(plataforma::json::Json& j, Aviso::Tipo tipo) { j = std::string(valorCrudo(tipo)); }

void from_json(const plataforma::json::Json& j, Aviso::Tipo& tipo) {
  const std::optional<Aviso::Tipo> leido = tipoDeAviso(plataforma::json::comoValor<std::string>(j, "tipo"));
  // Thrown before the assignment, so an unknown text leaves tipo as it was.
  if (!leido) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "tipo de aviso desconocido");
  tipo = *leido;
}

}  // namespace sirel
