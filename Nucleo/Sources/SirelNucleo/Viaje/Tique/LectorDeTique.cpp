/*
 * Reads a receipt's text into its concept, total, currency and day. leer first builds a
 * LineasDeTique, which cuts and folds the text once and works out the amounts of each line; total,
 * moneda and concepto then go over those same lines. The total is found before the currency,
 * because its line is the first place the currency is looked for. The word lists decide which
 * lines announce a total, which are barred from giving one and which cannot be the concept.
 */
#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"

#include <array>

#include "Plataforma/texto/Tandas.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/DineroDePaises.h"
#include "SirelNucleo/Viaje/Foto/FechasFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"
#include "SirelNucleo/Viaje/Tique/ImporteDeTique.h"

namespace sirel::LectorDeTique {
namespace {

namespace unicode = plataforma::texto;

constexpr std::size_t kLineasDeConcepto = 5;
constexpr std::size_t kLargoDeConcepto = 60;

// The words of `entrada`, split at its spaces, from palabras[i] on.
template <typename Palabras>
bool enFila(const Palabras& palabras, std::size_t i, std::string_view entrada) {
  for (std::size_t desde = 0;; ++i) {
    const std::size_t espacio = entrada.find(' ', desde);
    const std::string_view parte = entrada.substr(desde, espacio == std::string_view::npos ? espacio : espacio - desde);
    // The bounds test comes first, so an entry with more words than are left fails here instead of
    // reading past the end. "a pagar" matches at i only when palabras[i] is "a" and palabras[i +
    // 1] is "pagar".
    if (i >= palabras.size() || palabras[i] != parte) return false;
    if (espacio == std::string_view::npos) return true;
    desde = espacio + 1;
  }
}

// Whether an entry's words stand whole and in a row among `palabras`, as " entry " would inside
// " w1 w2 … ". An entry whose first word is nowhere in `doblado`, the folded text the words
// are pieces of, is not looked for word by word.
template <typename Palabras>
bool tieneEn(const Palabras& palabras, Lista lista, std::optional<std::string_view> doblado = std::nullopt) {
  for (const std::string_view entrada : lista) {
    // For a one-word entry find gives npos and substr takes it whole. A hit only says the entry is
    // worth trying, as "total" also lies inside "subtotal"; the loop below decides on whole words.
    if (doblado && doblado->find(entrada.substr(0, entrada.find(' '))) == std::string_view::npos) continue;
    for (std::size_t i = 0; i < palabras.size(); ++i)
      if (enFila(palabras, i, entrada)) return true;
  }
  return false;
}

}  // namespace

Lista cabecera() {
  // Static, so the span returned stays valid after the call; the same holds for the two lists
  // below.
  static constexpr std::array<std::string_view, 16> lista = {
      "factura", "ticket", "tique",        "recibo",     "receipt", "invoice", "nif", "cif",
      "tel",     "fecha",  "date",         "simplificada", "bienvenido", "welcome", "www", "http"};
  return lista;
}

Lista totales() {
  static constexpr std::array<std::string_view, 9> lista = {"total", "importe", "a pagar", "amount",     "summe",
                                                            "gesamt", "totale", "montant", "balance due"};
  return lista;
}

// These words win over those of totales: a line "Total IVA 3,10" has a word of both lists and is
// passed over by total.
Lista fuera() {
  static constexpr std::array<std::string_view, 22> lista = {
      "subtotal", "sub total", "sub-total", "base",   "iva",      "tax",   "vat",       "mwst",
      "tva",      "efectivo",  "entregado", "cambio", "change",   "cash",  "tendered",  "propina",
      "tip",      "articulos", "items",     "unidades", "descuento", "discount"};
  return lista;
}

const std::unordered_set<std::string>& codigos() {
  static const std::unordered_set<std::string> conjunto = [] {
    std::unordered_set<std::string> c;
    for (const auto& [codigo, nombre] : DineroDePaises::fichero().nombresDeMoneda) c.insert(codigo);
    return c;
  }();
  return conjunto;
}

LineaDeTique::LineaDeTique(const LineaFoto& l) : linea(&l) {
  for (const std::string_view ficha : l.fichas) {
    auto v = ImporteDeTique::valor(ficha);
    if (!v) continue;
    // The first of equal amounts is the one total() takes.
    if (ImporteDeTique::conCentimos(ficha) && (!mayorConCentimos || *v > *mayorConCentimos)) mayorConCentimos = *v;
    // Moved only after the comparison above has read it. From the tokens "2", "9,50" and "3,00",
    // ultimo ends as 3.00 and mayorConCentimos as 9.50.
    ultimo = std::move(v);
  }
}

LineasDeTique::LineasDeTique(std::string_view texto) : fotos(LineaFoto::de(texto)) {
  lineas.reserve(fotos.size());
  // Each line keeps a pointer into `fotos`, which is declared first and so is already filled here.
  // It must not grow afterwards, since a reallocation would leave those pointers dangling.
  for (const LineaFoto& l : fotos) lineas.emplace_back(l);
}

DatosDeTique leer(std::string_view texto, DiaDeFoto hoy) {
  const LineasDeTique tique(texto);
  const std::span<const LineaDeTique> lineas = tique.lineas;
  DatosDeTique datos;
  auto [cantidad, lineaDelTotal] = total(lineas);
  datos.cantidad = std::move(cantidad);
  // A receipt may name two currencies, so the one beside the total goes first. The index can be
  // that of the line after the total word, when the amount was printed there.
  if (lineaDelTotal) datos.moneda = moneda(lineas.subspan(*lineaDelTotal, 1));
  if (!datos.moneda) datos.moneda = moneda(lineas);
  datos.concepto = concepto(lineas);
  if (const auto primero = FechasFoto::desdeHasta(tique.fotos, hoy).first) datos.dia = dia(*primero);
  return datos;
}

bool tiene(std::string_view linea, Lista lista) { return tieneEn(TextoFoto::palabras(linea), lista); }
// Takes the words and folded text kept in the line, so the repeated checks of total and concepto
// do not fold it again.
bool tiene(const LineaDeTique& linea, Lista lista) {
  return tieneEn(linea.linea->palabras, lista, linea.linea->doblada);
}

std::vector<Importe> importes(std::string_view linea) {
  std::vector<Importe> salida;
  for (const std::string& ficha : TextoFoto::fichas(linea))
    if (auto v = ImporteDeTique::valor(ficha)) salida.push_back({std::move(*v), ImporteDeTique::conCentimos(ficha)});
  return salida;
}

std::pair<std::optional<Decimal>, std::optional<std::size_t>> total(std::span<const LineaDeTique> lineas) {
  std::optional<Decimal> mejor;
  std::optional<std::size_t> deLinea;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (!tiene(lineas[i], totales()) || tiene(lineas[i], fuera())) continue;
    std::size_t de = i;
    // A line "TOTAL" with "23,40" alone below it takes its amount from the line below, and `de`
    // then names that line.
    if (!lineas[i].ultimo && i + 1 < lineas.size() && !tiene(lineas[i + 1], fuera())) de = i + 1;
    if (!lineas[de].ultimo) continue;
    const Decimal& candidato = *lineas[de].ultimo;
    // Starting from zero keeps a total of 0,00 from being taken, and the strict comparison keeps
    // the earlier of two equal amounts.
    if (candidato > (mejor ? *mejor : Decimal())) {
      mejor = candidato;
      deLinea = de;
    }
  }
  if (mejor) return {mejor, deLinea};
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const std::optional<Decimal>& suyo = lineas[i].mayorConCentimos;
    // `mejor` is empty when this loop starts, so the first amount with cents is taken whatever its
    // size, even 0,00. The word search stands last so that it runs only for a line that would beat
    // the best so far.
    if (!suyo || (mejor && !(*suyo > *mejor)) || tiene(lineas[i], fuera())) continue;
    mejor = suyo;
    deLinea = i;
  }
  return {mejor, deLinea};
}

