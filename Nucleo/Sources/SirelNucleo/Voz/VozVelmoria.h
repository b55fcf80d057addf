// The application's own voice server: the request for one piece of text, the cutting of a long
// text into pieces (a short first one, so playback starts soon), the text left from a position,
// the playback-rate arithmetic and the reading of the reply. The caller sends the pieces in
// order and plays the audio.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/red/Peticion.h"
#include "SirelNucleo/Idiomas/Idioma.h"
#include "SirelNucleo/Voz/ErrorVozNube.h"
#include "SirelNucleo/Voz/Velocidad.h"

namespace sirel {

struct VozVelmoria {
  struct Voz {
    std::string nombre;  // the label shown for the voice
    bool hombre = false;
    friend bool operator==(const Voz&, const Voz&) = default;
  };

  // The most Unicode scalars in the first piece, the second, and every later one.
  static constexpr std::size_t primero = 160;
  static constexpr std::size_t segundo = 600;
  static constexpr std::size_t maximo = 2000;

  // "https://<application server>/api/voz".
  static plataforma::red::Url direccion(const AnfitrionesDeVoz& anfitriones = {});

  // The server's voices; a voice's number is its position here.
  static const std::vector<Voz>& voces();

  // The request for one piece: POST of {"idioma", "texto", "velocidad" (the rate), "voz" (the
  // number, 0 when it is not one of the voices')}. Never throws but for lack of memory.
  static plataforma::red::Peticion peticion(const std::string& texto, const Idioma& idioma, double velocidad,
                                            int voz, const AnfitrionesDeVoz& anfitriones = {});

  // The whole percentage change of the speaking rate, within −50 and 75; a speed that is no
  // finite number reads as the normal speed 0.5.
  static int ritmo(double velocidad);

  // The playback-rate factor that turns audio asked for at `pedido` into the speed `ahora`.
  static double factorDeReproduccion(double pedido, double ahora);

  // The pieces of `texto` to ask for, in order, none empty: each cut after the last sentence
  // mark or line feed within its limit, else at the last space, else at the limit. A single
  // character longer than the limit makes a piece of its own.
  static std::vector<std::string> trozos(std::string_view texto);

  // The text left from the start of the word at `desde`, a position counted in UTF-16 code
  // units, trimmed; the whole text, untrimmed, for a position below 1; empty at or past the end.
  static std::string resto(std::string_view texto, std::int64_t desde);

  // The audio of a reply. Throws FalloVozNube: `limiteVelmoria` for 429, `servicioCaido` with
  // the status for any other status but 200 and for 200 with an empty body.
  static plataforma::base::Bytes audio(std::int64_t estado, plataforma::base::VistaDeBytes datos);
};

}  // namespace sirel
