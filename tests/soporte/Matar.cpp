#include "soporte/Matar.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace pruebas {

bool matarAlRato(std::chrono::microseconds espera, const std::function<void()>& trabajo) {
  const pid_t hijo = ::fork();
  if (hijo < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (hijo == 0) {
    try {
      trabajo();
    } catch (...) {
    }
    ::_exit(1);
  }
  std::this_thread::sleep_for(espera);
  ::kill(hijo, SIGKILL);
  int estado = 0;
  if (::waitpid(hijo, &estado, 0) != hijo) {
    ADD_FAILURE() << "waitpid failed";
    return false;
  }
  if (!WIFSIGNALED(estado)) {
    ADD_FAILURE() << "the child stopped by itself: " << estado;
    return false;
  }
  return true;
}

}  // namespace pruebas
