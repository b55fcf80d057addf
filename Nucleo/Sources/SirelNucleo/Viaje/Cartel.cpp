/*
 * Answers for a sign's colours, its emptiness and its scrolling position. The colour queries share
 * one constant table indexed by the enumeration's value, and the contrast is built on top of them
 * from the two luminances.
 */
#include "SirelNucleo/Viaje/Cartel.h"

#include <cmath>
#include <iterator>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

struct Pareja {
  ColorRGB letra;
  ColorRGB fondo;
  const char* nombre;
};

constexpr ColorRGB kNegro{0, 0, 0};
constexpr ColorRGB kBlanco{1, 1, 1};
constexpr ColorRGB kAmarillo{1, 0.84, 0.04};

// In the enumeration's order.
constexpr Pareja kParejas[] = {
    {kNegro, kBlanco, "Negro sobre blanco"},
    {kBlanco, kNegro, "Blanco sobre negro"},
    {kNegro, kAmarillo, "Negro sobre amarillo"},
    {kAmarillo, kNegro, "Amarillo sobre negro"},
    {kBlanco, {0, 0.23, 0.55}, "Blanco sobre azul"},
    {kBlanco, {0.64, 0, 0}, "Blanco sobre rojo"},
    {{0.19, 0.82, 0.35}, kNegro, "Verde sobre negro"},
};
// Compares counts only: a new colour without a row stops the build, but two rows in the wrong
// order do not.
static_assert(std::size(kParejas) == kColoresDeCartel.size());

// The value is the index and is not range-checked, so it must be one of the enumeration's cases.
const Pareja& pareja(ColoresDeCartel colores) { return kParejas[static_cast<std::size_t>(colores)]; }

double lineal(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

ColorRGB letra(ColoresDeCartel colores) { return pareja(colores).letra; }
ColorRGB fondo(ColoresDeCartel colores) { return pareja(colores).fondo; }

std::string nombre(ColoresDeCartel colores) {
  return plataforma::texto::traducir(plataforma::texto::kDominioNucleo, pareja(colores).nombre);
}

double luminancia(const ColorRGB& color) {
  return 0.2126 * lineal(color.r) + 0.7152 * lineal(color.g) + 0.0722 * lineal(color.b);
}

double contraste(ColoresDeCartel colores) {
  const double a = luminancia(letra(colores));
  const double b = luminancia(fondo(colores));
  return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

bool Cartel::vacio() const { return !logo && plataforma::texto::recortarEspacios(texto).empty(); }

double Desplazamiento::posicion(double t) const {
  // With ventana 100, contenido 50 and velocidad 10 the cycle is 150: t = 12 gives 100 - 120 =
  // -20, and at t = 15 fmod returns 0 and the content is back at 100.
  const double ciclo = ventana + contenido;
  if (velocidad > 0 && ciclo > 0) return ventana - std::fmod(t * velocidad, ciclo);
  return ventana;
}

}  // namespace sirel
