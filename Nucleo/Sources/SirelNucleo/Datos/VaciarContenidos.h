// Empties folders, leaving alone the entries whose names the caller keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace sirel {

struct VaciarContenidos {
  VaciarContenidos() = delete;

  // Removes every entry (a subfolder with all it holds counts as one) of each folder whose name
  // is not in `conservar` (exact comparison), and gives how many it removed. A folder that does
  // not exist, or that the list names again, is skipped. Stops at the first failure with
  // plataforma::base::Fallo<plataforma::ficheros::ErrorDeFichero>: noSeLee when a folder cannot be
  // listed, noSeBorra when an entry cannot be removed; what went before stays removed.
  static std::int64_t vaciar(const std::vector<std::filesystem::path>& carpetas, const std::set<std::string>& conservar);
};

}  // namespace sirel
