// The system calls of this folder, each through the fault injector (Fallos.h) and retried when
// interrupted. Like the calls themselves they give -1 (or false) with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <dirent.h>

#include "Plataforma/ficheros/Ficheros.h"

namespace plataforma::ficheros::llamadas {

int abrir(const Ruta& ruta, int banderas, mode_t modo = 0600);
// The same without the injector: for locks and fingerprints, which stand beside the contents
// that the injector's failures are about.
int abrirSinFallos(const Ruta& ruta, int banderas, mode_t modo = 0600);
// mkostemp over `plantilla` ("...XXXXXX"), for a temporary beside `ruta`.
int crearTemporal(std::string& plantilla, const Ruta& ruta);
// One read of up to `largo` bytes: the count, 0 at the end, -1 on failure.
ssize_t leer(int fd, std::uint8_t* destino, std::size_t largo, const Ruta& ruta);
// Every byte, or false.
bool escribirTodo(int fd, const std::uint8_t* bytes, std::size_t largo, const Ruta& ruta);
int sincronizar(int fd, const Ruta& ruta);
int renombrar(const Ruta& desde, const Ruta& hasta);
// remove(): one file or one empty folder.
int quitar(const Ruta& ruta);
// unlinkat(carpeta, nombre, banderas); `ruta` names the item whole, for the injector.
int quitarEn(int carpeta, const char* nombre, int banderas, const Ruta& ruta);
// openat without the injector (a folder opened to be listed is asked about as its listing).
int abrirEn(int carpeta, const char* nombre, int banderas);
// A stream over the names of the folder open as `carpeta`, with a descriptor of its own (so
// `carpeta` stays open, its position untouched), or nullptr. `ruta` is the folder's path.
DIR* listar(int carpeta, const Ruta& ruta);

}  // namespace plataforma::ficheros::llamadas
