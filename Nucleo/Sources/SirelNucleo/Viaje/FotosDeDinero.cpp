/*
 * Answers questions about a decoded currency catalogue and turns photo file names into addresses,
 * credit lines and cache names. A lookup goes from a code through CatalogoDeDinero::moneda to a
 * MonedaConFotos, whose queries filter piezas and set them against enCurso; FotosDeDinero offers
 * the same over one shared catalogue. Codes, values and file names pass through NFC before they
 * are compared, encoded or hashed, so composed and decomposed spellings of one text meet. Eviction
 * only works out which names must go; deleting the files is left to the caller.
 */
#include "SirelNucleo/Viaje/FotosDeDinero.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/texto/Comparador.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Recursos.h"
#include "SirelNucleo/Viaje/Sedes.h"

namespace sirel {

namespace texto = plataforma::texto;

std::string PiezaDeDinero::id() const { return std::string(kTiposDePieza.crudo(tipo)) + " " + valor; }

std::vector<PiezaDeDinero> MonedaConFotos::conFoto(TipoDePieza tipo) const {
  std::vector<PiezaDeDinero> r;
  for (const PiezaDeDinero& p : piezas)
    if (p.tipo == tipo) r.push_back(p);
  return r;
}

// The pictured values are gathered in a set, then the circulating ones are filtered against it:
// with 5, 10 and 20 in circulation and a piece for 10, the result is 5 and 20. A piece counts by
// being present, even when its fotos list is empty.
std::vector<std::string> MonedaConFotos::sinFoto(TipoDePieza tipo) const {
  if (!enCurso) return {};
  std::set<std::string, std::less<>> con;
  for (const PiezaDeDinero& p : piezas)
    if (p.tipo == tipo) con.insert(texto::nfc(p.valor));
  std::vector<std::string> r;
  for (const std::string& v : enCurso->valores(tipo))
    if (!con.contains(texto::nfc(v))) r.push_back(v);
  return r;
}

// Pieces count whether or not they circulate: pieces 10 and 500 with 5 and 10 in circulation give
// 2 + 1 = 3.
std::int64_t MonedaConFotos::cuantas(TipoDePieza tipo) const {
  return static_cast<std::int64_t>(conFoto(tipo).size() + sinFoto(tipo).size());
}

std::optional<std::string> MonedaConFotos::paginaOficial(TipoDePieza tipo) const {
  if (!oficial) return std::nullopt;
  const std::optional<std::string>& pedida = tipo == TipoDePieza::moneda ? oficial->monedas : oficial->billetes;
  const std::optional<std::string>& otra = tipo == TipoDePieza::moneda ? oficial->billetes : oficial->monedas;
  // The choice goes by presence alone: when the page of the asked kind is there but fails the
  // https check below, the result is nothing and the other page is not tried.
  const std::optional<std::string>& pagina = pedida ? pedida : otra;
  if (!pagina) return std::nullopt;
  const auto url = plataforma::red::Url::analizar(*pagina);
  if (!url || url->esquema() != std::optional<std::string_view>("https")) return std::nullopt;
  return *pagina;
}

TipoDePieza MonedaConFotos::abrirEn() const {
  const bool hayBillete =
      std::any_of(piezas.begin(), piezas.end(), [](const PiezaDeDinero& p) { return p.tipo == TipoDePieza::billete; });
  return hayBillete ? TipoDePieza::billete : TipoDePieza::moneda;
}

CatalogoDeDinero::Fichero CatalogoDeDinero::decodificar(std::string_view bytes) {
  return plataforma::json::decodificar<Fichero>(bytes);
}

// Only the argument is upper-cased, so "eur" finds "EUR" but the stored codes must already be in
// upper case. The pointer leads into fichero_ and is valid only as long as this catalogue.
const MonedaConFotos* CatalogoDeDinero::moneda(std::string_view codigo) const {
  const std::string buscado = texto::nfc(texto::mayusculas(codigo));
  for (const MonedaConFotos& m : fichero_.monedas)
    if (texto::nfc(m.codigo) == buscado) return &m;
  return nullptr;
}

// Gives the stored spelling of the code, not the caller's. The fallback is a constant and is not
// looked up in the catalogue.
std::string CatalogoDeDinero::inicial(std::string_view codigo) const {
  const MonedaConFotos* m = moneda(codigo);
  if (m != nullptr && !m->piezas.empty()) return m->codigo;
  return "EUR";
}

std::vector<std::string> CatalogoDeDinero::paraElegir(std::string_view primera, std::string_view locale) const {
  const std::string delante = texto::nfc(primera);
  std::vector<const MonedaConFotos*> resto;
  for (const MonedaConFotos& m : fichero_.monedas)
    if (texto::nfc(m.codigo) != delante) resto.push_back(&m);
  // Pointers are sorted instead of records, so no currency is copied with its pieces; the views
  // used as keys stay valid because fichero_ owns the names.
  texto::Comparador(locale).ordenar(resto, [](const MonedaConFotos* m) -> std::string_view { return m->nombre; });
  std::vector<std::string> r;
  r.reserve(resto.size() + 1);
  if (moneda(primera) != nullptr) r.emplace_back(primera);
  for (const MonedaConFotos* m : resto) r.push_back(m->codigo);
  return r;
}

const CatalogoDeDinero& FotosDeDinero::catalogo() {
  static const CatalogoDeDinero c(recursos::cargar("fotos-dinero", CatalogoDeDinero::decodificar,
                                                   "Falta o está mal Viaje/Recursos/fotos-dinero.json"));
  return c;
}

std::vector<std::string> FotosDeDinero::paraElegir(std::string_view primera) {
  return catalogo().paraElegir(primera, texto::localeActual());
}

std::optional<std::int64_t> FotosDeDinero::vecina(std::int64_t posicion, std::int64_t de, std::int64_t paso) {
  std::int64_t suma = 0;
  // The sum is checked before the range because signed overflow is undefined. With de = 3,
  // position 2 and step 1 give 3, hence nothing, while step -1 gives 1; a de of zero or less
  // accepts no position.
  if (__builtin_add_overflow(posicion, paso, &suma)) return std::nullopt;
  if (suma < 0 || suma >= de) return std::nullopt;
  return suma;
}

const std::string& FotosDeDinero::avisoSinFotos() {
  static const std::string t =
      texto::traducir(texto::kDominioNucleo, "No hay fotos libres de los billetes ni de las monedas de esta moneda.");
  return t;
}

const std::string& FotosDeDinero::avisoSinBilletes() {
  static const std::string t = texto::traducir(texto::kDominioNucleo, "No hay fotos libres de sus billetes.");
  return t;
}

const std::string& FotosDeDinero::avisoSinMonedas() {
  static const std::string t = texto::traducir(texto::kDominioNucleo, "No hay fotos libres de sus monedas.");
  return t;
}

std::string FotosDeDinero::codificado(std::string_view fichero) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string nombre = texto::nfc(fichero);
  std::string r;
  // Three characters per byte is the worst case, when the whole name is escaped.
  r.reserve(nombre.size() * 3);
  for (const char c : nombre) {
    // Where char is signed, bytes from 0x80 up would be negative and the shift below would index
    // outside kHex.
    const auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      r += '_';
    } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
               b == '_' || b == '~') {
      r += c;
    } else {
      // High half first: "é" is the bytes C3 A9 in NFC and becomes "%C3%A9".
      r += '%';
      r += kHex[b >> 4];
      r += kHex[b & 0x0F];
    }
  }
  return r;
}

