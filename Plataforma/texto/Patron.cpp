#include "Plataforma/texto/Patron.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "Plataforma/texto/IcuInterno.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {

// ICU documents RegexPattern as safe to share between threads; matchers are not, so each
// search makes its own.
struct Patron::Compilado {
  std::unique_ptr<icu::RegexPattern> patron;
};

namespace {

// `texto` in UTF-16, which ICU's matcher reads fastest: each ill-formed stretch (each maximal
// subpart) one U+FFFD. Texts of at most INT32_MAX bytes.
icu::UnicodeString enUtf16(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  icu::UnicodeString unidades;
  char16_t* destino = unidades.getBuffer(n > 0 ? n : 1);  // never more units than bytes
  if (destino == nullptr) throw std::bad_alloc();
  int32_t j = 0;
  for (int32_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      destino[j++] = s[i++];
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) c = 0xFFFD;
    U16_APPEND_UNSAFE(destino, j, c);
  }
  unidades.releaseBuffer(j);
  return unidades;
}

// Calls `hallado(buscador, aByte)` for each match until it returns false; `aByte` turns the
// matcher's positions into byte offsets of the text (nothing when one does not map).
template <typename F>
void recorrer(const icu::RegexPattern& patron, std::string_view texto, std::size_t desde, F&& hallado) {
  if (desde > texto.size()) return;
  UErrorCode error = U_ZERO_ERROR;
  auto buscar = [&](icu::RegexMatcher& buscador, auto&& aByte) {
    while (buscador.find(error) && U_SUCCESS(error)) {
      if (!hallado(buscador, aByte)) return;
    }
  };
  if (texto.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    const icu::UnicodeString utf16 = enUtf16(texto);
    const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(utf16, error));
    if (U_FAILURE(error) || !buscador) return;
    if (desde > 0) {
      // enUtf16 counts units as largoUtf16 does, and `desde` is a code point boundary.
      buscador->region(static_cast<int64_t>(largoUtf16(texto.substr(0, desde))), utf16.length(), error);
      if (U_FAILURE(error)) return;
    }
    // A match never splits a surrogate pair.
    BytesDeUtf16 bytes(texto);
    buscar(*buscador, [&](int64_t unidad) { return bytes.byte(static_cast<std::size_t>(unidad)); });
    return;
  }
  // Texts too long for UTF-16 positions in 32 bits are read as UTF-8, more slowly; positions
  // are then byte offsets already.
  interno::TextoUtf8 utf8(texto);
  const std::unique_ptr<icu::RegexMatcher> buscador(patron.matcher(error));
  if (U_FAILURE(error) || !buscador) return;
  buscador->reset(utf8.get());
  if (desde > 0) {
    buscador->region(static_cast<int64_t>(desde), static_cast<int64_t>(texto.size()), error);
    if (U_FAILURE(error)) return;
  }
  buscar(*buscador, [](int64_t byte) { return std::optional<std::size_t>(static_cast<std::size_t>(byte)); });
}

// The current match's whole stretch, or nothing when a position does not map.
template <typename A>
std::optional<Rango> rangoDe(icu::RegexMatcher& buscador, A& aByte) {
  UErrorCode error = U_ZERO_ERROR;
  const int64_t inicio = buscador.start64(error);
  const int64_t fin = buscador.end64(error);
  if (U_FAILURE(error) || inicio < 0 || fin < inicio) return std::nullopt;
  const std::optional<std::size_t> desde = aByte(inicio);
  const std::optional<std::size_t> hasta = aByte(fin);
  if (!desde || !hasta) return std::nullopt;
  return Rango{*desde, *hasta};
}

