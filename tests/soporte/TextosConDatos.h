// Texts full of personal data (phones in many forms, dates, street addresses, e-mail
// addresses, long numbers) in varied surroundings: lines and paragraphs, glued to letters,
// accents composed and decomposed, emoji, ill-formed bytes. The tests of the data finders pin
// their exact results on them, so that no faster way of finding changes one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"

namespace pruebas {

// Short texts, each a handful of items.
const std::vector<std::string>& textosConDatos();

// Longer texts (a few KB to some tens of KB) built from the same kinds of pieces, joined by
// every kind of separator, with a fixed seed: the same bytes on every run.
const std::vector<std::string>& textosLargosConDatos();

// The instant the pinned results were taken at: Wednesday 21 October 2026, 12:00 in Madrid.
plataforma::tiempo::Fecha instanteDeLosDatos();

// FNV-1a, 64 bits: a fingerprint of a long result that does not depend on the platform.
std::uint64_t huella(std::string_view bytes);

}  // namespace pruebas
