#include "SirelNucleo/Texto/EditorPorVoz.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

bool soloEspacios(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c == ' '; });
}

std::string primerCaracter(std::string_view texto) { return unicode::primerosCaracteres(texto, 1); }

bool esAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The first letter of `texto` is a capital.
bool empiezaEnMayuscula(std::string_view texto) {
  // An ASCII byte followed by another (other than "\r\n") is a character by itself: most
  // sentences are answered without splitting them.
  for (std::size_t i = 0; i < texto.size() && esAscii(texto[i]); ++i) {
    if (i + 1 < texto.size() && (!esAscii(texto[i + 1]) || (texto[i] == '\r' && texto[i + 1] == '\n'))) break;
    const char c = texto[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return c >= 'A' && c <= 'Z';
  }
  for (const unicode::Rango& c : unicode::caracteres(texto)) {
    const char32_t punto = unicode::primerPunto(c.en(texto));
    if (unicode::esAlfabetico(punto)) return unicode::esMayuscula(punto);
  }
  return false;
}

// The folded first word of `frase` (empty without words) when all of it is below U+0300; nothing
// otherwise. There every code point is a character by itself ("\r\n" aside), so the words of
// the text before a space are words of the whole: the first one is found without splitting the
// rest.
std::optional<std::string> primeraPalabraLatina(std::string_view frase) {
  for (std::size_t i = 0; i < frase.size();) {
    const auto byte = static_cast<unsigned char>(frase[i]);
    if (byte < 0x80) {
      ++i;
    } else if (byte >= 0xC2 && byte <= 0xCB && i + 1 < frase.size() &&
               (static_cast<unsigned char>(frase[i + 1]) & 0xC0) == 0x80) {
      i += 2;  // U+0080 to U+02FF
    } else {
      return std::nullopt;
    }
  }
  for (std::size_t hasta = frase.find(' ');; hasta = frase.find(' ', hasta + 1)) {
    std::vector<PalabraEnTexto> palabras = Palabras::trocear(frase.substr(0, hasta));
    if (!palabras.empty()) return std::move(palabras.front().normal);
    if (hasta == std::string_view::npos) return std::string();
  }
}

}  // namespace

namespace OrdenesDeEdicion {

const std::vector<std::string>& verbosDeBorrar() {
  static const std::vector<std::string> v{"borra", "borrar", "quita", "quitar", "elimina", "eliminar"};
  return v;
}

const std::set<std::string, std::less<>>& verbosDeCambiar() {
  static const std::set<std::string, std::less<>> v{"cambia",    "cambiar",   "sustituye",
                                                    "sustituir", "reemplaza", "reemplazar"};
  return v;
}

std::vector<OrdenDeEdicion> borrar(std::string_view objeto, AccionDeEdicion accion) {
  std::vector<OrdenDeEdicion> frases;
  const std::string o(objeto);
  for (const std::string& verbo : verbosDeBorrar()) {
    frases.push_back({{verbo, "la", "ultima", o}, accion});
    frases.push_back({{verbo, "ultima", o}, accion});
  }
  return frases;
}

const std::vector<OrdenDeEdicion>& todas() {
  static const std::vector<OrdenDeEdicion> t = [] {
    std::vector<OrdenDeEdicion> lista = borrar("frase", AccionDeEdicion::borrarFrase);
    for (OrdenDeEdicion& o : borrar("palabra", AccionDeEdicion::borrarPalabra)) lista.push_back(std::move(o));
    for (std::vector<std::string> dicho : std::vector<std::vector<std::string>>{
             {"deshaz"}, {"deshacer"}, {"deshaz", "eso"}, {"deshaz", "lo", "ultimo"}}) {
      lista.push_back({std::move(dicho), AccionDeEdicion::deshacer});
    }
    return lista;
  }();
  return t;
}

std::optional<AccionDeEdicion> buscar(const std::vector<std::string>& normales) {
  for (const OrdenDeEdicion& orden : todas()) {
    if (orden.dicho == normales) return orden.accion;
  }
  return std::nullopt;
}

std::vector<Sustitucion> cambios(const std::vector<std::string>& palabras, const std::vector<std::string>& normales) {
  std::vector<Sustitucion> candidatos;
  const std::size_t n = std::min(palabras.size(), normales.size());
  // A reading needs the verb, a word, "por" and a word: fewer words give none.
  if (n < 4 || !verbosDeCambiar().contains(normales.front())) return candidatos;
  for (std::size_t k = n - 2; k >= 2 && k + 2 <= n; --k) {
    if (normales[k] != "por") continue;
    candidatos.push_back({std::vector<std::string>(normales.begin() + 1, normales.begin() + static_cast<std::ptrdiff_t>(k)),
                          std::vector<std::string>(palabras.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                                   palabras.begin() + static_cast<std::ptrdiff_t>(n))});
  }
  return candidatos;
}

}  // namespace OrdenesDeEdicion

