// Kill-safety runs: a child process does some work over and over and is killed with SIGKILL at
// a moment of the caller's choosing, so that the test can look at what it left.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace pruebas {

// Forks; the child runs `trabajo` until it is killed (an exception, or a `trabajo` that
// returns, ends it with status 1). After `espera` the parent kills the child with SIGKILL and
// reaps it. False, with a test failure added, when the fork failed or the child ended by
// itself before it was killed (so the run killed nothing).
bool matarAlRato(std::chrono::microseconds espera, const std::function<void()>& trabajo);

// Adds a test failure for each name directly in `carpeta` that is not among `esperados`: after
// the kills and one more save, the store's own files and those its records name, so that no
// temporary and no file that no record names is left.
void soloLoNombrado(const std::filesystem::path& carpeta, const std::set<std::string>& esperados);

}  // namespace pruebas
