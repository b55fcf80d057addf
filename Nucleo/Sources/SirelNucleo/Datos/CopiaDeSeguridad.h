// The password-protected backup: every note, every notebook and the bytes of the notes' audio
// files in one file that opens on any device with the password. The file is "VELMORIA-COPIA1",
// a 16-byte salt, the big-endian 32-bit PBKDF2-HMAC-SHA256 iteration count, and one AES-256-GCM
// box in combined form (nonce, ciphertext, tag) of the JSON package, whose associated data is
// the header followed by the salt.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"

namespace sirel {

enum class ErrorCopia {
  contrasenaCorta,  // a new backup's password is too short
  contrasenaMala,   // the box does not open: wrong password or damaged file
  noEsUnaCopia,     // not a backup (header, length, iteration count), or the key cannot be derived
  sinAzar,          // the secure random source failed
};
using FalloDeCopia = plataforma::base::Fallo<ErrorCopia>;

// What a backup holds. `audios` maps an audio file name, as a note's `audio` gives it, to the
// file's whole contents.
struct PaqueteDeCopia {
  std::vector<Nota> notas;
  std::vector<Libreta> libretas;
  std::map<std::string, plataforma::base::Bytes> audios;

  friend bool operator==(const PaqueteDeCopia&, const PaqueteDeCopia&) = default;
};

// {"notas", "libretas", "audios"}, all required; audio bytes as Base64 text.
void to_json(plataforma::json::Json& j, const PaqueteDeCopia& p);
void from_json(const plataforma::json::Json& j, PaqueteDeCopia& p);

struct CopiaDeSeguridad {
  // The iteration count offered to callers.
  static constexpr std::uint32_t vueltasDeSerie = 600'000;
  // The fewest characters (user-perceived) a new backup's password may have.
  static constexpr std::size_t largoMinimo = 8;
  // The most iterations a file sealed under a password this way is opened with.
  static constexpr std::uint32_t vueltasMaximas = 10'000'000;

  // The AES-256 key of a password: PBKDF2-HMAC-SHA256 over the password's UTF-8 in NFC, the
  // salt and the count, 32 bytes. Throws noEsUnaCopia when the derivation fails (a count of 0
  // among its causes). Other files sealed under a password derive their key here too.
  static plataforma::cripto::LlaveAes llaveDeContrasena(std::string_view contrasena, plataforma::base::VistaDeBytes sal,
                                                        std::uint32_t vueltas);

  // The whole backup file. Throws contrasenaCorta, noEsUnaCopia (an iteration count outside
  // 1 to 10,000,000, which no reader would open, or a failed key derivation), sinAzar, or the
  // JSON encoder's or the sealer's failure. The whole package is coded and sealed in memory,
  // in one buffer the size of the file.
  static plataforma::base::Bytes cerrar(const PaqueteDeCopia& paquete, std::string_view contrasena,
                                        std::uint32_t vueltas);

  // The package in a backup file. Throws noEsUnaCopia, contrasenaMala, or the JSON decoder's
  // failure. A note whose audio name fails nombreDeAudioValido comes back without it, and such
  // names are dropped from `audios`, so restoring can never write outside the audio folder.
  static PaqueteDeCopia abrir(plataforma::base::VistaDeBytes copia, std::string_view contrasena);
  // The same, opening the box in the given buffer itself, which saves holding the file's size
  // once more; `copia` is consumed (left empty) whatever the outcome.
  static PaqueteDeCopia abrir(plataforma::base::Bytes&& copia, std::string_view contrasena);

  // Whether `nombre` may name an audio file when a backup is restored: a plain file name (no
  // "/", no NUL) that does not begin with "." and whose extension is exactly "audio".
  static bool nombreDeAudioValido(std::string_view nombre);
};

}  // namespace sirel
