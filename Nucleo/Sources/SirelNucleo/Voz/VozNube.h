// The cloud neural voice (Azure Speech): the text-to-speech request, an SSML document sent to the
// region's endpoint, and the reading of its reply. The caller keeps the region as a setting and
// the key in the key store under `nombreLlave`, sends the request and plays the audio.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/red/Peticion.h"
#include "SirelNucleo/Idiomas/Idioma.h"
#include "SirelNucleo/Voz/ErrorVozNube.h"
#include "SirelNucleo/Voz/Velocidad.h"

namespace sirel {

struct VozNube {
  // The region offered by default.
  static constexpr const char* regionDeSerie = "westeurope";
  // The key-store account of the person's Azure key.
  static constexpr const char* nombreLlave = "voz-azure";

  // Language code of each supported language to its neural voice's short name.
  static const std::map<std::string, std::string>& voces();

  // "https://<region>.<azure host>/cognitiveservices/v1" for the region trimmed of spaces and
  // tabs, or nothing when it is empty or holds anything but ASCII small letters and digits.
  static std::optional<plataforma::red::Url> direccion(std::string_view region,
                                                       const AnfitrionesDeVoz& anfitriones = {});

  // The language code, "-", and the table's short name for that code ("XimenaNeural" for a
  // code not in it): "es-ES-XimenaNeural".
  static std::string voz(const Idioma& idioma);

  // The request to read `texto`. Throws FalloVozNube, checking in this order: `faltaLlave`
  // when the key is blank, `regionNoValida` when `direccion` gives nothing, `llaveNoValida`
  // when the key holds a character a header cannot carry.
  static plataforma::red::Peticion peticion(const std::string& texto, const Idioma& idioma, double velocidad,
                                            std::string_view region, std::string_view llave,
                                            const AnfitrionesDeVoz& anfitriones = {});

  // The MP3 audio of a reply. Throws FalloVozNube: `llaveNoValida` for 401 and 403,
  // `limiteAlcanzado` for 429, `servicioCaido` with the status for any other status and for
  // 200 with an empty body.
  static plataforma::base::Bytes audio(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // The prosody rate of a speed: "+0%", "+75%", "-50%".
  static std::string ritmo(double velocidad);

  // The request body. The text and the attribute values are escaped as XML, so any text (and
  // any language code read from storage) stays inside its element or attribute; characters XML
  // 1.0 cannot hold (C0 controls but tab, LF and CR; U+FFFE, U+FFFF) are left out.
  static std::string ssml(std::string_view texto, const Idioma& idioma, double velocidad);
};

}  // namespace sirel
