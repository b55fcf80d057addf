// What the tests of the rates sources share: their fixtures, a downloader that answers from a
// function and counts its calls, and the bank's document for a day and its rates.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Plataforma/base/Bytes.h"
#include "SirelNucleo/Viaje/DescargaDeCambios.h"
#include "soporte/ServidorHTTPS.h"

namespace pruebas::cambios {

// tests/datos/cambios/<nombre>.
inline std::filesystem::path datos(const std::string& nombre) {
  const char* carpeta = std::getenv("SIREL_PRUEBAS_DATOS");
  return (carpeta != nullptr ? std::filesystem::path(carpeta)
                             : std::filesystem::path(__FILE__).parent_path() / "../../../../datos") /
         "cambios" / nombre;
}

// The test server's replies the downloaders meet: a status with a body, a redirect, a body sent
// only after a pause, bytes that are no HTTP.
inline RespuestaDePrueba respuesta(int estado, std::string cuerpo = {}) {
  RespuestaDePrueba r;
  r.estado = estado;
  r.cuerpo = std::move(cuerpo);
  return r;
}
inline RespuestaDePrueba redireccion(int estado, std::string a) {
  RespuestaDePrueba r = respuesta(estado);
  r.cabeceras = {{"Location", std::move(a)}};
  return r;
}
inline RespuestaDePrueba tardia(std::string cuerpo, std::chrono::milliseconds pausa) {
  RespuestaDePrueba r = respuesta(200, std::move(cuerpo));
  r.pausa = pausa;
  return r;
}
inline RespuestaDePrueba cruda(std::string bytes) {
  RespuestaDePrueba r;
  r.crudo = std::move(bytes);
  return r;
}

class DescargaFalsa final : public sirel::DescargaDeCambios {
 public:
  explicit DescargaFalsa(std::function<plataforma::base::Bytes()> responder) : responder_(std::move(responder)) {}
  plataforma::base::Bytes descargar() override {
    ++veces;
    return responder_();
  }
  int veces = 0;

 private:
  std::function<plataforma::base::Bytes()> responder_;
};

// The bank's daily document for `fecha` with these rates (code to the text of its rate).
inline std::string documentoBCE(const std::string& fecha, const std::map<std::string, std::string>& cambios) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n\t<gesmes:subject>Reference rates</gesmes:subject>\n"
      "\t<Cube>\n\t\t<Cube time='" +
      fecha + "'>\n";
  for (const auto& [codigo, cambio] : cambios) s += "\t\t\t<Cube currency='" + codigo + "' rate='" + cambio + "'/>\n";
  return s + "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>\n";
}

}  // namespace pruebas::cambios
