/*
 * Runs the sources in two passes: it first gathers light entries by section, each a scored hit
 * still to make or a finished one, then ranks each group and makes only the entries that survive
 * the cut. An entry refers to its hit by the source's key or by a position in a local store, so
 * the sources must stay alive and unchanged during the call. The overloads over owning pointers
 * borrow raw ones and forward. Around this stand the built-in sections, the defaults of a source
 * that makes its hits at once, and hashes that agree with the equality of places, hits and groups.
 */
#include "SirelNucleo/Buscar/BuscadorUnico.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/FormaDeComparacion.h"

namespace sirel {

// Only the relative size of the last number counts: 85 puts `carteles` between `gastos` at 80 and
// `paises` at 90. These objects may be initialized at run time, so a static initializer in another
// translation unit must not read them.
const SeccionDeBusqueda SeccionDeBusqueda::notas{"notas", "Notas", "note.text", 10};
const SeccionDeBusqueda SeccionDeBusqueda::carpetas{"carpetas", "Carpetas", "folder", 20};
const SeccionDeBusqueda SeccionDeBusqueda::destinos{"destinos", "Destinos", "map", 30};
const SeccionDeBusqueda SeccionDeBusqueda::miViaje{"miViaje", "Mi viaje", "airplane.departure", 40};
const SeccionDeBusqueda SeccionDeBusqueda::documentos{"documentos", "Documentos", "lock.doc", 50};
const SeccionDeBusqueda SeccionDeBusqueda::relojes{"relojes", "Relojes", "clock", 60};
const SeccionDeBusqueda SeccionDeBusqueda::antesDeSalir{"antesDeSalir", "Antes de salir", "checklist", 70};
const SeccionDeBusqueda SeccionDeBusqueda::gastos{"gastos", "Gastos", "creditcard", 80};
const SeccionDeBusqueda SeccionDeBusqueda::carteles{"carteles", "Carteles", "signpost.right", 85};
const SeccionDeBusqueda SeccionDeBusqueda::paises{"paises", "Países y monedas", "dollarsign.circle", 90};
const SeccionDeBusqueda SeccionDeBusqueda::paraEntrar{"paraEntrar", "Para entrar", "checkmark.shield", 95};
const SeccionDeBusqueda SeccionDeBusqueda::ayuda{"ayuda", "Ayuda en el país", "cross.case", 100};
const SeccionDeBusqueda SeccionDeBusqueda::enchufes{"enchufes", "Enchufes", "powerplug", 110};
const SeccionDeBusqueda SeccionDeBusqueda::frases{"frases", "Frases útiles", "text.bubble", 120};

const std::map<std::string, std::string>& BuscadorUnico::sinBuscar() {
  static const std::map<std::string, std::string> kSinBuscar{
      {"CuadernoDeViaje.pais", "es la elección del país del viaje; el país se busca en Países y monedas y en Ayuda"},
      {"CuadernoDeViaje.pareja", "es la última pareja de monedas del conversor, no un dato de la persona"},
      {"CuadernoDeViaje.paisPuestoPor", "dice solo si el país se puso a mano o solo, no es algo que buscar"},
      {"CuadernoDeViaje.relojesPropuestos",
       "coordenadas que ya tuvieron reloj propuesto; los relojes se buscan en Relojes"},
      {"CuadernoDeViaje.partida", "es la ciudad de referencia del Reloj, a la vista arriba de Relojes"},
  };
  return kSinBuscar;
}

bool ProveedorDeBusqueda::porHacer(const ConsultaDeBusqueda&, std::vector<AciertoPorHacer>&) const { return false; }

// Called here just with keys that porHacer gave out, so a source that overrides porHacer must
// override this too.
ResultadoDeBusqueda ProveedorDeBusqueda::hacer(std::size_t) const { return {}; }

// What porHacer returns is ignored and only its list counts: a source whose resultados() relies on
// this needs its own porHacer, or the list stays empty.
std::vector<AciertoDeBusqueda> ProveedorDeBusqueda::resultadosHechos(const ConsultaDeBusqueda& consulta) const {
  std::vector<AciertoPorHacer> por;
  porHacer(consulta, por);
  std::vector<AciertoDeBusqueda> aciertos;
  aciertos.reserve(por.size());
  for (const auto& a : por) {
    ResultadoDeBusqueda r = hacer(a.clave);
    // The level travels in the unmade hit; the one from hacer need not carry it.
    r.puntos = a.puntos;
    aciertos.emplace_back(*a.seccion, std::move(r));
  }
  return aciertos;
}

namespace {

// The pointers borrow from `lista`, which must outlive them. Its order is kept because ties
// between hits are settled by it.
std::vector<const ProveedorDeBusqueda*> punteros(const std::vector<std::unique_ptr<ProveedorDeBusqueda>>& lista) {
  std::vector<const ProveedorDeBusqueda*> p;
  p.reserve(lista.size());
  for (const auto& f : lista) p.push_back(f.get());
  return p;
}

// Without the id as second key, sections sharing an `orden` would be placed by whichever got a hit
// first.
bool antesPorSeccion(const SeccionDeBusqueda& a, const SeccionDeBusqueda& b) {
  if (a.orden != b.orden) return a.orden < b.orden;
  return a.id < b.id;  // UTF-8 byte order is scalar order
}

}  // namespace

std::vector<GrupoDeResultados> BuscadorUnico::buscar(std::string_view texto,
                                                     std::span<const ProveedorDeBusqueda* const> en) {
  const ConsultaDeBusqueda consulta(texto);
  if (consulta.palabras().empty()) return {};

  // One entry per hit, made or still to make.
  struct Entrada {
    int puntos;
    std::string_view forma;             // the title's form, in its source or in `formas`
    const ProveedorDeBusqueda* fuente;  // the source that makes it; none: made, in `hechos`
    std::size_t clave;                  // the source's key, or the position in `hechos`
  };
  struct Grupo {
    SeccionDeBusqueda seccion;
    std::vector<Entrada> entradas;
  };
  // In order of first hit. Groups are referred to by index, since growing the vector may move
  // them.
  std::vector<Grupo> grupos;
  std::deque<ResultadoDeBusqueda> hechos;
  std::deque<std::string> formas;  // a deque keeps the views into it valid
  // Equality covers every field of a section, so the same id with another title would make a
  // second group.
  std::unordered_map<SeccionDeBusqueda, std::size_t> indice;
  std::size_t ultimo = 0;  // a source's hits mostly come in runs of one section
  // The reference holds only until the next new group, so callers use it at once.
  const auto grupoDe = [&](const SeccionDeBusqueda& seccion) -> Grupo& {
    // The size check covers the first hit, when `ultimo` is 0 and there is no group yet.
    if (ultimo < grupos.size() && grupos[ultimo].seccion == seccion) return grupos[ultimo];
    // The candidate index is where a new group will land: with two groups present, a new section
    // maps to 2 and the push puts it there.
    auto [it, nuevo] = indice.try_emplace(seccion, grupos.size());
    if (nuevo) grupos.push_back({seccion, {}});
    ultimo = it->second;
    return grupos[ultimo];
  };
  std::vector<AciertoPorHacer> porHacer;
  for (const ProveedorDeBusqueda* fuente : en) {
    porHacer.clear();
    // On true the title forms stay views into the source and nothing is copied; resultados() is
    // not called, or the hits would come twice.
    if (fuente->porHacer(consulta, porHacer)) {
      for (const auto& a : porHacer)
        grupoDe(*a.seccion).entradas.push_back({a.puntos, a.formaDelTitulo, fuente, a.clave});
      continue;
    }
    for (auto& [seccion, resultado] : fuente->resultados(consulta)) {
      // Each title folded once.
      formas.push_back(plataforma::texto::formaDeComparacion(resultado.titulo));
      const int puntos = resultado.puntos;
      hechos.push_back(std::move(resultado));
      grupoDe(seccion).entradas.push_back({puntos, formas.back(), nullptr, hechos.size() - 1});
    }
  }
  // Indices are sorted instead of groups, so the entry lists stay where they are.
  std::vector<std::size_t> porSeccion(grupos.size());
  std::iota(porSeccion.begin(), porSeccion.end(), std::size_t{0});
  std::stable_sort(porSeccion.begin(), porSeccion.end(),
                   [&](std::size_t a, std::size_t b) { return antesPorSeccion(grupos[a].seccion, grupos[b].seccion); });

  std::vector<GrupoDeResultados> ordenados;
  ordenados.reserve(grupos.size());
  std::vector<std::size_t> orden;
  for (const std::size_t g : porSeccion) {
    const auto& entradas = grupos[g].entradas;
    // Level, title form, then arrival: a total order, so the best few by a partial sort are
    // the first few of the stable sort.
    const auto antes = [&](std::size_t a, std::size_t b) {
      // Entries (2, "lima"), (0, "roma"), (2, "cusco") come out as positions 1, 2, 0.
      if (entradas[a].puntos != entradas[b].puntos) return entradas[a].puntos < entradas[b].puntos;
      const int c = entradas[a].forma.compare(entradas[b].forma);
      if (c != 0) return c < 0;
      // Entries were appended as they arrived, so the lower position came first.
      return a < b;
    };
    orden.resize(entradas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    // 50 entries leave 20, 3 leave 3. Past this point the partial sort leaves no defined order,
    // and nothing reads it.
    const std::size_t quedan = std::min(orden.size(), maximoPorSeccion);
    std::partial_sort(orden.begin(), orden.begin() + static_cast<std::ptrdiff_t>(quedan), orden.end(), antes);
    std::vector<ResultadoDeBusqueda> mejores;
    mejores.reserve(quedan);
    for (std::size_t i = 0; i < quedan; ++i) {
      const Entrada& e = entradas[orden[i]];
      if (!e.fuente) {
        // Moving is fine because each position in `hechos` belongs to one entry and is taken once.
        mejores.push_back(std::move(hechos[e.clave]));
        continue;
      }
      // The costly step runs only for kept hits: a group of 50 unmade ones calls hacer 20 times.
      mejores.push_back(e.fuente->hacer(e.clave));
      mejores.back().puntos = e.puntos;
    }
    // The section can be moved out because the sort that compared it is over and each group is
    // visited once.
    ordenados.push_back({std::move(grupos[g].seccion), std::move(mejores)});
  }
  return ordenados;
}

std::vector<GrupoDeResultados> BuscadorUnico::buscar(std::string_view texto,
                                                     const std::vector<std::unique_ptr<ProveedorDeBusqueda>>& en) {
  const auto p = punteros(en);
  // The vector converts to a span, which selects the overload above.
  return buscar(texto, p);
}

std::vector<SeccionDeBusqueda> BuscadorUnico::secciones(std::span<const ProveedorDeBusqueda* const> de) {
  std::vector<SeccionDeBusqueda> todas;
  for (const ProveedorDeBusqueda* fuente : de) {
    for (const auto& s : fuente->seccionesDelTipo())
      if (std::find(todas.begin(), todas.end(), s) == todas.end()) todas.push_back(s);
  }
  // Unlike the groups of buscar, sections with equal `orden` keep the order in which the sources
  // listed them.
  std::stable_sort(todas.begin(), todas.end(),
                   [](const SeccionDeBusqueda& a, const SeccionDeBusqueda& b) { return a.orden < b.orden; });
  return todas;
}

std::vector<SeccionDeBusqueda> BuscadorUnico::secciones(const std::vector<std::unique_ptr<ProveedorDeBusqueda>>& de) {
  const auto p = punteros(de);
  return secciones(p);
}

}  // namespace sirel

std::size_t std::hash<sirel::LugarDeBusqueda>::operator()(const sirel::LugarDeBusqueda& l) const noexcept {
  using plataforma::base::mezclarHash;
  std::size_t h = 0;
  // The kind goes in first so that a note and a notebook with the same id, kinds 0 and 1, feed
  // different input to the hash.
  mezclarHash(h, l.caso.index());
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        // A new kind with a `clave` falls into the last branch unnoticed; one without any of these
        // members fails to compile there. Each field that equality compares must be mixed in here.
        if constexpr (std::is_same_v<C, sirel::LugarDeBusqueda::Nota> ||
                      std::is_same_v<C, sirel::LugarDeBusqueda::Carpeta> ||
                      std::is_same_v<C, sirel::LugarDeBusqueda::Destino>)
          mezclarHash(h, c.id);
        else if constexpr (std::is_same_v<C, sirel::LugarDeBusqueda::Pais>) {
          mezclarHash(h, c.codigo);
          mezclarHash(h, c.moneda);
        } else if constexpr (std::is_same_v<C, sirel::LugarDeBusqueda::Ayuda>)
          mezclarHash(h, c.codigo);
        else if constexpr (std::is_same_v<C, sirel::LugarDeBusqueda::Enchufe>)
          mezclarHash(h, c.letra);
        else
          mezclarHash(h, c.clave);
      },
      l.caso);
  return h;
}

// Mixes the same five fields that equality compares, so a record found at another level counts as
// a different hit.
std::size_t std::hash<sirel::ResultadoDeBusqueda>::operator()(const sirel::ResultadoDeBusqueda& r) const noexcept {
  using namespace plataforma::base;
  std::size_t h = 0;
  mezclarHash(h, r.id);
  mezclarHash(h, r.titulo);
  mezclarHashDeOpcional(h, r.detalle);
  mezclarHash(h, r.lugar);
  mezclarHash(h, r.puntos);
  return h;
}

// Equality compares the hits in sequence, so the same hits in another order make a different
// group.
std::size_t std::hash<sirel::GrupoDeResultados>::operator()(const sirel::GrupoDeResultados& g) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, g.seccion);
  plataforma::base::mezclarHashDeLista(h, g.resultados);
  return h;
}
