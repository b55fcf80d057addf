/*
 * Finds plug types by removing the filler words from the query and then trying three cases in
 * order. Nothing left lists the whole table, a single character is compared with the type's
 * letter, and anything else is scored against the forms kept by formas(). All three build their
 * hits with fila, so they differ only in which types appear and at what level.
 */
#include "SirelNucleo/Buscar/ProveedorDeEnchufes.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Buscar/FormasFijas.h"

namespace sirel {

const std::vector<std::string>& ProveedorDeEnchufes::cubre() {
  static const std::vector<std::string> k{"Enchufes.todos"};
  return k;
}

const std::vector<SeccionDeBusqueda>& ProveedorDeEnchufes::secciones() {
  static const std::vector<SeccionDeBusqueda> k{SeccionDeBusqueda::enchufes};
  return k;
}

const std::set<std::string, std::less<>>& ProveedorDeEnchufes::vacias() {
  static const std::set<std::string, std::less<>> k{"enchufe", "enchufes", "tipo", "tipos", "clavija",
                                                    "clavijas", "toma",     "de",   "del",   "en"};
  return k;
}

AciertoDeBusqueda ProveedorDeEnchufes::fila(const TipoDeEnchufe& tipo, int puntos) {
  return {SeccionDeBusqueda::enchufes,
          {"enchufe:" + tipo.letra, "Tipo " + tipo.letra, tipo.nombre + " \u00B7 " + tipo.voltaje,
           {LugarDeBusqueda::Enchufe{tipo.letra}}, puntos}};
}

namespace {

// Changes only the bytes A to Z and leaves others alone, which is enough to compare a table letter
// with a query word.
std::string enMinusculas(std::string texto) {
  for (char& c : texto)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return texto;
}

// Each type's forms, in table order: its title, then its name, its standards and the names of
// the countries that use it. Made once: the tables never change, and the order of the
// countries' names, which follows the locale, plays no part in a score.
const std::vector<buscar::FormasFijas>& formas() {
  static const std::vector<buscar::FormasFijas> k = [] {
    std::vector<buscar::FormasFijas> todos;
    for (const auto& t : Enchufes::todos()) {
      std::vector<std::optional<std::string>> otros{t.nombre, t.normas};
      for (const Pais& p : Enchufes::paises(t.letra)) otros.emplace_back(p.nombre);
      todos.emplace_back("Tipo " + t.letra, otros);
    }
    return todos;
  }();
  return k;
}

}  // namespace

std::vector<AciertoDeBusqueda> ProveedorDeEnchufes::resultados(const ConsultaDeBusqueda& consulta) const {
  // Must test the query before the filler words go: afterwards an empty query would look like one
  // made only of fillers and would list every type.
  if (consulta.palabras().empty()) return {};
  const ConsultaDeBusqueda resto = consulta.sin(vacias());
  std::vector<AciertoDeBusqueda> aciertos;
  const auto& tipos = Enchufes::todos();

  if (resto.palabras().empty()) {
    for (const auto& t : tipos) aciertos.push_back(fila(t, 3));
    return aciertos;
  }
  // Counts characters, not bytes, so one letter of several bytes still counts as one. "tipo g"
  // leaves "g" and gives the type G at level 0. When no type has that letter the answer is empty;
  // the query does not go on to be scored by name or country.
  if (resto.palabras().size() == 1 && plataforma::texto::caracteres(resto.palabras()[0]).size() == 1) {
    const std::string& letra = resto.palabras()[0];
    for (const auto& t : tipos)
      if (enMinusculas(t.letra) == letra) aciertos.push_back(fila(t, 0));
    return aciertos;
  }
  const auto& f = formas();
  for (std::size_t i = 0; i < tipos.size(); ++i)
    if (const auto p = f[i].puntos(resto)) aciertos.push_back(fila(tipos[i], *p));
  return aciertos;
}

}  // namespace sirel
