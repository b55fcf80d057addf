/*
 * Two independent groups of helpers for text found in a photo. For placement, desdeVision flips a
 * box, ajustado finds where the photo sits in the view, and enVista combines the two results. For
 * language, the recogniser's guesses are matched to the supported list by the part of the code
 * before the hyphen.
 */
#include "SirelNucleo/Funciones/ColocarTexto.h"

#include <algorithm>
#include <string>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace ColocarTexto {

Rectangulo desdeVision(const Rectangulo& caja) {
  return {caja.x, 1 - (caja.y + caja.alto), caja.ancho, caja.alto};
}

Rectangulo ajustado(const Tamano& foto, const Tamano& vista) {
  // Written as negated comparisons so that NaN is rejected too, before the divisions.
  if (!(foto.ancho > 0) || !(foto.alto > 0)) return {};
  // The smaller ratio keeps the whole photo visible: 4000×3000 in a 400×600 view gives 0.1, so
  // 400×300 placed at (0, 150).
  const double s = std::min(vista.ancho / foto.ancho, vista.alto / foto.alto);
  return {(vista.ancho - foto.ancho * s) * 0.5, (vista.alto - foto.alto * s) * 0.5, foto.ancho * s, foto.alto * s};
}

Rectangulo enVista(const Rectangulo& caja, const Rectangulo& dentro) {
  return {dentro.x + caja.x * dentro.ancho, dentro.y + caja.y * dentro.alto, caja.ancho * dentro.ancho,
          caja.alto * dentro.alto};
}

double letra(double alto) { return std::min(40.0, std::max(9.0, 0.75 * alto)); }

}  // namespace ColocarTexto

namespace DetectarIdioma {
namespace {

// Without a hyphen, find gives npos and substr keeps the whole code.
std::string parteDeIdioma(std::string_view codigo) { return std::string(codigo.substr(0, codigo.find('-'))); }

bool tieneLetras(std::string_view texto) {
  for (const plataforma::texto::Rango& c : plataforma::texto::caracteres(texto)) {
    if (plataforma::texto::esAlfabetico(plataforma::texto::primerPunto(texto.substr(c.inicio, c.largo())))) return true;
  }
  return false;
}

}  // namespace

std::optional<Idioma> idioma(std::string_view texto, const std::optional<Idioma>& pista,
                             const plataforma::idioma::ReconocedorDeIdioma& reconocedor) {
  if (!tieneLetras(texto)) return std::nullopt;
  const plataforma::idioma::Reconocimiento r = reconocedor.reconocer(texto);
  if (pista) {
    const std::string base = parteDeIdioma(pista->codigo);
    for (std::size_t i = 0; i < r.hipotesis.size() && i < 3; ++i) {
      // The hint itself is returned, so its regional variant survives: "es-MX" stays when the
      // recogniser says "es".
      if (parteDeIdioma(r.hipotesis[i].idioma) == base && r.hipotesis[i].probabilidad >= 0.2) return pista;
    }
  }
  if (!r.dominante) return std::nullopt;
  const std::string dominante = parteDeIdioma(*r.dominante);
  for (const Idioma& i : Idiomas::todos()) {
    if (parteDeIdioma(i.codigo) == dominante) return i;
  }
  return std::nullopt;
}

std::optional<Idioma> idioma(std::string_view texto, const std::optional<Idioma>& pista) {
  return idioma(texto, pista, plataforma::idioma::ReconocedorCLD2());
}

}  // namespace DetectarIdioma
}  // namespace sirel
