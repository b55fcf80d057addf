// A recording under way, kept so that it survives the program being stopped. One folder per
// recording, named by its UUID (upper case), under a parent folder that holds nothing else:
// - "estado.sirel": the GrabacionEnCurso so far, a sealed JSON file (FicheroCifrado), with
//   beside the recording's members an optional "origenDelTrozo": the plain file the last chunk
//   was sealed from (name, device, inode, size, modification time, SHA-256 of its bytes);
//   states without it read as ever;
// - "trozo-NNNNNN.sirel": the plain chunks the recorder handed over, each sealed whole with the
//   same Cifrado, numbered from 1 (at least six digits). Any entry whose name begins with
//   "trozo-" counts as a chunk. Chunks are never removed one by one (the numbering is their
//   count + 1): only the whole folder goes.
// Every file is written atomically (temporary file, flush, rename), so a chunk or a state under
// its final name is always whole. Calls for one recording are made one at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/Segmento.h"

namespace sirel {

// What a recording has produced so far. Made by CarpetaDeGrabacion::nueva with no phrases, no
// segments and no marks.
struct GrabacionEnCurso {
  plataforma::tiempo::Fecha inicio;
  std::string idioma;  // as the caller names it; never interpreted here
  std::vector<std::string> frases;
  std::vector<Segmento> segmentos;
  std::optional<std::vector<double>> marcas;  // seconds from the start, ascending; absent until the first mark

  friend bool operator==(const GrabacionEnCurso&, const GrabacionEnCurso&) = default;

  // {"inicio", "idioma", "frases", "segmentos"} required, "marcas" optional.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("grabacion", campo("inicio", &GrabacionEnCurso::inicio),
                                      campo("idioma", &GrabacionEnCurso::idioma),
                                      campo("frases", &GrabacionEnCurso::frases),
                                      campo("segmentos", &GrabacionEnCurso::segmentos),
                                      campo("marcas", &GrabacionEnCurso::marcas));
  }
};

class CarpetaDeGrabacion {
 public:
  CarpetaDeGrabacion(plataforma::ficheros::Ruta carpeta, Cifrado cifrado);

  // Creates <padre>/<id> (and what is missing above it) and writes a fresh state there,
  // replacing any state already there; chunks already there stay. Throws the file system's,
  // the cipher's or the coder's failure; a folder left without a state is cleared away by the
  // next pendientes unless chunks go into it.
  static CarpetaDeGrabacion nueva(const plataforma::ficheros::Ruta& padre, const Cifrado& cifrado,
                                  plataforma::tiempo::Fecha inicio, const std::string& idioma,
                                  const plataforma::base::Uuid& id);

  // The unfinished recordings under `padre`, in ascending order of their names. Every entry
  // with nothing to recover (see tieneAlgo) is removed, plain files included; a symbolic link
  // is removed itself, never what it points to. An unlistable or missing parent gives nothing
  // (and nothing is created). Never throws.
  static std::vector<CarpetaDeGrabacion> pendientes(const plataforma::ficheros::Ruta& padre, const Cifrado& cifrado);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }
  // The UUID of the folder's name, or nothing when the name is not a UUID.
  std::optional<plataforma::base::Uuid> id() const;
  // Whether there is anything worth recovering: a chunk, a state that cannot be read (never
  // taken for empty), or a state with at least one phrase. Never throws.
  bool tieneAlgo() const;

  // The state, or nothing when there is no state file. Throws the file system's failure,
  // Fallo<ErrorCifrado> (formatoDesconocido, noSeAbre) or Fallo<ErrorJSON>.
  std::optional<GrabacionEnCurso> leer() const;
  // Replaces both lists in the state and rewrites it. Without a state file it does nothing.
  // Throws as leer() does, or the write's failure; on any failure the state stays as it was.
  void apuntar(const std::vector<std::string>& frases, const std::vector<Segmento>& segmentos) const;
  // Adds a mark (Marcas::anadir) and rewrites the state, even when the marks did not change.
  // Without a state file it does nothing. Throws as apuntar does.
  void marcar(double segundos) const;

  // Seals the plain file at `claro` as the next numbered chunk, and only once that chunk is
  // written, flushed and under its name removes the plain file (a failure to remove it is
  // ignored). With a readable state, where the chunk comes from is written into the state
  // first; so when `claro` is the very file the last chunk was sealed from (the process stopped
  // before removing it), it is only removed, and no second chunk is made. When reading,
  // sealing or writing (the state's or the chunk's) fails, the failure is thrown, the plain file
  // stays for another try, and no chunk is left under the new name. The folder must exist.
  void guardarTrozo(const plataforma::ficheros::Ruta& claro) const;
  // The chunks in playing order: names ascending (number order up to 999,999 chunks). An
  // unlistable folder gives none. Never throws.
  std::vector<plataforma::ficheros::Ruta> trozos() const;
  // The plain bytes of a chunk. Throws the file system's failure or Fallo<ErrorCifrado>.
  Bytes abrir(const plataforma::ficheros::Ruta& trozo) const;
  // Removes the folder with everything in it. Failures are ignored.
  void borrar() const;

  // "trozo-" + the number with at least six digits + ".sirel".
  static std::string nombreDeTrozo(std::int64_t numero);

 private:
  plataforma::ficheros::Ruta estado() const { return carpeta_ / "estado.sirel"; }

  plataforma::ficheros::Ruta carpeta_;
  Cifrado cifrado_;
};

}  // namespace sirel
