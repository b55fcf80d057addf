/*
 * Serves canned HTTPS replies from one background thread. The constructor makes the key,
 * certificate, PEM file, TLS context and listening socket, and starts the thread last; atender
 * then accepts connections one by one and atenderUna reads a request, records it, calls the
 * handler and writes its reply. mutex_ guards the recorded requests, which tests read from their
 * own thread. The handler's pauses go through esperar, so that the destructor can cut them short
 * through parar_ and espera_ before it joins the thread.
 */
#include "soporte/ServidorHTTPS.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace pruebas {

namespace {

// The free function is a template argument, so the deleter holds no state and the unique_ptr needs
// no function pointer at run time.
template <typename T, void (*F)(T*)>
struct Liberar {
  void operator()(T* p) const { F(p); }
};
using Llave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY, EVP_PKEY_free>>;
using Certificado = std::unique_ptr<X509, Liberar<X509, X509_free>>;
using Contexto = std::unique_ptr<SSL_CTX, Liberar<SSL_CTX, SSL_CTX_free>>;
using Sesion = std::unique_ptr<SSL, Liberar<SSL, SSL_free>>;

[[noreturn]] void fallar(const char* que) { throw std::runtime_error(std::string("ServidorHTTPS: ") + que); }

void comprobar(bool bien, const char* que) {
  if (!bien) fallar(que);
}

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so ext is freed here in either case, before comprobar can throw.
void anadirExtension(X509* cert, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  comprobar(ext != nullptr, "extension");
  const int bien = X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  comprobar(bien == 1, "extension");
}

const char* razon(int estado) {
  switch (estado) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// SSL_write takes its length as an int, so the data goes in pieces of at most 65536 bytes. False
// means that the connection is of no more use.
bool escribirTodo(SSL* ssl, std::string_view datos) {
  while (!datos.empty()) {
    const int n = SSL_write(ssl, datos.data(), static_cast<int>(std::min<std::size_t>(datos.size(), 1 << 16)));
    if (n <= 0) return false;
    datos.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

struct ServidorHTTPS::Tls {
  Llave llave;
  Certificado certificado;
  Contexto contexto;
};

ServidorHTTPS::ServidorHTTPS(Manejador manejador) : manejador_(std::move(manejador)), tls_(std::make_unique<Tls>()) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-body must not end the test

  tls_->llave.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  comprobar(tls_->llave != nullptr, "key");
  tls_->certificado.reset(X509_new());
  X509* cert = tls_->certificado.get();
  comprobar(cert != nullptr, "certificate");
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::random_device{}() & 0x7fffffff));
  // Valid from an hour ago, so that a small clock difference does not reject it, until a day from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, tls_->llave.get());
  X509_NAME* nombre = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, nombre);
  // Clients match the host they connect to against these names, so both the address and localhost
  // are listed.
  anadirExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // Signing comes after every field and extension is set, since the signature covers them all.
  comprobar(X509_sign(cert, tls_->llave.get(), EVP_sha256()) > 0, "signature");

  // The process id and a random number keep servers that run at the same time from sharing a file.
  certificado_ = std::filesystem::temp_directory_path() /
                 ("servidor-https-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()) + ".pem");
  FILE* f = std::fopen(certificado_.c_str(), "w");
  comprobar(f != nullptr, "certificate file");
  const bool escrito = PEM_write_X509(f, cert) == 1;
  // fclose comes first in the condition so that the file is closed even when the write failed; its
  // own result catches data that could not be flushed.
  comprobar(std::fclose(f) == 0 && escrito, "certificate file");

  tls_->contexto.reset(SSL_CTX_new(TLS_server_method()));
  comprobar(tls_->contexto != nullptr, "context");
  comprobar(SSL_CTX_use_certificate(tls_->contexto.get(), cert) == 1 &&
                SSL_CTX_use_PrivateKey(tls_->contexto.get(), tls_->llave.get()) == 1,
            "context");

  escucha_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  comprobar(escucha_ >= 0, "socket");
  const int uno = 1;
  ::setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free one, which getsockname reads back below.
  dir.sin_port = 0;
  comprobar(::bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && ::listen(escucha_, 16) == 0,
            "listen");
  socklen_t largo = sizeof dir;
  ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo);
  puerto_ = ntohs(dir.sin_port);
  // Started last, as atender uses the socket and the TLS context at once. The socket already
  // listens, so a client may connect before the thread first runs.
  hilo_ = std::thread([this] { atender(); });
}

ServidorHTTPS::~ServidorHTTPS() {
  // Taking the mutex between setting parar_ and notifying closes a gap: a thread in esperar that
  // has just seen parar_ false is already waiting by the time the lock is free, so it cannot miss
  // the notification.
  parar_ = true;
  { std::lock_guard<std::mutex> l(mutex_); }
  espera_.notify_all();
  // Joined before the socket closes, because the thread still polls it.
  if (hilo_.joinable()) hilo_.join();
  ::close(escucha_);
  std::error_code e;
  std::filesystem::remove(certificado_, e);
}

std::string ServidorHTTPS::direccion(const std::string& ruta) const {
  return "https://127.0.0.1:" + std::to_string(puerto_) + ruta;
}

