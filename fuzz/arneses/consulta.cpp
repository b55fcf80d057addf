// A typed query and a record's title (the bytes before and after the first line break; ill-formed
// UTF-8 reads as U+FFFD, a break). Folding is stable: the form of a form is itself; every word
// of a query holds only letters, marks and numbers; a title with words scores 0 against its own
// form as the query; a query without words matches nothing; a title alone never scores 3, and
// other texts change no level the title reaches alone. Of the whole input as a note's text: an
// excerpt has at most 202 characters and is a stretch of the text that starts and ends between
// characters (with "…" at either end); every term has at least 3 characters.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"
#include "SirelNucleo/Funciones/Preguntar/Trozo.h"
#include "soporte/Comun.h"

using fuzz::debe;
namespace tx = plataforma::texto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view entrada = fuzz::comoTexto(datos, largo);
  const std::size_t corte = entrada.find('\n');
  const std::string_view texto = entrada.substr(0, corte);
  const std::string_view titulo = corte == std::string_view::npos ? std::string_view() : entrada.substr(corte + 1);

  const sirel::ConsultaDeBusqueda consulta(texto);
  debe(consulta.texto() == texto, "the query keeps its text");
  for (const auto& p : consulta.palabras()) {
    debe(!p.empty(), "no empty word");
    debe(tx::sinDelanteSi(p, tx::esAlfanumerico).empty(), "a word holds only letters, marks and numbers");
  }
  const std::string forma = tx::formaDeComparacion(titulo);
  debe(tx::formaDeComparacion(forma) == forma, "the form of a form is itself");

  const std::optional<int> solo = consulta.puntos(titulo);
  debe(!solo || (*solo >= 0 && *solo <= 2), "a title alone scores 0 to 2");
  const std::vector<std::optional<std::string>> otros{std::nullopt, std::string(texto), std::string(titulo)};
  const std::optional<int> conOtros = consulta.puntos(titulo, otros);
  if (solo) debe(conOtros == solo, "other texts change no level the title reaches");
  if (consulta.palabras().empty()) debe(!conOtros, "a query without words matches nothing");
  if (!consulta.palabras().empty()) debe(conOtros.has_value(), "a query found in its own text matches");

  if (!forma.empty())
    debe(sirel::ConsultaDeBusqueda(forma).puntos(titulo) == 0, "a title matches its own form exactly");

  sirel::ConjuntoDeTerminos buscadas;
  for (const auto& t : sirel::Terminos::de(texto)) {
    debe(tx::caracteres(t).size() >= 3, "a term has at least 3 characters");
    buscadas.insert(t);
  }
  const auto caracteres = tx::caracteres(entrada);
  std::vector<std::size_t> bordes{0};
  for (const auto& r : caracteres) bordes.push_back(r.fin);
  const auto esBorde = [&](std::size_t b) { return std::binary_search(bordes.begin(), bordes.end(), b); };
  for (const std::string& trozo : {sirel::Trozo::recortar(entrada, buscadas), sirel::Trozo::mejor(entrada, buscadas)}) {
    debe(tx::caracteres(trozo).size() <= 202, "an excerpt has at most 202 characters");
    // Some reading of the ends as "…" or as text leaves a stretch of the input between characters.
    constexpr std::string_view puntos = "\u2026";
    bool hallado = false;
    for (int quitar = 0; quitar < 4 && !hallado; ++quitar) {
      std::string_view medio = trozo;
      if ((quitar & 1) && medio.starts_with(puntos)) medio.remove_prefix(puntos.size());
      if ((quitar & 2) && medio.ends_with(puntos)) medio.remove_suffix(puntos.size());
      for (std::size_t en = entrada.find(medio); en != std::string_view::npos && !hallado;
           en = entrada.find(medio, en + 1))
        hallado = esBorde(en) && esBorde(en + medio.size());
    }
    debe(hallado, "an excerpt never splits a character");
  }
  return 0;
}