std::optional<std::string> moneda(std::span<const LineaDeTique> lineas) {
  const auto& conjunto = codigos();
  // Every line is searched for a code before any symbol is tried: "USD" on the last line beats "€"
  // on the first.
  for (const LineaDeTique& l : lineas)
    for (const std::string_view ficha : l.linea->fichas)
      if (std::string codigo(ficha); conjunto.count(codigo)) return codigo;
  // Within one line the order of the symbol table decides, not the position: "$5 €3" gives EUR.
  for (const LineaDeTique& l : lineas)
    for (const auto& [simbolo, codigo] : ImporteDeTique::simbolos())
      if (l.linea->texto.find(simbolo) != std::string::npos) return std::string(codigo);
  return std::nullopt;
}

std::optional<std::string> concepto(std::span<const LineaDeTique> lineas) {
  for (std::size_t i = 0; i < lineas.size() && i < kLineasDeConcepto; ++i) {
    const LineaDeTique& l = lineas[i];
    const std::string& texto = l.linea->texto;
    std::size_t letras = 0;
    std::size_t caracteres = 0;
    unicode::caracteresPorTandas(texto, [&](std::span<const unicode::Rango> tanda) {
      caracteres += tanda.size();
      for (const unicode::Rango& r : tanda)
        if (unicode::esAlfabetico(unicode::primerPunto(r.en(texto)))) ++letras;
      return true;
    });
    // Doubling the letters avoids a division that rounds down: 3 letters among 6 characters pass,
    // 3 among 7 do not.
    if (letras <= 2 || letras * 2 < caracteres) continue;
    // Any readable amount rules the line out, even a plain number: a shop name followed by the
    // token "24" is not taken as the concept.
    if (tiene(l, cabecera()) || tiene(l, totales()) || l.ultimo) continue;
    return unicode::primerosCaracteres(l.linea->texto, kLargoDeConcepto);
  }
  return std::nullopt;
}

std::optional<DiaDeFoto> dia(std::string_view momento) {
  const std::string primeros = unicode::primerosCaracteres(momento, 10);
  std::vector<std::int64_t> numeros;
  std::size_t inicio = 0;
  while (inicio <= primeros.size()) {
    // Without a further "-" the piece runs to the end of the text. For "2024-05-17" the last piece
    // is 8 to 10, and `inicio` becomes 11, which ends the loop.
    const std::size_t guion = std::min(primeros.find('-', inicio), primeros.size());
    if (guion > inicio)
      if (const auto n = TextoFoto::entero(std::string_view(primeros).substr(inicio, guion - inicio))) numeros.push_back(*n);
    inicio = guion + 1;
  }
  if (numeros.size() != 3) return std::nullopt;
  return DiaDeFoto::real(numeros[0], numeros[1], numeros[2]);
}

}  // namespace sirel::LectorDeTique
