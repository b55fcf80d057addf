// zuzovudav: the share sheet and extension host on the command line, with the two steps of the
// main application around them (preparing the inbox and keys, and opening the envelopes).
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "Lugares.h"
#include "Ordenes.h"

namespace zuzovudav {

Opciones Opciones::leer(const std::vector<std::string>& argumentos) {
  Opciones opciones;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    if (a == "--") {
      // Everything after "--" is copied untouched, so "-- -x" gives the operand "-x".
      opciones.operandos.insert(opciones.operandos.end(), argumentos.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                argumentos.end());
      break;
    }
    if (a == "-h" || a == "--help") {
      // Reading goes on after a help flag, so a later unknown option still throws.
      opciones.ayuda = true;
    } else if (a == "--grupo") {
      if (i + 1 == argumentos.size()) throw Error("a --grupo le falta el grupo", 2);
      // Advancing `i` keeps the value from being read again as an operand. Whatever follows is
      // taken, even "--help"; when the option is repeated, the last group wins.
      opciones.grupo = argumentos[++i];
    } else if (a.starts_with("--grupo=")) {
      // 8 is the length of "--grupo=": "--grupo=a.b" gives "a.b", and "--grupo=" gives an empty
      // group that still counts as given.
      opciones.grupo = a.substr(8);
    } else if (a.size() > 1 && a.front() == '-') {
      // A lone "-" fails the size test and is kept as an operand.
      throw Error("opción desconocida «" + a + "» (prueba --help)", 2);
    } else {
      opciones.operandos.push_back(a);
    }
  }
  return opciones;
}

}  // namespace zuzovudav

namespace {

constexpr const char* kAyuda = R"(uso: zuzovudav ORDEN [--grupo GRUPO] [ARGUMENTOS...]

La extensión de compartir de Velmoria, con la hoja de compartir y su anfitrión en la línea de
órdenes.

órdenes:
  preparar            crea el buzón del grupo y el par de llaves (lo que hace la aplicación)
  compartir FICHERO…  comparte ficheros con la extensión, que sella los audios y vídeos
  abrir DESTINO       abre los sobres del buzón en la carpeta DESTINO (lo que hace la aplicación)

Cada orden tiene su --help.

entorno:
  SIREL_GRUPO         el grupo de la aplicación cuando no se da --grupo (group.es.velmoria)
  SIREL_CONTENEDORES  la carpeta de los contenedores de grupo
                      (por defecto $XDG_DATA_HOME/Group Containers, o ~/.local/share/…)
  XDG_CONFIG_HOME     donde queda la llave privada, en velmoria/ (por defecto ~/.config)
)";

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> argumentos(argv + 1, argv + argc);
  if (argumentos.empty()) {
    // Help nobody asked for goes to the error output with status 2; requested help goes to
    // standard output with 0.
    std::cerr << kAyuda;
    return 2;
  }
  const std::string& orden = argumentos.front();
  const std::vector<std::string> resto(argumentos.begin() + 1, argumentos.end());
  try {
    if (orden == "-h" || orden == "--help" || orden == "ayuda") {
      std::cout << kAyuda;
      return 0;
    }
    if (orden == "preparar") return zuzovudav::preparar(resto);
    if (orden == "compartir") return zuzovudav::compartir(resto);
    if (orden == "abrir") return zuzovudav::abrir(resto);
    throw zuzovudav::Error("orden desconocida «" + orden + "» (prueba --help)", 2);
  } catch (const zuzovudav::Error& e) {
    // This handler must precede the std::exception one: Error derives from it, and its own status
    // (2 for misuse) would otherwise become 1.
    std::cerr << "zuzovudav: " << e.what() << '\n';
    return e.salida;
  } catch (const std::exception& e) {
    std::cerr << "zuzovudav: " << e.what() << '\n';
    return 1;
  }
}
