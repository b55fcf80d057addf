/*
 * Answers queries about entering a country in two steps: a gate that asks for at least one entry
 * word, then a score of the remaining words against the names of countries. The rows come from the
 * entry table, while the name shown and the forms scored come from the money table, joined by
 * country code. The file-local helpers turn the document and the visa of a row into optional
 * texts, which the detail joins.
 */
#include "SirelNucleo/Buscar/ProveedorDeParaEntrar.h"

#include <algorithm>

#include "SirelNucleo/Buscar/PartesDelDetalle.h"
#include "SirelNucleo/Buscar/FilasDeDinero.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeParaEntrar::cubre() {
  static const std::vector<std::string> k{"ParaEntrar.todos"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeParaEntrar::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::paraEntrar};
  return k;
}

const std::set<std::string, std::less<>>& ProveedorDeParaEntrar::deEntrada() {
  static const std::set<std::string, std::less<>> k{"visado",    "visados", "visa",   "vacuna", "vacunas",
                                                    "requisitos", "requisito", "entrada", "entrar", "pasaporte",
                                                    "dni",       "eta",     "esta",   "evisa",  "autorizacion"};
  return k;
}

const std::set<std::string, std::less<>>& ProveedorDeParaEntrar::vacias() {
  static const std::set<std::string, std::less<>> k{"de",   "del",  "en",    "para",  "a",       "que",
                                                    "pide", "piden", "hace", "falta", "necesito"};
  return k;
}

namespace {

// The union of both word sets, taken out of the query before scoring. `auto` makes a copy of the
// entry words, so the insert leaves the shared set, which is also the gate, as it was.
const std::set<std::string, std::less<>>& fuera() {
  static const std::set<std::string, std::less<>> k = [] {
    auto todas = ProveedorDeParaEntrar::deEntrada();
    todas.insert(ProveedorDeParaEntrar::vacias().begin(), ProveedorDeParaEntrar::vacias().end());
    return todas;
  }();
  return k;
}

std::optional<std::string> parteDelDocumento(const std::optional<DocumentoDeEntrada>& d) {
  if (!d) return std::nullopt;
  switch (*d) {
    case DocumentoDeEntrada::dniOPasaporte: return "DNI o pasaporte";
    case DocumentoDeEntrada::pasaporte: return "Pasaporte";
    case DocumentoDeEntrada::segunNacionalidad: return "Documento según tu país";
  }
  // Reached only by a value outside the cases above; it then counts as a row that states no
  // document.
  return std::nullopt;
}

std::optional<std::string> parteDelVisado(const std::optional<VisadoDeEntrada>& v) {
  if (!v) return std::nullopt;
  switch (*v) {
    case VisadoDeEntrada::no: return "Sin visado";
    case VisadoDeEntrada::visado: return "Visado";
    case VisadoDeEntrada::autorizacion: return "Autorización electrónica";
    case VisadoDeEntrada::segunNacionalidad: return "Visado según tu país";
  }
  return std::nullopt;
}

}  // namespace

std::string ProveedorDeParaEntrar::detalle(const EntradaDePais& entrada) {
  const auto documento = parteDelDocumento(entrada.documento);
  const auto visado = parteDelVisado(entrada.visado);
  // The joiner takes pointers to the optionals, so both are named locals that live until it
  // returns. With a passport and no visa needed the result is "Pasaporte · Sin visado"; with only
  // the passport stated, "Pasaporte".
  return buscar::unirPresentes({&documento, &visado});
}

std::vector<AciertoDeBusqueda> ProveedorDeParaEntrar::resultados(const ConsultaDeBusqueda& consulta) const {
  const auto& palabras = consulta.palabras();
  const auto& disparan = deEntrada();
  // The gate looks at the whole query, before any word is removed. In "visado para japon",
  // "visado" opens it, then "visado" and "para" are dropped and "japon" alone is scored.
  if (std::none_of(palabras.begin(), palabras.end(), [&](const std::string& p) { return disparan.contains(p); }))
    return {};
  const ConsultaDeBusqueda resto = consulta.sin(fuera());
  // An entry word alone, such as "vacunas", names no country and gives nothing.
  if (resto.palabras().empty()) return {};

  std::vector<AciertoDeBusqueda> aciertos;
  for (const EntradaDePais& entrada : ParaEntrar::todos()) {
    const buscar::FilaDeDinero* fila = buscar::filaDeDinero(entrada.codigo);
    // The title and the id come from the money row, so an entry without one cannot make a hit;
    // this check must precede the dereference below.
    if (fila == nullptr) continue;
    const PaisConDinero& pais = *fila->pais;
    const auto p = fila->formas.puntos(resto);
    if (!p) continue;
    aciertos.push_back({SeccionDeBusqueda::paraEntrar,
                        {"entrar:" + pais.codigo, pais.nombre, detalle(entrada), {LugarDeBusqueda::Viaje{"paraEntrar"}},
                         *p}});
  }
  return aciertos;
}

}  // namespace sirel
