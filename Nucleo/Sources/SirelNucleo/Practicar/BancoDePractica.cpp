/*
 * Holds the Spanish practice material as fixed tables and cuts a given text into sentences.
 * Sentences and reading texts are looked up by using the level as an index, so the order of the
 * tables is part of their meaning. The verbs are handed out as one shared list, and oraciones
 * works on the caller's text alone, without the tables.
 */
#include "SirelNucleo/Practicar/BancoDePractica.h"

#include <array>
#include <cstddef>
#include <utility>

#include "Plataforma/texto/Oraciones.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel::BancoDePractica {
namespace {

namespace unicode = plataforma::texto;

// By level, a1 to c2.
const std::vector<std::vector<std::string>>& bancos() {
  // Built once, on the first call, and then shared. frases indexes it without a bounds check, so
  // there must be one inner list for each level, in level order; the inner lists may differ in
  // length.
  static const std::vector<std::vector<std::string>> lista{
      {"Hola, ¿cómo estás?", "Tengo un perro pequeño.", "¿Dónde está el baño?", "Me gusta el café con leche.",
       "Vivo en una casa grande.", "Hoy hace mucho frío."},
      {"¿A qué hora abre la tienda?", "Ayer comí con mi familia en casa.", "Los sábados voy al mercado con mi hermana.",
       "El verano pasado viajé en tren por primera vez.", "¿Me puede decir cuánto cuesta esta camisa?"},
      {"Si tengo tiempo, te llamo esta noche.", "Creo que mañana va a llover por la tarde.",
       "Cuando era pequeño, vivía cerca del mar.", "Me parece una buena idea, pero necesito pensarlo.",
       "He perdido las llaves y no sé dónde las he dejado."},
      {"Te lo diría si lo supiera.", "Aunque haga mal tiempo, saldremos a caminar.",
       "Me alegro de que hayas encontrado un trabajo que te guste.",
       "Si hubiera salido antes, no habría perdido el tren.",
       "Es importante que todos lleguemos a tiempo a la reunión."},
      {"No es que no quiera ayudarte, es que no puedo.", "De haberlo sabido, habría actuado de otra manera.",
       "Por mucho que insistas, no voy a cambiar de opinión.",
       "A medida que pasaban los días, la situación se iba complicando.",
       "Conviene tener en cuenta todas las opciones antes de decidir."},
      {"Huelga decir que la decisión no fue en absoluto sencilla.",
       "Se mire por donde se mire, el acuerdo deja mucho que desear.", "No por mucho madrugar amanece más temprano.",
       "Lejos de amilanarse, redobló sus esfuerzos hasta salirse con la suya.",
       "Quien más, quien menos, todos hemos dado alguna vez un paso en falso."},
  };
  return lista;
}

// Neighbouring literals without a comma between them form one text, so the comma after each
// level's last literal matters: without it two levels would merge, the later ones would move down
// a place and the last entry would be empty, with no compile error.
constexpr std::array<std::string_view, 6> kLecturas{
    "Vivo en una casa pequeña con jardín. Por la mañana bebo café. Por la tarde paseo con mi perro.",
    "El domingo pasado fuimos al parque. Hacía sol y comimos bocadillos bajo un árbol. Después jugamos con la "
    "pelota hasta la tarde.",
    "El mes pasado empecé a estudiar francés por las tardes. Al principio me costaba bastante entender a la "
    "profesora, pero ahora ya puedo mantener una conversación sencilla.",
    "Cada vez más personas eligen la bicicleta para ir al trabajo. No solo es más barata que el coche, sino que "
    "además ayuda a reducir la contaminación y mejora la salud.",
    "Aunque al principio nadie confiaba en el proyecto, el equipo siguió adelante sin rendirse. Con el tiempo, los "
    "resultados les dieron la razón y todos valoraron su esfuerzo.",
    "Hay quien dice que la memoria es una forma de invención: recordamos lo que nos conviene y olvidamos lo demás. "
    "Sea como fuere, lo cierto es que ningún recuerdo sobrevive intacto al paso de los años.",
};

}  // namespace

// Gives a copy of the level's list, which the caller may shuffle or change without touching the
// table.
std::vector<std::string> frases(NivelMCER nivel) { return bancos()[static_cast<std::size_t>(nivel)]; }

// The view points at a string literal, so it stays valid for the whole run of the program.
std::string_view lectura(NivelMCER nivel) { return kLecturas[static_cast<std::size_t>(nivel)]; }

const std::vector<Verbo>& verbos() {
  // The infinitive also serves as the entry's id, so a verb may appear only once.
  static const std::vector<Verbo> lista{
      {"ser", "Soy estudiante."},
      {"estar", "Estoy en casa."},
      {"tener", "Tengo dos hermanos."},
      {"ir", "Voy al trabajo en autobús."},
      {"hacer", "¿Qué haces esta tarde?"},
      {"querer", "Quiero un café, por favor."},
      {"poder", "¿Puedo pasar?"},
      {"decir", "Siempre dice la verdad."},
      {"hablar", "Hablo un poco de inglés."},
      {"comer", "Comemos juntos los domingos."},
      {"vivir", "Vivo cerca del centro."},
      {"necesitar", "Necesito ayuda, por favor."},
      {"entender", "No entiendo esta palabra."},
      {"buscar", "Busco la estación de tren."},
  };
  return lista;
}

std::vector<std::string> oraciones(std::string_view texto) {
  std::vector<std::string> salida;
  // The ranges are places in texto and the trim makes a string of its own, so the result does not
  // depend on texto afterwards. "Hola. ¿Qué tal? " gives "Hola." and "¿Qué tal?".
  for (const unicode::Rango& rango : unicode::oraciones(texto)) {
    std::string oracion = unicode::recortarEspacios(rango.en(texto));
    if (!oracion.empty()) salida.push_back(std::move(oracion));
  }
  // Keeps a text that is not blank from giving an empty batch when the split leaves nothing. For a
  // blank text this trim is empty too, and the list stays empty.
  if (salida.empty()) {
    std::string entero = unicode::recortarEspacios(texto);
    if (!entero.empty()) salida.push_back(std::move(entero));
  }
  return salida;
}

}  // namespace sirel::BancoDePractica