EditorPorVoz::Resultado EditorPorVoz::recibir(std::string_view frase) {
  // Every command starts with one of a few verbs: most sentences are written without splitting
  // them into words first.
  static const std::set<std::string, std::less<>> primerasDeOrden = [] {
    std::set<std::string, std::less<>> primeras(OrdenesDeEdicion::verbosDeCambiar());
    for (const OrdenDeEdicion& orden : OrdenesDeEdicion::todas()) primeras.insert(orden.dicho.front());
    return primeras;
  }();
  if (const auto primera = primeraPalabraLatina(frase); primera && !primerasDeOrden.contains(*primera)) {
    return escribir(frase);
  }
  std::vector<std::string> normales;
  std::vector<std::string> palabras;
  for (PalabraEnTexto& p : Palabras::trocear(frase)) {
    normales.push_back(std::move(p.normal));
    palabras.emplace_back(p.rango.en(frase));
  }
  if (const auto accion = OrdenesDeEdicion::buscar(normales)) return aplicar(*accion);
  for (const OrdenesDeEdicion::Sustitucion& s : OrdenesDeEdicion::cambios(palabras, normales)) {
    if (cambiar(s.viejo, s.nuevo)) return Resultado::cambiado;
  }
  return escribir(frase);
}

EditorPorVoz::Resultado EditorPorVoz::aplicar(AccionDeEdicion accion) {
  switch (accion) {
    case AccionDeEdicion::borrarFrase: {
      const std::vector<RangoDeTexto> frases = Palabras::frases(texto_);
      if (frases.empty()) return Resultado::nadaQueHacer;
      cambiarTexto(texto_.substr(0, frases.back().inicio));
      return Resultado::borradaFrase;
    }
    case AccionDeEdicion::borrarPalabra: {
      const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto_);
      if (palabras.empty()) return Resultado::nadaQueHacer;
      cambiarTexto(texto_.substr(0, palabras.back().rango.inicio));
      return Resultado::borradaPalabra;
    }
    case AccionDeEdicion::deshacer:
      if (anteriores_.empty()) return Resultado::nadaQueHacer;
      if (anteriores_.back().esPrefijo)
        texto_.resize(anteriores_.back().largo);
      else
        texto_ = std::move(anteriores_.back().texto);
      anteriores_.pop_back();
      return Resultado::deshecho;
  }
  return Resultado::nadaQueHacer;
}

bool EditorPorVoz::cambiar(const std::vector<std::string>& viejo, const std::vector<std::string>& nuevo) {
  if (viejo.empty() || nuevo.empty()) return false;
  const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto_);
  if (palabras.size() < viejo.size()) return false;
  const std::size_t largo = viejo.size();
  for (std::size_t inicio = palabras.size() - largo + 1; inicio-- > 0;) {
    bool casa = true;
    for (std::size_t j = 0; j < largo && casa; ++j) {
      casa = palabras[inicio + j].normal == viejo[j] &&
             (j == 0 || soloEspacios(std::string_view(texto_).substr(
                            palabras[inicio + j - 1].rango.fin,
                            palabras[inicio + j].rango.inicio - palabras[inicio + j - 1].rango.fin)));
    }
    if (!casa) continue;
    const RangoDeTexto tramo{palabras[inicio].rango.inicio, palabras[inicio + largo - 1].rango.fin};
    std::string puesto;
    for (const std::string& p : nuevo) puesto += (puesto.empty() ? "" : " ") + p;
    const char32_t primero = unicode::primerPunto(tramo.en(texto_));
    if (unicode::esAlfabetico(primero) && unicode::esMayuscula(primero)) puesto = unicode::primeraEnMayuscula(puesto);
    cambiarTexto(texto_.substr(0, tramo.inicio) + puesto + texto_.substr(tramo.fin));
    return true;
  }
  return false;
}

EditorPorVoz::Resultado EditorPorVoz::escribir(std::string_view frase) {
  std::string nuevo = signos_.aplicar(frase);
  if (nuevo.empty()) return Resultado::nadaQueHacer;
  // Spoken punctuation capitalises every piece; a piece that goes on a sentence loses that
  // capital unless it was dictated with one.
  const std::optional<RangoDeTexto> ultimo = Montaje::ultimoSignificativo(texto_);
  if (ultimo && !Montaje::esUnoDe(Palabras::cierranFrase, ultimo->en(texto_)) && !empiezaEnMayuscula(frase)) {
    nuevo = unicode::primeraEnMinuscula(nuevo);
  }
  const bool pegado = texto_.empty() || texto_.ends_with('\n') ||
                      Montaje::esUnoDe(Montaje::pegadosALaIzquierda, primerCaracter(nuevo));
  // Written in place: copying the whole text for every sentence would make a long dictation
  // cost the square of its length.
  const std::size_t antes = texto_.size();
  if (!pegado) texto_ += ' ';
  texto_ += nuevo;
  while (texto_.ends_with(' ')) texto_.pop_back();  // as Montaje::quitarEspacioFinal
  if (texto_.size() >= antes) {
    guardar(Anterior{{}, antes, true});
  } else {  // only spaces came, and the trimming reached into the spaces the text ended with
    std::string anterior = texto_;
    anterior.append(antes - texto_.size(), ' ');
    guardar(Anterior{std::move(anterior), 0, false});
  }
  return Resultado::escrito;
}

void EditorPorVoz::guardar(Anterior anterior) {
  anteriores_.push_back(std::move(anterior));
  while (anteriores_.size() > maximoDeshacer) anteriores_.pop_front();
}

void EditorPorVoz::cambiarTexto(std::string nuevo) {
  guardar(Anterior{std::move(texto_), 0, false});
  while (nuevo.ends_with(' ')) nuevo.pop_back();  // as Montaje::quitarEspacioFinal, without a copy
  texto_ = std::move(nuevo);
}

}  // namespace sirel
