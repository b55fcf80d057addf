/*
 * Forks a child to be killed in the middle of its work, and checks a folder for leftover files
 * afterwards.
 */
#include "soporte/Matar.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iterator>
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
      // Exceptions stop here and _exit follows, so the child never goes back into its copy of the
      // test runner.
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
  // Until waitpid reaps it, an ended child keeps its pid, so the kill cannot hit another process
  // and the status still shows the early exit.
  if (!WIFSIGNALED(estado)) {
    ADD_FAILURE() << "the child stopped by itself: " << estado;
    return false;
  }
  return true;
}

void soloLoNombrado(const std::filesystem::path& carpeta, const std::set<std::string>& esperados) {
  std::set<std::string> hay;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) hay.insert(e.path().filename().string());
  std::set<std::string> sobran;
  // Needs both ranges sorted, which std::set gives. Expected names that are absent add no failure.
  std::ranges::set_difference(hay, esperados, std::inserter(sobran, sobran.end()));
  std::string texto;
  for (const std::string& n : sobran) texto += " " + n;
  EXPECT_TRUE(sobran.empty()) << carpeta << " keeps" << texto << " (" << sobran.size() << ")";
}

}  // namespace pruebas
