/*
 * Builds the list of sources for one search and hands their ownership to the caller, who must keep
 * the list alive while a search uses it.
 */
#include "SirelNucleo/Buscar/DatosDeBusqueda.h"

#include "SirelNucleo/Buscar/ProveedorDeAyuda.h"
#include "SirelNucleo/Buscar/ProveedorDeDestinos.h"
#include "SirelNucleo/Buscar/ProveedorDeDocumentos.h"
#include "SirelNucleo/Buscar/ProveedorDeEnchufes.h"
#include "SirelNucleo/Buscar/ProveedorDeFrases.h"
#include "SirelNucleo/Buscar/ProveedorDeNotas.h"
#include "SirelNucleo/Buscar/ProveedorDePaises.h"
#include "SirelNucleo/Buscar/ProveedorDeParaEntrar.h"
#include "SirelNucleo/Buscar/ProveedorDeReservas.h"
#include "SirelNucleo/Buscar/ProveedorDelCuaderno.h"

namespace sirel {

std::vector<std::unique_ptr<ProveedorDeBusqueda>> DatosDeBusqueda::proveedores() const {
  std::vector<std::unique_ptr<ProveedorDeBusqueda>> lista;
  // Equals the number of sources added below, so the vector never regrows; update it when adding
  // one.
  lista.reserve(11);
  lista.push_back(std::make_unique<ProveedorDeNotas>(notas));
  lista.push_back(std::make_unique<ProveedorDeCarpetas>(libretas));
  lista.push_back(std::make_unique<ProveedorDeDestinos>(destinos));
  lista.push_back(std::make_unique<ProveedorDeReservas>(viaje));
  // The optional is passed whole, so this source is in the list even when the documents are
  // absent.
  lista.push_back(std::make_unique<ProveedorDeDocumentos>(documentos));
  lista.push_back(std::make_unique<ProveedorDelCuaderno>(cuaderno));
  // From here on the sources take no argument: nothing in this value reaches them.
  lista.push_back(std::make_unique<ProveedorDePaises>());
  lista.push_back(std::make_unique<ProveedorDeParaEntrar>());
  lista.push_back(std::make_unique<ProveedorDeAyuda>());
  lista.push_back(std::make_unique<ProveedorDeEnchufes>());
  lista.push_back(std::make_unique<ProveedorDeFrases>());
  return lista;
}

}  // namespace sirel
