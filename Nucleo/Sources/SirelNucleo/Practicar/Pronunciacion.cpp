/*
 * Scores a reading by cutting the expected and the heard text into pieces, comparing their folded
 * forms and marking the expected pieces that differ. puntuar drives this: the language picks the
 * kind of piece, trozos cuts both texts, and the diff blocks supply wrong positions and surplus
 * pieces. The resulting points can then go to veredicto, and its verdict to frase.
 */
#include "SirelNucleo/Practicar/Pronunciacion.h"

#include <cstddef>

#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Correcciones.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel::Pronunciacion {
namespace {

namespace unicode = plataforma::texto;

std::vector<std::string> normales(const std::vector<Trozo>& trozos) {
  std::vector<std::string> salida;
  salida.reserve(trozos.size());
  for (const Trozo& t : trozos) salida.push_back(t.normal);
  return salida;
}

}  // namespace

const std::set<std::string>& sinEspacios() {
  static const std::set<std::string> lenguas{"zh", "ja", "ko", "th"};
  return lenguas;
}

std::vector<Trozo> trozos(std::string_view texto, bool porCaracteres) {
  std::vector<Trozo> salida;
  if (porCaracteres) {
    for (const unicode::Rango& caracter : unicode::caracteres(texto)) {
      const std::string_view trozo = caracter.en(texto);
      const char32_t punto = unicode::primerPunto(trozo);
      // The first code point decides for the whole character, so a letter with combining marks
      // stays one piece while punctuation and spaces drop out.
      if (unicode::esAlfabetico(punto) || unicode::esNumerico(punto))
        salida.push_back({std::string(trozo), unicode::plegar(trozo)});
    }
    return salida;
  }
  for (PalabraEnTexto& palabra : Palabras::trocear(texto))
    salida.push_back({std::string(palabra.rango.en(texto)), std::move(palabra.normal)});
  return salida;
}

Resultado puntuar(std::string_view esperado, std::string_view oido, const Idioma& idioma) {
  // One choice serves both texts; pieces cut in different ways would not match.
  const bool porCaracteres = sinEspacios().contains(idioma.base());
  const std::vector<Trozo> e = trozos(esperado, porCaracteres);
  const std::vector<Trozo> o = trozos(oido, porCaracteres);
  // Also keeps the division by n below from dividing by zero.
  if (e.empty()) return {};

  std::vector<bool> mal(e.size(), false);
  std::int64_t sobran = 0;
  for (const Correcciones::Bloque& bloque : Correcciones::bloques(normales(e), normales(o))) {
    for (std::size_t i = bloque.inicio; i < bloque.inicio + bloque.quitadas.size() && i < mal.size(); ++i)
      mal[i] = true;
    // Replaced words are already marked wrong, so only the surplus counts: one word replaced by
    // three adds 2.
    if (bloque.puestas.size() > bloque.quitadas.size())
      sobran += static_cast<std::int64_t>(bloque.puestas.size() - bloque.quitadas.size());
  }

  Resultado resultado;
  std::int64_t malas = 0;
  for (std::size_t i = 0; i < e.size(); ++i) {
    resultado.palabras.push_back({static_cast<std::int64_t>(i), e[i].texto, !mal[i]});
    if (mal[i]) ++malas;
  }
  const auto n = static_cast<std::int64_t>(e.size());
  // With 4 expected, 1 wrong and 1 extra: (300 - 25) / 4 = 68, which veredicto calls casi.
  const std::int64_t puntos = (100 * (n - malas) - 25 * sobran) / n;
  // Many extra pieces can push the points below zero, hence the floor; the top is 100, so the cast
  // to int loses nothing.
  resultado.puntos = o.empty() || puntos < 1 ? 0 : static_cast<int>(puntos);
  return resultado;
}

Veredicto veredicto(int puntos) {
  // Tested from the highest threshold down, so the second test only sees values under 90.
  if (puntos >= 90) return Veredicto::muyBien;
  if (puntos >= 60) return Veredicto::casi;
  return Veredicto::otraVez;
}

std::string frase(Veredicto veredicto) {
  const char* fuente = "";
  switch (veredicto) {
    case Veredicto::muyBien:
      fuente = "¡Muy bien! Se te entiende perfectamente.";
      break;
    case Veredicto::casi:
      fuente = "Casi. Escucha otra vez las palabras en rojo y repite.";
      break;
    case Veredicto::otraVez:
      fuente = "Vamos otra vez: escúchala despacio y repítela.";
      break;
  }
  return plataforma::texto::traducir(plataforma::texto::kDominioNucleo, fuente);
}

}  // namespace sirel::Pronunciacion
