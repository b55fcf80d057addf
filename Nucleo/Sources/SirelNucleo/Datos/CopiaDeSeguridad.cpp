#include "SirelNucleo/Datos/CopiaDeSeguridad.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "Plataforma/Cripto.h"
#include "Plataforma/Unicode.h"

namespace sirel {

using plataforma::Bytes;
using plataforma::VistaDeBytes;
namespace cripto = plataforma::cripto;

namespace {

constexpr std::string_view kCabecera = "VELMORIA-COPIA1";
constexpr std::size_t kSal = 16;
constexpr std::size_t kInicioSal = kCabecera.size();         // 15
constexpr std::size_t kInicioVueltas = kInicioSal + kSal;    // 31: the associated data ends here
constexpr std::size_t kInicioCaja = kInicioVueltas + 4;      // 35
constexpr std::size_t kInicioJson = kInicioCaja + cripto::kNonceGcm;  // 47
constexpr std::size_t kSinJson = kInicioCaja + cripto::kSobrecargaGcm;  // 63
constexpr std::uint32_t kVueltasMaximas = 10'000'000;

[[noreturn]] void fallar(ErrorCopia caso) { throw FalloDeCopia(caso); }

// The AES key from the password in NFC, the salt and the count.
cripto::LlaveAes llaveDe(std::string_view contrasena, VistaDeBytes sal, std::uint32_t vueltas) {
  std::string normal = plataforma::unicode::nfc(contrasena);
  try {
    Bytes bytes = cripto::pbkdf2Sha256(plataforma::bytesDe(normal), sal, vueltas, cripto::kLlaveAes);
    cripto::borrarSecreto(std::span(reinterpret_cast<std::uint8_t*>(normal.data()), normal.size()));
    cripto::LlaveAes llave(bytes);
    cripto::borrarSecreto(bytes);
    return llave;
  } catch (const cripto::FalloCripto&) {
    cripto::borrarSecreto(std::span(reinterpret_cast<std::uint8_t*>(normal.data()), normal.size()));
    fallar(ErrorCopia::noEsUnaCopia);
  }
}

// --- The package's JSON, written straight into the file's buffer ------------------------------
//
// The audio bytes are most of a backup. Coding them through a JSON tree would hold them three
// more times (the Base64 strings, the tree's text, the sealed copy); here they go as Base64 into
// the one buffer that becomes the file, and are sealed there in place.

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::size_t largoBase64(std::size_t n) { return (n + 2) / 3 * 4; }

char* base64En(VistaDeBytes b, char* d) {
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const unsigned v = (unsigned{b[i]} << 16) | (unsigned{b[i + 1]} << 8) | b[i + 2];
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = kAlfabeto[(v >> 6) & 63];
    *d++ = kAlfabeto[v & 63];
  }
  if (const std::size_t resto = b.size() - i; resto > 0) {
    const unsigned v = (unsigned{b[i]} << 16) | (resto == 2 ? unsigned{b[i + 1]} << 8 : 0u);
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = resto == 2 ? kAlfabeto[(v >> 6) & 63] : '=';
    *d++ = '=';
  }
  return d;
}

struct JsonDelPaquete {
  std::string notas, libretas;
  std::vector<std::string> nombres;  // each as a JSON string, quotes included
  std::size_t largo = 0;
};

JsonDelPaquete prepararJson(const PaqueteDeCopia& p) {
  JsonDelPaquete j;
  j.notas = json::codificar(p.notas, json::Fechas::segundosDesde2001);
  j.libretas = json::codificar(p.libretas, json::Fechas::segundosDesde2001);
  j.largo = std::string_view(R"({"notas":,"libretas":,"audios":{}})").size() + j.notas.size() + j.libretas.size();
  j.nombres.reserve(p.audios.size());
  for (const auto& [nombre, bytes] : p.audios) {
    j.nombres.push_back(json::texto(json::Json(nombre)));
    j.largo += j.nombres.back().size() + 1 + 2 + largoBase64(bytes.size());  // name, ':', quoted Base64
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
    d = base64En(bytes, d);
    *d++ = '"';
  }
  poner(d, "}}");
}

// --- Reading the package ------------------------------------------------------------------------

PaqueteDeCopia paqueteDe(const json::Json& j, std::map<std::string, Bytes>&& yaLeidos) {
  PaqueteDeCopia p;
  p.notas = json::requerido<std::vector<Nota>>(j, "notas");
  p.libretas = json::requerido<std::vector<Libreta>>(j, "libretas");
  const auto& audios = json::requerido<json::Json>(j, "audios");
  if (!audios.is_object()) json::fallarTipo("audios", "un objeto");
  for (auto it = audios.begin(); it != audios.end(); ++it) {
    auto leido = yaLeidos.find(it.key());
    if (it->is_null() && leido != yaLeidos.end()) {
      p.audios.emplace(it.key(), std::move(leido->second));
    } else {
      p.audios.emplace(it.key(), json::bytesDesdeJson(*it, "audios"));
    }
  }
  return p;
}

// Parses the package, decoding each audio's Base64 as soon as the parser has it, so that the
// tree never holds the audio text: each one is replaced by null there and kept in `yaLeidos`.
PaqueteDeCopia analizarPaquete(std::string_view texto) {
  using Evento = json::Json::parse_event_t;
  std::map<std::string, Bytes> yaLeidos;
  std::string claveDeArriba, claveDeAudio;
  bool enAudios = false;
  auto alLeer = [&](int hondo, Evento evento, json::Json& valor) -> bool {
    if (hondo == 1) {
      if (evento == Evento::key) {
        claveDeArriba = valor.get<std::string>();
      } else if (evento == Evento::object_start) {
        enAudios = claveDeArriba == "audios";
        if (enAudios) yaLeidos.clear();  // a repeated "audios" replaces the earlier one
      } else if (evento == Evento::object_end || evento == Evento::array_end) {
        enAudios = false;
      }
    } else if (hondo == 2 && enAudios) {
      if (evento == Evento::key) {
        claveDeAudio = valor.get<std::string>();
      } else if (evento == Evento::value) {
        std::optional<Bytes> bytes;
        if (valor.is_string()) bytes = json::desdeBase64(valor.get_ref<const std::string&>());
        if (bytes) {
          yaLeidos.insert_or_assign(claveDeAudio, std::move(*bytes));
          valor = nullptr;
        } else {
          yaLeidos.erase(claveDeAudio);  // left in the tree for the decoder to refuse
        }
      }
    }
    return true;
  };
  json::AmbitoDeFechas fechas(json::Fechas::segundosDesde2001);
  return json::traducirFallos([&] {
    json::Json arbol = json::Json::parse(texto.begin(), texto.end(), alLeer);
    return paqueteDe(arbol, std::move(yaLeidos));
  });
}

std::uint32_t leerVueltas(VistaDeBytes b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

void to_json(json::Json& j, const PaqueteDeCopia& p) {
  j["notas"] = p.notas;
  j["libretas"] = p.libretas;
  json::Json audios = json::Json::object();
  for (const auto& [nombre, bytes] : p.audios) audios[nombre] = json::bytesComoJson(bytes);
  j["audios"] = std::move(audios);
}

void from_json(const json::Json& j, PaqueteDeCopia& p) { p = paqueteDe(j, {}); }

bool CopiaDeSeguridad::nombreDeAudioValido(std::string_view nombre) {
  if (nombre.empty() || nombre.front() == '.') return false;
  if (nombre.find('/') != std::string_view::npos || nombre.find('\0') != std::string_view::npos) return false;
  const auto punto = nombre.rfind('.');
  return punto != std::string_view::npos && nombre.substr(punto + 1) == "audio";
}

Bytes CopiaDeSeguridad::cerrar(const PaqueteDeCopia& paquete, std::string_view contrasena, std::uint32_t vueltas) {
  if (plataforma::unicode::caracteres(contrasena).size() < largoMinimo) fallar(ErrorCopia::contrasenaCorta);
  if (vueltas < 1 || vueltas > kVueltasMaximas) fallar(ErrorCopia::noEsUnaCopia);

  std::array<std::uint8_t, kSal> sal{};
  try {
    cripto::azar(sal);
  } catch (const cripto::FalloCripto&) {
    fallar(ErrorCopia::sinAzar);
  }
  const cripto::LlaveAes llave = llaveDe(contrasena, sal, vueltas);

  const JsonDelPaquete textos = prepararJson(paquete);
  Bytes copia(kSinJson + textos.largo);
  std::memcpy(copia.data(), kCabecera.data(), kCabecera.size());
  std::memcpy(copia.data() + kInicioSal, sal.data(), kSal);
  for (int i = 0; i < 4; ++i)
    copia[kInicioVueltas + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(vueltas >> (24 - 8 * i));
  escribirJson(paquete, textos, reinterpret_cast<char*>(copia.data() + kInicioJson));

  // Sealed in place: the ciphertext takes the plaintext's bytes, the nonce goes before it and
  // the tag after it, which is the box's combined form at offset 35.
  const std::span<std::uint8_t> todo(copia);
  cripto::sellarGcmEn(llave, todo.subspan(kInicioJson, textos.largo), todo.first(kInicioVueltas),
                      todo.subspan(kInicioCaja));
  return copia;
}

PaqueteDeCopia CopiaDeSeguridad::abrir(VistaDeBytes copia, std::string_view contrasena) {
  if (copia.size() < kCabecera.size() ||
      !std::equal(kCabecera.begin(), kCabecera.end(), copia.begin(), [](char c, std::uint8_t b) {
        return static_cast<std::uint8_t>(c) == b;
      }))
    fallar(ErrorCopia::noEsUnaCopia);
  if (copia.size() <= kSinJson) fallar(ErrorCopia::noEsUnaCopia);
  const std::uint32_t vueltas = leerVueltas(copia.subspan(kInicioVueltas, 4));
  if (vueltas == 0 || vueltas > kVueltasMaximas) fallar(ErrorCopia::noEsUnaCopia);
  const cripto::LlaveAes llave = llaveDe(contrasena, copia.subspan(kInicioSal, kSal), vueltas);

  PaqueteDeCopia paquete;
  {
    Bytes claro;
    try {
      claro = cripto::abrirGcm(llave, copia.subspan(kInicioCaja), copia.first(kInicioVueltas));
    } catch (const cripto::FalloCripto&) {
      fallar(ErrorCopia::contrasenaMala);
    }
    paquete = analizarPaquete(std::string_view(reinterpret_cast<const char*>(claro.data()), claro.size()));
  }

  for (auto& nota : paquete.notas)
    if (nota.audio && !nombreDeAudioValido(*nota.audio)) nota.audio.reset();
  std::erase_if(paquete.audios, [](const auto& par) { return !nombreDeAudioValido(par.first); });
  return paquete;
}

}  // namespace sirel