std::string FotosDeDinero::direccion(std::string_view fichero, std::int64_t ancho) {
  return std::string(sedes::kCommons) + "/wiki/Special:FilePath/" + codificado(fichero) +
         "?width=" + std::to_string(ancho);
}

std::string FotosDeDinero::pagina(std::string_view fichero) {
  return std::string(sedes::kCommons) + "/wiki/File:" + codificado(fichero);
}

std::string FotosDeDinero::credito(const FotoDeDinero& foto) { return credito(foto, catalogo().fichero().fuente); }

std::string FotosDeDinero::credito(const FotoDeDinero& foto, std::string_view fuente) {
  static constexpr std::string_view kPunto = " \u00B7 ";
  const std::string autor = texto::recortarEspacios(foto.autor);
  std::string r;
  if (!autor.empty()) r += "Foto: " + autor + std::string(kPunto);
  r += "Licencia: " + foto.licencia;
  r += kPunto;
  r += fuente;
  return r;
}

namespace {

// Writes the first 16 bytes of the digest as two digits each, high half first, which gives 32
// characters. The names of cached files depend on this form, so changing it orphans the files
// already stored.
std::string resumen32(std::string_view texto) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto digest = plataforma::cripto::sha256(
      plataforma::base::VistaDeBytes(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()));
  std::string r;
  r.reserve(32);
  for (std::size_t i = 0; i < 16; ++i) {
    r += kHex[digest[i] >> 4];
    r += kHex[digest[i] & 0x0F];
  }
  return r;
}

}  // namespace

// The width is part of the hashed text so that the grid and large sizes of one photo, "500|a.jpg"
// and "1280|a.jpg", get separate files.
std::string FotosDeDinero::nombreEnCache(std::string_view fichero, std::int64_t ancho) {
  return resumen32(std::to_string(ancho) + "|" + texto::nfc(fichero)) + ".img";
}

// The word in front takes the place of the width, so this text never equals one hashed by
// nombreEnCache, which starts with a number.
std::string FotosDeDinero::nombreDentro(std::string_view fichero) {
  return resumen32("dentro|" + texto::nfc(fichero));
}

// Sizes 50, 80 and 40, oldest first, with a tope of 100 start at 170: the first goes (120 left),
// the second goes (40 left) and the third stays.
std::vector<std::string> FotosDeDinero::aBorrar(const std::vector<Guardada>& guardadas, std::int64_t tope) {
  std::int64_t total = 0;
  for (const Guardada& g : guardadas)
    if (__builtin_add_overflow(total, g.bytes, &total)) total = std::numeric_limits<std::int64_t>::max();
  struct Orden {
    double usado;
    std::string nombre;  // NFC
    // Leads back to the entry in guardadas, for its size and its name as given.
    std::size_t i;
  };
  std::vector<Orden> orden;
  orden.reserve(guardadas.size());
  for (std::size_t i = 0; i < guardadas.size(); ++i)
    orden.push_back({guardadas[i].usado, texto::nfc(guardadas[i].nombre), i});
  std::stable_sort(orden.begin(), orden.end(), [](const Orden& a, const Orden& b) {
    // NaN compares false with every number, which would break the strict weak ordering that
    // stable_sort requires, so it is settled before the times are compared. Two NaN entries fall
    // through to the name.
    const bool an = std::isnan(a.usado), bn = std::isnan(b.usado);
    if (an != bn) return bn;  // a number before a NaN
    if (!an && a.usado != b.usado) return a.usado < b.usado;
    return a.nombre < b.nombre;  // UTF-8 byte order is code point order
  });
  std::vector<std::string> r;
  for (const Orden& o : orden) {
    if (total <= tope) continue;
    // The caller's own spelling is returned, not the NFC form, so that it matches the file that
    // was reported.
    r.push_back(guardadas[o.i].nombre);
    if (__builtin_sub_overflow(total, guardadas[o.i].bytes, &total)) total = std::numeric_limits<std::int64_t>::max();
  }
  return r;
}

}  // namespace sirel
