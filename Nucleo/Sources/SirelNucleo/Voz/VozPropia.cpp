/*
 * Turns a voice, a key and a text or recordings into ready HTTP requests, and turns status and
 * body pairs back into a value or a thrown `FalloVozPropia`. The request builders check their
 * input first, clean the key with `llaveLimpia`, and let `conLlave` set what the requests share
 * before they add a body of their own. The reply readers pass the status through `comprobarEstado`
 * before they trust the body, except that a 404 ends `borrada` early. Nothing is sent here and no
 * state is kept between calls.
 */
#include "SirelNucleo/Voz/VozPropia.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/json/JsonOrdenado.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

using plataforma::base::Bytes;
using plataforma::json::Json;
using plataforma::red::Peticion;

FalloVozPropia fallo(ErrorVozPropia caso, std::int64_t estado = 0) { return falloVozPropia(caso, estado); }

// Trims before testing for emptiness, so a key of nothing but spaces counts as missing rather than
// as not valid.
std::string llaveLimpia(std::string_view llave) {
  std::string limpia = plataforma::texto::recortarEspacios(llave);
  if (limpia.empty()) throw fallo(ErrorVozPropia::faltaLlave);
  // A line break inside the key would split its header line; other controls break it too.
  if (!plataforma::red::Cabeceras::valorValido(limpia)) throw fallo(ErrorVozPropia::llaveNoValida);
  return limpia;
}

// `ruta` goes into the address unescaped, so callers pass only fixed text or an identifier that
// `valida` has accepted.
plataforma::red::Url url(const AnfitrionesDeVoz& anfitriones, const std::string& ruta) {
  auto analizada = plataforma::red::Url::analizar("https://" + anfitriones.elevenLabs + "/v1/" + ruta);
  if (!analizada) throw fallo(ErrorVozPropia::vozNoValida);
  return std::move(*analizada);
}

// Expects a key already cleaned by `llaveLimpia`. The 30-second limit is a default that a caller
// may replace on the returned request.
Peticion conLlave(plataforma::red::Url direccion, const char* metodo, const std::string& llave) {
  Peticion p;
  p.direccion = std::move(direccion);
  p.metodo = metodo;
  p.plazo = std::chrono::seconds(30);
  p.cabeceras.anadir("xi-api-key", llave);
  p.cabeceras.anadir("User-Agent", "Velmoria");
  return p;
}

// The body's JSON; a discarded value when it is not JSON.
Json leer(plataforma::base::VistaDeBytes datos) {
  try {
    return plataforma::json::analizar(plataforma::base::textoDe(datos));
  } catch (const plataforma::json::FalloJSON&) {
    return Json(Json::value_t::discarded);
  }
}

// Throws the failure of a refused status; returns for 200.
void comprobarEstado(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  if (estado == 200) return;
  std::string detalle;
  // An error body may be anything. When it is not a JSON object, or lacks a text at detail.status,
  // `detalle` stays empty and the status alone decides.
  const Json cuerpo = leer(datos);
  if (cuerpo.is_object()) {
    const auto d = cuerpo.find("detail");
    if (d != cuerpo.end() && d->is_object()) {
      const auto s = d->find("status");
      if (s != d->end() && s->is_string()) detalle = s->get<std::string>();
    }
  }
  // The detail is tested before the bare 401 because it says more: a 401 carrying "quota_exceeded"
  // gives `limiteAlcanzado`, not `llaveNoValida`.
  if (estado == 429 || detalle == "quota_exceeded") throw fallo(ErrorVozPropia::limiteAlcanzado);
  if (detalle == "can_not_use_instant_voice_cloning") throw fallo(ErrorVozPropia::planSinClonar);
  if (estado == 401) throw fallo(ErrorVozPropia::llaveNoValida);
  throw fallo(ErrorVozPropia::servicioCaido, estado);
}

void anadir(Bytes& cuerpo, std::string_view texto) { cuerpo.insert(cuerpo.end(), texto.begin(), texto.end()); }

// Appends one multipart section. `cabecera` continues the Content-Disposition line and may bring
// further header lines after a CRLF, as the recordings do; the blank line then ends the headers.
// The value is copied byte for byte, so binary audio passes unchanged.
void parte(Bytes& cuerpo, const std::string& limite, const std::string& cabecera, plataforma::base::VistaDeBytes valor) {
  anadir(cuerpo, "--" + limite + "\r\n");
  anadir(cuerpo, "Content-Disposition: form-data; " + cabecera + "\r\n\r\n");
  cuerpo.insert(cuerpo.end(), valor.begin(), valor.end());
  anadir(cuerpo, "\r\n");
}

}  // namespace

