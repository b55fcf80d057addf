#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"

#include <array>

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

std::string rellenar(std::span<const std::string> palabras) {
  std::string salida = " ";
  for (const std::string& palabra : palabras) {
    salida += palabra;
    salida += ' ';
  }
  return salida;
}

bool tieneEn(const std::string& relleno, Lista lista) {
  for (const std::string_view entrada : lista) {
    // " entry " inside " w1 w2 … ": the entry's words, whole and in a row.
    for (std::size_t en = relleno.find(entrada); en != std::string::npos; en = relleno.find(entrada, en + 1))
      if (en > 0 && relleno[en - 1] == ' ' && en + entrada.size() < relleno.size() && relleno[en + entrada.size()] == ' ')
        return true;
  }
  return false;
}

std::vector<Importe> importesDe(std::span<const std::string> fichas) {
  std::vector<Importe> salida;
  for (const std::string& ficha : fichas)
    if (auto v = ImporteDeTique::valor(ficha)) salida.push_back({std::move(*v), ImporteDeTique::conCentimos(ficha)});
  return salida;
}

}  // namespace

Lista cabecera() {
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

LineaDeTique::LineaDeTique(const LineaFoto& l)
    : linea(&l), relleno(rellenar(l.palabras)), importes(importesDe(l.fichas)) {}

LineasDeTique::LineasDeTique(std::string_view texto) : fotos(LineaFoto::de(texto)) {
  lineas.reserve(fotos.size());
  for (const LineaFoto& l : fotos) lineas.emplace_back(l);
}

DatosDeTique leer(std::string_view texto, DiaDeFoto hoy) {
  const LineasDeTique tique(texto);
  const std::span<const LineaDeTique> lineas = tique.lineas;
  DatosDeTique datos;
  auto [cantidad, lineaDelTotal] = total(lineas);
  datos.cantidad = std::move(cantidad);
  if (lineaDelTotal) datos.moneda = moneda(lineas.subspan(*lineaDelTotal, 1));
  if (!datos.moneda) datos.moneda = moneda(lineas);
  datos.concepto = concepto(lineas);
  if (const auto primero = FechasFoto::desdeHasta(tique.fotos, hoy).first) datos.dia = dia(*primero);
  return datos;
}

bool tiene(std::string_view linea, Lista lista) { return tieneEn(rellenar(TextoFoto::palabras(linea)), lista); }
bool tiene(const LineaDeTique& linea, Lista lista) { return tieneEn(linea.relleno, lista); }

std::vector<Importe> importes(std::string_view linea) { return importesDe(TextoFoto::fichas(linea)); }

std::pair<std::optional<Decimal>, std::optional<std::size_t>> total(std::span<const LineaDeTique> lineas) {
  std::optional<Decimal> mejor;
  std::optional<std::size_t> deLinea;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (!tiene(lineas[i], totales()) || tiene(lineas[i], fuera())) continue;
    std::size_t de = i;
    if (lineas[i].importes.empty() && i + 1 < lineas.size() && !tiene(lineas[i + 1], fuera())) de = i + 1;
    if (lineas[de].importes.empty()) continue;
    const Decimal& candidato = lineas[de].importes.back().valor;
    if (candidato > (mejor ? *mejor : Decimal())) {
      mejor = candidato;
      deLinea = de;
    }
  }
  if (mejor) return {mejor, deLinea};
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (tiene(lineas[i], fuera())) continue;
    for (const Importe& importe : lineas[i].importes) {
      if (!importe.conCentimos || (mejor && !(importe.valor > *mejor))) continue;
      mejor = importe.valor;
      deLinea = i;
    }
  }
  return {mejor, deLinea};
}

std::optional<std::string> moneda(std::span<const LineaDeTique> lineas) {
  const auto& conjunto = codigos();
  for (const LineaDeTique& l : lineas)
    for (const std::string& ficha : l.linea->fichas)
      if (conjunto.count(ficha)) return ficha;
  for (const LineaDeTique& l : lineas)
    for (const auto& [simbolo, codigo] : ImporteDeTique::simbolos())
      if (l.linea->texto.find(simbolo) != std::string::npos) return std::string(codigo);
  return std::nullopt;
}

std::optional<std::string> concepto(std::span<const LineaDeTique> lineas) {
  for (std::size_t i = 0; i < lineas.size() && i < kLineasDeConcepto; ++i) {
    const LineaDeTique& l = lineas[i];
    std::size_t letras = 0;
    const auto caracteres = unicode::caracteres(l.linea->texto);
    for (const unicode::Rango& r : caracteres)
      if (unicode::esAlfabetico(unicode::primerPunto(r.en(l.linea->texto)))) ++letras;
    if (letras <= 2 || letras * 2 < caracteres.size()) continue;
    if (tiene(l, cabecera()) || tiene(l, totales()) || !l.importes.empty()) continue;
    return unicode::primerosCaracteres(l.linea->texto, kLargoDeConcepto);
  }
  return std::nullopt;
}

std::optional<DiaDeFoto> dia(std::string_view momento) {
  const std::string primeros = unicode::primerosCaracteres(momento, 10);
  std::vector<std::int64_t> numeros;
  std::size_t inicio = 0;
  while (inicio <= primeros.size()) {
    const std::size_t guion = std::min(primeros.find('-', inicio), primeros.size());
    if (guion > inicio)
      if (const auto n = TextoFoto::entero(std::string_view(primeros).substr(inicio, guion - inicio))) numeros.push_back(*n);
    inicio = guion + 1;
  }
  if (numeros.size() != 3) return std::nullopt;
  return DiaDeFoto::real(numeros[0], numeros[1], numeros[2]);
}

}  // namespace sirel::LectorDeTique
