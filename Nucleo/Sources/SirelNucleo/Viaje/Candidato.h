// One place found by the application's map search, as the application describes it. A plain
// value: nothing is checked or trimmed when it is built; `sitio()` makes the saved place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

struct Candidato {
  std::string nombre;
  std::optional<std::string> direccion;
  std::optional<std::string> categoria;  // the map service's category words for the place
  std::optional<Coordenadas> coordenadas;
  std::optional<std::string> ciudad;
  std::optional<std::string> pais;
  std::optional<std::string> telefono;
  std::optional<std::string> web;

  Candidato() = default;
  explicit Candidato(std::string nombre_, std::optional<std::string> direccion_ = std::nullopt,
                     std::optional<std::string> categoria_ = std::nullopt,
                     std::optional<Coordenadas> coordenadas_ = std::nullopt,
                     std::optional<std::string> ciudad_ = std::nullopt, std::optional<std::string> pais_ = std::nullopt,
                     std::optional<std::string> telefono_ = std::nullopt,
                     std::optional<std::string> web_ = std::nullopt)
      : nombre(std::move(nombre_)), direccion(std::move(direccion_)), categoria(std::move(categoria_)),
        coordenadas(coordenadas_), ciudad(std::move(ciudad_)), pais(std::move(pais_)),
        telefono(std::move(telefono_)), web(std::move(web_)) {}

  // The kind its category names (BuscarSitio::tipo); computed on each call, never stored.
  TipoDeSitio tipo() const;

  // A new place for the candidate: a fresh random id, its kind, the name trimmed of white space
  // and line breaks, the address, phone and web as they are, the position only when it is
  // valid; nothing else. City and country stay out (they choose the destination).
  Sitio sitio() const;

  friend bool operator==(const Candidato&, const Candidato&) = default;

  // The field list the hash walks.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "candidato", campo("nombre", &Candidato::nombre), campo("direccion", &Candidato::direccion),
        campo("categoria", &Candidato::categoria), campo("coordenadas", &Candidato::coordenadas),
        campo("ciudad", &Candidato::ciudad), campo("pais", &Candidato::pais), campo("telefono", &Candidato::telefono),
        campo("web", &Candidato::web));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Candidato> : plataforma::json::HashPorCampos<sirel::Candidato> {};
