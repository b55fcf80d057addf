#include "SirelNucleo/Datos/CopiaDeSeguridad.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/json/Apartar.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

using plataforma::base::Bytes;
using plataforma::base::VistaDeBytes;
namespace cripto = plataforma::cripto;

namespace {

constexpr std::string_view kCabecera = "VELMORIA-COPIA1";
constexpr std::size_t kSal = 16;
constexpr std::size_t kInicioSal = kCabecera.size();         // 15
constexpr std::size_t kInicioVueltas = kInicioSal + kSal;    // 31: the associated data ends here
constexpr std::size_t kInicioCaja = kInicioVueltas + 4;      // 35
constexpr std::size_t kInicioJson = kInicioCaja + cripto::kNonceGcm;  // 47
constexpr std::size_t kSinJson = kInicioCaja + cripto::kSobrecargaGcm;  // 63
constexpr std::uint32_t kVueltasMaximas = CopiaDeSeguridad::vueltasMaximas;

[[noreturn]] void fallar(ErrorCopia caso) { throw FalloDeCopia(caso); }


// --- The package's JSON, written straight into the file's buffer ------------------------------
//
// The audio bytes are most of a backup. Coding them through a JSON tree would hold them three
// more times (the Base64 strings, the tree's text, the sealed copy); here they go as Base64 into
// the one buffer that becomes the file, and are sealed there in place.

struct JsonDelPaquete {
  std::string notas, libretas;
  std::vector<std::string> nombres;  // each as a JSON string, quotes included
  std::size_t largo = 0;
};

JsonDelPaquete prepararJson(const PaqueteDeCopia& p) {
  JsonDelPaquete j;
  j.notas = plataforma::json::codificar(p.notas, plataforma::json::Fechas::segundosDesde2001);
  j.libretas = plataforma::json::codificar(p.libretas, plataforma::json::Fechas::segundosDesde2001);
  j.largo = std::string_view(R"({"notas":,"libretas":,"audios":{}})").size() + j.notas.size() + j.libretas.size();
  j.nombres.reserve(p.audios.size());
  for (const auto& [nombre, bytes] : p.audios) {
    j.nombres.push_back(plataforma::json::texto(plataforma::json::Json(nombre)));
    j.largo +=
        j.nombres.back().size() + 1 + 2 + plataforma::base::largoBase64(bytes.size());  // name, ':', quoted Base64
  }
  if (!p.audios.empty()) j.largo += p.audios.size() - 1;  // commas
  return j;
}

char* poner(char* d, std::string_view texto) {
  std::memcpy(d, texto.data(), texto.size());
  return d + texto.size();
}

void escribirJson(const PaqueteDeCopia& p, const JsonDelPaquete& j, char* d) {
  d = poner(d, R"({"notas":)");
  d = poner(d, j.notas);
  d = poner(d, R"(,"libretas":)");
  d = poner(d, j.libretas);
  d = poner(d, R"(,"audios":{)");
  std::size_t i = 0;
  for (const auto& [nombre, bytes] : p.audios) {
    if (i > 0) *d++ = ',';
    d = poner(d, j.nombres[i++]);
    d = poner(d, ":\"");
    d = plataforma::base::base64En(bytes, d);
    *d++ = '"';
  }
  poner(d, "}}");
}

// --- Reading the package ------------------------------------------------------------------------

PaqueteDeCopia paqueteDe(const plataforma::json::Json& j, std::map<std::string, Bytes>&& yaLeidos) {
  PaqueteDeCopia p;
  p.notas = plataforma::json::requerido<std::vector<Nota>>(j, "notas");
  p.libretas = plataforma::json::requerido<std::vector<Libreta>>(j, "libretas");
  const auto& audios = plataforma::json::requerido<plataforma::json::Json>(j, "audios");
  if (!audios.is_object()) plataforma::json::fallarTipo("audios", "un objeto");
  for (auto it = audios.begin(); it != audios.end(); ++it) {
    auto leido = yaLeidos.find(it.key());
    if (it->is_null() && leido != yaLeidos.end()) {
      p.audios.emplace(it.key(), std::move(leido->second));
    } else {
      p.audios.emplace(it.key(), plataforma::json::bytesDesdeJson(*it, "audios"));
    }
  }
  return p;
}

// The audio bytes are most of a backup, and the JSON library reads long strings slowly and
// copies each one twice: they are taken out and decoded first, and the library reads the rest.
PaqueteDeCopia analizarPaquete(std::string_view texto) {
  return plataforma::json::traducirFallos([&] {
    if (auto sinAudios = plataforma::json::apartarBinarios(texto, "audios"))
      return paqueteDe(plataforma::json::analizar(sinAudios->texto), std::move(sinAudios->binarios));
    return paqueteDe(plataforma::json::analizar(texto), {});
  });
}

std::uint32_t leerVueltas(VistaDeBytes b) { return plataforma::base::leerBigEndian<std::uint32_t>(b.data()); }

}  // namespace

void to_json(plataforma::json::Json& j, const PaqueteDeCopia& p) {
  j["notas"] = p.notas;
  j["libretas"] = p.libretas;
  plataforma::json::Json audios = plataforma::json::Json::object();
  for (const auto& [nombre, bytes] : p.audios) audios[nombre] = plataforma::json::bytesComoJson(bytes);
  j["audios"] = std::move(audios);
}

void from_json(const plataforma::json::Json& j, PaqueteDeCopia& p) { p = paqueteDe(j, {}); }

