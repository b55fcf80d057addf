// The money table's country rows by code, for the sources that take a country's names from it:
// the first row of each code, with its other names ready to be scored. Built once, on first
// use, from the table that is itself loaded once; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Buscar/FormasFijas.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"

namespace sirel::buscar {

struct FilaDeDinero {
  const PaisConDinero* pais = nullptr;
  std::vector<std::optional<std::string>> otrosNombres;  // the row's, in order
  FormasFijas formas;                                    // of `nombre`, then otrosNombres
};

// The first row of the money table whose code equals `codigo` exactly, or nullptr.
const FilaDeDinero* filaDeDinero(std::string_view codigo);

}  // namespace sirel::buscar
