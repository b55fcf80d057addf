/*
 * Looks up plug types and the countries that use them, and words a plug or socket face as a
 * Spanish sentence. The type lookups share one catalogue, loaded on first use; the country search
 * works on the cards it is given, and the wording on its arguments alone. descripcion() joins one
 * phrase per pin or hole, built by pieza(), with fixed phrases for the earth parts, and
 * milimetros() writes the measures.
 */
#include "SirelNucleo/Viaje/Enchufes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/OrdenDeNombres.h"
#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/Recursos.h"

namespace sirel {

namespace {

const Enchufes::Catalogo& catalogo() {
  static const Enchufes::Catalogo c = recursos::cargar("enchufes", Enchufes::Catalogo::decodificar);
  return c;
}

std::string pieza(const PiezaDeEnchufe& p, bool esToma) {
  std::string texto;
  char final = 'a';
  if (p.tierra) {
    texto = "tierra";
  } else if (esToma) {
    texto = "agujero";
    final = 'o';
  } else {
    texto = "patilla";
  }
  // A diameter decides by itself: `forma` is looked at only when `d` is absent.
  if (p.d) {
    texto += " redond";
    texto += final;
    texto += " de " + Enchufes::milimetros(*p.d);
  } else if (p.forma == "rect" && p.ancho && p.alto) {
    texto += " plan";
    texto += final;
    texto += " de " + Enchufes::milimetros(*p.ancho) + " por " + Enchufes::milimetros(*p.alto);
  } else {
    texto += p.forma == "u" ? " en forma de U" : " en forma de D";
  }
  return texto;
}

}  // namespace

Enchufes::Catalogo Enchufes::Catalogo::decodificar(std::string_view bytes) {
  return plataforma::json::decodificar<Catalogo>(bytes);
}

const std::vector<TipoDeEnchufe>& Enchufes::todos() { return catalogo().tipos; }

const std::string& Enchufes::explicacion() { return catalogo().explicacion; }

const TipoDeEnchufe* Enchufes::tipo(std::string_view letra) {
  // Only the query is upper-cased: "c" finds a stored "C", but a letter stored in lower case would
  // never match.
  const std::string buscada = plataforma::texto::mayusculas(letra);
  for (const TipoDeEnchufe& t : todos())
    if (t.letra == buscada) return &t;
  return nullptr;
}

std::vector<Pais> Enchufes::paises(std::string_view que) { return paises(que, Paises::todos(), ordenDeNombres()); }

std::vector<Pais> Enchufes::paises(std::string_view que, const std::vector<Pais>& tarjetas,
                                   const plataforma::texto::Comparador& orden) {
  const std::string letra = plataforma::texto::mayusculas(que);
  std::vector<Pais> elegidos;
  for (const Pais& p : tarjetas)
    if (std::find(p.enchufes.begin(), p.enchufes.end(), letra) != p.enchufes.end()) elegidos.push_back(p);
  // `elegidos` holds copies, so sorting them leaves `tarjetas` in its own order.
  orden.ordenar(elegidos, [](const Pais& p) -> const std::string& { return p.nombre; });
  return elegidos;
}

std::string Enchufes::descripcion(const CaraDeEnchufe& cara, bool esToma) {
  std::vector<std::string> partes;
  // Both branches are const lists of the same type, so the loop reads the chosen one in place. The
  // other list is ignored, even when it is filled.
  for (const PiezaDeEnchufe& p : esToma ? cara.huecos : cara.patillas) partes.push_back(pieza(p, esToma));
  if (cara.pinzas) partes.emplace_back("pinzas de tierra arriba y abajo");
  if (cara.salientes) partes.emplace_back("patilla de tierra que sale de la toma");
  if (cara.agujeros) partes.emplace_back("agujero para la tierra de la toma");
  std::string texto = esToma ? "Toma de la pared: " : "Clavija: ";
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (i) texto += ", ";
    texto += partes[i];
  }
  texto += ".";
  return texto;
}

std::string Enchufes::milimetros(double v) {
  // Hundredths, halves away from zero; a value whose hundredths do not fit a double is whole
  // already and stays as it is.
  const double centesimas = v * 100;
  // 2.346 becomes 234.6, rounds to 235 and ends as 2.35, written "2,35 mm". Infinities and NaN
  // skip the rounding and reach to_chars as they are.
  double redondeado = std::isfinite(centesimas) ? std::round(centesimas) / 100 : v;
  // Small negative values get here as well: -0.004 rounds to -0.0, which compares equal to 0 and
  // is replaced by the positive zero.
  if (redondeado == 0) redondeado = 0;  // no "-0"
  // Whole values come out without decimals in the shortest fixed form (no conversion to an
  // integer type, which would not hold the largest ones); the largest double needs 309 digits.
  std::array<char, 400> cifras{};
  const auto [fin, error] = std::to_chars(cifras.data(), cifras.data() + cifras.size(), redondeado,
                                          std::chars_format::fixed);
  std::string texto = error == std::errc() ? std::string(cifras.data(), fin) : std::string("?");
  std::replace(texto.begin(), texto.end(), '.', ',');
  return texto + " mm";
}

}  // namespace sirel
