/*
 * Searches the user's notes and notebooks through two separate providers. For notes, formas()
 * prepares titles, details and comparison forms once, porHacer scores them and reports positions,
 * and hacer turns a position into the shown result. Notebooks and their sections keep no prepared
 * forms: their names are scored directly at each search.
 */
#include "SirelNucleo/Buscar/ProveedorDeNotas.h"

#include <mutex>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace tx = plataforma::texto;

struct ProveedorDeNotas::Formas {
  struct DeNota {
    std::string id;
    std::string titulo;
    std::optional<std::string> detalle;
    std::string formaDelTitulo;
    // The title's form, then " " and the form of each present other text.
    std::string combinada;
  };
  std::once_flag hecho;
  std::vector<DeNota> notas;
};

ProveedorDeNotas::ProveedorDeNotas(std::vector<Nota> notas)
    : notas_(std::move(notas)), formas_(std::make_shared<Formas>()) {}

const std::vector<std::string>& ProveedorDeNotas::cubre() {
  static const std::vector<std::string> k{"Historial.notas"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeNotas::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::notas};
  return k;
}

const ProveedorDeNotas::Formas& ProveedorDeNotas::formas() const {
  // Runs once for all copies sharing formas_, and the list is only read afterwards. Each note adds
  // one entry in order, so notas[i] describes notas_[i]; hacer depends on this when it takes the
  // text from one and the id from the other.
  std::call_once(formas_->hecho, [&] {
    auto& lista = formas_->notas;
    lista.reserve(notas_.size());
    std::string forma;
    for (const Nota& n : notas_) {
      Formas::DeNota f;
      const std::string& cuerpo = n.mejorado ? *n.mejorado : n.texto;
      f.id = "nota:" + n.id.texto();
      if (n.titulo) {
        f.titulo = *n.titulo;
        f.detalle = tx::primerosCaracteres(cuerpo, 120);
      } else {
        // An untitled note shows the start of its body as title, so no detail is set that would
        // repeat it.
        f.titulo = tx::primerosCaracteres(cuerpo, 60);
      }
      tx::formaDeComparacion(f.titulo, f.formaDelTitulo);
      f.combinada = f.formaDelTitulo;
      // The original text is always included, even when the improved one supplies the shown body,
      // so wording that was changed can still be found. It also makes an untitled note findable by
      // words beyond its first 60 characters.
      const std::string* otros[] = {&n.texto, n.mejorado ? &*n.mejorado : nullptr,
                                    n.traduccion ? &*n.traduccion : nullptr};
      for (const std::string* otro : otros) {
        if (!otro) continue;
        tx::formaDeComparacion(*otro, forma);
        // The space keeps the last word of one text from running into the first word of the next.
        f.combinada += ' ';
        f.combinada += forma;
      }
      lista.push_back(std::move(f));
    }
  });
  return *formas_;
}

bool ProveedorDeNotas::porHacer(const ConsultaDeBusqueda& consulta, std::vector<AciertoPorHacer>& aciertos) const {
  if (consulta.palabras().empty()) return true;
  const auto& lista = formas().notas;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    const auto& f = lista[i];
    // A title match keeps its own level; only without one are the words looked for in the combined
    // form, at the fixed level 3. That form starts with the title, so a query may be split between
    // texts: "roma hotel" can find a note titled "Roma" whose body mentions a hotel.
    std::optional<int> nivel = consulta.nivelDelTitulo(f.formaDelTitulo);
    if (!nivel && consulta.todasEn(f.combinada)) nivel = 3;
    if (nivel) aciertos.push_back({&SeccionDeBusqueda::notas, *nivel, f.formaDelTitulo, i});
  }
  return true;
}

ResultadoDeBusqueda ProveedorDeNotas::hacer(std::size_t clave) const {
  const auto& f = formas().notas.at(clave);
  // The id comes from notas_ because the entry holds only its prefixed text. The 0 fills the
  // points field, as the level was already reported by porHacer.
  return {f.id, f.titulo, f.detalle, LugarDeBusqueda{LugarDeBusqueda::Nota{notas_[clave].id}}, 0};
}

std::vector<AciertoDeBusqueda> ProveedorDeNotas::resultados(const ConsultaDeBusqueda& consulta) const {
  return resultadosHechos(consulta);
}

const std::vector<std::string>& ProveedorDeCarpetas::cubre() {
  static const std::vector<std::string> k{"Historial.libretas"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeCarpetas::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::carpetas};
  return k;
}

std::vector<AciertoDeBusqueda> ProveedorDeCarpetas::resultados(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoDeBusqueda> aciertos;
  if (consulta.palabras().empty()) return aciertos;
  for (const Libreta& l : libretas_) {
    // Made once per notebook and used for its sections too, so a section hit opens the notebook
    // that holds it.
    const LugarDeBusqueda lugar{LugarDeBusqueda::Carpeta{l.id}};
    if (const auto nivel = consulta.puntos(l.nombre))
      aciertos.emplace_back(SeccionDeBusqueda::carpetas, ResultadoDeBusqueda{"carpeta:" + l.id.texto(), l.nombre,
                                                                             std::string("Carpeta"), lugar, *nivel});
    // Sections are scored whether or not their notebook matched: "roma" finds the section "Roma"
    // of a notebook "Viajes" with the detail "En Viajes", without listing the notebook itself.
    for (const Seccion& s : l.secciones) {
      if (const auto nivel = consulta.puntos(s.nombre))
        aciertos.emplace_back(SeccionDeBusqueda::carpetas, ResultadoDeBusqueda{"seccion:" + s.id.texto(), s.nombre,
                                                                               "En " + l.nombre, lugar, *nivel});
    }
  }
  return aciertos;
}

}  // namespace sirel
