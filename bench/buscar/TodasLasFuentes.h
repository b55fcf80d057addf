// The whole search, every source at once, over the notes and notebooks of the main benchmark
// and a full trip: figures per query against the floor of scanning the notes' folded texts.
#pragma once

#include <string>
#include <vector>

#include "SirelNucleo/Datos/Libreta.h"
#include "SirelNucleo/Datos/Nota.h"

namespace bench::buscar {

// `suelo` holds the texts the floor scans (the notes' and notebooks' comparison forms).
void todasLasFuentes(int rondas, const std::vector<sirel::Nota>& notas, const std::vector<sirel::Libreta>& libretas,
                     const std::vector<std::string>& suelo, const std::vector<const char*>& consultas);

}  // namespace bench::buscar
