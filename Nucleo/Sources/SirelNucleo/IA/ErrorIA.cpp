/*
 * Builds AI failures and turns them into messages for the user. falloIA makes the technical detail
 * and decides whether the status number is kept; mensaje picks the sentence by the kind of failure
 * and shows the number for servicioCaido alone.
 */
#include "SirelNucleo/IA/ErrorIA.h"

#include "Plataforma/texto/Textos.h"

namespace sirel {
namespace {

const char* nombre(ErrorIA caso) {
  switch (caso) {
    case ErrorIA::servicioCaido: return "servicioCaido";
    case ErrorIA::direccionInsegura: return "direccionInsegura";
    case ErrorIA::faltaLlave: return "faltaLlave";
    case ErrorIA::faltaModelo: return "faltaModelo";
    case ErrorIA::llaveNoValida: return "llaveNoValida";
    case ErrorIA::limiteAlcanzado: return "limiteAlcanzado";
    case ErrorIA::respuestaRara: return "respuestaRara";
  }
  // Reached for a value the switch does not list; the detail then reads "ErrorIA.?".
  return "?";
}

}  // namespace

FalloIA falloIA(ErrorIA caso, std::int64_t estado) {
  std::string detalle = "ErrorIA.";
  detalle += nombre(caso);
  if (caso == ErrorIA::servicioCaido) {
    detalle += '(';
    detalle += std::to_string(estado);
    detalle += ')';
  }
  // servicioCaido with 503 gives "ErrorIA.servicioCaido(503)" and keeps the number, while
  // faltaLlave with 401 gives "ErrorIA.faltaLlave" and status 0. Since equality compares the
  // status, zeroing it makes two faltaLlave failures equal whatever number came in.
  return FalloIA(caso, std::move(detalle), caso == ErrorIA::servicioCaido ? estado : 0);
}

// Leaves the detail text out; for failures made by falloIA it follows from the two values
// compared.
bool operator==(const FalloIA& a, const FalloIA& b) { return a.caso() == b.caso() && a.estado() == b.estado(); }

std::string mensaje(const FalloIA& fallo) {
  using plataforma::texto::kDominioNucleo;
  using plataforma::texto::traducir;
  switch (fallo.caso()) {
    case ErrorIA::servicioCaido:
      // %lld takes a long long, and std::int64_t is a plain long on some platforms, hence the
      // cast.
      return plataforma::texto::traducirCon(kDominioNucleo,
                                             "La IA no responde ahora mismo (error %lld). Prueba en un rato.",
                                             {static_cast<long long>(fallo.estado())});
    case ErrorIA::direccionInsegura:
      return traducir(kDominioNucleo, "Esa dirección no es segura (tiene que empezar por https).");
    case ErrorIA::faltaLlave:
      return traducir(kDominioNucleo, "Falta la llave de esta IA. Ponla en Ajustes.");
    case ErrorIA::faltaModelo:
      return traducir(kDominioNucleo, "Elige un modelo para esta IA en Ajustes.");
    case ErrorIA::llaveNoValida:
      return traducir(kDominioNucleo, "La IA dice que la llave no es válida. Revísala en Ajustes.");
    case ErrorIA::limiteAlcanzado:
      return traducir(kDominioNucleo, "Has llegado al límite de tu cuenta de esta IA. Prueba en un rato.");
    case ErrorIA::respuestaRara:
      return traducir(kDominioNucleo, "La IA ha contestado algo que no se entiende. Prueba otra vez.");
  }
  return {};
}

}  // namespace sirel
