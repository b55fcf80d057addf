// Everything the user can search, gathered by the application for one search, and the list of
// the eleven search sources built from it: what BuscadorUnico::buscar takes. A plain value with
// no rules of its own; the sources copy what they search when the list is made, so changes to
// the value later do not reach a list already taken. Never throws (but for memory).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/Documentos.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel {

struct DatosDeBusqueda {
  std::vector<Nota> notas;
  std::vector<Libreta> libretas;
  MiViaje viaje;
  MisDestinos destinos;
  CuadernoDeViaje cuaderno;
  // Absent while the documents vault is locked.
  std::optional<std::vector<DocumentoPersonal>> documentos;

  DatosDeBusqueda(std::vector<Nota> notas_, std::vector<Libreta> libretas_, MiViaje viaje_, MisDestinos destinos_,
                  CuadernoDeViaje cuaderno_, std::optional<std::vector<DocumentoPersonal>> documentos_ = std::nullopt)
      : notas(std::move(notas_)), libretas(std::move(libretas_)), viaje(std::move(viaje_)),
        destinos(std::move(destinos_)), cuaderno(std::move(cuaderno_)), documentos(std::move(documentos_)) {}

  // Always the same eleven sources, in this order, each built from its field at this call:
  // notes, notebooks, destinations, bookings, documents, the travel notebook, then the
  // reference tables' countries, entry requirements, help, plugs and phrases. The order
  // settles hits that tie within a section.
  std::vector<std::unique_ptr<ProveedorDeBusqueda>> proveedores() const;
};

}  // namespace sirel
