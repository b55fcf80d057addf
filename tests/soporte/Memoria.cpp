/*
 * Measures peak resident memory by running work in a forked child that reads its own /proc figures
 * and sends the result back through a pipe. memoriaPorByte builds on crecimientoDeMemoria, which
 * subtracts two runs of picoDeMemoria. Each run has its own child, so neither inherits the other's
 * allocations.
 */
#include "soporte/Memoria.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace pruebas {
namespace {

// A field of /proc/self/status in KiB ("VmRSS:     1234 kB"), or -1.
long campoDeEstado(const std::string& nombre) {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea)) {
    if (linea.rfind(nombre + ":", 0) != 0) continue;
    try {
      // stol skips the blanks before the number and stops at " kB".
      return std::stol(linea.substr(nombre.size() + 1));
    } catch (...) {
      return -1;
    }
  }
  return -1;
}

// write may accept only part of the data, so this goes on from where it stopped.
bool escribirTodo(int fd, const void* datos, std::size_t n) {
  const char* p = static_cast<const char*>(datos);
  while (n > 0) {
    const ssize_t escritos = ::write(fd, p, n);
    if (escritos <= 0) return false;
    p += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return true;
}

// A read of 0 means the other end closed early, which counts as failure.
bool leerTodo(int fd, void* datos, std::size_t n) {
  char* p = static_cast<char*>(datos);
  while (n > 0) {
    const ssize_t leidos = ::read(fd, p, n);
    if (leidos <= 0) return false;
    p += leidos;
    n -= static_cast<std::size_t>(leidos);
  }
  return true;
}

}  // namespace

std::optional<std::size_t> picoDeMemoria(const std::function<void()>& trabajo) {
  int tubo[2];
  if (::pipe(tubo) != 0) {
    ADD_FAILURE() << "pipe failed";
    return std::nullopt;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t hijo = ::fork();
  if (hijo < 0) {
    ::close(tubo[0]);
    ::close(tubo[1]);
    ADD_FAILURE() << "fork failed";
    return std::nullopt;
  }
  if (hijo == 0) {
    ::close(tubo[0]);
    // Stays -1 unless every step succeeds, and is sent even then, so the parent sees one failure
    // value.
    long subida = -1;
    // "5" resets the peak to the present size (a fork's peak may start at its parent's).
    if (std::FILE* limpiar = std::fopen("/proc/self/clear_refs", "w")) {
      const bool escrito = std::fputs("5", limpiar) >= 0;
      if (std::fclose(limpiar) == 0 && escrito) {
        const long antes = campoDeEstado("VmRSS");
        try {
          trabajo();
          const long pico = campoDeEstado("VmHWM");
          if (antes >= 0 && pico >= antes) subida = pico - antes;
        } catch (...) {
        }
      }
    }
    const bool enviado = escribirTodo(tubo[1], &subida, sizeof subida);
    ::_exit(enviado ? 0 : 1);
  }
  ::close(tubo[1]);
  // The parent has closed its own writing end by now; otherwise a child that died without writing
  // would leave the read below waiting forever.
  long subida = -1;
  const bool leido = leerTodo(tubo[0], &subida, sizeof subida);
  ::close(tubo[0]);
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  if (!leido || subida < 0) {
    ADD_FAILURE() << "the child did not report its peak memory";
    return std::nullopt;
  }
  // /proc counts in KiB: a rise of 1500 becomes 1536000 bytes.
  return static_cast<std::size_t>(subida) * 1024;
}

std::optional<double> crecimientoDeMemoria(const std::function<void()>& pequeno, const std::function<void()>& grande) {
  const auto base = picoDeMemoria(pequeno);
  const auto pico = picoDeMemoria(grande);
  if (!base || !pico) return std::nullopt;
  // Subtracted as doubles because the result may be negative, which std::size_t would wrap.
  return static_cast<double>(*pico) - static_cast<double>(*base);
}

std::optional<double> memoriaPorByte(std::string_view pieza, const std::function<void(const std::string&)>& leer) {
  const auto repetida = [&](std::size_t bytes) {
    std::string texto;
    // Room for the last repetition's overshoot, so the text never reallocates. pieza must not be
    // empty, or the loop would not end.
    texto.reserve(bytes + pieza.size());
    while (texto.size() < bytes) texto += pieza;
    return texto;
  };
  const std::string pequeno = repetida(64 * 1024);
  const std::string grande = repetida(4 * 1024 * 1024);
  const auto crecimiento = crecimientoDeMemoria([&] { leer(pequeno); }, [&] { leer(grande); });
  if (!crecimiento) return std::nullopt;
  // Uses the real sizes, as whole repetitions can overshoot: a piece of 3 bytes gives 65538, not
  // 65536.
  return *crecimiento / static_cast<double>(grande.size() - pequeno.size());
}

}  // namespace pruebas
