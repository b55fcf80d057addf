// How the time of a piece of work grows with its input, for tests that catch work that grows
// faster than the input.
#pragma once

#include <functional>
#include <string>

#include "Plataforma/detector/DetectorDeDatos.h"
#include "soporte/TextosConDatos.h"

namespace pruebas {

// The processor time `grande()` takes over the time `pequeno()` takes, both on the calling
// thread (work they hand to other threads is not counted), with the small work run `veces`
// times in a row just before each run of the large one, so that both see the same state of the
// machine's caches; the lowest ratio of three such rounds, since a busy machine only ever adds
// time.
double razonDeTiempos(const std::function<void()>& pequeno, const std::function<void()>& grande, int veces);

// razonDeTiempos of `f` over a text of 8 KB made by `hacer` (textoConDatosDistintos unless
// given) and one of 16 times that, each given with a detector that reports, at once, what the
// system's detector finds in it.
double razonEnTextosConDatos(
    const std::function<void(const std::string&, const plataforma::detector::DetectorDeDatos&)>& f,
    std::string (*hacer)(std::size_t) = textoConDatosDistintos);

}  // namespace pruebas