// The current match with its groups. Positions are converted in rising order, so that one
// match costs one walk of its stretch however its groups nest.
template <typename A>
std::optional<Patron::Coincidencia> coincidenciaDe(icu::RegexMatcher& buscador, A& aByte) {
  UErrorCode error = U_ZERO_ERROR;
  const int32_t n = buscador.groupCount();
  std::vector<int64_t> extremos;  // start and end of group 0 to n, -1 when it took no part
  extremos.reserve(2 * static_cast<std::size_t>(n + 1));
  for (int32_t g = 0; g <= n; ++g) {
    extremos.push_back(buscador.start64(g, error));
    extremos.push_back(buscador.end64(g, error));
  }
  if (U_FAILURE(error) || extremos[0] < 0) return std::nullopt;
  std::vector<int64_t> orden;
  for (int64_t e : extremos)
    if (e >= 0) orden.push_back(e);
  std::sort(orden.begin(), orden.end());
  orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
  std::vector<std::size_t> bytes(orden.size());
  for (std::size_t i = 0; i < orden.size(); ++i) {
    const std::optional<std::size_t> b = aByte(orden[i]);
    if (!b) return std::nullopt;
    bytes[i] = *b;
  }
  auto byteDe = [&](int64_t e) {
    return bytes[static_cast<std::size_t>(std::lower_bound(orden.begin(), orden.end(), e) - orden.begin())];
  };
  Patron::Coincidencia c{Rango{byteDe(extremos[0]), byteDe(extremos[1])}, {}};
  c.grupos.reserve(static_cast<std::size_t>(n));
  for (int32_t g = 1; g <= n; ++g) {
    const int64_t inicio = extremos[2 * static_cast<std::size_t>(g)];
    const int64_t fin = extremos[2 * static_cast<std::size_t>(g) + 1];
    if (inicio < 0 || fin < inicio)
      c.grupos.emplace_back();
    else
      c.grupos.emplace_back(Rango{byteDe(inicio), byteDe(fin)});
  }
  return c;
}

}  // namespace

std::optional<Patron> Patron::compilar(std::string_view expresion, Mayusculas mayusculas) {
  if (!esUtf8(expresion)) return std::nullopt;
  UErrorCode error = U_ZERO_ERROR;
  UParseError donde{};
  auto compilado = std::make_shared<Compilado>();
  compilado->patron.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(expresion.data(), static_cast<int32_t>(expresion.size()))),
      mayusculas == Mayusculas::ignorar ? UREGEX_CASE_INSENSITIVE : 0, donde, error));
  if (U_FAILURE(error) || !compilado->patron) return std::nullopt;
  return Patron(std::move(compilado));
}

std::vector<Rango> Patron::coincidencias(std::string_view texto) const {
  std::vector<Rango> rangos;
  recorrer(*compilado_->patron, texto, 0, [&](icu::RegexMatcher& buscador, auto& aByte) {
    const std::optional<Rango> r = rangoDe(buscador, aByte);
    if (!r) return false;
    rangos.push_back(*r);
    return true;
  });
  return rangos;
}

bool Patron::aparece(std::string_view texto) const {
  bool visto = false;
  recorrer(*compilado_->patron, texto, 0, [&](icu::RegexMatcher&, auto&) {
    visto = true;
    return false;
  });
  return visto;
}

std::optional<Patron::Coincidencia> Patron::primera(std::string_view texto, std::size_t desde) const {
  std::optional<Coincidencia> hallada;
  recorrer(*compilado_->patron, texto, desde, [&](icu::RegexMatcher& buscador, auto& aByte) {
    hallada = coincidenciaDe(buscador, aByte);
    return false;
  });
  return hallada;
}

std::vector<Patron::Coincidencia> Patron::todas(std::string_view texto, std::size_t desde) const {
  std::vector<Coincidencia> halladas;
  recorrer(*compilado_->patron, texto, desde, [&](icu::RegexMatcher& buscador, auto& aByte) {
    std::optional<Coincidencia> c = coincidenciaDe(buscador, aByte);
    if (!c) return false;
    halladas.push_back(std::move(*c));
    return true;
  });
  return halladas;
}

std::string Patron::reemplazar(std::string_view texto, std::string_view reemplazo) const {
  std::string salida;
  salida.reserve(texto.size());
  std::size_t hecho = 0;
  for (const Coincidencia& c : todas(texto)) {
    salida.append(texto.substr(hecho, c.todo.inicio - hecho));
    for (std::size_t i = 0; i < reemplazo.size(); ++i) {
      const char ch = reemplazo[i];
      if (ch == '\\' && i + 1 < reemplazo.size()) {
        salida.push_back(reemplazo[++i]);
      } else if (ch == '$' && i + 1 < reemplazo.size() && reemplazo[i + 1] >= '0' && reemplazo[i + 1] <= '9') {
        const auto g = static_cast<std::size_t>(reemplazo[++i] - '0');
        if (g == 0)
          salida.append(texto.substr(c.todo.inicio, c.todo.fin - c.todo.inicio));
        else if (g <= c.grupos.size() && c.grupos[g - 1])
          salida.append(texto.substr(c.grupos[g - 1]->inicio, c.grupos[g - 1]->fin - c.grupos[g - 1]->inicio));
      } else {
        salida.push_back(ch);
      }
    }
    hecho = c.todo.fin;
  }
  salida.append(texto.substr(hecho));
  return salida;
}

}  // namespace plataforma::texto
