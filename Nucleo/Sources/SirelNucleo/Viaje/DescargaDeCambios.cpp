/*
 * Builds the HTTP client settings for a rates download and runs one GET, folding both kinds of
 * request exception and every status but 200 into an empty optional, so callers test a single
 * result.
 */
#include "SirelNucleo/Viaje/DescargaDeCambios.h"

#include "Plataforma/red/ErrorDePeticion.h"

namespace sirel::descarga_de_cambios {

namespace red = plataforma::red;

red::AjustesDelCliente ajustes(std::chrono::milliseconds inactividad) {
  red::AjustesDelCliente a;
  a.agente = "Velmoria";
  a.inactividad = inactividad;
  a.maximoDelCuerpo = kMaximoDelCuerpo;
  return a;
}

std::optional<plataforma::base::Bytes> cuerpoSiVa(red::RedHTTP& red, const red::Url& direccion,
                                                   std::chrono::milliseconds plazo) {
  try {
    red::RespuestaHTTP respuesta = red.pedir(direccion, {}, plazo);
    // A 206 carrying part of the document is refused just like a 404.
    if (respuesta.estado != 200) return std::nullopt;
    return std::move(respuesta.cuerpo);
  } catch (const red::FalloDeRed&) {
    return std::nullopt;
  } catch (const plataforma::base::Fallo<red::ErrorDePeticion>&) {
    return std::nullopt;
  }
}

}  // namespace sirel::descarga_de_cambios
