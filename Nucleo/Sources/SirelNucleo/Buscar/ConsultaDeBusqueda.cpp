#include "SirelNucleo/Buscar/ConsultaDeBusqueda.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace {

namespace tx = plataforma::texto;

bool esAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `texto` begins with `prefijo` at a boundary between characters.
bool empiezaPorCaracteres(std::string_view texto, std::string_view prefijo) {
  if (!texto.starts_with(prefijo)) return false;
  if (prefijo.size() == texto.size() || prefijo.empty()) return true;
  // An ASCII prefix ends in a character that takes nothing before it, so an ASCII byte after
  // it starts a new character.
  if (esAscii(prefijo) && static_cast<unsigned char>(texto[prefijo.size()]) < 0x80) return true;
  for (const auto& r : tx::caracteres(texto)) {
    if (r.fin == prefijo.size()) return true;
    if (r.fin > prefijo.size()) return false;
  }
  return false;
}

bool menosDeTresCaracteres(std::string_view palabra) {
  if (esAscii(palabra)) return palabra.size() < 3;
  return tx::caracteres(palabra).size() < 3;
}

std::vector<std::string> trocear(const std::string& forma) {
  std::vector<std::string> palabras;
  std::size_t i = 0;
  while (i < forma.size()) {
    const std::size_t fin = std::min(forma.find(' ', i), forma.size());
    if (fin > i) palabras.emplace_back(forma, i, fin - i);
    i = fin + 1;
  }
  return palabras;
}

// Up to this many words, each word scans the text on its own: cheaper than building the index.
constexpr std::size_t kPalabrasSinIndice = 8;

}  // namespace

// Every word of a long query found in one reading of the text. The short words are looked up
// by the first one and two characters of each word of the text; the long ones are matched all
// at once by a trie of them with failure links, so the text is read once however many they are.
struct ConsultaDeBusqueda::Indice {
  const std::vector<std::string> palabras;  // what `cortas` views
  std::unordered_map<std::string_view, std::uint32_t> cortas;
  std::array<bool, 256> empiezaCorta{};

  // Node 0 is the root, whose children are in `deLaRaiz`; the others' in `hijos`, keyed by
  // node and byte.
  std::array<std::int32_t, 256> deLaRaiz;
  std::unordered_map<std::uint64_t, std::int32_t> hijos;
  std::vector<std::int32_t> fallo;   // the longest proper suffix of the node that is a node
  std::vector<std::int32_t> salida;  // the nearest node down the failure chain that ends a word, or -1
  std::vector<bool> termina;
  std::uint32_t largas = 0;

  explicit Indice(const std::vector<std::string>& de) : palabras(de) {
    deLaRaiz.fill(-1);
    std::vector<std::int32_t> padre{-1};
    std::vector<unsigned char> byte{0};
    std::vector<std::uint32_t> hondura{0};
    termina.push_back(false);
    for (const std::string& p : palabras) {
      if (menosDeTresCaracteres(p)) {
        if (cortas.try_emplace(std::string_view(p), static_cast<std::uint32_t>(cortas.size())).second)
          empiezaCorta[static_cast<unsigned char>(p[0])] = true;
        continue;
      }
      std::int32_t nodo = 0;
      for (const char c : p) {
        const auto b = static_cast<unsigned char>(c);
        std::int32_t h = hijo(nodo, b);
        if (h < 0) {
          h = static_cast<std::int32_t>(termina.size());
          if (nodo == 0) deLaRaiz[b] = h;
          else hijos.emplace(clave(nodo, b), h);
          padre.push_back(nodo);
          byte.push_back(b);
          hondura.push_back(hondura[static_cast<std::size_t>(nodo)] + 1);
          termina.push_back(false);
        }
        nodo = h;
      }
      if (!termina[static_cast<std::size_t>(nodo)]) {
        termina[static_cast<std::size_t>(nodo)] = true;
        ++largas;
      }
    }
    // Failure links by depth: a node's link is shallower than it, so it is ready when needed.
    const std::size_t nodos = termina.size();
    std::vector<std::size_t> desde(*std::max_element(hondura.begin(), hondura.end()) + 2u);
    for (const std::uint32_t h : hondura) ++desde[h + 1];
    for (std::size_t h = 1; h < desde.size(); ++h) desde[h] += desde[h - 1];
    std::vector<std::int32_t> orden(nodos);
    for (std::size_t i = 0; i < nodos; ++i) orden[desde[hondura[i]]++] = static_cast<std::int32_t>(i);
    fallo.assign(nodos, 0);
    salida.assign(nodos, -1);
    for (const std::int32_t v : orden) {
      const auto iv = static_cast<std::size_t>(v);
      const std::int32_t u = padre[iv];
      if (u <= 0) continue;
      std::int32_t f = fallo[static_cast<std::size_t>(u)];
      for (;;) {
        const std::int32_t h = hijo(f, byte[iv]);
        if (h >= 0) {
          fallo[iv] = h;
          break;
        }
        if (f == 0) break;
        f = fallo[static_cast<std::size_t>(f)];
      }
      const auto fv = static_cast<std::size_t>(fallo[iv]);
      salida[iv] = termina[fv] ? fallo[iv] : salida[fv];
    }
  }

  static std::uint64_t clave(std::int32_t nodo, unsigned char b) {
    return (static_cast<std::uint64_t>(nodo) << 8) | b;
  }

