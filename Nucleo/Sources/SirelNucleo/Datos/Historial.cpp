/*
 * Keeps notes, notebooks and the ids of deleted ones in memory, and mirrors them to one sealed
 * JSON file that other writers may change too. The methods that save, delete or move change memory
 * under `mutex_` and end in `escribirDentro`, which merges the file first if its fingerprint is
 * not the last one seen, then replaces it whole. Deleted ids travel with the contents, so a merge
 * cannot bring those items back. Encoded and folded texts are cached by note id, so whatever
 * changes a note in place must also drop its cached forms.
 */
#include "SirelNucleo/Datos/Historial.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Plegado.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/TituloSolo.h"

namespace sirel {

using plataforma::base::Uuid;
namespace ficheros = plataforma::ficheros;

void aJson(plataforma::json::Json& j, const Contenido& c, const plataforma::json::Forma& forma) {
  plataforma::json::escribir(j["notas"], c.notas, forma);
  plataforma::json::escribir(j["libretas"], c.libretas, forma);
  // Written even when there is none, as an empty list, so contents without the list come back from
  // a round trip with an empty one.
  plataforma::json::escribir(j["borradas"], c.borradas ? *c.borradas : std::vector<Uuid>{}, forma);
}

void desdeJson(const plataforma::json::Json& j, Contenido& c, const plataforma::json::Forma& forma) {
  if (!j.is_object())
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::tipoEquivocado, "el documento no es un objeto");
  c.notas = plataforma::json::requerido<std::vector<Nota>>(j, "notas", forma);
  c.libretas = plataforma::json::requerido<std::vector<Libreta>>(j, "libretas", forma);
  // May be missing, unlike the other two: `cargar` and `juntarDentro` then take it as no deletions
  // to add.
  c.borradas = plataforma::json::opcional<std::vector<Uuid>>(j, "borradas", forma);
}

