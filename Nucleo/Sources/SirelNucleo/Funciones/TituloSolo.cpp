/*
 * Builds a note's title from its text and decides on saving whether a stored title may be
 * replaced. proponer splits the text into sentences, takes the words of the first one that has
 * some, drops leading fillers, keeps six words at most and passes them to montar, which joins
 * them. The steps before montar work on string_views into the caller's text, so that text must
 * stay alive until the title is built.
 */
#include "SirelNucleo/Funciones/TituloSolo.h"

#include <array>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace loc = plataforma::texto;

// A run of user-perceived characters, each a view into the text being titled.
using Caracteres = std::vector<std::string_view>;

Caracteres caracteresDe(std::string_view texto) {
  Caracteres cs;
  for (const auto& r : loc::caracteres(texto)) cs.push_back(r.en(texto));
  return cs;
}

constexpr std::array<std::string_view, 7> kCortan{".", "?", "!", "…", "\n", ":", ";"};

constexpr std::array<std::string_view, 14> kSobranAlBorde{"«", "»", "\"", "“", "”", "'", "‘",
                                                          "’", "¿", "¡", "(", ")", "[", "]"};

struct Muletilla {
  std::array<std::string_view, 2> palabras;
  std::size_t cuantas;
};

// Words are folded before they are compared with these entries, so an entry must itself be written
// in lower case and without accents, or it would not match. The same holds for kColgadas.
constexpr std::array<Muletilla, 12> kMuletillas{{
    {{"a", "ver"}, 2},
    {{"o", "sea"}, 2},
    {{"bueno"}, 1},
    {{"pues"}, 1},
    {{"vale"}, 1},
    {{"eh"}, 1},
    {{"em"}, 1},
    {{"oye"}, 1},
    {{"mira"}, 1},
    {{"venga"}, 1},
    {{"entonces"}, 1},
    {{"ok"}, 1},
}};

constexpr std::array<std::string_view, 24> kColgadas{"de",  "del", "la",   "el",   "los",  "las", "y",   "o",
                                                     "a",   "al",  "en",   "con",  "que",  "por", "para", "un",
                                                     "una", "unos", "unas", "su",  "sus",  "mi",  "mis", "lo"};

template <std::size_t N>
bool esUnaDe(const std::array<std::string_view, N>& tabla, std::string_view c) {
  for (std::string_view t : tabla)
    if (t == c) return true;
  return false;
}

bool esBlanco(std::string_view c) { return loc::esBlanco(loc::primerPunto(c)); }

// The text that a run of adjacent characters covers.
std::string_view unir(const Caracteres& cs, std::size_t desde, std::size_t hasta) {
  if (desde >= hasta) return {};
  // The views must lie one after another in the same text, as the result spans from the start of
  // the first to the end of the last.
  const char* inicio = cs[desde].data();
  const char* fin = cs[hasta - 1].data() + cs[hasta - 1].size();
  return std::string_view(inicio, static_cast<std::size_t>(fin - inicio));
}

// `texto` without the characters that `sobra` says at either end.
template <typename Sobra>
std::string_view recortar(std::string_view texto, Sobra&& sobra) {
  const Caracteres cs = caracteresDe(texto);
  std::size_t desde = 0, hasta = cs.size();
  while (desde < hasta && sobra(cs[desde])) ++desde;
  while (hasta > desde && sobra(cs[hasta - 1])) --hasta;
  return unir(cs, desde, hasta);
}

// The form a word is compared in with the tables.
std::string forma(std::string_view palabra) {
  return loc::plegar(recortar(palabra, [](std::string_view c) { return c == ","; }));
}

// The sentences: cut at every character of kCortan but a full stop before a number. Empty
// sentences count.
std::vector<Caracteres> frases(std::string_view texto) {
  const Caracteres cs = caracteresDe(texto);
  // Starts with one empty sentence so that lista.back() exists before the first cut.
  std::vector<Caracteres> lista(1);
  for (std::size_t i = 0; i < cs.size(); ++i) {
    // "2.5 kilos" stays in one sentence because a digit follows the stop at once; in "son las 3. 5
    // minutos" a space follows, so the stop cuts.
    const bool decimal = cs[i] == "." && i + 1 < cs.size() && loc::esNumerico(loc::primerPunto(cs[i + 1]));
    if (esUnaDe(kCortan, cs[i]) && !decimal) {
      lista.emplace_back();
    } else {
      lista.back().push_back(cs[i]);
    }
  }
  return lista;
}

