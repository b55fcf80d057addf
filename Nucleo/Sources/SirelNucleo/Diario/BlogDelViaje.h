// The journal's exports: a self-contained web page of several entries with their photos inlined,
// and the plain text of one entry. Pure functions: neither reads a file nor the key store.
//
// Dates are written in the locale `idioma` and the zone `zona`, in the calendar `calendario`
// (ICU's name; empty: the user's current one, never the one `idioma` reckons in): the page with
// the long date and short time, the text with the medium date alone.
//
// Every user text on the page (titles, place, paragraphs) and the language code pass through
// the five HTML escapes (& < > " '), so none can make an element or attribute. The page loads
// nothing from outside (its content-security policy allows only inline images and the inline
// style sheet). Photo bytes go in as given, labelled JPEG: the caller passes photos already
// cleaned of their metadata.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Diario/EntradaDeDiario.h"

namespace sirel::BlogDelViaje {

// The page: `entradas` oldest first (equal dates in the given order), each an article with its
// heading (the title, or the date when the title is empty), its date and place line, one
// paragraph per non-empty line of its text, and one image per photo attachment that `fotos`
// holds bytes for, in the entry's order. Built in one buffer of its exact final size.
std::string html(std::string_view titulo, const std::vector<EntradaDeDiario>& entradas,
                 const std::map<plataforma::base::Uuid, plataforma::base::Bytes>& fotos,
                 const plataforma::tiempo::Zona& zona, std::string_view idioma, std::string_view calendario = {});

// The title, the date line (date, and " · " place when there is one) and the text, the empty
// ones left out, joined with a blank line; nothing escaped or trimmed.
std::string texto(const EntradaDeDiario& entrada, const plataforma::tiempo::Zona& zona, std::string_view idioma,
                  std::string_view calendario = {});

}  // namespace sirel::BlogDelViaje