  std::int32_t hijo(std::int32_t nodo, unsigned char b) const {
    if (nodo == 0) return deLaRaiz[b];
    const auto it = hijos.find(clave(nodo, b));
    return it == hijos.end() ? -1 : it->second;
  }

  bool cortasEn(std::string_view texto) const {
    if (cortas.empty()) return true;
    std::vector<bool> vista(cortas.size());
    std::size_t faltan = cortas.size();
    const auto ver = [&](std::string_view prefijo) {
      const auto it = cortas.find(prefijo);
      if (it == cortas.end() || vista[it->second]) return;
      vista[it->second] = true;
      --faltan;
    };
    std::size_t i = 0;
    while (i < texto.size()) {
      const std::size_t fin = std::min(texto.find(' ', i), texto.size());
      const std::string_view palabra = texto.substr(i, fin - i);
      i = fin + 1;
      if (palabra.empty() || !empiezaCorta[static_cast<unsigned char>(palabra[0])]) continue;
      // A short word is the word's first one or two characters (ASCII followed by ASCII ends
      // a character, as in empiezaPorCaracteres).
      if (esAscii(palabra.substr(0, 3))) {
        ver(palabra.substr(0, 1));
        if (palabra.size() > 1) ver(palabra.substr(0, 2));
      } else {
        const auto rangos = tx::caracteres(palabra);
        for (std::size_t k = 0; k < 2 && k < rangos.size(); ++k) ver(palabra.substr(0, rangos[k].fin));
      }
      if (faltan == 0) return true;
    }
    return false;
  }

  bool largasEn(std::string_view texto) const {
    if (largas == 0) return true;
    std::vector<bool> vista(termina.size());
    std::uint32_t faltan = largas;
    std::int32_t estado = 0;
    for (const char c : texto) {
      const auto b = static_cast<unsigned char>(c);
      for (;;) {
        const std::int32_t h = hijo(estado, b);
        if (h >= 0) {
          estado = h;
          break;
        }
        if (estado == 0) break;
        estado = fallo[static_cast<std::size_t>(estado)];
      }
      // Every word ending here, down the chain until one already seen (whose chain was too).
      const auto ie = static_cast<std::size_t>(estado);
      for (std::int32_t t = termina[ie] ? estado : salida[ie]; t >= 0 && !vista[static_cast<std::size_t>(t)];
           t = salida[static_cast<std::size_t>(t)]) {
        vista[static_cast<std::size_t>(t)] = true;
        if (--faltan == 0) return true;
      }
    }
    return false;
  }
};

ConsultaDeBusqueda::ConsultaDeBusqueda(std::string_view texto) : texto_(texto) {
  unidas_ = tx::formaDeComparacion(texto);
  palabras_ = trocear(unidas_);
  if (palabras_.size() > kPalabrasSinIndice) indice_ = std::make_shared<const Indice>(palabras_);
}

bool ConsultaDeBusqueda::aparece(std::string_view palabra, std::string_view texto) {
  if (!menosDeTresCaracteres(palabra)) return texto.find(palabra) != std::string_view::npos;
  for (std::size_t i = texto.find(palabra); i != std::string_view::npos; i = texto.find(palabra, i + 1)) {
    if (i != 0 && texto[i - 1] != ' ') continue;
    const std::size_t fin = std::min(texto.find(' ', i), texto.size());
    if (empiezaPorCaracteres(texto.substr(i, fin - i), palabra)) return true;
  }
  return false;
}

bool ConsultaDeBusqueda::todasEn(std::string_view texto) const {
  if (indice_) return indice_->cortasEn(texto) && indice_->largasEn(texto);
  return std::all_of(palabras_.begin(), palabras_.end(), [&](const std::string& p) { return aparece(p, texto); });
}

std::optional<int> ConsultaDeBusqueda::nivelDelTitulo(std::string_view forma) const {
  if (palabras_.empty()) return std::nullopt;
  if (forma == unidas_) return 0;
  if (empiezaPorCaracteres(forma, unidas_)) return 1;
  if (todasEn(forma)) return 2;
  return std::nullopt;
}

std::optional<int> ConsultaDeBusqueda::puntos(std::string_view titulo,
                                              const std::vector<std::optional<std::string>>& otros) const {
  if (palabras_.empty()) return std::nullopt;
  std::string t = tx::formaDeComparacion(titulo);
  if (const auto nivel = nivelDelTitulo(t)) return nivel;
  std::string junto = std::move(t);
  std::string forma;
  for (const auto& otro : otros) {
    if (!otro) continue;
    tx::formaDeComparacion(*otro, forma);
    // An empty entry still adds its separator, as joining the list of forms does; a space
    // between words changes no occurrence, so the rule reads the same either way.
    junto += ' ';
    junto += forma;
  }
  if (todasEn(junto)) return 3;
  return std::nullopt;
}

ConsultaDeBusqueda ConsultaDeBusqueda::sin(const std::set<std::string, std::less<>>& fuera) const {
  ConsultaDeBusqueda nueva = *this;
  std::erase_if(nueva.palabras_, [&](const std::string& p) { return fuera.contains(p); });
  nueva.unidas_.clear();
  for (const auto& p : nueva.palabras_) {
    if (!nueva.unidas_.empty()) nueva.unidas_ += ' ';
    nueva.unidas_ += p;
  }
  if (nueva.palabras_.size() != palabras_.size()) {
    nueva.indice_.reset();
    if (nueva.palabras_.size() > kPalabrasSinIndice) nueva.indice_ = std::make_shared<const Indice>(nueva.palabras_);
  }
  return nueva;
}

}  // namespace sirel
