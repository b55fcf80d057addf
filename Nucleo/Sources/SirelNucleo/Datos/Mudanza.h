// Moving the application's data to another folder: the notes store, its audio folder and a list
// of further sealed files. The destination may already hold a notes store sealed with the
// shared key (written by another device): the move then merges into it and re-seals every file
// it copies under that key. Only copies are made: nothing at the source is changed. Keys: the
// device's own key store (`llaves`) and the shared one (`compartida`), both under "historial".
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Datos/Historial.h"

namespace sirel {

enum class ErrorDeMudanza {
  otraLlave,  // the destination's notes open with neither the device's key nor the shared one
};
using FalloDeMudanza = plataforma::base::Fallo<ErrorDeMudanza>;

// The user's sentence for the error, in the current language.
std::string errorDescription(ErrorDeMudanza error);

// Whole-file reads of files that other processes may be replacing.
struct Ficheros {
  // The whole file, read under the shared lock of the file when a cooperating writer keeps one
  // (as the notes store does); no lock file is created for files that have none. A link at
  // `fichero` is not followed (noSeLee, ELOOP). Throws Fallo<ErrorDeFichero> or
  // Fallo<ErrorDeCoordinacion>.
  static plataforma::base::Bytes leer(const std::filesystem::path& fichero);
};

class Mudanza {
 public:
  // Both key stores must outlive the value.
  Mudanza(AlmacenDeLlaves& llaves, AlmacenDeLlaves& compartida) : llaves_(&llaves), compartida_(&compartida) {}

  // The key the move seals with for the notes file `notas`: the device's own key (made when
  // missing) when the file is absent, unreadable or opens with it; else the shared key when the
  // file opens with it. Throws otraLlave, or the key store's or the cipher's error.
  BytesSecretos llaveQueAbre(const std::filesystem::path& notas) const;

  struct Llevado {
    std::unique_ptr<Historial> historial;  // the store over `a`/"historial.sirel"
    std::vector<std::string> llevados;     // the listed names actually copied, in list order
  };

  // Merges `actual` into the notes store at `a` (writing it sealed with llaveQueAbre's key),
  // copies the audio folder into `a`/"Audios", and copies each name of `ficheros` from `desde`
  // to `a` (only when `desde` is given; a name may hold folders, but one that is absolute or
  // climbs with ".." is skipped). Files already at the destination are never overwritten, and
  // files are re-sealed when the key changes. Then, when the key changed, it becomes the
  // device's "historial" key, and with `compartir` it is stored in the shared key store too.
  // Links are never followed below `a` and `desde`: a listed name that is a link at the source,
  // or that passes through one at either end, is skipped (left out of `llevados`); a link in
  // place of the destination's notes file or "Audios" folder fails the move (noSeLee, ELOOP).
  // Throws the first error met; what was copied stays, and the keys change only at the end.
  Llevado moverTodo(Historial& actual, const std::filesystem::path& audios, const std::filesystem::path& a,
                    bool compartir, const std::vector<std::string>& ficheros,
                    const std::optional<std::filesystem::path>& desde) const;
  // The same without listed files.
  std::unique_ptr<Historial> mover(Historial& actual, const std::filesystem::path& audios,
                                   const std::filesystem::path& a, bool compartir) const;

  // Copies the regular, not hidden, files of folder `de` into `a` (created only when there is
  // something to copy), skipping names already there; with `cambia` each is opened with `vieja`
  // and sealed with `nueva`. Sub-folders, links and hidden files are left alone. Writes
  // atomically. `a` itself is not followed as a link (noSeLee, ELOOP); the folders above it are.
  static void pasarAudios(const std::filesystem::path& de, const std::filesystem::path& a, const Cifrado& vieja,
                          const Cifrado& nueva, bool cambia);

 private:
  AlmacenDeLlaves* llaves_;
  AlmacenDeLlaves* compartida_;
};

}  // namespace sirel
