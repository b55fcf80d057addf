#include "Plataforma/texto/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "Plataforma/texto/IcuInterno.h"
#include "Plataforma/texto/Tandas.h"

// ICU's UTF macros use C casts.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace plataforma::texto {
namespace {

constexpr char32_t kReemplazo = 0xFFFD;

int32_t largoDe(std::string_view t) { return static_cast<int32_t>(t.size()); }

using interno::roto;

icu::UnicodeString desdeUtf8(std::string_view texto) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), largoDe(texto)));
}

std::string aUtf8(const icu::UnicodeString& texto) {
  std::string salida;
  texto.toUTF8String(salida);
  return salida;
}

const icu::Normalizer2& normalizador(bool compuesto) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* n =
      compuesto ? icu::Normalizer2::getNFCInstance(error) : icu::Normalizer2::getNFDInstance(error);
  if (U_FAILURE(error) || n == nullptr) roto("normaliser", error);
  return *n;
}

icu::UnicodeString normalizado(const icu::UnicodeString& texto, bool compuesto) {
  UErrorCode error = U_ZERO_ERROR;
  icu::UnicodeString salida = normalizador(compuesto).normalize(texto, error);
  if (U_FAILURE(error)) roto("normalising", error);
  return salida;
}

icu::BreakIterator& iteradorDeCaracteres() {
  return interno::iteradorDelHilo<icu::BreakIterator::createCharacterInstance>();
}

// The byte offset of the first code point of `texto` that `quitar` keeps; ill-formed bytes are
// always kept.
template <typename Quitar>
int32_t primeroQueQueda(std::string_view texto, Quitar quitar) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  int32_t inicio = 0;
  while (inicio < n) {
    int32_t i = inicio;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !quitar(c)) break;
    inicio = i;
  }
  return inicio;
}

template <typename Quitar>
std::string recortar(std::string_view texto, Quitar quitar) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t inicio = primeroQueQueda(texto, quitar);
  int32_t fin = largoDe(texto);
  while (fin > inicio) {
    int32_t i = fin;
    UChar32 c;
    U8_PREV(s, 0, i, c);
    if (c < 0 || !quitar(c)) break;
    fin = i;
  }
  return std::string(texto.substr(static_cast<std::size_t>(inicio), static_cast<std::size_t>(fin - inicio)));
}

}  // namespace

bool esUtf8(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

std::string conReemplazos(std::string_view texto) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  std::string salida;
  int32_t copiado = 0;  // what comes before this is in `salida` already
  for (int32_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const int32_t inicio = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c >= 0) continue;
    if (salida.empty()) salida.reserve(texto.size() + 16);
    salida.append(texto.data() + copiado, static_cast<std::size_t>(inicio - copiado));
    salida += "\xEF\xBF\xBD";
    copiado = i;
  }
  if (copiado == 0) return std::string(texto);
  salida.append(texto.data() + copiado, static_cast<std::size_t>(n - copiado));
  return salida;
}

std::string recortarEspacios(std::string_view texto) {
  return recortar(texto, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; });
}

std::string recortarBlancos(std::string_view texto) {
  return recortar(texto, [](UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; });
}

