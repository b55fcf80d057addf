// The search sources of the user's own writing: the notes, and the notebooks (shown as folders)
// with their sections. Each is a value built from a copy of its list; later changes to the
// caller's list do not reach it, so a caller builds a new one when its list changes. Any
// thread; copies share what the first search folded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"
#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"

namespace sirel {

// Every note scored by its shown title (its own `titulo`, else the first 60 characters of its
// body: `mejorado` when present, else `texto`) and the other texts `texto`, `mejorado` and
// `traduccion`. A hit "nota:<ID>" in section notas, with the body's first 120 characters as its
// detail when the note has a title of its own, and no detail otherwise.
class ProveedorDeNotas : public ProveedorDe<ProveedorDeNotas> {
 public:
  explicit ProveedorDeNotas(std::vector<Nota> notas);

  const std::vector<Nota>& notas() const { return notas_; }

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;
  bool porHacer(const ConsultaDeBusqueda& consulta, std::vector<AciertoPorHacer>& aciertos) const override;
  ResultadoDeBusqueda hacer(std::size_t clave) const override;

 private:
  struct Formas;
  std::vector<Nota> notas_;
  // What every search reads of each note, made by the first search and kept with the copy of
  // the list it was made from.
  std::shared_ptr<Formas> formas_;
  const Formas& formas() const;
};

// Every notebook scored by its `nombre` ("carpeta:<ID>", detail "Carpeta"), then each of its
// sections by its `nombre` ("seccion:<ID>", detail "En " and the notebook's name, opening the
// notebook), notebook after notebook, all in section carpetas.
class ProveedorDeCarpetas : public ProveedorDe<ProveedorDeCarpetas> {
 public:
  explicit ProveedorDeCarpetas(std::vector<Libreta> libretas) : libretas_(std::move(libretas)) {}

  const std::vector<Libreta>& libretas() const { return libretas_; }

  static const std::vector<std::string>& cubre();
  static const std::vector<SeccionDeBusqueda>& secciones();

  std::vector<AciertoDeBusqueda> resultados(const ConsultaDeBusqueda& consulta) const override;

 private:
  std::vector<Libreta> libretas_;
};

}  // namespace sirel
