// The notes store: every note, notebook and deleted note id of the application, kept in one
// sealed file that other stores, in this process or in others, may write too.
//
// Operations run one at a time (each takes the store's mutex) and may be called from any
// thread. Every change is made in memory and then written by one write step that rewrites the
// whole file; when somebody else replaced the file since this store last read or wrote it, that
// step first reads it and merges it in (memory wins for every id held on both sides, deletions
// spread). The re-read, the merge and the write are one exclusive coordinated access, so no
// other cooperating writer's change can be lost in between; a file that cannot be read, opened
// or decoded is never overwritten: the write step fails with that error each time. A deleted id
// stays deleted: a note or notebook saved again under it is dropped at the write.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Coordinacion.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"

namespace sirel {

struct PaqueteDeCopia;

// The document of the notes file: {"notas", "libretas", "borradas"}; "borradas" is written
// always (sorted ascending) and read as optional.
struct Contenido {
  std::vector<Nota> notas;
  std::vector<Libreta> libretas;
  std::optional<std::vector<plataforma::base::Uuid>> borradas;
  friend bool operator==(const Contenido&, const Contenido&) = default;
};
void aJson(plataforma::json::Json& j, const Contenido& c, const plataforma::json::Forma& forma);
void desdeJson(const plataforma::json::Json& j, Contenido& c, const plataforma::json::Forma& forma);

class Historial {
 public:
  // Starts empty, with no fingerprint; does not touch the disk.
  Historial(std::filesystem::path fichero, Cifrado cifrado);
  Historial(const Historial&) = delete;
  Historial& operator=(const Historial&) = delete;

  const std::filesystem::path& fichero() const { return fichero_; }
  // Copies of the current lists, in the store's order.
  std::vector<Nota> notas() const;
  std::vector<Libreta> libretas() const;

  // Replaces memory by the file (an absent file gives an empty store). Throws the error of
  // coordinating, reading, opening (Fallo<ErrorCifrado>) or decoding (plataforma::json::FalloJSON) it;
  // memory is then left as it was.
  void cargar();

  // Inserts the note first, or replaces the stored note with its id (which keeps its notebook
  // and section, and its title when that was set by hand), and writes. A note whose date the
  // file cannot hold changes nothing: exigirFechaGuardable's failure.
  void guardar(Nota nota);
  // Removes the notes with those ids, records the ids as deleted (also ids no note had) and
  // writes; an empty list still writes.
  void borrar(const plataforma::base::Uuid& id);
  void borrar(const std::vector<plataforma::base::Uuid>& ids);
  // Removes every note and notebook, records all their ids as deleted, and writes.
  void borrarTodo();

  // The notes whose text, improved text or translation holds the query (trimmed of spaces and
  // tabs), ignoring letter case and diacritics; every note for a blank query. A note's texts are
  // folded by the first search that reads them, and again only after the note changes.
  std::vector<Nota> buscar(std::string_view consulta) const;

  // False only when the file's bytes do not open with `cifrado`; true when they do and when there
  // is nothing to refuse: no file, or one that cannot be read. Never throws.
  static bool seAbre(const std::filesystem::path& fichero, const Cifrado& cifrado);
  // Merges the other store's memory (not its file) into this one and writes. The other store
  // may be this one.
  void incorporar(const Historial& otro);

  // Notebooks and sections. The changing ones write, and throw the write step's error.
  // The notes of a notebook (none: the notes outside every notebook), of one of its sections
  // when a section is given.
  std::vector<Nota> notas(const std::optional<plataforma::base::Uuid>& en,
                          const std::optional<plataforma::base::Uuid>& seccion) const;
  // Adds the notebook at the end, or replaces the one with its id in place, taking the
  // sections it lost from its notes. A blank name (after trimming) changes and writes nothing.
  void guardarLibreta(Libreta libreta);
  // Removes the notebook and detaches its notes; records no tombstone. Writes always.
  void borrarLibreta(const plataforma::base::Uuid& id);
  // Files the note in the notebook (none: in no notebook) and in the section when the notebook
  // has it. An unknown note or notebook changes and writes nothing.
  void mover(const plataforma::base::Uuid& nota, const std::optional<plataforma::base::Uuid>& a,
             const std::optional<plataforma::base::Uuid>& seccion);
  // Sets the note's title trimmed (absent when blank). An unknown note writes nothing.
  void ponerTitulo(const std::string& titulo, const plataforma::base::Uuid& a);

  // Backups (defined with the backup). The notes and notebooks in memory, in the store's order,
  // with no audio; nothing is read from disk.
  PaqueteDeCopia paraCopia() const;
  // Takes a restored backup's notes and notebooks in and writes: their ids stop being deleted,
  // those the store lacks are added (for ids on both sides the store's copy stays). Its audio
  // is the caller's to write. A package holding a date the file cannot hold changes nothing:
  // exigirFechaGuardable's failure.
  void recuperar(const PaqueteDeCopia& paquete);

  // For the core's own stores (backup restore, moving the store).
  // The deleted ids, ascending.
  std::vector<plataforma::base::Uuid> borradas() const;
  // Merges a document into memory without writing.
  void juntar(const Contenido& otro);
  // The write step that ends every change.
  void escribir();

 private:
  struct Leido {
    Contenido contenido;
    plataforma::ficheros::Huella huella;
  };

  // The steps below run with `mutex_` held.
  void juntarDentro(const Contenido& otro);
  void escribirDentro();
  // Reads, opens and decodes the file; nothing when there is none. The caller holds the
  // coordination.
  std::optional<Leido> leerDelDisco() const;
  std::optional<Leido> abrirLeido(std::optional<plataforma::ficheros::Leido> crudo) const;
  std::optional<plataforma::ficheros::Huella> huellaDelDisco() const;
  void escribirEnDisco(plataforma::base::VistaDeBytes sellado);
  // The JSON text of the whole document, from memory (in `enJson_`).
  const std::string& documentoEnJson();
  // Forgets what was made from a note that changed (or left): its encoding and its folded texts.
  void olvidarFormas(const plataforma::base::Uuid& id) {
    codificadas_.erase(id);
    plegadas_.erase(id);
    plegadasEnOrden_.clear();
  }
  // Makes plegadasEnOrden_ follow notas_, folding the notes not folded yet.
  void ordenarPlegadas() const;

  const std::filesystem::path fichero_;
  const Cifrado cifrado_;
  mutable std::mutex mutex_;
  std::vector<Nota> notas_;
  std::vector<Libreta> libretas_;
  std::set<plataforma::base::Uuid> borradas_;
  // The file as this store last read or wrote it; absent when there was no file then.
  std::optional<plataforma::ficheros::Huella> huellaLeida_;
  // Each note's JSON text as last written, so that a save re-encodes only what changed, and its
  // searched texts folded (plegarSinLocale), made by the first search that reads them.
  // INVARIANT: whatever changes a field of a note in `notas_`, or puts another copy under an id
  // there, calls olvidarFormas(id) (moving notes around in the list needs nothing).
  std::unordered_map<plataforma::base::Uuid, std::string> codificadas_;
  std::string enJson_;
  struct Plegadas {
    std::string texto;
    std::optional<std::string> mejorado;
    std::optional<std::string> traduccion;
  };
  mutable std::unordered_map<plataforma::base::Uuid, Plegadas> plegadas_;
  // For each note of `notas_`, in order, its id and its entry of `plegadas_` (none for an id held
  // twice, whose copies are folded at every search); rebuilt by a search when the ids differ.
  mutable std::vector<std::pair<plataforma::base::Uuid, const Plegadas*>> plegadasEnOrden_;
};

}  // namespace sirel
