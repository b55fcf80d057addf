#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

#include <utility>

namespace sirel {
namespace {

using Tramos = PiezasFoto::Tramos;

// Lines from this size on are walked twice.
constexpr std::size_t kLarga = 4096;

// The places of the pieces that `cortar` finds: those of `igual` itself while they are the
// same (folding an ASCII line moves no piece, and a line of plain words has words for tokens),
// so that equal lists are kept once. A long line is walked first to count its pieces and see
// whether they are `igual`'s, so that its own list is allocated once at its size (a growing list
// holds its old and its new storage at once).
template <typename Cortar>
std::shared_ptr<const Tramos> tramos(Cortar cortar, const std::shared_ptr<const Tramos>& igual, bool larga) {
  if (larga) {
    std::size_t cuantos = 0;
    bool comoIgual = static_cast<bool>(igual);
    cortar([&](TextoFoto::Tramo t) {
      comoIgual = comoIgual && cuantos < igual->size() && (*igual)[cuantos] == t;
      ++cuantos;
      return true;
    });
    if (comoIgual && cuantos == igual->size()) return igual;
    auto propios = std::make_shared<Tramos>();
    propios->reserve(cuantos);
    cortar([&](TextoFoto::Tramo t) {
      propios->push_back(t);
      return true;
    });
    return propios;
  }
  std::size_t iguales = 0;
  std::shared_ptr<Tramos> propios;
  cortar([&](TextoFoto::Tramo t) {
    if (!propios) {
      if (igual && iguales < igual->size() && (*igual)[iguales] == t) {
        ++iguales;
        return true;
      }
      propios = igual ? std::make_shared<Tramos>(igual->begin(), igual->begin() + static_cast<std::ptrdiff_t>(iguales))
                      : std::make_shared<Tramos>();
    }
    propios->push_back(t);
    return true;
  });
  if (propios) return propios;
  if (igual && iguales == igual->size()) return igual;
  return igual ? std::make_shared<Tramos>(igual->begin(), igual->begin() + static_cast<std::ptrdiff_t>(iguales))
               : std::make_shared<Tramos>();
}

}  // namespace

LineaFoto::LineaFoto(std::string linea) : texto(std::move(linea)), doblada(TextoFoto::doblar(texto)) {
  const bool larga = texto.size() >= kLarga || doblada.size() >= kLarga;
  const auto deFichas = tramos([&](const auto& poner) { TextoFoto::fichasEn(texto, poner); }, nullptr, larga);
  const auto deDobladas =
      tramos([&](const auto& poner) { TextoFoto::fichasEn(doblada, poner); }, deFichas, larga);
  const auto dePalabras =
      tramos([&](const auto& poner) { TextoFoto::palabrasDeDobladoEn(doblada, poner); }, deDobladas, larga);
  fichas = PiezasFoto(deFichas, &texto);
  fichasDobladas = PiezasFoto(deDobladas, &doblada);
  palabras = PiezasFoto(dePalabras, &doblada);
}

LineaFoto::LineaFoto(const LineaFoto& otra)
    : texto(otra.texto),
      doblada(otra.doblada),
      palabras(otra.palabras.tramos(), &doblada),
      fichas(otra.fichas.tramos(), &texto),
      fichasDobladas(otra.fichasDobladas.tramos(), &doblada) {}

LineaFoto::LineaFoto(LineaFoto&& otra) noexcept
    : texto(std::move(otra.texto)),
      doblada(std::move(otra.doblada)),
      palabras(otra.palabras.tramos(), &doblada),
      fichas(otra.fichas.tramos(), &texto),
      fichasDobladas(otra.fichasDobladas.tramos(), &doblada) {}

LineaFoto& LineaFoto::operator=(const LineaFoto& otra) {
  if (this != &otra) *this = LineaFoto(otra);
  return *this;
}

LineaFoto& LineaFoto::operator=(LineaFoto&& otra) noexcept {
  if (this == &otra) return *this;
  texto = std::move(otra.texto);
  doblada = std::move(otra.doblada);
  palabras = PiezasFoto(otra.palabras.tramos(), &doblada);
  fichas = PiezasFoto(otra.fichas.tramos(), &texto);
  fichasDobladas = PiezasFoto(otra.fichasDobladas.tramos(), &doblada);
  return *this;
}

std::vector<LineaFoto> LineaFoto::de(std::string_view texto) {
  std::vector<std::string> lineas = TextoFoto::lineas(texto);
  std::vector<LineaFoto> salida;
  salida.reserve(lineas.size());
  for (std::string& linea : lineas) salida.emplace_back(std::move(linea));
  return salida;
}

std::vector<LineaFoto> LineaFoto::de(std::span<const std::string> lineas) {
  std::vector<LineaFoto> salida;
  salida.reserve(lineas.size());
  for (const std::string& linea : lineas) salida.emplace_back(linea);
  return salida;
}

}  // namespace sirel
