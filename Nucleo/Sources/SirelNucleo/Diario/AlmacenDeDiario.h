// The journal store: every entry in one sealed JSON file "entradas.sirel", each attachment's
// bytes in a sealed file "<UPPER-CASE UUID>.adjunto", and the shelf of blogs and folders in
// "blogs.sirel", all in the folder `carpeta`/"diario" under one 256-bit key kept in the key store
// as "diario" (created on the first operation that needs it, never written to a file). Every
// file is replaced by an atomic write (mode 0600): a failed write leaves the previous file.
//
// Every failure reaches the caller as it comes: the key store's own, Fallo<ErrorCifrado>
// (formatoDesconocido for a stored key that is not 32 bytes or a file without the sealed
// header, noSeAbre for another key or a damaged file), Fallo<ErrorDeFichero> from the file
// system, Fallo<ErrorJSON> for a document that does not decode. A file that fails to read stops
// the operation before anything is written; nothing is repaired.
//
// Saving and deleting write the entries file first and only then remove the attachment files
// it no longer names, so the file on disk never names an attachment that is gone. A removal
// that fails afterwards is thrown with the entries file already written; the worst left behind
// is an orphan sealed attachment.
//
// Each save or deletion of an entry then sweeps the folder (ficheros::barrer): the temporaries of
// killed writers go, and the attachment files no entry names, except those still in use. A
// process holds a lock on each attachment it made with guardarAdjunto until an entry naming it
// is saved, or it is discarded, or the process ends; a locked file is left alone.
//
// No other state between calls, no lock: two changing operations on one folder must not run at
// once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Diario/EntradaDeDiario.h"
#include "SirelNucleo/Diario/EstanteriaDeDiario.h"

namespace sirel {

class AlmacenDeDiario {
 public:
  static constexpr const char* nombreDeLlave = "diario";

  // The store in `carpeta`/"diario", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDeDiario(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The journal's cipher: the key under "diario", made and saved first when there is none.
  Cifrado cifrado() const;

  // Entries and attachments.

  // Every entry, latest `fecha` first; equal dates keep their order in the file. Gets the cipher
  // before looking for the file, so a new journal's first listing leaves a key (and no file).
  std::vector<EntradaDeDiario> lista() const;
  // Inserts `entrada` or replaces the one with its id (the saved one goes last in the file),
  // then removes the files of the attachments the replaced version had and this one has not.
  // The attachments of `entrada` are not looked for on disk.
  void guardar(const EntradaDeDiario& entrada) const;
  // Removes the entry with `id` (none: the file is rewritten as it was, or created empty), then
  // its attachment files.
  void borrar(const plataforma::base::Uuid& id) const;
  // Seals `datos` into a new attachment file and gives the record to put into an entry; the
  // entries file is not touched. On failure no file is left and no record given.
  AdjuntoDeDiario guardarAdjunto(plataforma::base::VistaDeBytes datos, AdjuntoDeDiario::Tipo tipo,
                                 std::optional<double> duracion = std::nullopt) const;
  // The attachment's bytes, or nothing when its file does not exist (the key store is then not
  // read).
  std::optional<plataforma::base::Bytes> datos(const AdjuntoDeDiario& adjunto) const;
  // Removes the attachment's file unless a saved entry names it; a missing file is no error.
  void descartar(const AdjuntoDeDiario& adjunto) const;

  // The shelf.

  // The shelf as stored (none: empty). When entries name no blog of the shelf (or none at all),
  // they are first filed, in one go, into a new blog named `nombreDeLoDeAntes` exactly as given,
  // created at the earliest date of all entries and put last; then the shelf is written, then
  // the entries file (in its stored order). With nothing to file nothing is written.
  EstanteriaDeDiario estanteria(const std::string& nombreDeLoDeAntes) const;
  // The entries whose blog is `blog`, latest first; the shelf is not read.
  std::vector<EntradaDeDiario> lista(const plataforma::base::Uuid& blog) const;
  // Inserts the blog (name trimmed of white space and line breaks) or replaces the one with its
  // id, putting it last; a folder the shelf lacks is dropped. A name left empty does nothing
  // (not even create the key).
  void guardarBlog(const BlogDeDiario& blog) const;
  // Puts the blog into that folder (absent: into none), keeping its place. An unknown blog or
  // folder does nothing.
  void mover(const plataforma::base::Uuid& blog, const std::optional<plataforma::base::Uuid>& carpeta) const;
  // Deletes the blog's entries one by one with borrar (the first failure stops it: the blog and
  // its remaining entries stay), then the blog; the shelf is written also when it had none.
  void borrarBlog(const plataforma::base::Uuid& blog) const;
  // Inserts the folder (name trimmed, an empty one does nothing) or replaces it, putting it last.
  void guardarCarpeta(const CarpetaDeDiario& carpeta) const;
  // Deletes the folder; its blogs stay, in no folder.
  void borrarCarpeta(const plataforma::base::Uuid& carpeta) const;

 private:
  plataforma::ficheros::Ruta rutaDeEntradas() const;
  plataforma::ficheros::Ruta rutaDeEstanteria() const;
  plataforma::ficheros::Ruta rutaDe(const plataforma::base::Uuid& adjunto) const;
  std::vector<EntradaDeDiario> leerEntradas(const Cifrado& c) const;  // stored order
  void escribirEntradas(const std::vector<EntradaDeDiario>& entradas, const Cifrado& c) const;
  EstanteriaDeDiario leerEstanteria() const;
  void guardarEstanteria(const EstanteriaDeDiario& estanteria) const;
  void quitar(const plataforma::base::Uuid& adjunto) const;
  // Once `entradas` is written: ficheros::barrer with the attachments they name.
  void barrer(const std::vector<EntradaDeDiario>& entradas) const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
};

}  // namespace sirel