cripto::LlaveAes CopiaDeSeguridad::llaveDeContrasena(std::string_view contrasena, VistaDeBytes sal,
                                                     std::uint32_t vueltas) {
  const plataforma::base::BytesSecretos clave = plataforma::texto::nfcSecreto(contrasena);
  try {
    return cripto::LlaveAes(cripto::pbkdf2Sha256(clave, sal, vueltas, cripto::kLlaveAes));
  } catch (const cripto::FalloCripto&) {
    fallar(ErrorCopia::noEsUnaCopia);
  }
}

bool CopiaDeSeguridad::nombreDeAudioValido(std::string_view nombre) {
  if (nombre.empty() || nombre.front() == '.') return false;
  if (nombre.find('/') != std::string_view::npos || nombre.find('\0') != std::string_view::npos) return false;
  const auto punto = nombre.rfind('.');
  return punto != std::string_view::npos && nombre.substr(punto + 1) == "audio";
}

Bytes CopiaDeSeguridad::cerrar(const PaqueteDeCopia& paquete, std::string_view contrasena, std::uint32_t vueltas) {
  if (plataforma::texto::contarCaracteres(contrasena) < largoMinimo) fallar(ErrorCopia::contrasenaCorta);
  if (vueltas < 1 || vueltas > kVueltasMaximas) fallar(ErrorCopia::noEsUnaCopia);

  std::array<std::uint8_t, kSal> sal{};
  try {
    cripto::azar(sal);
  } catch (const cripto::FalloCripto&) {
    fallar(ErrorCopia::sinAzar);
  }
  const cripto::LlaveAes llave = llaveDeContrasena(contrasena, sal, vueltas);

  const JsonDelPaquete textos = prepararJson(paquete);
  Bytes copia(kSinJson + textos.largo);
  std::memcpy(copia.data(), kCabecera.data(), kCabecera.size());
  std::memcpy(copia.data() + kInicioSal, sal.data(), kSal);
  plataforma::base::ponerBigEndian(copia.data() + kInicioVueltas, vueltas);
  escribirJson(paquete, textos, reinterpret_cast<char*>(copia.data() + kInicioJson));

  // Sealed in place: the ciphertext takes the plaintext's bytes, the nonce goes before it and
  // the tag after it, which is the box's combined form at offset 35.
  const std::span<std::uint8_t> todo(copia);
  cripto::sellarGcmEn(llave, todo.subspan(kInicioJson, textos.largo), todo.first(kInicioVueltas),
                      todo.subspan(kInicioCaja));
  return copia;
}

namespace {

// The key of a backup file, once its header, length and count are checked.
cripto::LlaveAes llaveDeLaCopia(VistaDeBytes copia, std::string_view contrasena) {
  if (copia.size() < kCabecera.size() ||
      !std::equal(kCabecera.begin(), kCabecera.end(), copia.begin(),
                  [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }))
    fallar(ErrorCopia::noEsUnaCopia);
  if (copia.size() <= kSinJson) fallar(ErrorCopia::noEsUnaCopia);
  const std::uint32_t vueltas = leerVueltas(copia.subspan(kInicioVueltas, 4));
  if (vueltas == 0 || vueltas > kVueltasMaximas) fallar(ErrorCopia::noEsUnaCopia);
  return CopiaDeSeguridad::llaveDeContrasena(contrasena, copia.subspan(kInicioSal, kSal), vueltas);
}

PaqueteDeCopia limpiarNombres(PaqueteDeCopia paquete) {
  for (auto& nota : paquete.notas)
    if (nota.audio && !CopiaDeSeguridad::nombreDeAudioValido(*nota.audio)) nota.audio.reset();
  std::erase_if(paquete.audios, [](const auto& par) { return !CopiaDeSeguridad::nombreDeAudioValido(par.first); });
  return paquete;
}

std::string_view comoTexto(VistaDeBytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

}  // namespace

PaqueteDeCopia CopiaDeSeguridad::abrir(VistaDeBytes copia, std::string_view contrasena) {
  const cripto::LlaveAes llave = llaveDeLaCopia(copia, contrasena);
  PaqueteDeCopia paquete;
  {
    Bytes claro;
    try {
      claro = cripto::abrirGcm(llave, copia.subspan(kInicioCaja), copia.first(kInicioVueltas));
    } catch (const cripto::FalloCripto&) {
      fallar(ErrorCopia::contrasenaMala);
    }
    paquete = analizarPaquete(comoTexto(claro));
  }
  return limpiarNombres(std::move(paquete));
}

PaqueteDeCopia CopiaDeSeguridad::abrir(Bytes&& copia, std::string_view contrasena) {
  Bytes propia = std::move(copia);
  const cripto::LlaveAes llave = llaveDeLaCopia(propia, contrasena);
  // Opened in place: the plaintext takes the ciphertext's bytes, just after the nonce.
  const std::span<std::uint8_t> todo(propia);
  const std::size_t largo = propia.size() - kSinJson;
  try {
    cripto::abrirGcmEn(llave, todo.subspan(kInicioCaja), todo.first(kInicioVueltas), todo.subspan(kInicioJson, largo));
  } catch (const cripto::FalloCripto&) {
    fallar(ErrorCopia::contrasenaMala);
  }
  PaqueteDeCopia paquete = analizarPaquete(comoTexto(todo.subspan(kInicioJson, largo)));
  Bytes().swap(propia);
  return limpiarNombres(std::move(paquete));
}

}  // namespace sirel
