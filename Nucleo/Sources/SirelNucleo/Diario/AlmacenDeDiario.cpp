/*
 * Keeps a journal on disk under one encryption key: a file of entries, a shelf file of blogs and
 * folders, and one sealed file per attachment. Changes read a whole list, alter it in memory and
 * write it all back. An attachment is written first, under a lock held by this process, and that
 * lock is let go once a saved entry names the file or the attachment is discarded. Saving or
 * deleting an entry ends with a sweep of attachment files that no entry names.
 */
#include "SirelNucleo/Diario/AlmacenDeDiario.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;
using plataforma::base::Uuid;

namespace {

// The locks on the attachments this process made and no saved entry names yet: while one is
// held, no sweep (here or in another process) takes the file for a leftover.
class EnUso {
 public:
  static EnUso& del() {
    // One map for the whole process, so an attachment made through one store object can be
    // released through another.
    static EnUso uno;
    return uno;
  }
  void poner(const ficheros::Ruta& fichero, ficheros::Candado candado) {
    const std::lock_guard cierre(mutex_);
    candados_.insert_or_assign(fichero.string(), std::move(candado));
  }
  void soltar(const ficheros::Ruta& fichero) {
    const std::lock_guard cierre(mutex_);
    // Erasing a path that is not in the map does nothing, so callers may release attachments that
    // were saved long ago and hold no lock.
    candados_.erase(fichero.string());
  }

 private:
  std::mutex mutex_;
  std::map<std::string, ficheros::Candado> candados_;
};

}  // namespace

