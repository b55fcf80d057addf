// Texts ordered as readers of a locale order them, over ICU's collation: names in lists, with
// optional numeric ordering ("Viaje 2" before "Viaje 10") and a stable sort, so that names that
// compare equal keep the order they were stored in.
//
// Threads: a Comparador is immutable once built (ICU's collator is configured in the
// constructor and never changed afterwards); every call is const and may run on several
// threads at once over the same value or its copies. Copies are cheap and share one collator,
// and building a second one with the same locale and options reuses the first collator, so a
// caller may keep one per locale or build one per call alike.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plataforma::texto {

// How many levels of difference count. Primary: base letters only ("a" = "á" = "A"). Secondary:
// accents too ("a" = "A" < "á"). Tertiary: case too ("a" < "A" < "á" in Spanish).
enum class Fuerza { primaria, secundaria, terciaria };

struct OpcionesDeOrden {
  Fuerza fuerza = Fuerza::terciaria;
  // Runs of decimal digits compare by their value ("2" < "10"; "007" = "7" at every strength).
  bool numerico = false;
  friend bool operator==(const OpcionesDeOrden&, const OpcionesDeOrden&) = default;
};

class Comparador {
 public:
  // The order of `locale` ("es_ES", "en-US", "de@collation=phonebook"); a locale ICU has no
  // collation data for orders as the root locale does (the Unicode default order). Never
  // throws; ICU data that fails to load is a broken installation and ends the program.
  explicit Comparador(std::string_view locale, OpcionesDeOrden opciones = {});
  // The order of the process's locale (localeActual()).
  static Comparador delLocaleActual(OpcionesDeOrden opciones = {});

  const std::string& locale() const { return locale_; }
  const OpcionesDeOrden& opciones() const { return opciones_; }

  // Negative, zero or positive as `a` sorts before, equal to or after `b`. Ill-formed UTF-8
  // compares as U+FFFD.
  int comparar(std::string_view a, std::string_view b) const;
  bool menor(std::string_view a, std::string_view b) const { return comparar(a, b) < 0; }

  // The sort key of `texto`: keys compare byte for byte (std::string's <, memcmp) exactly as
  // comparar() compares their texts. Meant for sorting or indexing many texts; keys of
  // different Comparadores do not compare.
  std::string clave(std::string_view texto) const;

  // The positions of `nombres` in their sorted order, ascending; names that compare equal keep
  // their given order (a stable sort).
  std::vector<std::size_t> ordenEstable(std::span<const std::string_view> nombres) const;

  // Sorts `nombres` stably, ascending.
  void ordenar(std::vector<std::string>& nombres) const;

  // Sorts `elementos` stably, ascending by `nombre(elemento)` (a text, or a view into the
  // element); the elements are moved, never copied. `nombre` is called once per element.
  template <typename T, typename Nombre>
  void ordenar(std::vector<T>& elementos, Nombre&& nombre) const {
    std::vector<std::size_t> orden;
    {
      Claves claves(*this, elementos.size());
      for (const T& e : elementos) claves.anadir(nombre(e));
      orden = claves.ordenEstable();
    }
    std::vector<T> ordenados;
    ordenados.reserve(elementos.size());
    for (std::size_t i : orden) ordenados.push_back(std::move(elementos[i]));
    elementos = std::move(ordenados);
  }

 private:
  struct Datos;
  // The collator of that locale and options, built once and shared.
  static std::shared_ptr<const Datos> datosPara(const std::string& locale, const OpcionesDeOrden& opciones);

  // The sort keys of many texts in one buffer, as a stable sort reads them.
  class Claves {
   public:
    Claves(const Comparador& comparador, std::size_t cuantas);
    ~Claves();
    Claves(const Claves&) = delete;
    Claves& operator=(const Claves&) = delete;
    void anadir(std::string_view texto);
    std::vector<std::size_t> ordenEstable() const;

   private:
    const Comparador& comparador_;
    std::string bytes_;
    std::vector<std::pair<std::size_t, std::size_t>> tramos_;  // start and length in bytes_
    std::u16string utf16_;
  };

  // Writes the sort key of `texto` after what `destino` holds; `utf16` is working storage.
  void anadirClave(std::string_view texto, std::u16string& utf16, std::string& destino) const;

  std::string locale_;
  OpcionesDeOrden opciones_;
  std::shared_ptr<const Datos> datos_;
};

}  // namespace plataforma::texto