namespace {

bool soloAscii(std::string_view texto) {
  for (char c : texto)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool esAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

namespace {

// Below U+0300 (ASCII, the Latin letters, IPA, the spacing modifiers) no code point extends,
// prepends or joins in a character: each is a character by itself, only "\r\n" excepted. So is
// every fold of one of them a fold by itself (no mark is left to reorder or compose).
constexpr UChar32 kLatino = 0x300;

// How many characters caracteresPorTandas hands on at a time.
constexpr std::size_t kTanda = 4096;

// The code point of `texto` that starts at byte `i`, when well-formed and below kLatino; its end
// in `fin`.
bool latinoEn(std::string_view texto, int32_t i, int32_t& fin, UChar32& c) {
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  U8_NEXT(s, i, largoDe(texto), c);
  fin = i;
  return c >= 0 && c < kLatino;
}

// Where the characters found go: kept in a list that, once it holds `tope` of them, is handed to
// `tanda` and emptied (or, without `tanda`, ends the walk).
class Lote {
 public:
  Lote(std::size_t tope, const std::function<bool(std::span<const Rango>)>* tanda) : tope_(tope), tanda_(tanda) {}

  // Adds one character; false when the walk is to stop.
  bool poner(std::size_t inicio, std::size_t fin) {
    rangos_.push_back({inicio, fin});
    return !lleno() || pasar();
  }
  bool lleno() const { return rangos_.size() >= tope_; }
  // Hands what is kept to `tanda`; false when the walk is to stop.
  bool pasar() {
    if (tanda_ == nullptr) return false;
    const bool seguir = rangos_.empty() || (*tanda_)(rangos_);
    rangos_.clear();
    return seguir;
  }
  std::vector<Rango>& rangos() { return rangos_; }

 private:
  std::size_t tope_;
  const std::function<bool(std::span<const Rango>)>* tanda_;
  std::vector<Rango> rangos_;
};

// Whether every code point of `texto` is well-formed and below kLatino.
bool todoLatino(std::string_view texto) {
  const int32_t n = largoDe(texto);
  for (int32_t i = 0, fin = 0; i < n; i = fin) {
    UChar32 c;
    if (!latinoEn(texto, i, fin, c)) return false;
  }
  return true;
}

// The characters of `texto`, every code point in it below kLatino, from `desde` on; false when
// the walk is to stop.
bool caracteresLatinos(std::string_view texto, std::size_t desde, Lote& lote) {
  const int32_t n = largoDe(texto);
  for (int32_t i = 0, fin = 0; i < n; i = fin) {
    UChar32 c;
    latinoEn(texto, i, fin, c);
    if (c == '\r' && fin < n && texto[static_cast<std::size_t>(fin)] == '\n') ++fin;
    if (!lote.poner(desde + static_cast<std::size_t>(i), desde + static_cast<std::size_t>(fin))) return false;
  }
  return true;
}

// The characters of `texto` by ICU, from `desde` on; false when the walk is to stop. The
// iterator is let go before each full list is handed on (`tanda` may split text itself), and
// taken again from the last boundary, where a fresh walk finds the same boundaries.
bool caracteresPorICU(std::string_view texto, std::size_t desde, Lote& lote) {
  if (todoLatino(texto)) return caracteresLatinos(texto, desde, lote);
  std::size_t hecho = 0;
  while (hecho < texto.size()) {
    const std::string_view resto = texto.substr(hecho);
    bool lleno = false;
    {
      icu::BreakIterator& iterador = iteradorDeCaracteres();
      const interno::Recorrido recorrido(iterador, resto);
      int32_t anterior = iterador.first();
      for (int32_t limite = iterador.next(); limite != icu::BreakIterator::DONE && !lleno; limite = iterador.next()) {
        lote.rangos().push_back(
            {desde + hecho + static_cast<std::size_t>(anterior), desde + hecho + static_cast<std::size_t>(limite)});
        anterior = limite;
        lleno = lote.lleno();
      }
      hecho += static_cast<std::size_t>(anterior);
    }
    if (lleno && !lote.pasar()) return false;
  }
  return true;
}

// The characters of `texto` from the first on, into `lote`, until it stops the walk; `entero`
// when the walk is expected to go to the end.
void recorrerCaracteres(std::string_view texto, Lote& lote, bool entero) {
  if (texto.empty()) return;
  // Boundaries come back as 32-bit offsets.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    roto("text too long to split", U_INDEX_OUTOFBOUNDS_ERROR);
  }
  // Latin text (Spanish above all) splits in one walk.
  if (entero && todoLatino(texto)) {
    caracteresLatinos(texto, 0, lote);
    return;
  }
  // Between two ASCII characters there is always a boundary, except inside "\r\n"; and since
  // nothing joins across an ASCII character, the stretches between such boundaries split alone.
  // Only the stretches that hold other bytes go to ICU.
  const auto cortaAntes = [&](std::size_t i) {
    return esAscii(texto[i - 1]) && esAscii(texto[i]) && !(texto[i - 1] == '\r' && texto[i] == '\n');
  };
  std::size_t inicio = 0;
  bool soloAsciiHastaAqui = esAscii(texto[0]);
  for (std::size_t i = 1; i <= texto.size(); ++i) {
    if (i < texto.size() && !cortaAntes(i)) {
      soloAsciiHastaAqui = soloAsciiHastaAqui && esAscii(texto[i]);
      continue;
    }
    const bool seguir = soloAsciiHastaAqui ? lote.poner(inicio, i)  // one ASCII character, or "\r\n"
                                           : caracteresPorICU(texto.substr(inicio, i - inicio), inicio, lote);
    if (!seguir) return;
    inicio = i;
    if (i < texto.size()) soloAsciiHastaAqui = esAscii(texto[i]);
  }
}

}  // namespace

namespace {

// The characters of `texto` from the first on, stopping once there are more than `cuantos` of
// them (all of them when there are no more).
std::vector<Rango> caracteresHasta(std::string_view texto, std::size_t cuantos) {
  Lote lote(cuantos == SIZE_MAX ? SIZE_MAX : cuantos + 1, nullptr);
  lote.rangos().reserve(std::min(texto.size(), cuantos < texto.size() ? cuantos + 8 : texto.size()));
  recorrerCaracteres(texto, lote, cuantos >= texto.size());
  return std::move(lote.rangos());
}

}  // namespace

std::vector<Rango> caracteres(std::string_view texto) { return caracteresHasta(texto, SIZE_MAX); }

void caracteresPorTandas(std::string_view texto, const std::function<bool(std::span<const Rango>)>& tanda) {
  Lote lote(kTanda, &tanda);
  lote.rangos().reserve(kTanda);
  recorrerCaracteres(texto, lote, false);
  lote.pasar();
}

char32_t primerPunto(std::string_view texto) {
  if (texto.empty()) return kReemplazo;
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = static_cast<int32_t>(texto.size() < 4 ? texto.size() : 4);
  int32_t i = 0;
  UChar32 c;
  U8_NEXT(s, i, n, c);
  return c < 0 ? kReemplazo : static_cast<char32_t>(c);
}

bool esAlfabetico(char32_t punto) { return u_hasBinaryProperty(static_cast<UChar32>(punto), UCHAR_ALPHABETIC) != 0; }

bool esNumerico(char32_t punto) {
  return u_getIntPropertyValue(static_cast<UChar32>(punto), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool esEspacio(char32_t punto) { return u_isUWhiteSpace(static_cast<UChar32>(punto)); }

bool esBlanco(char32_t punto) {
  return punto == U'\t' || u_charType(static_cast<UChar32>(punto)) == U_SPACE_SEPARATOR;
}

namespace {

using interno::plegarPorICU;

// The folds of the code points below kLatino, built once by the general folding.
const std::vector<std::string>& plegadosLatinos() {
  static const std::vector<std::string> tabla = [] {
    std::vector<std::string> t;
    t.reserve(kLatino);
    for (UChar32 c = 0; c < kLatino; ++c) {
      uint8_t bytes[U8_MAX_LENGTH];
      int32_t largo = 0;
      U8_APPEND_UNSAFE(bytes, largo, c);
      t.push_back(plegarPorICU(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(largo))));
    }
    return t;
  }();
  return tabla;
}

}  // namespace

std::string plegar(std::string_view texto) {
  if (soloAscii(texto)) {  // ASCII folds to its small letters and has no marks
    std::string plegado(texto);
    for (char& c : plegado)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return plegado;
  }
  // Spanish words fold one code point at a time, without ICU.
  std::string plegado;
  plegado.reserve(texto.size());
  const int32_t n = largoDe(texto);
  int32_t i = 0;
  for (int32_t fin = 0; i < n; i = fin) {
    UChar32 c;
    if (!latinoEn(texto, i, fin, c)) break;
    if (c < 0x80)
      plegado += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    else
      plegado += plegadosLatinos()[static_cast<std::size_t>(c)];
  }
  if (i == n) return plegado;
  return plegarPorICU(texto);
}

namespace interno {

std::string plegarPorICU(std::string_view texto) {
  // Decomposed and without its marks before folding: folded first, the iota subscript U+0345
  // would become a letter.
  const icu::UnicodeString descompuesto = normalizado(desdeUtf8(texto), false);
  icu::UnicodeString sinMarcas;
  for (int32_t i = 0; i < descompuesto.length();) {
    const UChar32 c = descompuesto.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) sinMarcas.append(c);
    i += U16_LENGTH(c);
  }
  sinMarcas.foldCase(U_FOLD_CASE_DEFAULT);
  return aUtf8(normalizado(sinMarcas, true));
}

}  // namespace interno

std::string minusculasSinDiacriticos(std::string_view texto) {
  if (soloAscii(texto)) {  // ASCII has nothing to decompose
    std::string salida(texto);
    for (char& c : salida)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return salida;
  }
  const icu::UnicodeString descompuesto = normalizado(desdeUtf8(texto), false);
  icu::UnicodeString sinMarcas;
  for (int32_t i = 0; i < descompuesto.length();) {
    const UChar32 c = descompuesto.char32At(i);
    if (c < 0x0300 || c > 0x036F) sinMarcas.append(c);
    i += U16_LENGTH(c);
  }
  sinMarcas.toLower(icu::Locale::getRoot());
  return aUtf8(sinMarcas);
}

std::string minusculas(std::string_view texto) {
  icu::UnicodeString s = desdeUtf8(texto);
  s.toLower(icu::Locale::getRoot());
  return aUtf8(s);
}

std::string mayusculas(std::string_view texto) {
  // ICU's root locale changes nothing in ASCII but a to z: codes and keys skip the conversions.
  if (std::all_of(texto.begin(), texto.end(), esAscii)) {
    std::string salida(texto);
    for (char& c : salida)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return salida;
  }
  icu::UnicodeString s = desdeUtf8(texto);
  s.toUpper(icu::Locale::getRoot());
  return aUtf8(s);
}

namespace {

// The first character of `texto` is one ASCII byte (an ASCII byte before another, but "\r\n").
bool empiezaEnAsciiSolo(std::string_view texto) {
  if (texto.empty() || !esAscii(texto[0])) return false;
  return texto.size() == 1 || (esAscii(texto[1]) && !(texto[0] == '\r' && texto[1] == '\n'));
}

}  // namespace

std::string primeraEnMayuscula(std::string_view texto) {
  if (empiezaEnAsciiSolo(texto)) {
    std::string salida(texto);
    if (salida[0] >= 'a' && salida[0] <= 'z') salida[0] = static_cast<char>(salida[0] - 'a' + 'A');
    return salida;
  }
  const auto lista = caracteresHasta(texto, 0);
  if (lista.empty()) return {};
  return mayusculas(lista.front().en(texto)) + std::string(texto.substr(lista.front().fin));
}

std::string primeraEnMinuscula(std::string_view texto) {
  if (empiezaEnAsciiSolo(texto)) {
    std::string salida(texto);
    if (salida[0] >= 'A' && salida[0] <= 'Z') salida[0] = static_cast<char>(salida[0] - 'A' + 'a');
    return salida;
  }
  const auto lista = caracteresHasta(texto, 0);
  if (lista.empty()) return {};
  return minusculas(lista.front().en(texto)) + std::string(texto.substr(lista.front().fin));
}

std::string nfc(std::string_view texto) { return aUtf8(normalizado(desdeUtf8(texto), true)); }

std::string nfd(std::string_view texto) { return aUtf8(normalizado(desdeUtf8(texto), false)); }

base::BytesSecretos nfcSecreto(std::string_view texto) {
  struct Borrada {
    std::string texto;
    ~Borrada() { base::detalle::borrar(texto.data(), texto.size()); }
  } normal{nfc(texto)};
  return base::secretoDe(normal.texto);
}

std::size_t contarCaracteres(std::string_view texto) { return caracteres(texto).size(); }

bool igualesCanonicamente(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (!esUtf8(a) || !esUtf8(b)) return false;
  return nfd(a) == nfd(b);
}

// --- Compatibility forms and cuts by character ----------------------------------------------

std::string nfkc(std::string_view texto) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(error);
  if (U_FAILURE(error) || n == nullptr) roto("compatibility normaliser", error);
  icu::UnicodeString salida = n->normalize(desdeUtf8(texto), error);
  if (U_FAILURE(error)) roto("normalising", error);
  return aUtf8(salida);
}

