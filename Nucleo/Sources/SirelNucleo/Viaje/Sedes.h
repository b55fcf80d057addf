// The public sites of the organisations whose pages the reference tables cite, scheme and host
// without a trailing slash: one constant each, the paths are the tables' own.
#pragma once

#include <string_view>

namespace sirel::sedes {

// The ISO 4217 maintenance agency (SIX), which publishes the list of current currencies.
inline constexpr std::string_view kIso4217 = "https://www.six-group.com";
// Spain's Ministry of Foreign Affairs: travel recommendations, embassies and consulates.
inline constexpr std::string_view kExteriores = "https://www.exteriores.gob.es";
// The English Wikipedia.
inline constexpr std::string_view kWikipedia = "https://en.wikipedia.org";
// Wikimedia Commons, where the banknote and coin photos live.
inline constexpr std::string_view kCommons = "https://commons.wikimedia.org";
// Spain's official tourism website.
inline constexpr std::string_view kTurismo = "https://www.spain.info";

}  // namespace sirel::sedes
