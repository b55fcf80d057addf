// Where a line of text read from a photo lies in the view that shows the photo, and the font
// size that fits it; and the language of the text read. Pure functions.
#pragma once

#include <optional>
#include <string_view>

#include "Plataforma/idioma/ReconocedorDeIdioma.h"
#include "Plataforma/interfaz/Vista.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

namespace ColocarTexto {

using plataforma::interfaz::Rectangulo;
using plataforma::interfaz::Tamano;

// A normalised box (0 to 1) with its origin at the bottom left, y upwards, as the text
// recogniser gives it → the same box with its origin at the top left, y downwards.
Rectangulo desdeVision(const Rectangulo& caja);
// The rectangle the whole photo takes in the view, scaled to fit and centred; the zero
// rectangle for a photo size that is not strictly positive (or not a number).
Rectangulo ajustado(const Tamano& foto, const Tamano& vista);
// A normalised top-left box inside the photo's rectangle in the view → view coordinates.
Rectangulo enVista(const Rectangulo& caja, const Rectangulo& dentro);
// 0.75 × the box's height, kept between 9 and 40.
double letra(double alto);

}  // namespace ColocarTexto

namespace DetectarIdioma {

// The supported language of `texto`: the hint when one of the recogniser's three likeliest
// languages shares its language part with a probability of at least 0.2; else the first of
// Idiomas::todos() with the dominant language's language part; nothing for a text without
// letters (the recogniser is then not asked) or in a language not supported.
std::optional<Idioma> idioma(std::string_view texto, const std::optional<Idioma>& pista,
                             const plataforma::idioma::ReconocedorDeIdioma& reconocedor);
// The same with the system's recogniser.
std::optional<Idioma> idioma(std::string_view texto, const std::optional<Idioma>& pista);

}  // namespace DetectarIdioma
}  // namespace sirel
