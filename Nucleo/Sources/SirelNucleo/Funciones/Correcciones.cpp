/*
 * Finds the short replacements a user made in a recognised text and turns repeated ones into
 * vocabulary entries. cambios splits both texts at white space, trims the words, has bloques align
 * them and passes each block to cambio, which keeps or drops it. Aprendizaje takes it from there:
 * anotar counts the replacements under clave and returns those to propose, and rechazar or aceptar
 * settles one and drops its count. The counts and rejections live in the Aprendizaje object;
 * almacen only gives the file to keep it in.
 */
#include "SirelNucleo/Funciones/Correcciones.h"

#include <algorithm>
#include <unordered_map>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

std::vector<std::string> trozos(std::string_view texto) {
  std::vector<std::string> palabras;
  for (std::string_view p : unicode::trocearEnEspacios(texto)) palabras.emplace_back(p);
  return palabras;
}

// The overflow test comes first because a wrapped product could look small. With the limit at
// 4,000,000, 2000 by 2000 words still passes and 2001 by 2000 does not.
bool demasiados(std::size_t n, std::size_t m) {
  std::uint64_t pares = 0;
  return __builtin_mul_overflow(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(m), &pares) ||
         pares > Correcciones::maximoDePares;
}

std::string unidas(const std::vector<std::string>& palabras) {
  std::string texto;
  for (const std::string& p : palabras) {
    // Trimming can leave a word empty; skipping it keeps stray spaces out of the joined text.
    if (p.empty()) continue;
    if (!texto.empty()) texto += ' ';
    texto += p;
  }
  return texto;
}

bool tieneLetra(std::string_view texto) {
  for (const unicode::Rango& c : unicode::caracteres(texto)) {
    if (unicode::esAlfabetico(unicode::primerPunto(c.en(texto)))) return true;
  }
  return false;
}

// The table of the diff kept as one bit per pair of words (i, j): whether, the words being
// different, the walk puts in the new word before removing the old one.
class Direcciones {
 public:
  // Rounds up to whole 64-bit words, so 3 by 5 pairs take one. The product cannot overflow,
  // because bloques turns larger tables away first.
  Direcciones(std::size_t filas, std::size_t columnas) : columnas_(columnas), bits_((filas * columnas + 63) / 64) {}
  void poner(std::size_t i, std::size_t j) {
    const std::size_t k = i * columnas_ + j;
    bits_[k / 64] |= std::uint64_t{1} << (k % 64);
  }
  bool ponerAntes(std::size_t i, std::size_t j) const {
    const std::size_t k = i * columnas_ + j;
    return (bits_[k / 64] >> (k % 64)) & 1U;
  }

