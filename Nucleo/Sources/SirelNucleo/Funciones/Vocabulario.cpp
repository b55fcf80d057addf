/*
 * Replaces heard forms in a text by the user's written forms, and lists those written forms as
 * hints. diccionario turns the terms into a map of folded keys, cambios walks the words of a text
 * asking casa for the longest match from where it stands, and reemplazar splices the results in.
 * Map keys and text windows are both made by joining the normal field of the words from
 * Palabras::trocear, and matching depends on both sides doing the same.
 */
#include "SirelNucleo/Funciones/Vocabulario.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;

constexpr std::size_t kVentanaMaxima = 4;

std::string claveDe(std::string_view forma) {
  std::string clave;
  for (const PalabraEnTexto& p : Palabras::trocear(forma)) clave += p.normal;
  return clave;
}

bool soloEspacios(std::string_view texto) {
  // Also true for an empty stretch, so two words that touch can share a window.
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c == ' '; });
}

}  // namespace

void Vocabulario::poner(std::string_view escrito, const std::vector<std::string>& comoSeOye) {
  std::string limpio = unicode::recortarEspacios(escrito);
  if (limpio.empty()) return;
  std::vector<std::string> oidos;
  for (const std::string& forma : comoSeOye) {
    std::string f = unicode::recortarEspacios(forma);
    if (!f.empty()) oidos.push_back(std::move(f));
  }
  terminos.push_back({plataforma::base::Uuid::nuevo(), std::move(limpio), std::move(oidos)});
}

void Vocabulario::quitar(const plataforma::base::Uuid& id) {
  std::erase_if(terminos, [&](const Termino& t) { return t.id == id; });
}

Vocabulario::Claves Vocabulario::diccionario() const {
  Claves claves;
  for (const Termino& t : terminos) {
    // terminos is public and can be filled without poner, so the form is trimmed again here.
    const std::string escrito = unicode::recortarBlancos(t.escrito);
    if (escrito.empty()) continue;
    const auto poner = [&](std::string_view forma) {
      std::string clave = claveDe(forma);
      if (!clave.empty()) claves.insert_or_assign(std::move(clave), escrito);
    };
    // The written form is a key too, so "cadiz" becomes "Cádiz" without any heard form.
    poner(escrito);
    for (const std::string& forma : t.comoSeOye) poner(forma);
  }
  return claves;
}

std::optional<std::pair<std::size_t, std::string>> Vocabulario::casa(const std::vector<PalabraEnTexto>& palabras,
                                                                     std::size_t desde, std::string_view texto,
                                                                     const Claves& claves) {
  // Caps desde at the size, so a position past the end leaves zero words rather than a huge
  // wrapped number.
  const std::size_t quedan = palabras.size() - std::min(desde, palabras.size());
  // The longest window whose words stand apart by spaces alone.
  std::size_t largo = 0;
  while (largo < std::min(kVentanaMaxima, quedan) &&
         (largo == 0 || soloEspacios(texto.substr(palabras[desde + largo - 1].rango.fin,
                                                  palabras[desde + largo].rango.inicio -
                                                      palabras[desde + largo - 1].rango.fin)))) {
    ++largo;
  }
  std::string clave;
  std::array<std::size_t, kVentanaMaxima> finDeClave{};  // the key's length after each word of the window
  for (std::size_t k = 0; k < largo; ++k) {
    clave += palabras[desde + k].normal;
    finDeClave[k] = clave.size();
  }
  // For "ca diz hoy" the key is "cadizhoy" with ends 2, 5 and 8; if that is no key, cutting at 5
  // gives "cadiz", a match of 2 words. Going from long to short lets a longer term win over one it
  // begins with.
  for (std::size_t n = largo; n > 0; --n) {
    clave.resize(finDeClave[n - 1]);  // shorter each time: no copy of the key
    const auto hallada = claves.find(clave);
    if (hallada != claves.end()) return std::make_pair(n, hallada->second);
  }
  return std::nullopt;
}

std::vector<Vocabulario::Reemplazo> Vocabulario::cambios(std::string_view texto, const Claves& claves) {
  std::vector<Reemplazo> reemplazos;
  const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto);
  for (std::size_t i = 0; i < palabras.size();) {
    if (auto hallada = casa(palabras, i, texto, claves)) {
      const auto& [n, escrito] = *hallada;
      reemplazos.push_back({{palabras[i].rango.inicio, palabras[i + n - 1].rango.fin}, std::move(escrito)});
      i += n;
    } else {
      ++i;
    }
  }
  return reemplazos;
}

std::string Vocabulario::reemplazar(std::string_view texto, const Claves& claves) {
  if (claves.empty()) return std::string(texto);
  std::string salida;
  std::size_t hecho = 0;
  // In "voy a ca diz hoy" the match covers bytes 6 to 12: "voy a " is copied, "Cádiz" added, and
  // the tail starts at 12. Ranges refer to the original text, so inserted words are not searched
  // again.
  for (const Reemplazo& r : cambios(texto, claves)) {
    salida.append(texto.substr(hecho, r.rango.inicio - hecho));
    salida += r.escrito;
    hecho = r.rango.fin;
  }
  salida.append(texto.substr(hecho));
  return salida;
}

// Builds the map anew on each call; for many texts, call diccionario once and pass its result to
// reemplazar.
std::string Vocabulario::corregir(std::string_view texto) const { return reemplazar(texto, diccionario()); }

std::vector<std::string> Vocabulario::pistas() const {
  std::vector<std::string> lista;
  std::unordered_set<std::string> vistas;
  for (const Termino& t : terminos) {
    std::string escrito = unicode::recortarEspacios(t.escrito);
    if (escrito.empty()) continue;
    // The folded form decides what is a repeat, while the form as written is what goes out.
    if (vistas.insert(unicode::plegar(escrito)).second) lista.push_back(std::move(escrito));
  }
  return lista;
}

std::string Vocabulario::pistaParaWhisper() const {
  const std::vector<std::string> lista = pistas();
  if (lista.empty()) return {};
  std::string pista;
  for (const std::string& p : lista) pista += (pista.empty() ? "" : ", ") + p;
  return pista + ".";
}

FicheroCifrado<Vocabulario> Vocabulario::almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado) {
  return FicheroCifrado<Vocabulario>(carpeta / "vocabulario.sirel", std::move(cifrado));
}

}  // namespace sirel
