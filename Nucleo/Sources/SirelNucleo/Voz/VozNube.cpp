/*
 * Prepares the request to the Azure neural voice and judges its reply; sending it is left to the
 * caller. The key and region are checked first, then the text is wrapped in SSML with a voice
 * chosen by language and a rate derived from the speed. The caller hands the reply's status and
 * body to the last step, which returns the audio or throws a FalloVozNube. Nothing is kept between
 * calls apart from the constant voice table.
 */
#include "SirelNucleo/Voz/VozNube.h"

#include <chrono>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

using plataforma::red::Peticion;

// Only lower-case ASCII letters and digits pass, so the region stays a single host label and
// cannot bring in a dot, slash or port. "westeurope" passes; "West Europe" does not.
bool regionValida(std::string_view region) {
  if (region.empty()) return false;
  for (char c : region) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// "&" first, so the entities written for the others are not escaped again. Characters XML 1.0
// cannot hold at all (C0 controls but tab, LF and CR; U+FFFE, U+FFFF) are left out: escaped or
// not, they make the whole body unreadable.
std::string escapar(std::string_view texto) {
  std::string fuera;
  fuera.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (b == 0xEF && texto.substr(i + 1, 1) == "\xBF" && i + 2 < texto.size() &&
        (texto[i + 2] == '\xBE' || texto[i + 2] == '\xBF')) {
      // Skips the two remaining bytes of the character; the loop's own increment passes the first.
      i += 2;
      continue;
    }
    switch (c) {
      case '&': fuera += "&amp;"; break;
      case '<': fuera += "&lt;"; break;
      case '>': fuera += "&gt;"; break;
      case '"': fuera += "&quot;"; break;
      case '\'': fuera += "&apos;"; break;
      default: fuera += c;
    }
  }
  return fuera;
}

}  // namespace

// The table is built on the first call, which C++ makes safe across threads, and lives until the
// program ends, so the reference stays valid.
const std::map<std::string, std::string>& VozNube::voces() {
  static const std::map<std::string, std::string> tabla = {
      {"es-ES", "XimenaNeural"},   {"en-US", "AvaNeural"},        {"fr-FR", "DeniseNeural"},
      {"de-DE", "TanjaNeural"},    {"it-IT", "ElsaNeural"},       {"pt-PT", "RaquelNeural"},
      {"pt-BR", "FranciscaNeural"}, {"nl-NL", "FennaNeural"},     {"pl-PL", "ZofiaNeural"},
      {"ru-RU", "SvetlanaNeural"}, {"uk-UA", "PolinaNeural"},     {"tr-TR", "EmelNeural"},
      {"ar-SA", "ZariyahNeural"},  {"zh-CN", "XiaoxiaoNeural"},   {"ja-JP", "NanamiNeural"},
      {"ko-KR", "SunHiNeural"},    {"hi-IN", "SwaraNeural"},      {"id-ID", "GadisNeural"},
      {"th-TH", "PremwadeeNeural"}, {"vi-VN", "HoaiMyNeural"},
  };
  return tabla;
}

// Blanks around the region are trimmed before the check, so a pasted value with a trailing space
// still works. Empty when the region is refused.
std::optional<plataforma::red::Url> VozNube::direccion(std::string_view region, const AnfitrionesDeVoz& anfitriones) {
  const std::string limpia = plataforma::texto::recortarBlancos(region);
  if (!regionValida(limpia)) return std::nullopt;
  return plataforma::red::Url::analizar("https://" + limpia + "." + anfitriones.azure + "/cognitiveservices/v1");
}

std::string VozNube::voz(const Idioma& idioma) {
  const auto& tabla = voces();
  const auto it = tabla.find(idioma.codigo);
  return idioma.codigo + "-" + (it == tabla.end() ? std::string("XimenaNeural") : it->second);
}

// The plus sign is added by hand because std::to_string writes only a minus. A speed of 0.5 gives
// "+0%", 1.0 gives "+75%" and 0.3 gives "-30%".
std::string VozNube::ritmo(double velocidad) {
  const int r = ritmoDeLectura(velocidad);
  return (r >= 0 ? "+" : "") + std::to_string(r) + "%";
}

// The attributes stand in single quotes, which escapar also replaces, so neither a language code
// nor the text can end its place in the markup early. The rate needs no escaping, being just a
// sign, digits and "%".
std::string VozNube::ssml(std::string_view texto, const Idioma& idioma, double velocidad) {
  return "<speak version='1.0' xml:lang='" + escapar(idioma.codigo) + "'><voice name='" + escapar(voz(idioma)) +
         "'><prosody rate='" + ritmo(velocidad) + "'>" + escapar(texto) + "</prosody></voice></speak>";
}

// The order of the checks decides which failure the user sees: a blank key is reported before a
// bad region, and a key that cannot travel in a header comes last. Nothing is built until all
// three pass.
Peticion VozNube::peticion(const std::string& texto, const Idioma& idioma, double velocidad, std::string_view region,
                           std::string_view llave, const AnfitrionesDeVoz& anfitriones) {
  const std::string clave = plataforma::texto::recortarEspacios(llave);
  if (clave.empty()) throw FalloVozNube(ErrorVozNube::faltaLlave);
  auto url = direccion(region, anfitriones);
  if (!url) throw FalloVozNube(ErrorVozNube::regionNoValida);
  // A line break inside the key would split its header line; other controls break it too.
  if (!plataforma::red::Cabeceras::valorValido(clave)) throw FalloVozNube(ErrorVozNube::llaveNoValida);

  Peticion p;
  p.direccion = std::move(*url);
  p.metodo = "POST";
  p.plazo = std::chrono::seconds(30);
  p.cabeceras.anadir("Ocp-Apim-Subscription-Key", clave);
  p.cabeceras.anadir("Content-Type", "application/ssml+xml");
  p.cabeceras.anadir("X-Microsoft-OutputFormat", "audio-24khz-48kbitrate-mono-mp3");
  p.cabeceras.anadir("User-Agent", "Velmoria");
  p.cuerpo = plataforma::base::bytesDe(ssml(texto, idioma, velocidad));
  return p;
}

// A 200 with an empty body is no success: it falls through to the last line and is thrown as
// servicioCaido with status 200. Any status not singled out, such as 500, ends there too.
plataforma::base::Bytes VozNube::audio(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  if (estado == 200 && !datos.empty()) return plataforma::base::Bytes(datos.begin(), datos.end());
  if (estado == 401 || estado == 403) throw FalloVozNube(ErrorVozNube::llaveNoValida);
  if (estado == 429) throw FalloVozNube(ErrorVozNube::limiteAlcanzado);
  throw FalloVozNube(ErrorVozNube::servicioCaido, estado);
}

}  // namespace sirel
