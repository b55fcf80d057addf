/*
 * Builds the emergency text by appending to a fixed bilingual opening, so the request for help is
 * there even when neither address nor position is usable.
 */
#include "SirelNucleo/Viaje/MensajeDeUrgencia.h"

#include "Plataforma/texto/Unicode.h"

namespace sirel::MensajeDeUrgencia {

std::string texto(const std::optional<std::string>& direccion, const Coordenadas& punto,
                  const AnfitrionesDeMapas& anfitriones) {
  std::string mensaje = "Necesito ayuda. Esta es mi ubicación.\nI need help. This is my location.";
  const std::string recortada = plataforma::texto::recortarEspacios(direccion.value_or(""));
  if (!recortada.empty()) mensaje += "\nDirección / Address: " + recortada;
  if (punto.validas()) {
    // One string serves both the coordinates line and the link, so the two cannot disagree.
    const std::string lugar = Llevame::coordenadas(punto);
    mensaje += "\nCoordenadas / Coordinates: " + lugar;
    mensaje += "\nhttps://" + anfitriones.apple + "/?ll=" + lugar;
  }
  return mensaje;
}

}  // namespace sirel::MensajeDeUrgencia
