/*
 * Picks the language to speak by falling through three sources: the country's language, the last
 * one used, then porDefecto, and reports which one decided.
 */
#include "SirelNucleo/Viaje/IdiomaParaHablar.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/FrasesDeViaje.h"

namespace sirel {

IdiomaParaHablar::Eleccion IdiomaParaHablar::elegir(
    const std::optional<std::string>& pais, const std::optional<std::string>& ultimo,
    const std::function<std::optional<std::string>(std::string_view)>& idiomaDelPais) {
  if (pais) {
    const std::optional<std::string> etiqueta = idiomaDelPais(*pais);
    // Spanish never wins through the country: "MX" gives "es-ES", so the choice falls to the last
    // language or the default.
    if (etiqueta && !etiqueta->starts_with("es-")) return {*etiqueta, Motivo::pais};
  }
  if (ultimo && !ultimo->empty()) return {*ultimo, Motivo::ultimo};
  return {std::string(porDefecto), Motivo::defecto};
}

IdiomaParaHablar::Eleccion IdiomaParaHablar::elegir(const std::optional<std::string>& pais,
                                                     const std::optional<std::string>& ultimo) {
  return elegir(pais, ultimo, [](std::string_view codigo) -> std::optional<std::string> {
    const auto& mapa = FrasesDeViaje::idiomaPrincipal();
    const auto entrada = mapa.find(plataforma::texto::mayusculas(codigo));
    if (entrada == mapa.end()) return std::nullopt;
    return entrada->second;
  });
}

}  // namespace sirel
