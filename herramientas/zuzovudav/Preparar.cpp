// What the main application does before anything is shared: the group's container with its
// inbox, and a key pair whose public half is the only one that goes into the container.
#include <sys/stat.h>

#include <iostream>

#include "Lugares.h"
#include "Ordenes.h"
#include "Plataforma/cripto/Cripto.h"

namespace zuzovudav {
namespace {

namespace cripto = plataforma::cripto;
namespace ficheros = plataforma::ficheros;

constexpr const char* kAyuda = R"(uso: zuzovudav preparar [--grupo GRUPO]

Prepara lo que la aplicación principal deja listo antes de compartir nada: el contenedor del
grupo GRUPO con su buzón «Recibidos», y un par de llaves X25519. Solo la llave pública va al
buzón («llave.publica»); la privada se queda fuera del contenedor compartido, en
$XDG_CONFIG_HOME/velmoria/llave.privada (o ~/.config/velmoria/llave.privada), modo 0600.
Si ya hay llave privada, se conserva y se vuelve a escribir su llave pública.
Escribe la ruta del buzón.
)";

// The key kept, or a new one when there is none. A file there that is not a key is never
// replaced: the envelopes sealed for it could not be opened any more.
cripto::LlavePrivadaX25519 llavePrivada(const Ruta& ruta) {
  if (!ficheros::existe(ruta)) {
    auto nueva = cripto::LlavePrivadaX25519::nueva();
    ficheros::escribirAtomico(ruta, nueva.bytes());  // created 0600
    return nueva;
  }
  if (!ficheros::esFicheroNormal(ruta)) throw Error("«" + ruta.string() + "» no es un fichero de llave");
  const plataforma::base::BytesSecretos bytes = ficheros::leerSecreto(ruta);
  if (bytes.size() != cripto::kLlaveX25519) {
    throw Error("la llave privada «" + ruta.string() + "» no tiene 32 bytes; no se toca");
  }
  auto llave = cripto::LlavePrivadaX25519::desdeBytes(bytes);
  ::chmod(ruta.c_str(), 0600);
  return llave;
}

}  // namespace

int preparar(const std::vector<std::string>& argumentos) {
  const Opciones opciones = Opciones::leer(argumentos);
  if (opciones.ayuda) {
    std::cout << kAyuda;
    return 0;
  }
  if (!opciones.operandos.empty()) throw Error("preparar no lleva más argumentos (prueba --help)", 2);
  const Lugares lugares = Lugares::resolver(opciones.grupo);

  ficheros::crearCarpetas(lugares.buzon());
  const Ruta privada = Lugares::carpetaPrivada();
  ficheros::crearCarpetas(privada);
  ::chmod(privada.c_str(), 0700);

  const auto llave = llavePrivada(Lugares::llavePrivada());
  const auto publica = llave.publica();
  ficheros::escribirAtomico(lugares.llavePublica(), publica.bytes());
  std::cout << lugares.buzon().string() << '\n';
  return 0;
}

}  // namespace zuzovudav
