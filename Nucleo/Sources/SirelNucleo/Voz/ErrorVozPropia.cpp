/*
 * Builds the failures of the cloned voice in one uniform shape, compares them and gives the
 * sentence shown to the user. Failures should be made through falloVozPropia, which composes the
 * detail text and drops a status that does not belong to the case. ErrorVozNube.cpp uses the same
 * three functions to rebuild, compare and word a failure it wraps.
 */
#include "SirelNucleo/Voz/ErrorVozPropia.h"

#include "Plataforma/texto/Textos.h"

namespace sirel {

FalloVozPropia falloVozPropia(ErrorVozPropia caso, std::int64_t estado) {
  const bool conEstado = caso == ErrorVozPropia::servicioCaido;
  // A first failure without detail is made just to learn the case's name, because the text must be
  // complete before the real one is constructed.
  FalloVozPropia sinDetalle(caso);
  std::string detalle = "ErrorVozPropia.";
  detalle += sinDetalle.nombreDelCaso();
  if (conEstado) detalle += "(" + std::to_string(estado) + ")";
  // With servicioCaido a status of 503 is kept and the detail ends in "(503)"; with faltaLlave the
  // same 503 becomes 0.
  return FalloVozPropia(caso, std::move(detalle), conEstado ? estado : 0);
}

// The detail text does not count.
bool operator==(const FalloVozPropia& a, const FalloVozPropia& b) {
  return a.caso() == b.caso() && a.estado() == b.estado();
}

std::string mensaje(const FalloVozPropia& fallo) {
  using plataforma::texto::kDominioNucleo;
  using plataforma::texto::traducir;
  switch (fallo.caso()) {
    case ErrorVozPropia::servicioCaido:
      // The cast matches %lld, as std::int64_t is not long long on every platform.
      return plataforma::texto::traducirCon(kDominioNucleo,
                                             "Tu voz no responde ahora (error %lld). Se usa la voz del aparato.",
                                             {static_cast<long long>(fallo.estado())});
    case ErrorVozPropia::faltaLlave:
      return traducir(kDominioNucleo, "Falta tu llave de ElevenLabs para leer con tu voz. Ponla en Ajustes › Mi voz.");
    case ErrorVozPropia::vozNoValida:
      return traducir(kDominioNucleo, "Tu voz guardada no es válida. Vuelve a crearla en Ajustes › Mi voz.");
    case ErrorVozPropia::faltaGrabacion:
      return traducir(kDominioNucleo, "Graba antes un trozo leyendo en voz alta.");
    case ErrorVozPropia::llaveNoValida:
      return traducir(kDominioNucleo, "ElevenLabs dice que tu llave no es válida. Revísala en Ajustes › Mi voz.");
    case ErrorVozPropia::limiteAlcanzado:
      return traducir(kDominioNucleo, "Has llegado al límite de tu cuenta de ElevenLabs. Se usa la voz del aparato.");
    case ErrorVozPropia::requiereVerificacion:
      return traducir(kDominioNucleo, "ElevenLabs pide verificar esa voz en su web antes de usarla.");
    case ErrorVozPropia::planSinClonar:
      return traducir(kDominioNucleo,
                      "Tu plan de ElevenLabs no incluye clonar voces. Cámbialo en elevenlabs.io (plan de pago) y "
                      "vuelve a probar.");
  }
  return {};
}

}  // namespace sirel
