// Links the system can open, built from the text of a contact field exactly as it was found or
// typed: a phone number to call, a web address to open, an e-mail address to write to. Each
// builder gives nothing when the text does not qualify.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Plataforma/red/Url.h"

namespace sirel::Enlaces {

// Characters left out of a phone number wherever they stand.
inline constexpr std::array<std::string_view, 5> quitadosDelTelefono{" ", "-", ".", "(", ")"};
// The only schemes a web link may have (compared in small letters).
inline constexpr std::array<std::string_view, 2> esquemasWeb{"http", "https"};

// "tel:" and the number without spaces, hyphens, dots and brackets, when what is left is an
// optional leading "+" and 3 to 20 ASCII digits. Spaces and tabs around the text are trimmed;
// line breaks are not.
std::optional<plataforma::red::Url> telefono(std::string_view texto);

// The text as an "http" or "https" link with a host ("https://" is put in front when the text
// has no "://"); nothing for any other scheme, for a space inside, or for a text that is not a
// URL.
std::optional<plataforma::red::Url> web(std::string_view texto);

// "mailto:" and the trimmed address, when it has one "@", a non-empty local part, a domain with
// a "." that does not start with one, and only ASCII letters, digits and "._%+-@".
std::optional<plataforma::red::Url> correo(std::string_view texto);

}  // namespace sirel::Enlaces
