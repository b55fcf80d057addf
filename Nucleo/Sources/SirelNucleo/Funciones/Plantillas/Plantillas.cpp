/*
 * Matches the start of a dictation, or a bare name, against the spoken names of the user's and the
 * built-in templates, and renders the dictation through the one found. All comparisons run on
 * lists of folded words from Palabras::trocear, so detection, lookup and the list of askable names
 * agree on what counts as the same name. todas() fixes the precedence, own templates before
 * built-in ones, and nombres() reorders its entries by length for detectar(), on which aplicar()
 * builds. The almacen() overloads only open the sealed file; loading `propias` from it is left to
 * the caller.
 */
#include "SirelNucleo/Funciones/Plantillas/Plantillas.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Plantillas/Formas.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

// Keeps order and count, so index i here is also index i in `palabras`; detectar() relies on that
// to get back from a matched word to its place in the text.
std::vector<std::string> plegadas(const std::vector<PalabraEnTexto>& palabras) {
  std::vector<std::string> salida;
  salida.reserve(palabras.size());
  for (const PalabraEnTexto& p : palabras) salida.push_back(p.normal);
  return salida;
}

// Whether `palabras` from `desde` on begin with `lista`.
template <typename Lista>
bool empiezaCon(const std::vector<std::string>& palabras, std::size_t desde, const Lista& lista) {
  // Tested before indexing: a list longer than what remains is no match, and the loop below never
  // reads past the end.
  if (desde + lista.size() > palabras.size()) return false;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (palabras[desde + i] != lista[i]) return false;
  }
  return true;
}

bool esEspacioOSigno(char32_t punto) { return unicode::esEspacio(punto) || unicode::esPuntuacion(punto); }

}  // namespace

const std::vector<std::vector<std::string_view>>& Plantillas::prefijos() {
  // Order matters: "modo de" stands before "modo", so "modo de correo" is tried as the name
  // "correo" first. If no name follows the longer prefix, detectar() goes on to "modo" and looks
  // for a name that begins with "de".
  static const std::vector<std::vector<std::string_view>> tabla = {
      {"modo", "de"}, {"plantilla", "de"}, {"en", "modo"}, {"modo"}, {"plantilla"}};
  return tabla;
}

std::vector<Plantilla> Plantillas::todas() const {
  std::vector<Plantilla> lista = propias;
  for (Plantilla& deSerie : Plantilla::deSerie(propias)) lista.push_back(std::move(deSerie));
  return lista;
}

std::vector<Plantillas::Nombre> Plantillas::nombres() const {
  std::vector<Nombre> lista;
  for (const Plantilla& plantilla : todas()) {
    const auto anadir = [&](const std::string& nombre) {
      std::vector<std::string> palabras = plegadas(Palabras::trocear(nombre));
      // A name made only of punctuation gives no words. Kept, it would match after any prefix, and
      // detectar() would take the prefix's last word for the end of the name.
      if (!palabras.empty()) lista.push_back({plantilla, std::move(palabras)});
    };
    anadir(plantilla.nombre);
    for (const std::string& otro : plantilla.otrosNombres) anadir(otro);
  }
  // Longest first, so that with templates "correo" and "correo formal" the dictation "modo correo
  // formal" picks the second. The sort is stable, so among names of equal length the user's own
  // templates stay ahead of the built-in ones.
  std::stable_sort(lista.begin(), lista.end(),
                   [](const Nombre& a, const Nombre& b) { return a.palabras.size() > b.palabras.size(); });
  return lista;
}

std::string Plantillas::sinSignosDelante(std::string_view texto) {
  return std::string(unicode::sinDelanteSi(texto, esEspacioOSigno));
}

std::optional<PlantillaDetectada> Plantillas::detectar(std::string_view texto) const {
  const std::vector<PalabraEnTexto> enTexto = Palabras::trocear(texto);
  const std::vector<std::string> palabras = plegadas(enTexto);
  std::optional<std::vector<Nombre>> lista;  // built only once a prefix stands at the start
  for (const auto& prefijo : prefijos()) {
    if (!empiezaCon(palabras, 0, prefijo)) continue;
    if (!lista) lista = nombres();
    for (const Nombre& nombre : *lista) {
      if (!empiezaCon(palabras, prefijo.size(), nombre.palabras)) continue;
      // Index of the name's last word: for "Modo correo. Hola Marta", 1 + 1 - 1 = 1, the word
      // "correo". The remainder is cut from the original `texto` at that word's end, so it keeps
      // its case and accents, and only ". " is dropped in front.
      const std::size_t ultima = prefijo.size() + nombre.palabras.size() - 1;
      return PlantillaDetectada{nombre.plantilla, sinSignosDelante(texto.substr(enTexto[ultima].rango.fin))};
    }
  }
  return std::nullopt;
}