 private:
  std::size_t columnas_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace

namespace Correcciones {

std::vector<Bloque> bloques(const std::vector<std::string>& viejas, const std::vector<std::string>& nuevas) {
  const std::size_t n = viejas.size();
  const std::size_t m = nuevas.size();
  if (demasiados(n, m)) return {Bloque{0, viejas, nuevas}};

  // Words as numbers, so that the table compares integers.
  std::unordered_map<std::string_view, std::uint32_t> numeros;
  const auto numerar = [&](const std::vector<std::string>& palabras) {
    std::vector<std::uint32_t> salida;
    salida.reserve(palabras.size());
    for (const std::string& p : palabras) {
      // The size is read before the insertion, so a new word gets the next free number and a
      // repeated one keeps its first: "a b a" gives 0, 1, 0. Both lists share the map, so equal
      // numbers mean equal words.
      salida.push_back(numeros.try_emplace(p, static_cast<std::uint32_t>(numeros.size())).first->second);
    }
    return salida;
  };
  const std::vector<std::uint32_t> a = numerar(viejas);
  const std::vector<std::uint32_t> b = numerar(nuevas);

  // The lengths of the common subsequences from (i, j) on, two rows at a time: `abajo` is row
  // i + 1, `fila` row i.
  Direcciones direcciones(n, m);
  std::vector<std::uint32_t> abajo(m + 1, 0);
  std::vector<std::uint32_t> fila(m + 1, 0);
  // Runs from the ends because each cell needs its neighbours below and to the right; only the
  // directions outlive the two rows.
  for (std::size_t i = n; i-- > 0;) {
    fila[m] = 0;
    for (std::size_t j = m; j-- > 0;) {
      if (a[i] == b[j]) {
        fila[j] = abajo[j + 1] + 1;
      } else {
        fila[j] = std::max(abajo[j], fila[j + 1]);
        // Strictly less, so a tie leaves the bit clear and the walk removes first. For "a" into "x
        // a", pair (0, 0) has 0 below and 1 to the right, so x goes in before the match.
        if (abajo[j] < fila[j + 1]) direcciones.poner(i, j);
      }
    }
    std::swap(abajo, fila);
  }

  std::vector<Bloque> salida;
  Bloque actual;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    // Tested first because a[i] does not exist once i reaches n.
    if (i == n) {
      actual.puestas.push_back(nuevas[j++]);
    } else if (j < m && a[i] == b[j]) {
      // Each match closes the open block, even an empty one, and the next starts just after the
      // matched word: "a b" into "a c" gives an empty block at 0 and one at 1 that swaps b for c.
      salida.push_back(std::move(actual));
      ++i;
      ++j;
      actual = Bloque{i, {}, {}};
    } else if (j < m && direcciones.ponerAntes(i, j)) {
      actual.puestas.push_back(nuevas[j++]);
    } else {
      actual.quitadas.push_back(viejas[i++]);
    }
  }
  salida.push_back(std::move(actual));
  return salida;
}

std::optional<Cambio> cambio(const std::vector<std::string>& oidas, std::size_t inicio,
                             const std::vector<std::string>& quitadas, const std::vector<std::string>& puestas) {
  // Besides long rewrites, this drops pure insertions, pure removals and the empty blocks between
  // matches.
  const auto corto = [](const std::vector<std::string>& l) { return !l.empty() && l.size() <= 3; };
  if (!corto(quitadas) || !corto(puestas)) return std::nullopt;
  Cambio c{unidas(quitadas), unidas(puestas)};
  if (c.oido.empty() || !tieneLetra(c.escrito)) return std::nullopt;
  if (unicode::minusculas(c.oido) == unicode::minusculas(c.escrito)) {
    // A capital at the start of the text or of a sentence says nothing about the word.
    if (inicio == 0 || inicio > oidas.size()) return std::nullopt;
    // The mark that ends a sentence is only visible in the untrimmed word, which is why oidas is
    // passed in.
    const std::string& antes = oidas[inicio - 1];
    if (antes.ends_with('.') || antes.ends_with('!') || antes.ends_with('?') || antes.ends_with(':')) return std::nullopt;
    return c;
  }
  if (unicode::plegar(c.oido) == unicode::plegar(c.escrito)) return std::nullopt;
  return c;
}

std::vector<Cambio> cambios(std::string_view antes, std::string_view despues) {
  const std::vector<std::string> oidas = trozos(antes);
  const std::vector<std::string> escritas = trozos(despues);
  if (demasiados(oidas.size(), escritas.size())) return {};
  const auto recortadas = [](const std::vector<std::string>& palabras) {
    std::vector<std::string> salida;
    salida.reserve(palabras.size());
    // One entry per word, even an empty one, so that a block's inicio is also a valid position in
    // oidas.
    for (const std::string& p : palabras) salida.push_back(unicode::recortarNoAlfanumericos(p));
    return salida;
  };
  std::vector<Cambio> salida;
  for (const Bloque& b : bloques(recortadas(oidas), recortadas(escritas))) {
    if (auto c = cambio(oidas, b.inicio, b.quitadas, b.puestas)) salida.push_back(std::move(*c));
  }
  return salida;
}

}  // namespace Correcciones

std::string Aprendizaje::clave(const Correcciones::Cambio& cambio) {
  // Heard "Jon" and "jon" share a count, while different capitals in the written form count apart.
  return unicode::minusculas(cambio.oido) + '\x01' + cambio.escrito;
}

std::vector<Correcciones::Cambio> Aprendizaje::anotar(const std::vector<Correcciones::Cambio>& vistos,
                                                      const Vocabulario& vocabulario) {
  const Vocabulario::Claves claves = vocabulario.diccionario();
  std::vector<Correcciones::Cambio> propuestas;
  for (const Correcciones::Cambio& c : vistos) {
    const std::string k = clave(c);
    // Counted before any filter, so repeats within one call add up, and a proposal left unanswered
    // returns at each later sighting.
    const std::int64_t vistas = ++cuentas[k];
    const bool yaLoHace = Vocabulario::reemplazar(c.oido, claves) == c.escrito;
    const bool rechazada = std::find(rechazadas.begin(), rechazadas.end(), k) != rechazadas.end();
    const bool propuesta = std::find(propuestas.begin(), propuestas.end(), c) != propuestas.end();
    if (vistas >= Correcciones::veces && !yaLoHace && !rechazada && !propuesta) propuestas.push_back(c);
  }
  return propuestas;
}

void Aprendizaje::rechazar(const Correcciones::Cambio& cambio) {
  const std::string k = clave(cambio);
  cuentas.erase(k);
  // Later sightings start a new count from zero, so it is this list that keeps anotar from
  // proposing the replacement again.
  if (std::find(rechazadas.begin(), rechazadas.end(), k) == rechazadas.end()) rechazadas.push_back(k);
}

void Aprendizaje::aceptar(const Correcciones::Cambio& cambio, Vocabulario& vocabulario) {
  cuentas.erase(clave(cambio));
  const auto termino = std::find_if(vocabulario.terminos.begin(), vocabulario.terminos.end(),
                                    [&](const Termino& t) { return t.escrito == cambio.escrito; });
  if (termino == vocabulario.terminos.end()) {
    vocabulario.poner(cambio.escrito, {cambio.oido});
  } else if (std::find(termino->comoSeOye.begin(), termino->comoSeOye.end(), cambio.oido) == termino->comoSeOye.end()) {
    termino->comoSeOye.push_back(cambio.oido);
  }
}

FicheroCifrado<Aprendizaje> Aprendizaje::almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado) {
  return FicheroCifrado<Aprendizaje>(carpeta / "correcciones.sirel", std::move(cifrado));
}

}  // namespace sirel
