// A typed query and a record's title (the bytes before and after the first line break; ill-formed
// UTF-8 reads as U+FFFD, a break). Folding is stable: the form of a form is itself; every word
// of a query holds only letters, marks and numbers; a title with words scores 0 against its own
// form as the query; a query without words matches nothing; a title alone never scores 3, and
// other texts change no level the title reaches alone.
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"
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

  if (!forma.empty()) debe(sirel::ConsultaDeBusqueda(forma).puntos(titulo) == 0, "a title matches its own form exactly");
  return 0;
}
