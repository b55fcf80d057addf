// What the core gives the voice assistant's two actions besides the templates: the reading of a
// reminder request and its confirmation line. (A dictation with a chosen template is
// MontajeDelDictado::montar with a template.)
#include <string>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/FormatoDeFecha.h"
#include "SirelNucleo/Funciones/Avisos/Aviso.h"
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"

namespace sirel {

namespace {

bool tieneLetraONumero(std::string_view texto) {
  for (const auto& c : plataforma::texto::caracteres(texto))
    if (plataforma::texto::esAlfanumerico(plataforma::texto::primerPunto(texto.substr(c.inicio, c.fin - c.inicio))))
      return true;
  return false;
}

}  // namespace

std::optional<Aviso> InterpreteDeAvisos::pedido(std::string_view texto) const {
  if (!tieneLetraONumero(texto)) return std::nullopt;
  if (auto aviso = entender(texto)) return aviso;
  std::string conOrden = "recuérdame ";
  conOrden.append(texto);
  return entender(conOrden);
}

std::string Aviso::resumen(const plataforma::tiempo::Zona& zona) const {
  std::string linea = tipo == Tipo::cita ? "Cita" : "Recordatorio";
  linea.append(" «").append(titulo).append("»");
  if (!fecha) return linea.append(", sin fecha");
  const char* patron = conHora ? "EEEE d 'de' MMMM 'a las' HH:mm" : "EEEE d 'de' MMMM";
  return linea.append(", el ").append(plataforma::tiempo::conPatron(*fecha, zona, patron, "es_ES"));
}

}  // namespace sirel
