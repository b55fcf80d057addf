// The user's own money photos: the index of, for each banknote or coin, the ids of the user's
// own photos and the catalogue photos the user hid (FotosPropiasDeDinero, a plain value with
// pure operations), and the folder that keeps it sealed beside one sealed file per own photo
// (AlmacenDeFotosDeDinero).
//
// A piece is named by its key, clave(): the currency code upper-cased, "|", the kind's text,
// "|", the face value exactly as the catalogue writes it ("EUR|billete|20"). Texts compared
// exactly (keys, hidden file names) are compared in NFC. An own photo shows among a piece's
// photos as a FotoDeDinero whose `fichero` is "propia:" and the photo's id, with empty author
// and licence; the id is a new random UUID in upper case, and only such a text names a photo
// file: any other id after "propia:" is no photo (nothing read, nothing deleted).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Viaje/FotosDeDinero.h"

namespace sirel {

// Both keys required when read (an empty map is an empty object).
struct FotosPropiasDeDinero {
  std::map<std::string, std::vector<std::string>> propias;    // key to own photo ids, as added
  std::map<std::string, std::vector<std::string>> apartadas;  // key to hidden catalogue files

  static constexpr std::string_view prefijo = "propia:";

  static std::string clave(std::string_view codigo, TipoDePieza tipo, std::string_view valor);
  static bool esPropia(std::string_view fichero);
  // The text after the prefix, or nothing without it.
  static std::optional<std::string> id(std::string_view fichero);

  // The catalogue photos `origen` that are not hidden, in order, then the own photos as added.
  std::vector<FotoDeDinero> fotos(std::string_view codigo, TipoDePieza tipo, std::string_view valor,
                                  const std::vector<FotoDeDinero>& origen) const;

  struct Piezas {
    std::vector<PiezaDeDinero> con;  // the values with something to show, and what
    std::vector<std::string> sin;    // the values with nothing to show
    friend bool operator==(const Piezas&, const Piezas&) = default;
  };
  // Over the values of that kind in circulation (in order, repeated as listed), then the
  // values of the catalogue's pieces not yet listed: each with the photos fotos() shows for it.
  Piezas piezas(const MonedaConFotos& moneda, TipoDePieza tipo) const;

  bool hayApartadas(std::string_view codigo, TipoDePieza tipo, std::string_view valor) const;

  // Appends `id` to the piece's own photos (repetitions are not checked).
  void anadir(std::string_view id, std::string_view codigo, TipoDePieza tipo, std::string_view valor);
  // For "propia:I": removes every I from the piece's own photos (the key goes with its last
  // one) and gives I, also when it was not there. For a catalogue file: hides it once and
  // gives nothing.
  std::optional<std::string> quitar(std::string_view fichero, std::string_view codigo, TipoDePieza tipo,
                                    std::string_view valor);
  // Shows all the piece's catalogue photos again; own photos stay.
  void devolverOrigen(std::string_view codigo, TipoDePieza tipo, std::string_view valor);

  friend bool operator==(const FotosPropiasDeDinero&, const FotosPropiasDeDinero&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("fotosPropias", campo("propias", &FotosPropiasDeDinero::propias),
                                      campo("apartadas", &FotosPropiasDeDinero::apartadas));
  }
};

// The folder `carpeta` (the one given with "fotos-dinero" appended) holds "indice.sirel", the
// index's JSON sealed by `cifrado`, and "<id>.foto" per own photo, its bytes sealed as given;
// every file is written atomically. Each change reads the index, applies one index operation,
// writes the whole index back and gives the new index. Nothing is kept in memory and nothing is
// locked: changes on one folder must come one at a time (two at once can lose one). After each
// index write, the photo files the index does not name go, with the temporaries of killed saves.
//
// Failures are the file system's Fallo<ErrorDeFichero>, the sealer's Fallo<ErrorCifrado> and,
// for an index that no longer decodes, Fallo<ErrorJSON>, as they come. An index that exists but
// cannot be read, opened or decoded reads as empty, and every change then fails with that
// reading's failure, leaving the file as it is, so that one bad read never overwrites every
// reference. A missing index is an empty one.
class AlmacenDeFotosDeDinero {
 public:
  // Touches no file.
  AlmacenDeFotosDeDinero(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado);

  const plataforma::ficheros::Ruta& carpeta() const { return carpeta_; }
  const Cifrado& cifrado() const { return cifrado_; }

  // The stored index; empty when missing or unreadable. Never fails.
  FotosPropiasDeDinero leer() const;

  // Stores `foto` under a new id for the piece and gives the new index (the id is the piece's
  // last own one). An unreadable index, or a failure to create the folder, seal or write the
  // photo, leaves everything as it was; a failure to write the index leaves the photo's file
  // without an entry.
  FotosPropiasDeDinero anadir(VistaDeBytes foto, std::string_view codigo, TipoDePieza tipo,
                              std::string_view valor) const;
  // Removes an own photo (its file after the index is written; a file already gone is fine) or
  // hides a catalogue photo. A failure to write the index deletes nothing; a failure to delete
  // comes after the index is written.
  FotosPropiasDeDinero quitar(std::string_view fichero, std::string_view codigo, TipoDePieza tipo,
                              std::string_view valor) const;
  FotosPropiasDeDinero devolverOrigen(std::string_view codigo, TipoDePieza tipo, std::string_view valor) const;

  // The opened photo; nothing for an id that names no photo, a missing file or one that does
  // not read or open. Never fails.
  std::optional<Bytes> foto(std::string_view id) const;

  // `carpeta` / "indice.sirel".
  plataforma::ficheros::Ruta indice() const;

 private:
  // The index to change: empty when there is no file; the reading's failure otherwise.
  FotosPropiasDeDinero leerParaCambiar() const;
  void guardar(const FotosPropiasDeDinero& indice) const;
  // Once `indice` is written: ficheros::barrer with the photos it names.
  void barrer(const FotosPropiasDeDinero& indice) const;
  // `carpeta` / "<id>.foto" when `id` is a photo's id.
  std::optional<plataforma::ficheros::Ruta> ficheroDeFoto(std::string_view id) const;

  plataforma::ficheros::Ruta carpeta_;
  Cifrado cifrado_;
};

}  // namespace sirel
