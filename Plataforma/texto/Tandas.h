// The characters or the code points of a long text walked a few thousand at a time, for readers
// whose memory must not grow with the list of every character of the text.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::texto {

// The characters of caracteres(texto), handed to `tanda` a few thousand at a time, in order,
// until it returns false; the list of them all is never built. `tanda` may split text itself.
// Texts of 2 GiB or more end the program.
void caracteresPorTandas(std::string_view texto, const std::function<bool(std::span<const Rango>)>& tanda);

// The code points of puntos(texto), handed to `tanda` in the same way.
void puntosPorTandas(std::string_view texto, const std::function<bool(std::span<const Punto>)>& tanda);

}  // namespace plataforma::texto
