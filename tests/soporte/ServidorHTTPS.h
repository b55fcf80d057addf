// A small HTTPS server on 127.0.0.1 for the tests of HTTP clients: it makes a throw-away
// self-signed certificate (for 127.0.0.1 and localhost) and writes it to a PEM file that the
// client under test trusts, listens on a free port, and answers every request with what the
// test's handler returns. One connection at a time, one request per connection
// ("Connection: close"), HTTP/1.1 only, unless the handler sends raw bytes of its own.
//
//   pruebas::ServidorHTTPS servidor([](const pruebas::PeticionRecibida& p) {
//     return pruebas::RespuestaDePrueba{.estado = 200, .cuerpo = "{}"};
//   });
//   cliente con certificados = servidor.certificado(), pedir(servidor.direccion("/x"))
//
// The handler runs on the server's thread. The server stops, and the file goes, when the
// value goes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pruebas {

struct PeticionRecibida {
  std::string metodo;
  std::string ruta;  // the request target as sent ("/a?b=c")
  // Field names in lower case; a repeated field keeps its last value.
  std::map<std::string, std::string> cabeceras;
};

struct RespuestaDePrueba {
  int estado = 200;
  std::vector<std::pair<std::string, std::string>> cabeceras;  // sent in this order
  std::string cuerpo;
  // Waits this long after reading the request before answering anything.
  std::chrono::milliseconds pausa{0};
  // Sends the status line and headers, then waits this long before the body.
  std::chrono::milliseconds pausaAntesDelCuerpo{0};
  // Sends the body in pieces of this many bytes (0: all at once), waiting `pausaEntreTrozos`
  // before each piece after the first.
  std::size_t trozo = 0;
  std::chrono::milliseconds pausaEntreTrozos{0};
  // Leaves out "Content-Length", so the body ends when the connection closes.
  bool sinLargo = false;
  // Sends these bytes as they are, in place of the status line, the fields and the body (after
  // `pausa`): a reply that is not HTTP, trailers, repeated fields.
  std::optional<std::string> crudo;
};

class ServidorHTTPS {
 public:
  using Manejador = std::function<RespuestaDePrueba(const PeticionRecibida&)>;

  explicit ServidorHTTPS(Manejador manejador);
  ~ServidorHTTPS();
  ServidorHTTPS(const ServidorHTTPS&) = delete;
  ServidorHTTPS& operator=(const ServidorHTTPS&) = delete;

  int puerto() const { return puerto_; }
  // "https://127.0.0.1:<port>" followed by `ruta`.
  std::string direccion(const std::string& ruta = "/") const;
  // The PEM file of the server's certificate, for the client's trusted certificates.
  const std::filesystem::path& certificado() const { return certificado_; }
  // Every request read so far, in order.
  std::vector<PeticionRecibida> peticiones() const;

 private:
  struct Tls;
  void atender();
  void atenderUna(int conexion);
  // Waits `cuanto`, or less when the server is stopping; false when it is.
  bool esperar(std::chrono::milliseconds cuanto);

  Manejador manejador_;
  std::unique_ptr<Tls> tls_;
  std::filesystem::path certificado_;
  int escucha_ = -1;
  int puerto_ = 0;
  std::atomic<bool> parar_{false};
  mutable std::mutex mutex_;
  std::condition_variable espera_;
  std::vector<PeticionRecibida> peticiones_;
  std::thread hilo_;
};

// A port on 127.0.0.1 on which nothing listens (bound for a moment, then closed).
int puertoCerrado();

}  // namespace pruebas
