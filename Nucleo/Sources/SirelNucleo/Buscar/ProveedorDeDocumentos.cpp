/*
 * Searches the personal documents when their list is present and otherwise offers at most one
 * hint. The table in tipos() feeds both paths: nombreDelTipo reads a document's detail from it,
 * and palabrasDelAviso folds its names and cuts them into the words that aviso compares with the
 * query. The kind table and the hint words are each built at first use and then only read.
 */
#include "SirelNucleo/Buscar/ProveedorDeDocumentos.h"

#include <algorithm>

#include "Plataforma/texto/FormaDeComparacion.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeDocumentos::cubre() {
  static const std::vector<std::string> k{"AlmacenDeDocumentos.lista"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeDocumentos::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::documentos};
  return k;
}

const std::map<TipoDeDocumento, std::string>& ProveedorDeDocumentos::tipos() {
  static const std::map<TipoDeDocumento, std::string> k{
      {TipoDeDocumento::dni, "DNI"},
      {TipoDeDocumento::pasaporte, "Pasaporte"},
      {TipoDeDocumento::tarjetaSanitaria, "Tarjeta sanitaria"},
      {TipoDeDocumento::seguro, "Seguro de viaje"},
      {TipoDeDocumento::carneDeConducir, "Carné de conducir"},
      {TipoDeDocumento::otro, "Otro"},
  };
  return k;
}

namespace {

// Returns a reference in both cases, to the table's text or to a static empty one, so callers may
// hold it without a copy.
const std::string& nombreDelTipo(TipoDeDocumento tipo) {
  static const std::string kSinNombre;
  const auto& tipos = ProveedorDeDocumentos::tipos();
  const auto t = tipos.find(tipo);
  return t == tipos.end() ? kSinNombre : t->second;
}

// The words a query must begin, each of them, for the locked-vault hint.
const std::vector<std::string>& palabrasDelAviso() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> textos;
    for (const auto& [tipo, nombre] : ProveedorDeDocumentos::tipos())
      if (tipo != TipoDeDocumento::otro) textos.push_back(plataforma::texto::formaDeComparacion(nombre));
    // Added without folding, because it is already written in comparison form.
    textos.emplace_back("mis documentos");
    std::vector<std::string> palabras;
    for (const auto& t : textos) {
      std::size_t i = 0;
      // Cuts at spaces; min turns "not found" into the text's end, and the step past that end
      // stops the loop. In "mis documentos" (14 bytes) the first cut is at 3, giving "mis", then i
      // is 4, the next cut is 14, giving "documentos", and i becomes 15. The test fin > i drops
      // empty pieces.
      while (i <= t.size()) {
        const std::size_t fin = std::min(t.find(' ', i), t.size());
        if (fin > i) palabras.emplace_back(t, i, fin - i);
        i = fin + 1;
      }
    }
    return palabras;
  }();
  return k;
}

const LugarDeBusqueda kADocumentos{LugarDeBusqueda::Viaje{"documentos"}};

}  // namespace

std::optional<AciertoDeBusqueda> ProveedorDeDocumentos::aviso(const ConsultaDeBusqueda& consulta) {
  const auto& palabras = consulta.palabras();
  // Without this return an empty query would pass the loop below untested and bring up the hint.
  if (palabras.empty()) return std::nullopt;
  const auto& delAviso = palabrasDelAviso();
  // Each query word may begin a different hint word, in any order. "mi pasaporte" passes, through
  // "mis" and "pasaporte", while "pasaporte juan" gets no hint because nothing begins with "juan".
  for (const auto& p : palabras) {
    // The hint words are folded to plain ASCII, so a byte prefix is a prefix by characters.
    const bool prefijo = std::any_of(delAviso.begin(), delAviso.end(), [&](const std::string& w) {
      return w.starts_with(p);
    });
    if (!prefijo) return std::nullopt;
  }
  return AciertoDeBusqueda{SeccionDeBusqueda::documentos,
                           {"documentos", "Mis documentos", "Se abren con Face ID, Touch ID o el código", kADocumentos, 3}};
}

std::vector<AciertoDeBusqueda> ProveedorDeDocumentos::resultados(const ConsultaDeBusqueda& consulta) const {
  // An absent list and an empty one differ: a present list with no documents gives no hits and no
  // hint either.
  if (!documentos_) {
    if (auto a = aviso(consulta)) return {std::move(*a)};
    return {};
  }
  static const std::optional<std::string> kDocumento = std::string("documento");
  std::vector<AciertoDeBusqueda> aciertos;
  for (const DocumentoPersonal& d : *documentos_) {
    const std::string& tipo = nombreDelTipo(d.tipo);
    const auto p = consulta.puntos(d.nombre, {tipo, kDocumento});
    if (!p) continue;
    aciertos.push_back({SeccionDeBusqueda::documentos, {"documento:" + d.id.texto(), d.nombre, tipo, kADocumentos, *p}});
  }
  return aciertos;
}

}  // namespace sirel
