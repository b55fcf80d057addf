// The three commands. Each takes its own arguments (after the command's name) and gives the
// program's exit status, or throws Error.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zuzovudav {

int preparar(const std::vector<std::string>& argumentos);
int compartir(const std::vector<std::string>& argumentos);
int abrir(const std::vector<std::string>& argumentos);

// Reads "--grupo G" / "--grupo=G" and "-h" / "--help" out of `argumentos`; what is left are the
// command's operands. "--" ends the options.
struct Opciones {
  std::optional<std::string> grupo;
  bool ayuda = false;
  std::vector<std::string> operandos;
  static Opciones leer(const std::vector<std::string>& argumentos);
};

}  // namespace zuzovudav
