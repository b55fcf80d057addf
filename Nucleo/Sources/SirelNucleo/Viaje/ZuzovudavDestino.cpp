/*
 * Turns one destination into the bytes of a share file and back. On the way out, the destination
 * is copied, stripped of what must not travel and encoded as JSON, which then gets either the open
 * header or a sealed box under a password-derived key. On the way in, the header decides which of
 * the two paths recovers the JSON before it is decoded and its version checked. Both directions
 * use the same offsets, iteration range and size limit, so a change to one of them must suit
 * reading and writing alike.
 */
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel::ZuzovudavDestino {

using plataforma::base::Bytes;
using plataforma::base::VistaDeBytes;
namespace cripto = plataforma::cripto;

namespace {

// Each offset below is built on the one before, so a change here moves the whole sealed layout and
// files already sent no longer open.
constexpr std::size_t kCabecera = 18;
constexpr std::size_t kSal = 16;
constexpr std::size_t kInicioSal = kCabecera;
constexpr std::size_t kInicioVueltas = kInicioSal + kSal;                  // 34: the associated data end here
constexpr std::size_t kInicioCaja = kInicioVueltas + 4;                    // 38
constexpr std::size_t kInicioCifrado = kInicioCaja + cripto::kNonceGcm;    // 50
constexpr std::size_t kSinCifrado = kInicioCaja + cripto::kSobrecargaGcm;  // 66
constexpr std::size_t kLargoMinimo = 8;  // user-perceived characters of a new file's password

// Both headers must fill exactly kCabecera bytes, since the offsets and the copy in sellado count
// on it. They differ only in their last byte, so no file matches both and the order of the tests
// in abrir does not matter.
static_assert(abierto.size() == kCabecera && cerrado.size() == kCabecera);

[[noreturn]] void fallar(ErrorZuzovudav caso) { throw FalloZuzovudav(caso); }

// The length is compared first, so a file shorter than the header is refused without reading past
// its end.
bool empiezaPor(VistaDeBytes bytes, std::string_view cabecera) {
  return bytes.size() >= cabecera.size() &&
         std::equal(cabecera.begin(), cabecera.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The upper bound limits how much derivation work a count read from a file can demand.
bool vueltasValidas(std::uint32_t vueltas) { return vueltas >= 1 && vueltas <= CopiaDeSeguridad::vueltasMaximas; }

// Expects a count and a size that exportar has already checked. The buffer gets its final size at
// once: 100 bytes of JSON make a file of 166.
Bytes sellado(std::string_view json, std::string_view contrasena, std::uint32_t vueltas) {
  Bytes fichero(kSinCifrado + json.size());
  const std::span<std::uint8_t> todo(fichero);
  try {
    cripto::azar(todo.subspan(kInicioSal, kSal));
  } catch (const cripto::FalloCripto&) {
    fallar(ErrorZuzovudav::sinAzar);
  }
  // The salt must already be drawn into the buffer, because the key is derived from it there.
  const cripto::LlaveAes llave =
      CopiaDeSeguridad::llaveDeContrasena(contrasena, todo.subspan(kInicioSal, kSal), vueltas);
  // Header and salt have to be in place before sealing, as they are the associated data; descifrar
  // passes the same 34 bytes.
  std::memcpy(fichero.data(), cerrado.data(), kCabecera);
  plataforma::base::ponerBigEndian(fichero.data() + kInicioVueltas, vueltas);
  std::memcpy(fichero.data() + kInicioCifrado, json.data(), json.size());
  // Sealed in place: the nonce goes before the plaintext's bytes and the tag after them.
  cripto::sellarGcmEn(llave, todo.subspan(kInicioCifrado, json.size()), todo.first(kInicioVueltas),
                      todo.subspan(kInicioCaja));
  return fichero;
}

// The JSON of a sealed file.
Bytes descifrar(VistaDeBytes fichero, std::string_view contrasena) {
  // At exactly 66 bytes the box would hold no JSON at all. This test also keeps the fixed-offset
  // reads below inside the file.
  if (fichero.size() <= kSinCifrado) fallar(ErrorZuzovudav::noEsUnDestino);
  const auto sal = fichero.subspan(kInicioSal, kSal);
  const auto vueltas = plataforma::base::leerBigEndian<std::uint32_t>(fichero.data() + kInicioVueltas);
  if (!vueltasValidas(vueltas)) fallar(ErrorZuzovudav::noEsUnDestino);
  const cripto::LlaveAes llave = CopiaDeSeguridad::llaveDeContrasena(contrasena, sal, vueltas);
  try {
    return cripto::abrirGcm(llave, fichero.subspan(kInicioCaja), fichero.first(kInicioVueltas));
  } catch (const cripto::FalloCripto&) {
    // An altered salt, or an altered count still in range, yields another key, so it ends here
    // just like a wrong password.
    fallar(ErrorZuzovudav::contrasenaMala);
  }
}

// The view owns nothing: the bytes must outlive it.
std::string_view comoTexto(VistaDeBytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

}  // namespace

Bytes exportar(const Destino& destino, const std::optional<std::unordered_set<plataforma::base::Uuid>>& sitios,
               const std::optional<std::string>& enviadoPor, std::optional<std::string_view> contrasena,
               plataforma::tiempo::Fecha ahora, std::uint32_t vueltas) {
  // Works on a copy, so the caller's destination keeps its compartidoPor and all its places.
  FicheroDeDestino contenido{version, enviadoPor, ahora, destino};
  contenido.destino.compartidoPor.reset();
  if (sitios) std::erase_if(contenido.destino.sitios, [&](const Sitio& s) { return !sitios->contains(s.id); });
  const std::string json = plataforma::json::codificar(contenido);

  if (!contrasena) {
    // The limit covers the whole file, so the JSON may take 4,999,982 bytes here and 4,999,934
    // when sealed.
    if (kCabecera + json.size() > tamanoMaximo) fallar(ErrorZuzovudav::demasiadoGrande);
    Bytes fichero(abierto.begin(), abierto.end());
    fichero.insert(fichero.end(), json.begin(), json.end());
    return fichero;
  }
  if (plataforma::texto::contarCaracteres(*contrasena) < kLargoMinimo) fallar(ErrorZuzovudav::contrasenaCorta);
  // A count no reader takes would give the sender a file nobody can open.
  if (!vueltasValidas(vueltas)) throw FalloDeCopia(ErrorCopia::noEsUnaCopia);
  if (kSinCifrado + json.size() > tamanoMaximo) fallar(ErrorZuzovudav::demasiadoGrande);
  return sellado(json, *contrasena, vueltas);
}

FicheroDeDestino abrir(VistaDeBytes bytes, std::optional<std::string_view> contrasena) {
  if (bytes.size() > tamanoMaximo) fallar(ErrorZuzovudav::demasiadoGrande);
  // Declared out here because json points into it after a sealed file is opened, and it must live
  // until the decoding is done.
  Bytes claro;
  std::string_view json;
  if (empiezaPor(bytes, abierto)) {
    json = comoTexto(bytes.subspan(kCabecera));
  } else if (empiezaPor(bytes, cerrado)) {
    if (!contrasena) fallar(ErrorZuzovudav::pideContrasena);
    claro = descifrar(bytes, *contrasena);
    json = comoTexto(claro);
  } else {
    fallar(ErrorZuzovudav::noEsUnDestino);
  }
  FicheroDeDestino leido;
  try {
    leido = plataforma::json::decodificar<FicheroDeDestino>(json);
  } catch (const plataforma::json::FalloJSON&) {
    fallar(ErrorZuzovudav::noEsUnDestino);
  }
  // Version 1 and anything lower passes; 2 is refused.
  if (leido.version > version) fallar(ErrorZuzovudav::versionNueva);
  return leido;
}

}  // namespace sirel::ZuzovudavDestino