namespace {

// The notes file writes its instants as ISO 8601 texts.
constexpr plataforma::json::Forma kForma{plataforma::json::Fechas::iso8601};

// The document in either form: a bare list of notes (the older form) or the object.
Contenido decodificarContenido(std::string_view texto) {
  return plataforma::json::traducirFallos([&] {
    const plataforma::json::Json documento = plataforma::json::analizar(texto);
    if (documento.is_array()) {
      try {
        return Contenido{plataforma::json::leer<std::vector<Nota>>(documento, kForma), {}, std::nullopt};
      } catch (const std::exception&) {
        // not a list of notes either: the object form's error is the one reported
      }
    }
    return plataforma::json::leer<Contenido>(documento, kForma);
  });
}

std::string_view comoTexto(plataforma::base::VistaDeBytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

plataforma::base::VistaDeBytes comoBytes(std::string_view texto) {
  return {reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()};
}

}  // namespace

// Reads nothing: memory stays empty until `cargar`, or until the first write merges what the file
// already holds.
Historial::Historial(std::filesystem::path fichero, Cifrado cifrado)
    : fichero_(std::move(fichero)), cifrado_(std::move(cifrado)) {}

// A copy made under the lock, so the caller can walk it while another thread changes the history.
std::vector<Nota> Historial::notas() const {
  std::lock_guard guarda(mutex_);
  return notas_;
}

std::vector<Libreta> Historial::libretas() const {
  std::lock_guard guarda(mutex_);
  return libretas_;
}

std::vector<Uuid> Historial::borradas() const {
  std::lock_guard guarda(mutex_);
  return {borradas_.begin(), borradas_.end()};
}

// --- Disk ------------------------------------------------------------------------------------

std::optional<Historial::Leido> Historial::leerDelDisco() const { return abrirLeido(ficheros::leerConHuella(fichero_)); }

// Nothing in gives nothing out, while bytes that do not open or decode throw. Callers rely on that
// difference: the first may empty memory, the second must not.
std::optional<Historial::Leido> Historial::abrirLeido(std::optional<ficheros::Leido> crudo) const {
  if (!crudo) return std::nullopt;
  const plataforma::base::Bytes claro = cifrado_.abrir(crudo->bytes);
  return Leido{decodificarContenido(comoTexto(claro)), crudo->huella};
}

std::optional<ficheros::Huella> Historial::huellaDelDisco() const { return ficheros::huellaDe(fichero_); }

void Historial::escribirEnDisco(plataforma::base::VistaDeBytes sellado) {
  ficheros::escribirAtomico(fichero_, sellado);
  // Taken while the caller still has exclusive access, so it is the fingerprint of the file just
  // written. The next write then finds no foreign change and skips the merge.
  huellaLeida_ = huellaDelDisco();
}

void Historial::cargar() {
  std::lock_guard guarda(mutex_);
  // On any failure below, memory and the fingerprint stay as they were.
  std::optional<ficheros::Leido> crudo;
  {
    // The bytes and their fingerprint are taken together; opening and decoding them need not
    // keep other writers waiting.
    const std::optional<ficheros::Cerrojo> cerrojo = ficheros::Cerrojo::tomarParaLeer(fichero_);
    crudo = ficheros::leerConHuella(fichero_);
  }
  std::optional<Leido> leido = abrirLeido(std::move(crudo));
  // The caches are looked up by id alone, and a loaded note may have an id already cached with
  // other text. The ordered list goes along with `plegadas_` because it points into it.
  codificadas_.clear();
  plegadas_.clear();
  plegadasEnOrden_.clear();
  // With no file, memory is emptied too, and the cleared fingerprint makes a file that appears
  // later count as a change to merge.
  if (!leido) {
    notas_.clear();
    libretas_.clear();
    borradas_.clear();
    huellaLeida_.reset();
    return;
  }
  notas_ = std::move(leido->contenido.notas);
  libretas_ = std::move(leido->contenido.libretas);
  borradas_.clear();
  if (leido->contenido.borradas) borradas_.insert(leido->contenido.borradas->begin(), leido->contenido.borradas->end());
  huellaLeida_ = leido->huella;
}

void Historial::escribir() {
  std::lock_guard guarda(mutex_);
  escribirDentro();
}

// The caller must hold `mutex_`. A failure here throws with the caller's change still in memory,
// so a later write that succeeds includes it.
void Historial::escribirDentro() {
  // A deleted id stays deleted: a note or notebook saved again under it would otherwise sit in
  // the file beside its tombstone until the next merge of any writer dropped it.
  if (!borradas_.empty()) {
    std::erase_if(notas_, [&](const Nota& n) { return borradas_.contains(n.id); });
    std::erase_if(libretas_, [&](const Libreta& l) { return borradas_.contains(l.id); });
  }
  ficheros::crearCarpetas(fichero_.parent_path());
  // One exclusive access from the check to the write: nobody can replace the file between the
  // re-read that takes in their change and the write that would otherwise drop it.
  const ficheros::Cerrojo cerrojo = ficheros::Cerrojo::tomar(fichero_, ficheros::Acceso::exclusivo);
  const std::optional<ficheros::Huella> actual = huellaDelDisco();
  // With no fingerprint yet, any existing file counts as changed, so saving before `cargar` still
  // keeps what it held. A file that is gone has nothing to merge and is written anew from memory.
  if (actual && actual != huellaLeida_) {
    // A failure here leaves the fingerprint alone, so an unreadable file is never replaced.
    std::optional<Leido> leido = leerDelDisco();
    if (leido) juntarDentro(leido->contenido);
    // Recorded before the write: should sealing or writing fail now, the merged contents are
    // already in memory and need not be merged again.
    huellaLeida_ = leido ? std::optional(leido->huella) : std::nullopt;
  }
  const std::string& texto = documentoEnJson();
  const plataforma::base::Bytes sellado = cifrado_.cerrar(comoBytes(texto));
  escribirEnDisco(sellado);
}

// The caller must hold `mutex_`, and the returned reference is to `enJson_`, which the next call
// overwrites.
const std::string& Historial::documentoEnJson() {
  plataforma::json::traducirFallos([&] {
    // The same text as encoding the whole document at once, {"notas":[…],"libretas":[…],
    // "borradas":[…]} without white space, but only the notes not encoded before are encoded.
    // An id held twice (a merged copy may bring that) has no one encoding: its copies are encoded
    // every time and never kept.
    std::unordered_set<Uuid> vistas, repetidas;
    vistas.reserve(notas_.size());
    for (const Nota& n : notas_)
      if (!vistas.insert(n.id).second) repetidas.insert(n.id);
    std::vector<const std::string*> textos(notas_.size());
    std::vector<std::pair<Uuid, std::string>> nuevas;
    nuevas.reserve(notas_.size());  // no reallocation: `textos` points into it
    // Room for the fixed text, which takes 10 + 13 + 12 + 1 = 36 characters; the commas between
    // notes are counted in the loop, one for each note.
    std::size_t largo = 64;
    for (std::size_t i = 0; i < notas_.size(); ++i) {
      const Nota& n = notas_[i];
      const auto it = repetidas.empty() || !repetidas.contains(n.id) ? codificadas_.find(n.id) : codificadas_.end();
      if (it != codificadas_.end()) {
        textos[i] = &it->second;
      } else {
        nuevas.emplace_back(n.id, plataforma::json::codificar(n, kForma.fechas));
        textos[i] = &nuevas.back().second;
      }
      largo += textos[i]->size() + 1;
    }
    const std::string libretas = plataforma::json::codificar(libretas_, kForma.fechas);
    const std::string borradas = plataforma::json::codificar(borradas_, kForma.fechas);  // a std::set: ascending
    std::string& texto = enJson_;  // kept from write to write: a fresh 16 MB buffer costs page faults
    texto.clear();
    texto.reserve(largo + libretas.size() + borradas.size());
    texto += R"({"notas":[)";
    for (std::size_t i = 0; i < textos.size(); ++i) {
      if (i) texto += ',';
      texto += *textos[i];
    }
    texto += R"(],"libretas":)";
    texto += libretas;
    texto += R"(,"borradas":)";
    texto += borradas;
    texto += '}';

    // Must wait until the text is assembled: `textos` points at these strings, and moving them out
    // earlier would leave empty notes in the document.
    for (auto& [id, codificada] : nuevas)
      if (!repetidas.contains(id)) codificadas_.insert_or_assign(id, std::move(codificada));
    // Forget the notes that left memory, and the ids now held twice.
    std::erase_if(codificadas_,
                  [&](const auto& entrada) { return !vistas.contains(entrada.first) || repetidas.contains(entrada.first); });
  });
  return enJson_;
}

// False only when the bytes were read and did not open under this key. A file that cannot be read
// gives true, and the JSON inside is not looked at.
bool Historial::seAbre(const std::filesystem::path& fichero, const Cifrado& cifrado) {
  plataforma::base::Bytes bytes;
  try {
    bytes = ficheros::leerTodo(fichero);
  } catch (const std::exception&) {
    return true;
  }
  try {
    (void)cifrado.abrir(bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- Merge -----------------------------------------------------------------------------------

void Historial::juntar(const Contenido& otro) {
  std::lock_guard guarda(mutex_);
  juntarDentro(otro);
}

// The caller must hold `mutex_`. Deletions win over both sides, and memory wins over `otro` for an
// id they share: with A and B in memory, and B, C and a deletion of A coming in, the result is
// memory's B and the new C.
void Historial::juntarDentro(const Contenido& otro) {
  if (otro.borradas) borradas_.insert(otro.borradas->begin(), otro.borradas->end());

  std::unordered_set<Uuid> enMemoria;
  enMemoria.reserve(notas_.size());
  for (const Nota& n : notas_) enMemoria.insert(n.id);
  for (const Nota& n : otro.notas) {
    // The set is not extended as notes come in, so an id that `otro` holds twice enters twice.
    // `documentoEnJson` and `ordenarPlegadas` allow for such ids.
    if (enMemoria.contains(n.id)) continue;
    olvidarFormas(n.id);
    notas_.push_back(n);
  }
  std::erase_if(notas_, [&](const Nota& n) { return borradas_.contains(n.id); });
  // Newest first. Being stable, it keeps notes of the same instant in their order, those in memory
  // ahead of those just added.
  std::stable_sort(notas_.begin(), notas_.end(), [](const Nota& a, const Nota& b) { return a.fecha > b.fecha; });

  std::unordered_set<Uuid> libretasEnMemoria;
  for (const Libreta& l : libretas_) libretasEnMemoria.insert(l.id);
  for (const Libreta& l : otro.libretas)
    if (!libretasEnMemoria.contains(l.id)) libretas_.push_back(l);
  std::erase_if(libretas_, [&](const Libreta& l) { return borradas_.contains(l.id); });
}

void Historial::incorporar(const Historial& otro) {
  // Copied under the other history's lock, which is released before this one's is taken. Holding
  // both could deadlock two histories that take each other in at once, or one given itself.
  Contenido suyo;
  {
    std::lock_guard guarda(otro.mutex_);
    suyo = Contenido{otro.notas_, otro.libretas_, std::vector<Uuid>(otro.borradas_.begin(), otro.borradas_.end())};
  }
  std::lock_guard guarda(mutex_);
  juntarDentro(suyo);
  escribirDentro();
}

// --- Notes -----------------------------------------------------------------------------------

void Historial::guardar(Nota nota) {
  exigirFechaGuardable(nota);
  std::lock_guard guarda(mutex_);
  const auto guardada = std::find_if(notas_.begin(), notas_.end(), [&](const Nota& n) { return n.id == nota.id; });
  // For a note already held, the notebook and section stay as stored, whatever the incoming copy
  // says, and its title is worked out from the stored title and both texts. Moving and renaming go
  // through `mover` and `ponerTitulo`.
  if (guardada != notas_.end()) {
    nota.libreta = guardada->libreta;
    nota.seccion = guardada->seccion;
    nota.titulo = TituloSolo::alGuardar(TituloSolo::Antes{guardada->titulo, guardada->texto}, nota.texto);
  } else if (!nota.titulo) {
    nota.titulo = TituloSolo::proponer(nota.texto);
  }
  // Comes after the last use of `guardada`, which this invalidates. The saved note then goes to
  // the front whatever its date; a later merge sorts by date again.
  std::erase_if(notas_, [&](const Nota& n) { return n.id == nota.id; });
  olvidarFormas(nota.id);
  notas_.insert(notas_.begin(), std::move(nota));
  escribirDentro();
}

void Historial::borrar(const Uuid& id) { borrar(std::vector<Uuid>{id}); }

void Historial::borrar(const std::vector<Uuid>& ids) {
  std::lock_guard guarda(mutex_);
  const std::unordered_set<Uuid> quitar(ids.begin(), ids.end());
  std::erase_if(notas_, [&](const Nota& n) { return quitar.contains(n.id); });
  // Ids not in memory are recorded as well, so a copy that another writer left in the file is
  // dropped when it is merged.
  borradas_.insert(ids.begin(), ids.end());
  escribirDentro();
}

void Historial::borrarTodo() {
  std::lock_guard guarda(mutex_);
  // The ids are taken before the lists are cleared. Without them, a merge with a file changed by
  // another writer would bring the same notes and notebooks back.
  for (const Nota& n : notas_) borradas_.insert(n.id);
  for (const Libreta& l : libretas_) borradas_.insert(l.id);
  notas_.clear();
  libretas_.clear();
  escribirDentro();
}

// Lines `plegadasEnOrden_` up with `notas_`, index by index, folding only notes without a cached
// form. The caller must hold `mutex_`, as this changes caches although it is const. For ids A, B,
// A the entries are A with null, B with its folded texts, and A with null.
void Historial::ordenarPlegadas() const {
  // Compares ids and their order, not texts, so a text changed in place goes unnoticed here unless
  // its folded forms and this list were dropped at the change.
  const bool alDia = plegadasEnOrden_.size() == notas_.size() &&
                     std::equal(notas_.begin(), notas_.end(), plegadasEnOrden_.begin(),
                                [](const Nota& n, const auto& p) { return n.id == p.first; });
  if (alDia) return;
  std::unordered_set<Uuid> vistas, repetidas;
  vistas.reserve(notas_.size());
  for (const Nota& n : notas_)
    if (!vistas.insert(n.id).second) repetidas.insert(n.id);
  // The folded texts of notes that left memory, or whose id is now held twice, go.
  std::erase_if(plegadas_, [&](const auto& e) { return !vistas.contains(e.first) || repetidas.contains(e.first); });
  plegadasEnOrden_.clear();
  plegadasEnOrden_.reserve(notas_.size());
  for (const Nota& n : notas_) {
    const Plegadas* p = nullptr;
    if (!repetidas.contains(n.id)) {
      auto [e, nueva] = plegadas_.try_emplace(n.id);
      if (nueva) {
        Plegadas& f = e->second;
        plataforma::texto::plegarSinLocale(n.texto, f.texto);
        if (n.mejorado) plataforma::texto::plegarSinLocale(*n.mejorado, f.mejorado.emplace());
        if (n.traduccion) plataforma::texto::plegarSinLocale(*n.traduccion, f.traduccion.emplace());
      }
      // Points into `plegadas_`, whose elements must therefore keep their addresses while later
      // notes are added.
      p = &e->second;
    }
    plegadasEnOrden_.emplace_back(n.id, p);
  }
}

// Finds the query as one unbroken run of characters in the text, the improved text or the
// translation, both sides folded the same way. Titles are not searched, and the results keep the
// order of `notas_`.
std::vector<Nota> Historial::buscar(std::string_view consulta) const {
  const std::string recortada = plataforma::texto::recortarBlancos(consulta);
  std::lock_guard guarda(mutex_);
  // A blank query matches everything, so clearing a search gives the full list back.
  if (recortada.empty()) return notas_;
  const std::string buscada = plataforma::texto::plegarSinLocale(recortada);
  ordenarPlegadas();
  const auto tiene = [&](std::string_view plegado) { return plegado.find(buscada) != std::string_view::npos; };
  std::vector<Nota> halladas;
  std::string plegado;  // for the copies of an id held twice, folded each time
  const auto contiene = [&](std::string_view texto) {
    plataforma::texto::plegarSinLocale(texto, plegado);
    return tiene(plegado);
  };
  for (std::size_t i = 0; i < notas_.size(); ++i) {
    const Nota& n = notas_[i];
    // Null for an id held twice: one cached form could not stand for copies whose texts may
    // differ, so these are folded during the search.
    const Plegadas* p = plegadasEnOrden_[i].second;
    const bool hallada =
        p ? tiene(p->texto) || (p->mejorado && tiene(*p->mejorado)) || (p->traduccion && tiene(*p->traduccion))
          : contiene(n.texto) || (n.mejorado && contiene(*n.mejorado)) || (n.traduccion && contiene(*n.traduccion));
    if (hallada) halladas.push_back(n);
  }
  return halladas;
}

// --- Notebooks and sections ------------------------------------------------------------------

std::vector<Nota> Historial::notas(const std::optional<Uuid>& en, const std::optional<Uuid>& seccion) const {
  std::lock_guard guarda(mutex_);
  std::vector<Nota> halladas;
  // The two empty arguments differ: an empty `en` picks the notes in no notebook, while an empty
  // `seccion` does not filter at all.
  for (const Nota& n : notas_)
    if (n.libreta == en && (!seccion || n.seccion == seccion)) halladas.push_back(n);
  return halladas;
}

void Historial::guardarLibreta(Libreta libreta) {
  std::lock_guard guarda(mutex_);
  libreta.nombre = plataforma::texto::recortarEspacios(libreta.nombre);
  // A name left empty by trimming changes nothing, in memory or on disk.
  if (libreta.nombre.empty()) return;
  const auto guardada =
      std::find_if(libretas_.begin(), libretas_.end(), [&](const Libreta& l) { return l.id == libreta.id; });
  if (guardada != libretas_.end()) {
    // Notes in a section that the new version no longer has stay in the notebook without a
    // section. Saving sections S1 and S2 as just S1 clears the section of the notes in S2.
    std::unordered_set<Uuid> secciones;
    for (const Seccion& s : libreta.secciones) secciones.insert(s.id);
    for (Nota& n : notas_)
      if (n.libreta == libreta.id && n.seccion && !secciones.contains(*n.seccion)) {
        n.seccion.reset();
        olvidarFormas(n.id);
      }
    *guardada = std::move(libreta);
  } else {
    libretas_.push_back(std::move(libreta));
  }
  escribirDentro();
}

void Historial::borrarLibreta(const Uuid& id) {
  std::lock_guard guarda(mutex_);
  std::erase_if(libretas_, [&](const Libreta& l) { return l.id == id; });
  // The notes outlive their notebook. The section goes too, as it belonged to that notebook.
  for (Nota& n : notas_) {
    if (n.libreta == id) {
      n.libreta.reset();
      n.seccion.reset();
      olvidarFormas(n.id);
    }
  }
  escribirDentro();
}

void Historial::mover(const Uuid& nota, const std::optional<Uuid>& a, const std::optional<Uuid>& seccion) {
  std::lock_guard guarda(mutex_);
  const auto n = std::find_if(notas_.begin(), notas_.end(), [&](const Nota& x) { return x.id == nota; });
  if (n == notas_.end()) return;
  const Libreta* libreta = nullptr;
  if (a) {
    const auto l = std::find_if(libretas_.begin(), libretas_.end(), [&](const Libreta& x) { return x.id == *a; });
    // An unknown notebook leaves the note where it was, with no write; only an empty `a` takes it
    // out of its notebook.
    if (l == libretas_.end()) return;
    libreta = &*l;
  }
  n->libreta = libreta ? std::optional(libreta->id) : std::nullopt;
  const bool tieneLaSeccion =
      libreta && seccion &&
      std::any_of(libreta->secciones.begin(), libreta->secciones.end(), [&](const Seccion& s) { return s.id == *seccion; });
  // A section that is not one of the target notebook's is dropped rather than refused: the note
  // still moves, without a section.
  n->seccion = tieneLaSeccion ? seccion : std::nullopt;
  olvidarFormas(nota);
  escribirDentro();
}

void Historial::ponerTitulo(const std::string& titulo, const Uuid& a) {
  std::lock_guard guarda(mutex_);
  const auto n = std::find_if(notas_.begin(), notas_.end(), [&](const Nota& x) { return x.id == a; });
  if (n == notas_.end()) return;
  std::string recortado = plataforma::texto::recortarEspacios(titulo);
  // A blank title removes the one the note had instead of storing an empty text.
  n->titulo = recortado.empty() ? std::nullopt : std::optional(std::move(recortado));
  olvidarFormas(a);
  escribirDentro();
}

}  // namespace sirel
