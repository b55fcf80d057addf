// The personal-documents vault: the papers a traveller carries, each with a sealed photo, an
// optional expiry date and an optional country. `AlmacenDeDocumentos` keeps them in
// "documentos": the sealed list "lista.sirel" and one sealed ".foto" per document, under the
// key account "documentos". The vault is not tied to a trip; search reads the same records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/AlmacenSellado.h"
#include "SirelNucleo/Viaje/ParaEntrar.h"

namespace sirel {

// Coded as its raw value, the case name (this order is also kTiposDeDocumento's).
enum class TipoDeDocumento {
  dni,
  pasaporte,
  tarjetaSanitaria,
  seguro,
  carneDeConducir,
  visado,
  certificadoDeVacunacion,
  otro
};

inline constexpr auto kTiposDeDocumento = plataforma::json::casos<TipoDeDocumento>({
    {TipoDeDocumento::dni, "dni"},
    {TipoDeDocumento::pasaporte, "pasaporte"},
    {TipoDeDocumento::tarjetaSanitaria, "tarjetaSanitaria"},
    {TipoDeDocumento::seguro, "seguro"},
    {TipoDeDocumento::carneDeConducir, "carneDeConducir"},
    {TipoDeDocumento::visado, "visado"},
    {TipoDeDocumento::certificadoDeVacunacion, "certificadoDeVacunacion"},
    {TipoDeDocumento::otro, "otro"},
});
constexpr const auto& casosDe(TipoDeDocumento) { return kTiposDeDocumento; }

inline std::string_view valorCrudo(TipoDeDocumento tipo) { return kTiposDeDocumento.crudo(tipo); }
// The kind with exactly that raw value (letter case included), or nothing.
inline std::optional<TipoDeDocumento> tipoDeDocumento(std::string_view crudo) { return kTiposDeDocumento.caso(crudo); }
// The label: "DNI", "Pasaporte" and "Otro" as they are; the others looked up in the core's
// text table by their Spanish text ("Tarjeta sanitaria", "Seguro de viaje", "Carné de
// conducir", "Visado o autorización", "Certificado de vacunación").
std::string nombre(TipoDeDocumento tipo);

// A document's expiry against today, never stored.
enum class EstadoDeCaducidad { sinCaducidad, vigente, caducaPronto, caducado };

struct DocumentoPersonal {
  plataforma::base::Uuid id;  // also names the photo file
  TipoDeDocumento tipo = TipoDeDocumento::otro;
  std::string nombre;
  std::optional<plataforma::tiempo::Fecha> caduca;
  std::optional<std::string> pais;  // a country code, any text accepted

  friend bool operator==(const DocumentoPersonal&, const DocumentoPersonal&) = default;

  // sinCaducidad without `caduca`; otherwise by d, the Madrid calendar days from the day of
  // `ahora` to the day of `caduca` (0 when the calendar cannot count them): caducado when d < 0,
  // caducaPronto when d <= avisoDias (so on the expiry day itself), vigente beyond.
  EstadoDeCaducidad estado(plataforma::tiempo::Fecha ahora, int avisoDias) const;

  // A new document to propose for entering the country of `entrada`: a new id, the kind, the
  // name "<kind's label> · <country>" (the country card's Spanish name, or the entry's code when
  // there is no card), no expiry, and `pais` the entry's code as it is. Nothing is stored.
  static DocumentoPersonal paraEntrar(const EntradaDePais& entrada, TipoDeDocumento tipo);

  // {"id", "tipo", "nombre"} required; "caduca" and "pais" left out when absent.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("documento", campo("id", &DocumentoPersonal::id),
                                      campo("tipo", &DocumentoPersonal::tipo),
                                      campo("nombre", &DocumentoPersonal::nombre),
                                      campo("caduca", &DocumentoPersonal::caduca),
                                      campo("pais", &DocumentoPersonal::pais));
  }
};

class AlmacenDeDocumentos {
 public:
  static constexpr const char* nombreDeLlave = "documentos";

  // The vault in `carpeta`/"documentos"; `llaves` must outlive it. Touches nothing.
  AlmacenDeDocumentos(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return almacen_.carpeta(); }
  // The vault's sealer; the first call makes and stores the key.
  Cifrado cifrado() const { return almacen_.cifrado(); }

  // The documents in stored order (that of their last save, oldest first). The key is made
  // first, so this creates it in an empty vault. A list that does not open or decode (one
  // record of an unknown kind included) throws; it never reads as empty.
  std::vector<DocumentoPersonal> lista() const;
  // The sealer first (its failure writes nothing), then the photo sealed over the document's
  // earlier one, then the list with the document moved to its end. Gives the document as it
  // came. When the list step fails the new photo stays written (until a later save or deletion,
  // which removes the photos that no listed document has, after writing the list).
  DocumentoPersonal guardar(const DocumentoPersonal& documento, VistaDeBytes foto) const;
  // The opened photo, or nothing when there is no file for the id (the key store is not asked
  // then). A file that is there and does not open throws.
  std::optional<Bytes> foto(const plataforma::base::Uuid& id) const;
  // Rewrites the list without the id (always: an empty vault gets its folder and an empty
  // list), then removes the photo. A failing photo removal throws after the list was rewritten.
  void borrar(const plataforma::base::Uuid& id) const;

 private:
  void barrer(const std::vector<DocumentoPersonal>& lista) const;

  AlmacenSellado almacen_;
};

}  // namespace sirel

template <>
struct std::hash<sirel::DocumentoPersonal> : plataforma::json::HashPorCampos<sirel::DocumentoPersonal> {};