std::vector<PeticionRecibida> ServidorHTTPS::peticiones() const {
  std::lock_guard<std::mutex> l(mutex_);
  return peticiones_;
}

bool ServidorHTTPS::esperar(std::chrono::milliseconds cuanto) {
  std::unique_lock<std::mutex> l(mutex_);
  // The predicate ignores spurious wake-ups and ends the wait early when the server stops.
  espera_.wait_for(l, cuanto, [this] { return parar_.load(); });
  return !parar_;
}

void ServidorHTTPS::atender() {
  while (!parar_) {
    pollfd p{escucha_, POLLIN, 0};
    // The 50 ms limit bounds how long an idle server takes to notice parar_.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int conexion = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conexion < 0) continue;
    atenderUna(conexion);
    ::close(conexion);
  }
}

void ServidorHTTPS::atenderUna(int conexion) {
  // Five seconds for each socket read or write: a silent client would otherwise hold the only
  // thread, and with it the destructor's join.
  timeval plazo{5, 0};
  ::setsockopt(conexion, SOL_SOCKET, SO_RCVTIMEO, &plazo, sizeof plazo);
  ::setsockopt(conexion, SOL_SOCKET, SO_SNDTIMEO, &plazo, sizeof plazo);
  Sesion ssl(SSL_new(tls_->contexto.get()));
  if (!ssl) return;
  SSL_set_fd(ssl.get(), conexion);
  if (SSL_accept(ssl.get()) <= 0) {
    // OpenSSL keeps its error queue per thread, so it is emptied before this thread serves the
    // next connection.
    ERR_clear_error();
    return;
  }

  std::string leido;
  char trozo[4096];
  // Reads until the blank line that ends the headers, or gives up growing at 64 KiB. A request
  // body is not waited for or recorded.
  while (leido.find("\r\n\r\n") == std::string::npos && leido.size() < 65536) {
    const int n = SSL_read(ssl.get(), trozo, sizeof trozo);
    if (n <= 0) return;
    leido.append(trozo, static_cast<std::size_t>(n));
  }
  PeticionRecibida peticion;
  std::size_t inicio = 0;
  for (bool primera = true;; primera = false) {
    const std::size_t fin = leido.find("\r\n", inicio);
    if (fin == std::string::npos || fin == inicio) break;
    const std::string linea = leido.substr(inicio, fin - inicio);
    inicio = fin + 2;
    if (primera) {
      // In "GET /a?b=c HTTP/1.1" the first space is at 3 and the last at 10, so the target is the
      // 6 characters from 4.
      const std::size_t a = linea.find(' '), b = linea.rfind(' ');
      peticion.metodo = linea.substr(0, a);
      peticion.ruta = linea.substr(a + 1, b - a - 1);
      continue;
    }
    const std::size_t dos = linea.find(':');
    if (dos == std::string::npos) continue;
    std::string nombre = linea.substr(0, dos);
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string valor = linea.substr(dos + 1);
    valor.erase(0, valor.find_first_not_of(" \t"));
    peticion.cabeceras[nombre] = valor;
  }
  {
    // Recorded before the handler runs, so the request shows in peticiones() even if the reply is
    // delayed or fails. The lock ends with this block, so the handler may call peticiones()
    // itself.
    std::lock_guard<std::mutex> l(mutex_);
    peticiones_.push_back(peticion);
  }

  const RespuestaDePrueba r = manejador_(peticion);
  if (r.pausa.count() > 0 && !esperar(r.pausa)) return;
  if (r.crudo) {
    // SSL_shutdown sends TLS's closing alert, which tells the client that the data ended on
    // purpose; it is skipped when the write failed.
    if (escribirTodo(ssl.get(), *r.crudo)) SSL_shutdown(ssl.get());
    return;
  }
  std::string cabeza = "HTTP/1.1 " + std::to_string(r.estado) + " " + razon(r.estado) + "\r\n";
  for (const auto& [nombre, valor] : r.cabeceras) cabeza += nombre + ": " + valor + "\r\n";
  if (!r.sinLargo) cabeza += "Content-Length: " + std::to_string(r.cuerpo.size()) + "\r\n";
  cabeza += "Connection: close\r\n\r\n";
  if (!escribirTodo(ssl.get(), cabeza)) return;
  if (r.pausaAntesDelCuerpo.count() > 0 && !esperar(r.pausaAntesDelCuerpo)) return;
  // With 10 bytes and trozo 4 the pieces start at 0, 4 and 8, the last one 2 bytes long, with a
  // pause before the second and third.
  const std::size_t pieza = r.trozo ? r.trozo : std::max<std::size_t>(r.cuerpo.size(), 1);
  for (std::size_t desde = 0; desde < r.cuerpo.size(); desde += pieza) {
    if (desde > 0 && r.pausaEntreTrozos.count() > 0 && !esperar(r.pausaEntreTrozos)) return;
    if (!escribirTodo(ssl.get(), std::string_view(r.cuerpo).substr(desde, pieza))) return;
  }
  SSL_shutdown(ssl.get());
}

int puertoCerrado() {
  // Bound to a port of the kernel's choice but never put to listen, so that a connection to it is
  // refused.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  socklen_t largo = sizeof dir;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
  ::close(s);
  return ntohs(dir.sin_port);
}

}  // namespace pruebas
