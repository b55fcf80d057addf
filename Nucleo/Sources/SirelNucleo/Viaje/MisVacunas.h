// The vaccinations the user has received, each optionally with a sealed photo of its
// certificate, and their comparison with what a country asks for entry. `AlmacenDeVacunas`
// keeps them in "vacunas": the sealed list "lista.sirel" and at most one sealed ".foto" per
// record, under the key account "vacunas". Not tied to a trip: the caller chooses the folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/AlmacenSellado.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/ParaEntrar.h"

namespace sirel {

struct MiVacuna {
  plataforma::base::Uuid id;  // also names the certificate photo file
  std::string clave;          // the vaccine's key, as the entry requirements name it
  plataforma::tiempo::Fecha fecha;
  std::optional<std::string> dosis;
  std::optional<plataforma::tiempo::Fecha> validaHasta;  // absent: it does not expire
  bool tieneFoto = false;

  friend bool operator==(const MiVacuna&, const MiVacuna&) = default;

  // True without `validaHasta`; otherwise while the Madrid day of `fecha` is not after the
  // Madrid day of `validaHasta` (valid through the whole of that day).
  bool vale(plataforma::tiempo::Fecha fecha) const;

  // {"id", "clave", "fecha", "tieneFoto"} required; "dosis" and "validaHasta" left out when absent.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("vacuna", campo("id", &MiVacuna::id), campo("clave", &MiVacuna::clave),
                                      campo("fecha", &MiVacuna::fecha), campo("dosis", &MiVacuna::dosis),
                                      campo("validaHasta", &MiVacuna::validaHasta),
                                      campo("tieneFoto", &MiVacuna::tieneFoto));
  }
};

// The user's state for one asked-for vaccine, never stored.
enum class EstadoDeVacuna { laTienes, caducada, teFalta };

// One row of a comparison, never stored.
struct VacunaComparada {
  std::string clave;
  bool obligatoria = false;
  std::optional<std::string> soloSi;  // the condition of a required one; never for a recommended one
  EstadoDeVacuna estado = EstadoDeVacuna::teFalta;

  friend bool operator==(const VacunaComparada&, const VacunaComparada&) = default;
};

struct CompararVacunas {
  // One row per key asked for: the required ones first in the entry's order (with their
  // condition), then the recommended ones; each key once, its first listing winning. Nothing
  // when the entry has neither list (an empty list is a list).
  static std::optional<std::vector<VacunaComparada>> comparar(const EntradaDePais& entrada,
                                                             const std::vector<MiVacuna>& mias,
                                                             plataforma::tiempo::Fecha el);
  // The state of the vaccine `clave` (compared exactly, letter case included) among `mias` on
  // `el`: teFalta without a record of it, laTienes when one of them vale(el), caducada otherwise.
  static EstadoDeVacuna estado(const std::string& clave, const std::vector<MiVacuna>& mias,
                               plataforma::tiempo::Fecha el);
  // The earliest booking start at or after `ahora` (exact instants); `ahora` when no booking
  // starts then.
  static plataforma::tiempo::Fecha diaDeReferencia(const MiViaje& viaje, plataforma::tiempo::Fecha ahora);
};

class AlmacenDeVacunas {
 public:
  static constexpr const char* nombreDeLlave = "vacunas";

  // The store in `carpeta`/"vacunas"; `llaves` must outlive it. Touches nothing.
  AlmacenDeVacunas(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return almacen_.carpeta(); }
  // The store's sealer; the first call makes and stores the key.
  Cifrado cifrado() const { return almacen_.cifrado(); }

  // The records in stored order (that of their last save, oldest first). The key is made
  // first. A list that does not open or decode throws; it never reads as empty.
  std::vector<MiVacuna> lista() const;
  // Stores the record with `tieneFoto` set from `foto`, whatever it said, and gives it so.
  // With a photo, the photo is sealed over the record's earlier one; WITHOUT one, the record's
  // earlier photo is deleted: an edit that keeps the certificate passes its photo back (foto(de:)).
  // Then the list, with the record moved to its end. When the list step fails the photo step
  // stays done (the new photo written, or the old one deleted). After the list, the photos of
  // ids it does not list go (and the temporaries of killed saves).
  MiVacuna guardar(const MiVacuna& vacuna, std::optional<VistaDeBytes> foto) const;
  // Deletes the id's photo file when there is one; the list is not touched and no key is needed.
  // The record keeps saying tieneFoto until it is saved again.
  void quitarFoto(const plataforma::base::Uuid& id) const;
  // The opened photo, or nothing when there is no file for the id (the key store is not asked
  // then). A file that is there and does not open throws.
  std::optional<Bytes> foto(const plataforma::base::Uuid& id) const;
  // Rewrites the list without the id (always: an empty store gets its folder and an empty
  // list), then quitarFoto; a failing removal throws after the list was rewritten. Then the
  // photos of ids the list does not name go, as after guardar.
  void borrar(const plataforma::base::Uuid& id) const;

 private:
  void barrer(const std::vector<MiVacuna>& lista) const;

  AlmacenSellado almacen_;
};

}  // namespace sirel

template <>
struct std::hash<sirel::MiVacuna> : plataforma::json::HashPorCampos<sirel::MiVacuna> {};
template <>
struct std::hash<sirel::VacunaComparada> {
  std::size_t operator()(const sirel::VacunaComparada& v) const noexcept {
    std::size_t h = std::hash<std::string>{}(v.clave);
    h = h * 31 + (v.obligatoria ? 1u : 0u);
    h = h * 1'000'003u ^ (v.soloSi ? std::hash<std::string>{}(*v.soloSi) : 7u);
    return h * 31 + static_cast<std::size_t>(v.estado);
  }
};
