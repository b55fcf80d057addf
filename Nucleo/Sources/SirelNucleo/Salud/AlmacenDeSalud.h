// The health store: the list of medicines with a photo for each that has one, and the health
// card, sealed in the folder "salud" under one 256-bit key kept in the key store as "salud"
// (made on the first operation that needs it, never written to a file, never removed).
//
// Files: "medicinas.sirel" (the JSON array of Medicina in list order, sealed), "ficha.sirel"
// (the card's JSON object, sealed) and, per medicine with a photo, its `id` as upper-case UUID
// text and ".foto" (the photo's bytes as given, sealed with the same key). Every file is
// replaced by an atomic write, so a failed write leaves the previous one whole.
//
// A stored `tieneFoto` never points at a missing photo: a new photo is written before the list
// that says so, and a photo is removed only after a list that no longer names it is written.
// A failure between the two steps leaves at worst a photo file that no medicine claims; each
// later save or deletion, after writing its list, removes the photos of ids it does not list,
// with the temporaries of killed saves.
//
// Every failure reaches the caller as it comes and stops the operation there: the key store's,
// Fallo<ErrorCifrado> (formatoDesconocido for a stored key that is not 32 bytes or a file
// without the sealed header, noSeAbre for another key or a damaged file), Fallo<ErrorDeFichero>
// from the file system and Fallo<ErrorJSON> for a document that does not decode (one medicine
// that lacks a key fails the whole list). Nothing is repaired or dropped.
//
// No state besides the folder and the key store, no cache and no lock: each change reads the
// whole list and writes it back, so of two writers at once on one folder the later one wins.
#pragma once

#include <optional>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Salud/FichaDeSalud.h"
#include "SirelNucleo/Salud/Medicina.h"

namespace sirel {

class AlmacenDeSalud {
 public:
  static constexpr const char* nombreDeLlave = "salud";

  // The store in `carpeta`/"salud", keyed from `llaves`, which must outlive it. Touches nothing.
  AlmacenDeSalud(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }

  // The store's cipher: the key under "salud", made and saved first when there is none.
  Cifrado cifrado() const;

  // The stored medicines in stored order (the order in which each was first saved); empty when
  // there is no list file. Gets the cipher first, so a new store is left with a key.
  std::vector<Medicina> lista() const;

  // Stores a copy of `medicina` whose `tieneFoto` says whether `foto` was given (the value
  // passed in is not looked at), and gives that copy. With a photo, its sealed bytes replace
  // the medicine's photo file first; then the list is written with the copy in the place of the
  // first stored medicine of that `id` (every other one of that `id` taken out), or at the end;
  // without a photo, the medicine's photo file is removed last, so a caller that keeps the
  // photo passes it again. Creates the folder when missing.
  Medicina guardar(const Medicina& medicina, const std::optional<Bytes>& foto) const;

  // The photo of the medicine `id`, opened; nothing when it has no photo file (the key store
  // is then not read).
  std::optional<Bytes> foto(const plataforma::base::Uuid& id) const;

  // Writes the list without any medicine of that `id` (also when there is none, and when there
  // was no list file: an empty list is then written), then removes its photo file.
  void borrar(const plataforma::base::Uuid& id) const;

  // The stored card, or the empty card when there is none. Gets the cipher first.
  FichaDeSalud ficha() const;
  // Replaces the stored card whole, creating the folder when missing.
  void guardarFicha(const FichaDeSalud& ficha) const;

 private:
  plataforma::ficheros::Ruta rutaDeLaLista() const;
  plataforma::ficheros::Ruta rutaDeLaFoto(const plataforma::base::Uuid& id) const;
  std::vector<Medicina> listaCon(const Cifrado& cifrado) const;
  void escribirLista(const std::vector<Medicina>& lista, const Cifrado& cifrado) const;
  void quitarFoto(const plataforma::base::Uuid& id) const;
  // Once `lista` is written: the photos of no listed medicine go (ficheros::barrer).
  void barrer(const std::vector<Medicina>& lista) const;

  plataforma::ficheros::Ruta carpeta_;
  AlmacenDeLlaves* llaves_;
};

}  // namespace sirel