std::optional<ResultadoPlantilla> Plantillas::aplicar(std::string_view texto, plataforma::tiempo::Fecha ahora,
                                                      const plataforma::tiempo::Zona& zona) const {
  std::optional<PlantillaDetectada> detectada = detectar(texto);
  if (!detectada) return std::nullopt;
  const std::string fecha = Madrid::fechaCorta(ahora, zona);
  ResultadoPlantilla resultado{detectada->plantilla, detectada->resto,
                               Formas::dar(detectada->plantilla, detectada->resto, fecha), std::nullopt};
  // Set only for a template with its own AI instruction; otherwise `encargo` stays empty and the
  // result is just the rendered text.
  if (detectada->plantilla.encargoIA) resultado.encargo = EncargoIA::propio(*detectada->plantilla.encargoIA);
  return resultado;
}

std::optional<Plantilla> Plantillas::buscar(std::string_view nombre) const {
  std::vector<std::string> palabras = plegadas(Palabras::trocear(nombre));
  struct Quitable {
    std::vector<std::string_view> prefijo;
    // Equal to the prefix's own length in each row, so that at least one word survives the cut.
    // "modo" alone stays "modo" and can still be a template's name, while "modo de" fails the
    // first row (2 is not more than 2) and loses only "modo", leaving "de".
    std::size_t masDe;  // words the name must have for the prefix to go
  };
  static const std::vector<Quitable> kQuitables = {
      {{"modo", "de"}, 2}, {{"plantilla", "de"}, 2}, {{"en", "modo"}, 2}, {{"modo"}, 1}, {{"plantilla"}, 1}};
  for (const Quitable& q : kQuitables) {
    if (palabras.size() > q.masDe && empiezaCon(palabras, 0, q.prefijo)) {
      palabras.erase(palabras.begin(), palabras.begin() + static_cast<std::ptrdiff_t>(q.prefijo.size()));
      // One prefix at most is taken off: "modo modo correo" is looked up as "modo correo".
      break;
    }
  }
  if (palabras.empty()) return std::nullopt;
  for (const Plantilla& plantilla : todas()) {
    // The whole word list must be equal, not just its beginning, so template order is enough here
    // and the longest-first order of nombres() is not needed.
    if (plegadas(Palabras::trocear(plantilla.nombre)) == palabras) return plantilla;
    for (const std::string& otro : plantilla.otrosNombres) {
      if (plegadas(Palabras::trocear(otro)) == palabras) return plantilla;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Plantillas::nombresPedibles() const {
  std::vector<std::string> nombres;
  std::vector<std::vector<std::string>> vistos;
  for (const Plantilla& plantilla : todas()) {
    std::vector<std::string> palabras = plegadas(Palabras::trocear(plantilla.nombre));
    // Compared as folded words, so two names differing only in case or accents appear once, in the
    // spelling of the earlier template.
    if (std::find(vistos.begin(), vistos.end(), palabras) != vistos.end()) continue;
    vistos.push_back(std::move(palabras));
    nombres.push_back(plantilla.nombre);
  }
  return nombres;
}

FicheroCifrado<std::vector<Plantilla>> Plantillas::almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado) {
  return FicheroCifrado<std::vector<Plantilla>>(carpeta / "plantillas.sirel", std::move(cifrado));
}

FicheroCifrado<std::vector<Plantilla>> Plantillas::almacen(const plataforma::ficheros::Ruta& carpeta,
                                                           AlmacenDeLlaves& llaves) {
  // The key is looked up under a fixed account, so later calls open what earlier ones sealed.
  // Another account name would bring another key, and the existing file could no longer be read.
  return almacen(carpeta, Cifrado::desdeBytes(llaves.llaveCreadaSiFalta(nombreDeLlave)));
}

}  // namespace sirel
