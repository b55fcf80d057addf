// The shared vocabulary of the search: sections, where a hit goes, hits, groups, and the
// interface every search source implements.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

// A section of the results: its heading, its icon and its place among the sections.
struct SeccionDeBusqueda {
  std::string id;
  std::string titulo;
  std::string icono;
  int orden = 0;

  friend bool operator==(const SeccionDeBusqueda&, const SeccionDeBusqueda&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "seccion", campo("id", &SeccionDeBusqueda::id), campo("titulo", &SeccionDeBusqueda::titulo),
        campo("icono", &SeccionDeBusqueda::icono), campo("orden", &SeccionDeBusqueda::orden));
  }

  // The built-in sections, each of one source.
  static const SeccionDeBusqueda notas, carpetas, destinos, miViaje, documentos, relojes, antesDeSalir, gastos,
      carteles, paises, paraEntrar, ayuda, enchufes, frases;
};

// Where choosing a hit goes.
struct LugarDeBusqueda {
  struct Nota {
    plataforma::base::Uuid id;
    friend bool operator==(const Nota&, const Nota&) = default;
  };
  // A notebook; also a hit on one of its sections.
  struct Carpeta {
    plataforma::base::Uuid id;
    friend bool operator==(const Carpeta&, const Carpeta&) = default;
  };
  struct Destino {
    plataforma::base::Uuid id;
    friend bool operator==(const Destino&, const Destino&) = default;
  };
  // A country by its code, with the code of its first currency.
  struct Pais {
    std::string codigo;
    std::string moneda;
    friend bool operator==(const Pais&, const Pais&) = default;
  };
  struct Ayuda {
    std::string codigo;
    friend bool operator==(const Ayuda&, const Ayuda&) = default;
  };
  // A plug type by its letter.
  struct Enchufe {
    std::string letra;
    friend bool operator==(const Enchufe&, const Enchufe&) = default;
  };
  // A screen of the travel notebook, by key.
  struct Viaje {
    std::string clave;
    friend bool operator==(const Viaje&, const Viaje&) = default;
  };

  std::variant<Nota, Carpeta, Destino, Pais, Ayuda, Enchufe, Viaje> caso;

  friend bool operator==(const LugarDeBusqueda&, const LugarDeBusqueda&) = default;
};

// One hit. `id` is unique among the hits of one search ("nota:" and the note's id in capitals,
// and so on); `puntos` is its match level, lower is better. Nothing is checked.
struct ResultadoDeBusqueda {
  std::string id;
  std::string titulo;
  std::optional<std::string> detalle;
  LugarDeBusqueda lugar;
  int puntos = 0;

  friend bool operator==(const ResultadoDeBusqueda&, const ResultadoDeBusqueda&) = default;
};

// The hits of one section, best first, at most BuscadorUnico::maximoPorSeccion of them.
struct GrupoDeResultados {
  SeccionDeBusqueda seccion;
  std::vector<ResultadoDeBusqueda> resultados;

  const std::string& id() const { return seccion.id; }
  friend bool operator==(const GrupoDeResultados&, const GrupoDeResultados&) = default;
};

using AciertoDeBusqueda = std::pair<SeccionDeBusqueda, ResultadoDeBusqueda>;

// A hit a source has scored but not made yet: the engine makes only the hits it keeps. The
// section and the title's comparison form (formaDeComparacion of the hit's title) live in the
// source; `clave` is the source's own, handed back to ProveedorDeBusqueda::hacer.
struct AciertoPorHacer {
  const SeccionDeBusqueda* seccion = nullptr;
  int puntos = 0;
  std::string_view formaDelTitulo;
  std::size_t clave = 0;
};

// One search source. What it searches (`cubre`: "Tipo.miembro" names) and the sections it may
// fill (`secciones`) belong to its type: a source declares them as static `cubre()` and
// `secciones()` and derives from ProveedorDe<itself>, which shows them through an instance.
// A source is a small value built from the data it searches; a search may run on any thread,
// and `resultados` must not change the source.
class ProveedorDeBusqueda {
 public:
  virtual ~ProveedorDeBusqueda() = default;
  // The type's `cubre()` and `secciones()`, read through an instance.
  virtual const std::vector<std::string>& cubreDelTipo() const = 0;
  virtual const std::vector<SeccionDeBusqueda>& seccionesDelTipo() const = 0;
  // The hits for `consulta`, each with its section, in the source's own order.
  virtual std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const = 0;

  // For a source that keeps its records' forms between searches: the hits of resultados(), in
  // the same order, appended to `aciertos` unmade, and true; each is made by hacer(clave), which
  // gives the very hit resultados() would but for its `puntos`, the level of the AciertoPorHacer.
  // The engine uses them while the source lives. By default false, and the engine calls
  // resultados().
  virtual bool porHacer(const ConsultaDeBusqueda& consulta, std::vector<AciertoPorHacer>& aciertos) const;
  virtual ResultadoDeBusqueda hacer(std::size_t clave) const;

 protected:
  // resultados() of a source that keeps its forms: the hits of porHacer(), each made by hacer().
  std::vector<AciertoDeBusqueda> resultadosHechos(const ConsultaDeBusqueda& consulta) const;
};

template <typename Fuente>
class ProveedorDe : public ProveedorDeBusqueda {
 public:
  const std::vector<std::string>& cubreDelTipo() const final { return Fuente::cubre(); }
  const std::vector<SeccionDeBusqueda>& seccionesDelTipo() const final { return Fuente::secciones(); }
};

}  // namespace sirel

template <>
struct std::hash<sirel::SeccionDeBusqueda> : plataforma::json::HashPorCampos<sirel::SeccionDeBusqueda> {};
template <>
struct std::hash<sirel::LugarDeBusqueda> {
  std::size_t operator()(const sirel::LugarDeBusqueda& l) const noexcept;
};
template <>
struct std::hash<sirel::ResultadoDeBusqueda> {
  std::size_t operator()(const sirel::ResultadoDeBusqueda& r) const noexcept;
};
template <>
struct std::hash<sirel::GrupoDeResultados> {
  std::size_t operator()(const sirel::GrupoDeResultados& g) const noexcept;
};
