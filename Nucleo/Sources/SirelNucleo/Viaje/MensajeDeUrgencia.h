// The short bilingual help message the user can send with their position in an emergency.
// Stateless; callable from any thread.
#pragma once

#include <optional>
#include <string>

#include "SirelNucleo/Viaje/Llevame.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel::MensajeDeUrgencia {

// Lines joined by "\n", none after the last: the Spanish and the English request for help;
// "Dirección / Address: " and `direccion` trimmed of white space, when that leaves something;
// then, only when `punto` is a usable position, "Coordenadas / Coordinates: " with its
// coordinates text and an Apple Maps link to it ("https://<host>/?ll=…"). An unusable position
// would send rescuers "nan,nan" and a dead link, so those two lines are left out.
std::string texto(const std::optional<std::string>& direccion, const Coordenadas& punto,
                  const AnfitrionesDeMapas& anfitriones = {});

}  // namespace sirel::MensajeDeUrgencia
