/*
 * Fills the photo fields from a single list of folded lines that the steps share. The flight
 * number is read first because later steps depend on it: both kinds take its presence, and the
 * name and the booking reference take the number itself.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeFoto.h"

#include <optional>
#include <vector>

#include "SirelNucleo/Viaje/Foto/ClavesFoto.h"
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"
#include "SirelNucleo/Viaje/Foto/FechasFoto.h"
#include "SirelNucleo/Viaje/Foto/LineaFoto.h"
#include "SirelNucleo/Viaje/Foto/NombreFoto.h"
#include "SirelNucleo/Viaje/Foto/TiposFoto.h"

namespace sirel::LectorDeFoto {

DatosDeFoto leer(std::string_view texto, DiaDeFoto hoy) {
  // Every line is folded and cut once, here, for all the steps.
  const std::vector<LineaFoto> lineas = LineaFoto::de(texto);
  DatosDeFoto datos;
  datos.vuelo = ClavesFoto::vuelo(lineas);
  const bool hayVuelo = datos.vuelo.has_value();
  datos.tipo = TiposFoto::deReserva(lineas, hayVuelo);
  auto [desde, hasta] = FechasFoto::desdeHasta(lineas, hoy);
  datos.desde = std::move(desde);
  datos.hasta = std::move(hasta);
  // The route only names a flight.
  std::optional<ClavesFoto::Ruta> ruta;
  // A flight number alone is not enough, since the lines may still be given another kind; the name
  // step then gets an absent route. The first line that yields a route ends the search.
  if (datos.tipo == "vuelo" && hayVuelo) {
    for (const LineaFoto& linea : lineas)
      if ((ruta = ClavesFoto::rutaDe(linea.texto))) break;
  }
  datos.nombre = NombreFoto::nombre(lineas, datos.tipo, datos.vuelo, ruta);
  datos.tipoSitio = TiposFoto::deSitio(lineas, hayVuelo);
  datos.localizador = ClavesFoto::localizador(lineas, datos.vuelo);
  datos.direccion = ContactoFoto::direccion(lineas);
  datos.telefono = ContactoFoto::telefono(lineas);
  datos.correo = ContactoFoto::correo(lineas);
  datos.web = ContactoFoto::web(lineas);
  return datos;
}

}  // namespace sirel::LectorDeFoto