std::string VozPropia::valida(std::string_view voz) {
  const bool bien = !voz.empty() && voz.size() <= 64 && std::all_of(voz.begin(), voz.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  if (!bien) throw fallo(ErrorVozPropia::vozNoValida);
  return std::string(voz);
}

double VozPropia::velocidadEnviada(double velocidad) {
  // Comparisons with NaN are false, so std::clamp would hand it back and it would reach the JSON
  // body.
  if (std::isnan(velocidad)) return 0.7;
  // A reading speed of 0.5 gives 1.0; 0.1 gives 0.6, raised to 0.7; 0.9 gives 1.4, lowered to 1.2.
  return std::clamp(velocidad + 0.5, 0.7, 1.2);
}

Peticion VozPropia::peticionDeVoz(const std::string& texto, std::string_view voz, std::string_view llave,
                                  double velocidad, const AnfitrionesDeVoz& anfitriones) {
  // The voice is checked before the key, which fixes the failure reported when both are wrong.
  const std::string id = valida(voz);
  const std::string clave = llaveLimpia(llave);
  Peticion p = conLlave(url(anfitriones, "text-to-speech/" + id + "?output_format=mp3_44100_128"), "POST", clave);
  p.cabeceras.anadir("Content-Type", "application/json");
  const Json cuerpo = {{"model_id", "eleven_multilingual_v2"},
                       {"text", texto},
                       {"voice_settings", {{"speed", velocidadEnviada(velocidad)}}}};
  p.cuerpo = plataforma::base::bytesDe(plataforma::json::textoOrdenado(cuerpo));
  return p;
}

Peticion VozPropia::peticionDeClonar(std::string_view nombre, const std::vector<Bytes>& audios, std::string_view llave,
                                     const AnfitrionesDeVoz& anfitriones) {
  if (audios.empty()) throw fallo(ErrorVozPropia::faltaGrabacion);
  const std::string clave = llaveLimpia(llave);
  Peticion p = conLlave(url(anfitriones, "voices/add"), "POST", clave);
  // Replaces the 30 seconds from `conLlave`, since this body carries whole recordings.
  p.plazo = std::chrono::seconds(120);
  // The same boundary must stand in the header and before every part. A fresh UUID makes a clash
  // with bytes inside a recording practically impossible.
  const std::string limite = "velmoria-" + plataforma::base::Uuid::nuevo().texto();
  p.cabeceras.anadir("Content-Type", "multipart/form-data; boundary=" + limite);

  Bytes cuerpo;
  parte(cuerpo, limite, "name=\"name\"", plataforma::base::bytesDe(nombre));
  parte(cuerpo, limite, "name=\"remove_background_noise\"", plataforma::base::bytesDe("true"));
  // The recordings share the field name "files" and differ by file name, numbered from 1:
  // muestra1.m4a, muestra2.m4a.
  for (std::size_t i = 0; i < audios.size(); ++i) {
    parte(cuerpo, limite,
          "name=\"files\"; filename=\"muestra" + std::to_string(i + 1) + ".m4a\"\r\nContent-Type: audio/mp4",
          audios[i]);
  }
  // The two hyphens after the boundary mark the end of the multipart body; without them the form
  // is incomplete.
  anadir(cuerpo, "--" + limite + "--\r\n");
  p.cuerpo = std::move(cuerpo);
  return p;
}

Peticion VozPropia::peticionDeBorrar(std::string_view voz, std::string_view llave,
                                     const AnfitrionesDeVoz& anfitriones) {
  const std::string id = valida(voz);
  const std::string clave = llaveLimpia(llave);
  return conLlave(url(anfitriones, "voices/" + id), "DELETE", clave);
}

std::string VozPropia::vozCreada(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  comprobarEstado(estado, datos);
  const Json cuerpo = leer(datos);
  if (!cuerpo.is_object()) throw fallo(ErrorVozPropia::servicioCaido, estado);
  const auto id = cuerpo.find("voice_id");
  const auto verificar = cuerpo.find("requires_verification");
  if (id == cuerpo.end() || !id->is_string()) throw fallo(ErrorVozPropia::servicioCaido, estado);
  // A missing or null flag means that no verification is asked for; a value of another type makes
  // the reply unreadable.
  if (verificar != cuerpo.end() && !verificar->is_null()) {
    if (!verificar->is_boolean()) throw fallo(ErrorVozPropia::servicioCaido, estado);
    if (verificar->get<bool>()) throw fallo(ErrorVozPropia::requiereVerificacion);
  }
  // The identifier comes from the network and later becomes part of a request path, so it meets
  // the same rule as one given by a caller.
  return valida(id->get<std::string>());
}

Bytes VozPropia::audio(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  comprobarEstado(estado, datos);
  if (datos.empty()) throw fallo(ErrorVozPropia::servicioCaido, estado);
  return Bytes(datos.begin(), datos.end());
}

void VozPropia::borrada(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  // Must precede the status check, which throws for a 404. Deleting the same voice twice therefore
  // succeeds.
  if (estado == 404) return;
  comprobarEstado(estado, datos);
}

}  // namespace sirel
