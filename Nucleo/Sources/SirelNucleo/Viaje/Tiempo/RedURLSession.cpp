/*
 * Builds one HTTP client whose settings already carry the agent text, then passes requests on to
 * it unchanged; the agent must be set before the settings are moved into the client.
 */
#include "SirelNucleo/Viaje/Tiempo/RedURLSession.h"

namespace sirel {

RedURLSession::RedURLSession(std::string_view version, std::string_view sitio) {
  plataforma::red::AjustesDelCliente ajustes;
  ajustes.agente = ReglasMET::agente(version, sitio);
  sesion_ = std::make_shared<plataforma::red::ClienteHTTP>(std::move(ajustes));
}

plataforma::red::RespuestaHTTP RedURLSession::pedir(const plataforma::red::Url& direccion,
                                                    const plataforma::red::CamposHTTP& cabeceras,
                                                    std::chrono::milliseconds plazo) {
  return sesion_->pedir(direccion, cabeceras, plazo);
}

}  // namespace sirel
