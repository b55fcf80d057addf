// The comparison forms of a record that never changes (a row of a built-in table), made once so
// that each search only compares: the title's form, and the title's form followed by a space and
// the form of each present other text. Scoring with them gives exactly what
// ConsultaDeBusqueda::puntos gives the same title and other texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"

namespace sirel::buscar {

struct FormasFijas {
  std::string titulo;
  std::string junto;

  FormasFijas(std::string_view tituloOriginal, const std::vector<std::optional<std::string>>& otros)
      : titulo(plataforma::texto::formaDeComparacion(tituloOriginal)), junto(titulo) {
    for (const auto& otro : otros) {
      if (!otro) continue;
      junto += ' ';
      junto += plataforma::texto::formaDeComparacion(*otro);
    }
  }

  std::optional<int> puntos(const ConsultaDeBusqueda& consulta) const {
    if (const auto nivel = consulta.nivelDelTitulo(titulo)) return nivel;
    if (!consulta.palabras().empty() && consulta.todasEn(junto)) return 3;
    return std::nullopt;
  }
};

}  // namespace sirel::buscar
