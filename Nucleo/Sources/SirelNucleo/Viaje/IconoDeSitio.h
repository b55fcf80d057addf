// The name of the system symbol shown for a place, handed to the application as text.
#pragma once

#include <array>
#include <string_view>

#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel::IconoDeSitio {

// Words that make a transport place an airport, looked for in its name in small letters
// (accents kept: "aéropuerto" is none of them).
inline constexpr std::array<std::string_view, 7> palabrasDeAeropuerto{
    "aeropuerto", "airport", "aeroport", "aéroport", "aeroporto", "flughafen", "vuelo"};

// "bed.double", "beach.umbrella", "camera", "fork.knife", "building.columns", "mappin" by kind;
// a transport place is "airplane" when its name, in small letters and composed (NFC), holds one of
// palabrasDeAeropuerto, and "tram" otherwise. The name is looked at only for transport.
std::string_view nombre(TipoDeSitio tipo, std::string_view sitio);

}  // namespace sirel::IconoDeSitio
