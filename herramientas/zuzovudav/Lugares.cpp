/*
 * Works out the paths the commands use, from the chosen group and the environment. resolver()
 * comes first: it picks the group, rejects a bad one and makes sure there is a containers root,
 * and the container, inbox and public key paths are then built on one another from that result.
 * The private key's path depends on the environment alone, so it is the same for every group.
 */
#include "Lugares.h"

#include <cstdlib>

#include "ZuzovudavComun/SellarRecibido.h"

namespace zuzovudav {

Lugares Lugares::resolver(const std::optional<std::string>& grupo) {
  std::string elegido = kGrupoPorDefecto;
  if (grupo) {
    // A group given on the command line wins even when empty, whereas an empty SIREL_GRUPO counts
    // as unset.
    elegido = *grupo;
  } else if (const char* delEntorno = std::getenv("SIREL_GRUPO"); delEntorno && *delEntorno) {
    elegido = delEntorno;
  }
  Lugares lugares{elegido, plataforma::ficheros::ContenedoresDeGrupo::delEntorno()};
  if (!plataforma::ficheros::ContenedoresDeGrupo::esIdentificadorValido(elegido))
    throw Error("el grupo «" + elegido + "» no vale: ha de ser un solo nombre de carpeta", 2);
  if (const char* raiz = std::getenv("SIREL_CONTENEDORES"); raiz && *raiz && !Ruta(raiz).is_absolute())
    throw Error(std::string("SIREL_CONTENEDORES ha de ser una ruta absoluta, no «") + raiz + "»", 2);
  if (lugares.contenedores.raiz().empty())
    throw Error("no se sabe dónde están los contenedores: define HOME, XDG_DATA_HOME o SIREL_CONTENEDORES");
  return lugares;
}

// Dereferenced unchecked: this relies on resolver() having refused invalid groups.
Ruta Lugares::contenedor() const { return *contenedores.ruta(grupo); }
Ruta Lugares::buzon() const { return contenedor() / sirel::SellarRecibido::kBuzon; }
Ruta Lugares::llavePublica() const { return buzon() / sirel::SellarRecibido::kLlavePublica; }

void Lugares::exigirBuzon() const {
  if (plataforma::ficheros::esCarpeta(buzon())) return;
  // Goes from the outermost folder inwards, so the message names the first obstacle: with a plain
  // file where the container should be, it is the container that is reported, not the inbox.
  for (const Ruta& ruta : {contenedores.raiz(), contenedor(), buzon()})
    if (plataforma::ficheros::existe(ruta) && !plataforma::ficheros::esCarpeta(ruta))
      throw Error("«" + ruta.string() + "» no es una carpeta y el buzón ha de estar en una: apártalo y ejecuta «zuzovudav preparar»");
  throw Error("no hay buzón en «" + buzon().string() + "»: ejecuta antes «zuzovudav preparar»");
}

Ruta Lugares::carpetaPrivada() {
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME, unlike a relative
  // SIREL_CONTENEDORES, which is an error.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config && Ruta(config).is_absolute())
    return Ruta(config) / "velmoria";
  if (const char* casa = std::getenv("HOME"); casa && *casa) return Ruta(casa) / ".config" / "velmoria";
  throw Error("no se sabe dónde guardar la llave privada: define HOME o XDG_CONFIG_HOME");
}

Ruta Lugares::llavePrivada() { return carpetaPrivada() / "llave.privada"; }

}  // namespace zuzovudav