// The words of a sentence that hold a letter or a number, without the marks at their ends.
std::vector<std::string_view> palabras(const Caracteres& frase) {
  std::vector<std::string_view> lista;
  const auto tomar = [&](std::size_t desde, std::size_t hasta) {
    while (desde < hasta && (esUnaDe(kSobranAlBorde, frase[desde]) || esBlanco(frase[desde]))) ++desde;
    while (hasta > desde && (esUnaDe(kSobranAlBorde, frase[hasta - 1]) || esBlanco(frase[hasta - 1]))) --hasta;
    // A run of marks alone, such as a lone dash, gives no word. Commas are not trimmed here, so
    // "«hola," becomes "hola,".
    for (std::size_t i = desde; i < hasta; ++i) {
      const char32_t p = loc::primerPunto(frase[i]);
      if (loc::esAlfabetico(p) || loc::esNumerico(p)) {
        lista.push_back(unir(frase, desde, hasta));
        return;
      }
    }
  };
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < frase.size(); ++i) {
    if (loc::esEspacio(loc::primerPunto(frase[i]))) {
      tomar(inicio, i);
      inicio = i + 1;
    }
  }
  tomar(inicio, frase.size());
  return lista;
}

std::vector<std::string_view> sinMuletillas(const std::vector<std::string_view>& palabras) {
  std::size_t i = 0;
  // The table is searched again after a hit, so fillers in a row all go: "Bueno, pues compro pan"
  // moves i from 0 to 1 to 2 and leaves "compro pan".
  for (bool quito = true; quito;) {
    quito = false;
    for (const auto& m : kMuletillas) {
      // Also keeps the subtraction from wrapping: i grows by cuantas only when that many words
      // remain.
      if (palabras.size() - i < m.cuantas) continue;
      bool casa = true;
      for (std::size_t k = 0; k < m.cuantas && casa; ++k) casa = forma(palabras[i + k]) == m.palabras[k];
      if (casa) {
        i += m.cuantas;
        quito = true;
        break;
      }
    }
  }
  return {palabras.begin() + static_cast<std::ptrdiff_t>(i), palabras.end()};
}

// Drops dangling words from the end: "Quiero comprar pan y leche para" loses "para". The first
// word stays even when it is in the table, so the title is not left empty.
std::string montar(std::vector<std::string_view> palabras) {
  while (palabras.size() > 1 && esUnaDe(kColgadas, forma(palabras.back()))) palabras.pop_back();
  std::string unidas;
  for (std::size_t i = 0; i < palabras.size(); ++i) {
    if (i > 0) unidas += ' ';
    unidas += palabras[i];
  }
  const std::string_view limpia =
      recortar(unidas, [](std::string_view c) { return c == "," || c == "." || esBlanco(c); });
  return loc::primeraEnMayuscula(limpia);
}

}  // namespace

std::optional<std::string> TituloSolo::proponer(std::string_view texto) {
  for (const Caracteres& frase : frases(texto)) {
    const auto todas = palabras(frase);
    if (todas.empty()) continue;
    auto elegidas = sinMuletillas(todas);
    // A sentence made of fillers alone keeps them: "Vale." gives "Vale" rather than no title.
    if (elegidas.empty()) elegidas = todas;
    if (elegidas.size() > 6) elegidas.resize(6);
    return montar(std::move(elegidas));
  }
  return std::nullopt;
}

std::optional<std::string> TituloSolo::alGuardar(const std::optional<Antes>& antes, std::string_view texto) {
  if (antes && antes->titulo) {
    const auto propuesto = proponer(antes->texto);
    // With no proposal for the old text, the stored title cannot have been an automatic one for
    // it, so it stays.
    if (!propuesto) return antes->titulo;
    // Compared in NFC so that an accent stored composed or decomposed counts as the same title. If
    // the new text has no word, the note ends up without a title.
    if (loc::nfc(*antes->titulo) == loc::nfc(*propuesto)) return proponer(texto);
    return antes->titulo;
  }
  return proponer(texto);
}

}  // namespace sirel
