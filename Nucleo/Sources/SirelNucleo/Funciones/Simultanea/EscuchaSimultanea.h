// Questions about the audio output while listening and speaking at once. Port types are the
// platform's names for the outputs of the current audio route, passed in as texts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sirel::EscuchaSimultanea {

// The output port types that sit at the user's ear.
inline constexpr std::array<std::string_view, 4> deOreja = {"Headphones", "BluetoothA2DPOutput", "BluetoothHFP",
                                                            "BluetoothLE"};

// Whether any port type equals one of `deOreja` exactly (case-sensitive); false for none.
bool hayAuriculares(const std::vector<std::string>& tipos);

// Listening goes on while the application speaks only with earphones: the sound of a speaker
// would be heard back.
constexpr bool escucharMientrasHabla(bool auriculares) { return auriculares; }

}  // namespace sirel::EscuchaSimultanea