std::string primerosCaracteres(std::string_view texto, std::size_t n) {
  const auto lista = caracteresHasta(texto, n);
  if (lista.size() <= n) return std::string(texto);
  return std::string(texto.substr(0, lista[n].inicio));
}

// --- Symbols, and trimming by class ---------------------------------------------------------

bool esSimbolo(char32_t punto) { return (U_GET_GC_MASK(static_cast<UChar32>(punto)) & U_GC_S_MASK) != 0; }

std::string recortarSi(std::string_view texto, bool (*quitar)(char32_t)) {
  return recortar(texto, [quitar](UChar32 c) { return quitar(static_cast<char32_t>(c)); });
}

std::string_view sinDelanteSi(std::string_view texto, bool (*quitar)(char32_t)) {
  const int32_t inicio = primeroQueQueda(texto, [quitar](UChar32 c) { return quitar(static_cast<char32_t>(c)); });
  return texto.substr(static_cast<std::size_t>(inicio));
}

}  // namespace plataforma::texto

// --- Punctuation, letter case and cutting at white space -------------------------------------

namespace plataforma::texto {

bool esPuntuacion(char32_t punto) {
  return (U_GET_GC_MASK(static_cast<UChar32>(punto)) & U_GC_P_MASK) != 0;
}

bool esAlfanumerico(char32_t punto) {
  return (U_GET_GC_MASK(static_cast<UChar32>(punto)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool esLetraONumero(char32_t punto) {
  return (U_GET_GC_MASK(static_cast<UChar32>(punto)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool esMayuscula(char32_t punto) { return u_isUUppercase(static_cast<UChar32>(punto)) != 0; }
bool esMinuscula(char32_t punto) { return u_isULowercase(static_cast<UChar32>(punto)) != 0; }

std::string recortarPuntuacion(std::string_view texto) {
  return recortar(texto, [](UChar32 c) { return esPuntuacion(static_cast<char32_t>(c)); });
}

std::string recortarNoAlfanumericos(std::string_view texto) {
  return recortar(texto, [](UChar32 c) { return !esAlfanumerico(static_cast<char32_t>(c)); });
}

std::vector<std::string_view> trocearEnEspacios(std::string_view texto) {
  std::vector<std::string_view> piezas;
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const int32_t n = largoDe(texto);
  int32_t inicio = -1;
  piezas.reserve(std::min<std::size_t>(texto.size() / 2 + 1, 64));
  for (int32_t i = 0; i < n;) {
    const int32_t aqui = i;
    UChar32 c = s[i];
    if (c < 0x80)
      ++i;
    else
      U8_NEXT(s, i, n, c);
    const bool espacio = c >= 0 && (c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : u_isUWhiteSpace(c) != 0);
    if (espacio && inicio >= 0) {
      piezas.push_back(texto.substr(static_cast<std::size_t>(inicio), static_cast<std::size_t>(aqui - inicio)));
      inicio = -1;
    } else if (!espacio && inicio < 0) {
      inicio = aqui;
    }
  }
  if (inicio >= 0) piezas.push_back(texto.substr(static_cast<std::size_t>(inicio)));
  return piezas;
}

Rango caracterAntesDe(std::string_view texto, std::size_t fin) {
  if (fin == 0 || fin > texto.size()) roto("no character before that position", U_INDEX_OUTOFBOUNDS_ERROR);
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    roto("text too long to split", U_INDEX_OUTOFBOUNDS_ERROR);
  }
  // An ASCII character other than a line break, with ASCII (or nothing) on both sides, is a
  // character by itself: no ASCII character extends, prepends or joins.
  const char antes = texto[fin - 1];
  if (esAscii(antes) && antes != '\r' && antes != '\n' && (fin == 1 || esAscii(texto[fin - 2])) &&
      (fin == texto.size() || esAscii(texto[fin]))) {
    return {fin - 1, fin};
  }
  // So is any code point below kLatino but a line break, between two such code points (or at
  // an end of the text): the accented letters of Spanish.
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto alFinal = static_cast<int32_t>(fin);
  int32_t inicio = alFinal;
  UChar32 c;
  U8_PREV(s, 0, inicio, c);
  int32_t finDelPunto = 0;
  if (c != '\r' && c != '\n' && latinoEn(texto, inicio, finDelPunto, c) && finDelPunto == alFinal) {
    bool solo = true;
    if (inicio > 0) {
      int32_t i = inicio;
      UChar32 previo;
      U8_PREV(s, 0, i, previo);
      solo = previo >= 0 && previo < kLatino;
    }
    if (solo && fin < texto.size()) {
      int32_t siguienteFin = 0;
      UChar32 siguiente;
      solo = latinoEn(texto, alFinal, siguienteFin, siguiente);
    }
    if (solo) return {static_cast<std::size_t>(inicio), fin};
  }
  icu::BreakIterator& iterador = iteradorDeCaracteres();
  const interno::Recorrido recorrido(iterador, texto);
  const int32_t hasta = iterador.following(static_cast<int32_t>(fin - 1));
  const int32_t desde = iterador.preceding(hasta);
  return {static_cast<std::size_t>(desde), static_cast<std::size_t>(hasta)};
}

std::size_t largoUtf16(std::string_view texto) {
  std::size_t unidades = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(texto.data());
  const auto n = static_cast<int32_t>(texto.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    unidades += c > 0xFFFF ? 2 : 1;
  }
  return unidades;
}

std::optional<std::size_t> byteDeUtf16(std::string_view texto, std::size_t unidades) {
  return BytesDeUtf16(texto).byte(unidades);
}

std::optional<std::size_t> BytesDeUtf16::byte(std::size_t unidades) {
  if (unidades < unidad_) byte_ = unidad_ = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(texto_.data());
  const auto n = static_cast<int32_t>(texto_.size());
  while (unidad_ < unidades && byte_ < texto_.size()) {
    if (s[byte_] < 0x80) {
      ++byte_;
      ++unidad_;
      continue;
    }
    auto i = static_cast<int32_t>(byte_);
    UChar32 c;
    U8_NEXT(s, i, n, c);
    const std::size_t ancho = c > 0xFFFF ? 2 : 1;
    if (unidad_ + ancho > unidades) break;  // inside this code point's surrogate pair
    byte_ = static_cast<std::size_t>(i);
    unidad_ += ancho;
  }
  if (unidad_ == unidades) return byte_;
  return std::nullopt;
}

}  // namespace plataforma::texto

namespace plataforma::texto {

namespace {

// The code points of `texto`, one at a time and in order, to `cada`, until it returns false.
template <typename Cada>
void recorrerPuntos(std::string_view texto, Cada cada) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(texto.data());
  const std::int32_t n = largoDe(texto);
  std::int32_t i = 0;
  while (i < n) {
    const std::int32_t desde = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (!cada(Punto{{static_cast<std::size_t>(desde), static_cast<std::size_t>(i)},
                    c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c)}))
      return;
  }
}

}  // namespace

std::vector<Punto> puntos(std::string_view texto) {
  std::vector<Punto> todos;
  recorrerPuntos(texto, [&](const Punto& p) {
    todos.push_back(p);
    return true;
  });
  return todos;
}

void puntosPorTandas(std::string_view texto, const std::function<bool(std::span<const Punto>)>& tanda) {
  std::vector<Punto> lote;
  lote.reserve(kTanda);
  bool seguir = true;
  recorrerPuntos(texto, [&](const Punto& p) {
    lote.push_back(p);
    if (lote.size() < kTanda) return true;
    seguir = tanda(lote);
    lote.clear();
    return seguir;
  });
  if (seguir && !lote.empty()) tanda(lote);
}

}  // namespace plataforma::texto