AlmacenDeDiario::AlmacenDeDiario(const ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : carpeta_(carpeta / "diario"), llaves_(&llaves) {}

ficheros::Ruta AlmacenDeDiario::rutaDeEntradas() const { return carpeta_ / "entradas.sirel"; }
ficheros::Ruta AlmacenDeDiario::rutaDeEstanteria() const { return carpeta_ / "blogs.sirel"; }
ficheros::Ruta AlmacenDeDiario::rutaDe(const Uuid& adjunto) const { return carpeta_ / (adjunto.texto() + ".adjunto"); }

// Even a plain read comes through here, so the first use of the journal creates the key when there
// is none.
Cifrado AlmacenDeDiario::cifrado() const { return Cifrado::desdeBytes(llaves_->llaveCreadaSiFalta(nombreDeLlave)); }

std::vector<EntradaDeDiario> AlmacenDeDiario::leerEntradas(const Cifrado& c) const {
  // When the read yields no value the journal counts as empty.
  return FicheroCifrado<std::vector<EntradaDeDiario>>(rutaDeEntradas(), c).leer().value_or(std::vector<EntradaDeDiario>{});
}

void AlmacenDeDiario::escribirEntradas(const std::vector<EntradaDeDiario>& entradas, const Cifrado& c) const {
  FicheroCifrado<std::vector<EntradaDeDiario>>(rutaDeEntradas(), c).guardar(entradas);
}

std::vector<EntradaDeDiario> AlmacenDeDiario::lista() const {
  std::vector<EntradaDeDiario> entradas = leerEntradas(cifrado());
  // Newest first: dates 10, 30, 20 come out as 30, 20, 10. The sort is stable, so entries with
  // equal dates keep their order in the file.
  std::stable_sort(entradas.begin(), entradas.end(),
                   [](const EntradaDeDiario& a, const EntradaDeDiario& b) { return a.fecha.desde2001 > b.fecha.desde2001; });
  return entradas;
}

void AlmacenDeDiario::guardar(const EntradaDeDiario& entrada) const {
  ficheros::crearCarpetas(carpeta_);
  std::vector<EntradaDeDiario> entradas = lista();
  // Attachments the stored version had and the new one lacks are collected before the old entry is
  // erased: with 1, 2 stored and 2, 3 incoming, only 1 is left over.
  std::set<Uuid> quedan;
  for (const AdjuntoDeDiario& a : entrada.adjuntos) quedan.insert(a.id);
  std::vector<Uuid> sobran;
  const auto anterior = std::find_if(entradas.begin(), entradas.end(),
                                     [&](const EntradaDeDiario& e) { return e.id == entrada.id; });
  if (anterior != entradas.end()) {
    for (const AdjuntoDeDiario& a : anterior->adjuntos) {
      if (!quedan.contains(a.id)) sobran.push_back(a.id);
    }
  }
  const Cifrado c = cifrado();
  std::erase_if(entradas, [&](const EntradaDeDiario& e) { return e.id == entrada.id; });
  entradas.push_back(entrada);
  // The write comes before any release or removal. If it throws, the new attachments are still
  // locked and the old entry keeps its files; releasing earlier would let a sweep take a file that
  // no saved entry names yet.
  escribirEntradas(entradas, c);
  for (const AdjuntoDeDiario& a : entrada.adjuntos) EnUso::del().soltar(rutaDe(a.id));
  for (const Uuid& id : sobran) quitar(id);
  barrer(entradas);
}

void AlmacenDeDiario::borrar(const Uuid& id) const {
  std::vector<EntradaDeDiario> entradas = lista();
  std::vector<Uuid> sobran;
  const auto borrada =
      std::find_if(entradas.begin(), entradas.end(), [&](const EntradaDeDiario& e) { return e.id == id; });
  if (borrada != entradas.end()) {
    // The ids are copied out because the erase below destroys the entry that holds them.
    for (const AdjuntoDeDiario& a : borrada->adjuntos) sobran.push_back(a.id);
  }
  const Cifrado c = cifrado();
  std::erase_if(entradas, [&](const EntradaDeDiario& e) { return e.id == id; });
  escribirEntradas(entradas, c);
  for (const Uuid& adjunto : sobran) quitar(adjunto);
  barrer(entradas);
}

// Expects the list just written: an attachment missing from it counts as a leftover unless a lock
// protects it. The names are passed without their extension, which goes separately.
void AlmacenDeDiario::barrer(const std::vector<EntradaDeDiario>& entradas) const {
  std::set<std::string> nombrados;
  for (const EntradaDeDiario& e : entradas)
    for (const AdjuntoDeDiario& a : e.adjuntos) nombrados.insert(a.id.texto());
  ficheros::barrer(carpeta_, ".adjunto", ficheros::Registro::fichero, nombrados);
}

AdjuntoDeDiario AlmacenDeDiario::guardarAdjunto(plataforma::base::VistaDeBytes datos, AdjuntoDeDiario::Tipo tipo,
                                                std::optional<double> duracion) const {
  ficheros::crearCarpetas(carpeta_);
  AdjuntoDeDiario adjunto(Uuid::nuevo(), tipo, duracion);
  const Cifrado c = cifrado();
  const ficheros::Ruta fichero = rutaDe(adjunto.id);
  // The file is written with its lock already held and the lock goes straight into the map. The
  // caller must then pass the attachment to `guardar` inside an entry, or to `descartar`;
  // otherwise the lock stays in the map.
  EnUso::del().poner(fichero, ficheros::escribirAtomicoRetenido(fichero, c.cerrar(datos)));
  return adjunto;
}

std::optional<plataforma::base::Bytes> AlmacenDeDiario::datos(const AdjuntoDeDiario& adjunto) const {
  const ficheros::Ruta ruta = rutaDe(adjunto.id);
  // A missing file gives nothing here, before the key is asked for.
  if (!ficheros::existe(ruta)) return std::nullopt;
  return fichero_cifrado::leerAbierto(ruta, cifrado());
}

void AlmacenDeDiario::descartar(const AdjuntoDeDiario& adjunto) const {
  // An attachment that a saved entry names keeps its file, and only the lock is dropped. The file
  // is deleted when the search finds no such entry.
  for (const EntradaDeDiario& e : lista()) {
    for (const AdjuntoDeDiario& a : e.adjuntos) {
      if (a.id == adjunto.id) {
        EnUso::del().soltar(rutaDe(adjunto.id));  // named: no sweep takes it now
        return;
      }
    }
  }
  quitar(adjunto.id);
}

void AlmacenDeDiario::quitar(const Uuid& adjunto) const {
  // The lock goes first, so if the removal throws, the file is left unprotected and a later sweep
  // can take it.
  EnUso::del().soltar(rutaDe(adjunto));
  fichero_cifrado::quitarSiExiste(rutaDe(adjunto));
}

// The shelf.

EstanteriaDeDiario AlmacenDeDiario::leerEstanteria() const {
  return FicheroCifrado<EstanteriaDeDiario>(rutaDeEstanteria(), cifrado()).leer().value_or(EstanteriaDeDiario{});
}

void AlmacenDeDiario::guardarEstanteria(const EstanteriaDeDiario& estanteria) const {
  ficheros::crearCarpetas(carpeta_);
  FicheroCifrado<EstanteriaDeDiario>(rutaDeEstanteria(), cifrado()).guardar(estanteria);
}

// Gives the shelf after adopting stray entries: those with no blog, or with one the shelf does not
// know, go to a new blog with the given name. Once all have a known blog, later calls write
// nothing.
EstanteriaDeDiario AlmacenDeDiario::estanteria(const std::string& nombreDeLoDeAntes) const {
  EstanteriaDeDiario estanteria = leerEstanteria();
  std::vector<EntradaDeDiario> entradas = leerEntradas(cifrado());
  std::set<Uuid> conocidos;
  for (const BlogDeDiario& b : estanteria.blogs) conocidos.insert(b.id);
  const auto sinBlog = [&](const EntradaDeDiario& e) { return !e.blog || !conocidos.contains(*e.blog); };
  // This also returns for an empty journal, so `entradas.front()` below has an element to read.
  if (std::none_of(entradas.begin(), entradas.end(), sinBlog)) return estanteria;

  BlogDeDiario nuevo{Uuid::nuevo(), nombreDeLoDeAntes, std::nullopt, entradas.front().fecha};
  // The minimum runs over all entries, adopted or not: with dates 5, 3 and 8 the blog is dated 3
  // even if only the entry of 8 is a stray.
  for (const EntradaDeDiario& e : entradas) nuevo.creado = std::min(nuevo.creado, e.fecha);
  for (EntradaDeDiario& e : entradas) {
    if (sinBlog(e)) e.blog = nuevo.id;
  }
  estanteria.blogs.push_back(nuevo);
  // The shelf is saved before the entries, so no stored entry names the new blog before the shelf
  // has it.
  guardarEstanteria(estanteria);
  escribirEntradas(entradas, cifrado());
  return estanteria;
}

std::vector<EntradaDeDiario> AlmacenDeDiario::lista(const Uuid& blog) const {
  std::vector<EntradaDeDiario> entradas = lista();
  // An entry without a blog compares unequal to any id, so it is dropped too.
  std::erase_if(entradas, [&](const EntradaDeDiario& e) { return e.blog != blog; });
  return entradas;
}

void AlmacenDeDiario::guardarBlog(const BlogDeDiario& blog) const {
  std::string nombre = plataforma::texto::recortarEspacios(blog.nombre);
  if (nombre.empty()) return;
  EstanteriaDeDiario estanteria = leerEstanteria();
  BlogDeDiario copia = blog;
  copia.nombre = std::move(nombre);
  // A folder the shelf does not know is cleared and the blog is still saved, unlike in `mover`,
  // which then changes nothing.
  if (copia.carpeta && std::none_of(estanteria.carpetas.begin(), estanteria.carpetas.end(),
                                    [&](const CarpetaDeDiario& c) { return c.id == *copia.carpeta; })) {
    copia.carpeta.reset();
  }
  // Replaces by id, so saving an existing blog again moves it to the end of the list.
  std::erase_if(estanteria.blogs, [&](const BlogDeDiario& b) { return b.id == copia.id; });
  estanteria.blogs.push_back(std::move(copia));
  guardarEstanteria(estanteria);
}

void AlmacenDeDiario::mover(const Uuid& blog, const std::optional<Uuid>& carpeta) const {
  EstanteriaDeDiario estanteria = leerEstanteria();
  const auto b = std::find_if(estanteria.blogs.begin(), estanteria.blogs.end(),
                              [&](const BlogDeDiario& x) { return x.id == blog; });
  if (b == estanteria.blogs.end()) return;
  // No folder is a valid target and takes the blog out of the one it was in; only an unknown id
  // stops the move.
  if (carpeta && std::none_of(estanteria.carpetas.begin(), estanteria.carpetas.end(),
                              [&](const CarpetaDeDiario& c) { return c.id == *carpeta; })) {
    return;
  }
  b->carpeta = carpeta;
  guardarEstanteria(estanteria);
}

void AlmacenDeDiario::borrarBlog(const Uuid& blog) const {
  // Entries go before their blog. If a deletion throws midway, the blog remains with the entries
  // still left; removed first, it would leave strays for `estanteria` to adopt. Each `borrar`
  // rewrites the entries file and sweeps.
  for (const EntradaDeDiario& e : lista(blog)) borrar(e.id);
  EstanteriaDeDiario estanteria = leerEstanteria();
  std::erase_if(estanteria.blogs, [&](const BlogDeDiario& b) { return b.id == blog; });
  guardarEstanteria(estanteria);
}

void AlmacenDeDiario::guardarCarpeta(const CarpetaDeDiario& carpeta) const {
  std::string nombre = plataforma::texto::recortarEspacios(carpeta.nombre);
  if (nombre.empty()) return;
  EstanteriaDeDiario estanteria = leerEstanteria();
  std::erase_if(estanteria.carpetas, [&](const CarpetaDeDiario& c) { return c.id == carpeta.id; });
  estanteria.carpetas.push_back(CarpetaDeDiario{carpeta.id, std::move(nombre)});
  guardarEstanteria(estanteria);
}

void AlmacenDeDiario::borrarCarpeta(const Uuid& carpeta) const {
  EstanteriaDeDiario estanteria = leerEstanteria();
  std::erase_if(estanteria.carpetas, [&](const CarpetaDeDiario& c) { return c.id == carpeta; });
  // The folder's blogs are kept and merely lose their folder. Both changes go out in one write, so
  // the stored shelf has no blog pointing at the deleted folder.
  for (BlogDeDiario& b : estanteria.blogs) {
    if (b.carpeta == carpeta) b.carpeta.reset();
  }
  guardarEstanteria(estanteria);
}

}  // namespace sirel
