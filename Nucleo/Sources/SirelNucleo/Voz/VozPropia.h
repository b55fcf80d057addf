// The person's own voice, cloned at ElevenLabs: the requests to speak a text with it, to clone
// it from recordings and to delete it, and the reading of their replies. The caller keeps the
// API key and the voice's identifier in the key store under `nombreLlave` and `nombreVoz`,
// sends the requests and plays the audio; on a failure it wraps it in FalloVozNube and falls
// back to the device's own voice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/red/Peticion.h"
#include "SirelNucleo/Voz/ErrorVozPropia.h"
#include "SirelNucleo/Voz/Velocidad.h"

namespace sirel {

struct VozPropia {
  // Key-store accounts of the API key and of the cloned voice's identifier.
  static constexpr const char* nombreLlave = "voz-elevenlabs";
  static constexpr const char* nombreVoz = "voz-elevenlabs-id";

  // The request to speak `texto` with the voice `voz`. Throws FalloVozPropia, checking in this
  // order: `vozNoValida`, `faltaLlave` (blank key), `llaveNoValida` (a key a header cannot carry).
  static plataforma::red::Peticion peticionDeVoz(const std::string& texto, std::string_view voz,
                                                 std::string_view llave, double velocidad,
                                                 const AnfitrionesDeVoz& anfitriones = {});

  // The multipart request that clones a voice named `nombre` from `audios` (M4A files), under a
  // new random boundary. Throws FalloVozPropia, checking in this order: `faltaGrabacion` (no
  // recording), `faltaLlave`, `llaveNoValida`.
  static plataforma::red::Peticion peticionDeClonar(std::string_view nombre,
                                                    const std::vector<plataforma::base::Bytes>& audios,
                                                    std::string_view llave, const AnfitrionesDeVoz& anfitriones = {});

  // The request that deletes the voice. Throws as `peticionDeVoz`.
  static plataforma::red::Peticion peticionDeBorrar(std::string_view voz, std::string_view llave,
                                                    const AnfitrionesDeVoz& anfitriones = {});

  // The new voice's identifier from the clone reply. Throws FalloVozPropia: what the status
  // check gives, `servicioCaido` for a body that does not read, `requiereVerificacion`,
  // `vozNoValida` for an identifier that is not valid.
  static std::string vozCreada(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // The MP3 audio of the speech reply. Throws what the status check gives, or `servicioCaido`
  // for an empty body.
  static plataforma::base::Bytes audio(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // Accepts the deletion reply (404 too: the voice is already gone), or throws what the status
  // check gives.
  static void borrada(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // `voz` unchanged when it is 1 to 64 ASCII letters and digits; else throws `vozNoValida`.
  static std::string valida(std::string_view voz);

  // The speed sent for a reading speed: plus 0.5, held within 0.7 and 1.2; NaN gives 0.7.
  static double velocidadEnviada(double velocidad);
};

}  // namespace sirel
