// The search source over the personal documents. While the vault is locked the application
// passes no list; the source then answers a query that could name a kind of document with a
// single hint that the documents are there and how to open them.
//
// Holds a copy of the list; never throws; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Viaje/Documentos.h"

namespace sirel {

class ProveedorDeDocumentos final : public ProveedorDe<ProveedorDeDocumentos> {
 public:
  // Absent: the vault is locked.
  explicit ProveedorDeDocumentos(std::optional<std::vector<DocumentoPersonal>> documentos)
      : documentos_(std::move(documentos)) {}

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();
  // The shown name of six kinds: "DNI", "Pasaporte", "Tarjeta sanitaria", "Seguro de viaje",
  // "Carné de conducir", "Otro". Visas and vaccination certificates have none: their kind
  // name is the empty text, adds nothing to what is searched and shows as an empty detail.
  // Built once, on first use, safely from any thread.
  static const std::map<TipoDeDocumento, std::string>& tipos();

  const std::optional<std::vector<DocumentoPersonal>>& documentos() const { return documentos_; }

  // Section `documentos`, going to the trip's screen "documentos". With a list: a hit
  // "documento:<id>" per matching document, titled by its name, with its kind's name as
  // detail; found by its name, its kind's name and the word "documento". Without a list: the
  // hint alone, or nothing.
  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

 private:
  // The hint "Mis documentos" at level 3 when every word of the query (none removed) begins
  // a word of the kinds' names (but "Otro") or of "mis documentos"; nothing for no words.
  static std::optional<AciertoDeBusqueda> aviso(const ConsultaDeBusqueda& consulta);

  std::optional<std::vector<DocumentoPersonal>> documentos_;
};

}  // namespace sirel
