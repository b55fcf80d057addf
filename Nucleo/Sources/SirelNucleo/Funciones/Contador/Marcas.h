// The user's marks: moments of a recording, in seconds from its start, flagged while speaking.
// A list built with anadir from an empty one is ascending with no two marks under 1 s apart.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "SirelNucleo/Funciones/Segmento.h"

namespace sirel {

struct Marcas {
  // `marcas` with `marca` added and the whole list sorted ascending; unchanged when the mark is
  // not finite or lies less than 1 s from one already there (exactly 1 s apart is added).
  static std::vector<double> anadir(double marca, std::vector<double> marcas);

  // The indexes of the segments that hold a mark: the first segment with inicio <= mark < fin;
  // else the latest one that starts at or before the mark (a pause after it, or past the end);
  // else 0 (before every segment, or a NaN mark). No segments give the empty set.
  static std::set<std::size_t> importantes(const std::vector<Segmento>& segmentos, const std::vector<double>& marcas);
};

}  // namespace sirel
