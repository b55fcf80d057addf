#include "Plataforma/red/ClienteHTTP.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "Plataforma/base/Fallo.h"
#include "Plataforma/red/Cabeceras.h"
#include "Plataforma/red/ErrorDePeticion.h"

namespace plataforma::red {

namespace {

using Reloj = std::chrono::steady_clock;

void iniciarCurl() {
  static std::once_flag hecho;
  std::call_once(hecho, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) std::abort();
  });
}

struct Transferencia {
  std::size_t maximo = 0;
  std::chrono::milliseconds inactividad{};
  RespuestaHTTP respuesta;
  bool demasiadoGrande = false;
  bool inactiva = false;
  // The fields of a reply come between its status line and the blank line; any field after
  // that is a chunked body's trailer.
  bool enCabeza = false;
  std::optional<std::uint64_t> largo;  // the reply's "Content-Length", once seen
  bool largoDudoso = false;            // lengths that differ, or one that is no number
  curl_off_t movido = -1;
  Reloj::time_point ultimoMovimiento = Reloj::now();
};

std::size_t alRecibir(char* datos, std::size_t, std::size_t n, void* usuario) {
  auto* t = static_cast<Transferencia*>(usuario);
  if (n > t->maximo - t->respuesta.cuerpo.size()) {
    t->demasiadoGrande = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->respuesta.cuerpo.insert(t->respuesta.cuerpo.end(), datos, datos + n);
  return n;
}

std::string_view sinBlancos(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool esLargo(std::string_view nombre) {
  constexpr std::string_view kLargo = "content-length";
  if (nombre.size() != kLargo.size()) return false;
  for (std::size_t i = 0; i < nombre.size(); ++i) {
    const char c = nombre[i] >= 'A' && nombre[i] <= 'Z' ? static_cast<char>(nombre[i] - 'A' + 'a') : nombre[i];
    if (c != kLargo[i]) return false;
  }
  return true;
}

// Takes each length of a "Content-Length" value (a comma-separated list); false when one is no
// number or differs from another seen for the same reply, and the reply's end cannot be told.
bool anotarLargos(Transferencia& t, std::string_view valor) {
  for (;;) {
    const std::size_t coma = valor.find(',');
    const std::string_view uno = sinBlancos(valor.substr(0, coma));
    if (uno.empty() || uno.size() > 19) return false;
    std::uint64_t n = 0;
    for (char c : uno) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (t.largo && *t.largo != n) return false;
    t.largo = n;
    if (coma == std::string_view::npos) return true;
    valor.remove_prefix(coma + 1);
  }
}

std::size_t alRecibirCabecera(char* datos, std::size_t, std::size_t n, void* usuario) {
  auto* t = static_cast<Transferencia*>(usuario);
  const std::string_view linea(datos, n);
  if (linea.starts_with("HTTP/")) {
    t->respuesta.cabeceras.clear();  // a new reply after a redirect: only the last one's fields count
    t->enCabeza = true;
    t->largo.reset();
    return n;
  }
  if (sinBlancos(linea).empty()) {
    t->enCabeza = false;
    return n;
  }
  if (!t->enCabeza) return n;  // a trailer: never one of the reply's fields
  const std::size_t dos = linea.find(':');
  if (dos == std::string_view::npos || dos == 0) return n;
  const std::string nombre(linea.substr(0, dos));
  const std::string_view valor = sinBlancos(linea.substr(dos + 1));
  if (esLargo(nombre) && !anotarLargos(*t, valor)) {
    t->largoDudoso = true;
    return 0;  // curl ends the transfer with a write error
  }
  auto [it, nuevo] = t->respuesta.cabeceras.try_emplace(nombre, valor);
  if (!nuevo) (it->second += ", ") += valor;
  return n;
}

int alProgresar(void* usuario, curl_off_t, curl_off_t recibido, curl_off_t, curl_off_t enviado) {
  auto* t = static_cast<Transferencia*>(usuario);
  const auto ahora = Reloj::now();
  if (recibido + enviado != t->movido) {
    t->movido = recibido + enviado;
    t->ultimoMovimiento = ahora;
    return 0;
  }
  if (ahora - t->ultimoMovimiento > t->inactividad) {
    t->inactiva = true;
    return 1;
  }
  return 0;
}

ErrorDeRed casoDe(CURLcode codigo, const Transferencia& t) {
  switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return ErrorDeRed::conexion;
    case CURLE_OPERATION_TIMEDOUT:
      return ErrorDeRed::plazo;
    case CURLE_ABORTED_BY_CALLBACK:
      return t.inactiva ? ErrorDeRed::plazo : ErrorDeRed::transferencia;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return ErrorDeRed::seguridad;
    case CURLE_TOO_MANY_REDIRECTS:
      return ErrorDeRed::redirecciones;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Every address asked for is https, so this is a reply with no HTTP status line
      // (HTTP/0.9, garbage), which curl refuses this way.
      return ErrorDeRed::respuesta;
    case CURLE_FILESIZE_EXCEEDED:
      return ErrorDeRed::tamano;
    case CURLE_WRITE_ERROR:
      if (t.largoDudoso) return ErrorDeRed::respuesta;
      return t.demasiadoGrande ? ErrorDeRed::tamano : ErrorDeRed::transferencia;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
      return ErrorDeRed::respuesta;
    default:
      return ErrorDeRed::transferencia;
  }
}

struct BorrarCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct BorrarLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct BorrarUrl {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Scheme, host and port, as curl reads an address (the port made explicit, the host in lower
// case); what decides whether a redirect leaves the origin the caller asked.
struct Origen {
  std::string esquema;
  std::string anfitrion;
  std::string puerto;
  friend bool operator==(const Origen&, const Origen&) = default;
};

std::optional<std::string> parteDe(CURLU* u, CURLUPart parte) {
  char* texto = nullptr;
  if (curl_url_get(u, parte, &texto, CURLU_DEFAULT_PORT) != CURLUE_OK || !texto) return std::nullopt;
  std::string copia(texto);
  curl_free(texto);
  return copia;
}

// Nothing for what curl cannot read as an absolute address.
std::optional<Origen> origenDe(const std::string& direccion) {
  std::unique_ptr<CURLU, BorrarUrl> u(curl_url());
  if (!u) throw std::bad_alloc();
  if (curl_url_set(u.get(), CURLUPART_URL, direccion.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto esquema = parteDe(u.get(), CURLUPART_SCHEME);
  auto anfitrion = parteDe(u.get(), CURLUPART_HOST);
  auto puerto = parteDe(u.get(), CURLUPART_PORT);
  if (!esquema || !anfitrion || !puerto) return std::nullopt;
  for (std::string* texto : {&*esquema, &*anfitrion})
    std::transform(texto->begin(), texto->end(), texto->begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
  return Origen{std::move(*esquema), std::move(*anfitrion), std::move(*puerto)};
}

}  // namespace

ClienteHTTP::ClienteHTTP(AjustesDelCliente ajustes) : ajustes_(std::move(ajustes)) {
  if (!Cabeceras::valorValido(ajustes_.agente))
    throw base::Fallo(ErrorDePeticion::valorDeCabecera, "the agent text holds a control character");
  iniciarCurl();
}

RespuestaHTTP ClienteHTTP::pedir(const Url& direccion, const CamposHTTP& cabeceras, std::chrono::milliseconds plazo) {
  const auto esquema = direccion.esquema();
  if (!esquema || *esquema != "https") throw FalloDeRed(ErrorDeRed::direccion, "solo se pide por https");

  Cabeceras comprobadas;  // throws on a field that would not write as one header line
  for (const auto& [nombre, valor] : cabeceras) comprobadas.anadir(nombre, valor);
  std::unique_ptr<curl_slist, BorrarLista> lista;
  for (const Cabecera& c : comprobadas) {
    // "Nombre;" is how curl sends a field with an empty value ("Nombre:" would remove it).
    const std::string linea = c.valor.empty() ? c.nombre + ";" : c.nombre + ": " + c.valor;
    curl_slist* mas = curl_slist_append(lista.get(), linea.c_str());
    if (!mas) throw std::bad_alloc();
    (void)lista.release();
    lista.reset(mas);
  }
  if (plazo.count() <= 0) throw FalloDeRed(ErrorDeRed::plazo, "no time left for the request");

  std::unique_ptr<CURL, BorrarCurl> curl(curl_easy_init());
  if (!curl) throw std::bad_alloc();
  CURL* c = curl.get();
  Transferencia t;
  t.maximo = ajustes_.maximoDelCuerpo;
  t.inactividad = ajustes_.inactividad;

  const auto segundos = static_cast<long>((ajustes_.inactividad.count() + 999) / 1000);
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed here, not by curl, which would send the caller's fields to any host.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (ajustes_.certificados) curl_easy_setopt(c, CURLOPT_CAINFO, ajustes_.certificados->c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, ajustes_.agente.c_str());
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, segundos < 1 ? 1L : segundos);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ajustes_.maximoDelCuerpo));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, alRecibir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, alRecibirCabecera);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, alProgresar);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

  // The limit covers the whole exchange, every redirect and body included.
  const auto inicio = Reloj::now();
  const std::optional<Origen> origen = origenDe(direccion.texto());
  std::string actual = direccion.texto();
  bool conCabeceras = origen.has_value();
  for (long saltos = 0;; ++saltos) {
    const auto queda = plazo - std::chrono::ceil<std::chrono::milliseconds>(Reloj::now() - inicio);
    if (queda.count() <= 0) throw FalloDeRed(ErrorDeRed::plazo, "no time left for the request");
    curl_easy_setopt(c, CURLOPT_URL, actual.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, conCabeceras ? lista.get() : nullptr);
    // curl reports CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<std::chrono::milliseconds::rep>(
                                                queda.count(), std::numeric_limits<long>::max())));
    t.respuesta = {};
    t.enCabeza = false;
    t.largo.reset();
    t.largoDudoso = false;
    t.movido = -1;
    t.ultimoMovimiento = Reloj::now();
    const CURLcode codigo = curl_easy_perform(c);
    if (codigo != CURLE_OK)
      throw FalloDeRed(casoDe(codigo, t), curl_easy_strerror(codigo), static_cast<std::int64_t>(codigo));

    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    if (estado <= 0) throw FalloDeRed(ErrorDeRed::respuesta, "no es una respuesta HTTP");
    char* siguiente = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &siguiente);
    if (estado < 300 || estado > 399 || siguiente == nullptr) {
      t.respuesta.estado = estado;
      return std::move(t.respuesta);
    }
    std::string proxima = siguiente;  // curl's text lasts only until the next transfer
    const std::optional<Origen> alli = origenDe(proxima);
    if (!alli || alli->esquema != "https") throw FalloDeRed(ErrorDeRed::redirecciones, "redirige fuera de https");
    if (ajustes_.maximoDeRedirecciones >= 0 && saltos >= ajustes_.maximoDeRedirecciones)
      throw FalloDeRed(ErrorDeRed::redirecciones, "demasiadas redirecciones");
    // Once away from the origin asked, no field of the caller's goes with any later request.
    if (alli != origen) conCabeceras = false;
    actual = std::move(proxima);
  }
}

}  // namespace plataforma::red
