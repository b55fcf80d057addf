// Each piece's measurement registers itself under a name; main runs them in name order, or only
// the ones named on the command line.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace bench::piezas {

inline std::map<std::string, std::function<void()>>& medidas() {
  static std::map<std::string, std::function<void()>> m;
  return m;
}

struct Registro {
  Registro(const char* nombre, std::function<void()> f) { medidas().emplace(nombre, std::move(f)); }
};

}  // namespace bench::piezas
