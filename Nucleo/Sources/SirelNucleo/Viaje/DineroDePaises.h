// The country money table: which currencies each country uses, every currency's Spanish name,
// label and flag, and the ranked country search over what the user types (a country's name,
// another of its names, a currency code or a currency's name).
//
// The shipped table is the resource "dinero" (Viaje/Recursos/dinero.json, made from the Unicode
// CLDR by herramientas/dinero/generar.js), decoded once on first use, with every name brought to
// its comparison form then, and never changed afterwards: any thread may be first (exactly one
// decodes, the others wait), later reads take no lock. A resource that is missing or does not
// decode is a broken build and stops the program at that first use. Nothing else here fails.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

// One country row. All four keys are required when read (an empty list is allowed).
struct PaisConDinero {
  std::string codigo;                     // ISO 3166 alpha-2, upper case
  std::string nombre;                     // in Spanish
  std::vector<std::string> otrosNombres;  // other names it is looked up by
  std::vector<std::string> monedas;       // ISO 4217 codes; the first is the main currency

  const std::string& id() const { return codigo; }

  // The name to show under the process's locale (localeActual()), or under `locale`: `nombre`
  // when its language is Spanish, else the locale's own name for `codigo`, else `nombre`.
  std::string nombreVisible() const;
  std::string nombreVisible(std::string_view locale) const;

  friend bool operator==(const PaisConDinero&, const PaisConDinero&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("pais", campo("codigo", &PaisConDinero::codigo),
                                      campo("nombre", &PaisConDinero::nombre),
                                      campo("otrosNombres", &PaisConDinero::otrosNombres),
                                      campo("monedas", &PaisConDinero::monedas));
  }
};

// A money table over one document, with its names in comparison form. The shipped one is
// DineroDePaises::tabla(); tests build their own. Immutable: any thread.
class TablaDeDinero {
 public:
  // The resource document: all three keys required.
  struct Fichero {
    std::vector<PaisConDinero> paises;                                  // in search tie order
    std::map<std::string, std::string, std::less<>> nombresDeMoneda;    // code to Spanish name
    std::map<std::string, std::optional<std::string>, std::less<>> banderaDeMoneda;  // null: none

    friend bool operator==(const Fichero&, const Fichero&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("dinero", campo("paises", &Fichero::paises),
                                        campo("nombresDeMoneda", &Fichero::nombresDeMoneda),
                                        campo("banderaDeMoneda", &Fichero::banderaDeMoneda));
    }
  };

  // The document decoded strictly. Throws plataforma::json::FalloJSON.
  static Fichero decodificar(std::string_view bytes);

  explicit TablaDeDinero(Fichero fichero);
  TablaDeDinero(const TablaDeDinero&) = delete;
  TablaDeDinero& operator=(const TablaDeDinero&) = delete;

  const Fichero& fichero() const { return fichero_; }
  const std::vector<PaisConDinero>& paises() const { return fichero_.paises; }

  // The name stored under the upper-cased code, or the upper-cased code itself.
  std::string nombre(std::string_view moneda) const;
  // The flag stored under the upper-cased code; nothing for an absent key or a null.
  std::optional<std::string> bandera(std::string_view moneda) const;
  // "CÓDIGO · Nombre" (the stored name with its first character in capitals), or the
  // upper-cased code alone when it has no name.
  std::string etiqueta(std::string_view moneda) const;

  // How well `pais` matches `consulta`, already in comparison form (normalizar), lower is
  // better: 0 a name equals it, 1 a name begins with it, 2 a word of a name does, 3 a currency
  // of the row (in order) has it as lower-case code or as the beginning of a word of its name,
  // but only for a query of three characters or more; nothing when none holds. The names are
  // `nombre` and `otrosNombres`, in comparison form (taken from the load for the table's own
  // rows). "Begins with" compares whole characters.
  std::optional<std::int64_t> puntos(const PaisConDinero& pais, std::string_view consulta) const;

  // At most 10 rows matching `texto`, best first: by score, then by the comparison form of
  // `nombre` in code point order, then in table order. Empty for a text with no letter or digit.
  std::vector<PaisConDinero> buscar(std::string_view texto) const;

 private:
  struct Formas {
    std::vector<std::string> nombres;  // nombre, then otrosNombres, in comparison form
    std::vector<std::pair<std::string, std::string>> monedas;  // lower-case code, its name's form
  };
  Formas formas(const PaisConDinero& pais) const;
  static std::optional<std::int64_t> puntos(const Formas& formas, std::string_view consulta, bool masDeDos);
  const Formas* formasDe(const PaisConDinero& pais) const;

  Fichero fichero_;
  std::vector<Formas> formas_;                                     // one per row
  // Every row's forms from each word start to their end (names, currency names and codes),
  // with the row's position, in byte order: the rows a query can match are those with an entry
  // that begins with it. Views into formas_, which never changes after the constructor.
  std::vector<std::pair<std::string_view, std::size_t>> comienzos_;
  std::map<std::string, std::string, std::less<>> nombresNormales_;  // code to its name's form
};

// The shipped table, as static members over DineroDePaises::tabla().
struct DineroDePaises {
  using Fichero = TablaDeDinero::Fichero;

  static const TablaDeDinero& tabla();
  static const Fichero& fichero() { return tabla().fichero(); }
  static const std::vector<PaisConDinero>& paises() { return tabla().paises(); }

  // The comparison form of `texto` (plataforma::texto::formaDeComparacion): folded as Spanish
  // is compared, every scalar outside letters, marks and numbers a break, words joined by one
  // space. Reads no table.
  static std::string normalizar(std::string_view texto);

  static std::string nombre(std::string_view moneda) { return tabla().nombre(moneda); }
  static std::optional<std::string> banderaDeMoneda(std::string_view moneda) { return tabla().bandera(moneda); }
  static std::string etiqueta(std::string_view moneda) { return tabla().etiqueta(moneda); }

  // A country's flag name: the lower-cased code, except "ea" (flag "es"), "ac" and "ta"
  // (flag "sh"), which have none of their own. Reads no table.
  static std::string banderaDePais(std::string_view pais);

  static std::optional<std::int64_t> puntos(const PaisConDinero& pais, std::string_view consulta) {
    return tabla().puntos(pais, consulta);
  }
  // Reads the table only when `texto` has a letter or digit.
  static std::vector<PaisConDinero> buscar(std::string_view texto);
};

}  // namespace sirel

template <>
struct std::hash<sirel::PaisConDinero> : plataforma::json::HashPorCampos<sirel::PaisConDinero> {};
