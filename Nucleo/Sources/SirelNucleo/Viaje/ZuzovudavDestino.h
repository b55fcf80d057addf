// The file one saved destination is sent to somebody else in, open or sealed under a password.
// Nothing here names, stores or sends the file: the caller does, and hands in the bytes.
//
// Open form:   "VELMORIA-DESTINO1\n" (18 bytes), then the JSON of a FicheroDeDestino.
// Sealed form: "VELMORIA-DESTINO1C" (18 bytes), a 16-byte random salt, the PBKDF2 iteration
//              count (unsigned 32-bit, big-endian), then one AES-256-GCM box in combined form
//              (12-byte nonce, ciphertext of that JSON, 16-byte tag) whose associated data are
//              the file's first 34 bytes (header and salt; the count enters through the key).
//              The key is PBKDF2-HMAC-SHA256 over the password's UTF-8 in NFC with the salt
//              and the count (CopiaDeSeguridad::llaveDeContrasena).
// Every file written opens: a count outside 1 to 10,000,000 or a file over tamanoMaximo is
// refused when writing, as it would be when reading.
//
// Pure functions of their arguments apart from the random salt and nonce; any thread. The whole
// file is held in memory; every failure is thrown before any result exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/CopiaDeSeguridad.h"
#include "SirelNucleo/Viaje/Destinos.h"

namespace sirel {

enum class ErrorZuzovudav {
  noEsUnDestino,    // neither header, a sealed file too short, a count out of range, JSON that does not decode
  versionNueva,     // written by a newer program
  demasiadoGrande,  // more than tamanoMaximo bytes
  pideContrasena,   // sealed, and no password given: ask the user and call again
  contrasenaMala,   // the box does not open: wrong password or altered bytes
  contrasenaCorta,  // a new file's password has fewer than 8 characters
  sinAzar,          // the secure random source gave no salt
};
using FalloZuzovudav = plataforma::base::Fallo<ErrorZuzovudav>;

// What every share file holds. Read strictly: "version", "fecha" and "destino" required (a
// destination or place that does not decode fails the whole file), "enviadoPor" optional.
struct FicheroDeDestino {
  std::int64_t version = 0;
  std::optional<std::string> enviadoPor;  // the sender's name as the sender's program gave it
  plataforma::tiempo::Fecha fecha;        // when it was written
  Destino destino;

  friend bool operator==(const FicheroDeDestino&, const FicheroDeDestino&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("ficheroDeDestino", campo("version", &FicheroDeDestino::version),
                                      campo("enviadoPor", &FicheroDeDestino::enviadoPor),
                                      campo("fecha", &FicheroDeDestino::fecha),
                                      campo("destino", &FicheroDeDestino::destino));
  }
};

namespace ZuzovudavDestino {

inline constexpr std::int64_t version = 1;
inline constexpr std::size_t tamanoMaximo = 5'000'000;  // bytes: the largest file opened or written
inline constexpr std::string_view abierto = "VELMORIA-DESTINO1\n";
inline constexpr std::string_view cerrado = "VELMORIA-DESTINO1C";
// The iteration count the application seals with: the password backup's.
inline constexpr std::uint32_t vueltasDeSerie = CopiaDeSeguridad::vueltasDeSerie;

// The file for `destino` as written `ahora` by `enviadoPor`: without who shared it with the
// sender (compartidoPor), with only the places whose id is in `sitios` when that is given (in
// their order; an empty set keeps none). Sealed under `contrasena` with `vueltas` iterations
// when one is given, open otherwise (`vueltas` unused then).
// Throws FalloZuzovudav contrasenaCorta (a password of fewer than 8 user-perceived characters,
// counted before NFC; an empty one too), demasiadoGrande (a file over tamanoMaximo) or sinAzar;
// Fallo<ErrorCopia> noEsUnaCopia for a count outside 1 to 10,000,000, checked before the salt
// is drawn, or a failed derivation; or the JSON encoder's or the sealer's own failure.
plataforma::base::Bytes exportar(const Destino& destino,
                                 const std::optional<std::unordered_set<plataforma::base::Uuid>>& sitios,
                                 const std::optional<std::string>& enviadoPor,
                                 std::optional<std::string_view> contrasena, plataforma::tiempo::Fecha ahora,
                                 std::uint32_t vueltas);

// The record a file holds, exactly as stored. A password is used only for a sealed file.
// Throws FalloZuzovudav, checking in this order: demasiadoGrande (more than tamanoMaximo
// bytes, before anything is read); noEsUnDestino for neither header; pideContrasena for a
// sealed file without a password; noEsUnDestino for a sealed file of 66 bytes or fewer or a
// count of 0 or over 10,000,000 (before any derivation); contrasenaMala when the box does not
// authenticate; noEsUnDestino when the JSON does not decode; versionNueva for a version over 1.
// Fallo<ErrorCopia> noEsUnaCopia when the derivation fails.
FicheroDeDestino abrir(plataforma::base::VistaDeBytes bytes, std::optional<std::string_view> contrasena = std::nullopt);

}  // namespace ZuzovudavDestino

}  // namespace sirel
