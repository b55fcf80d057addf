// The journal's two records: one dated entry and the reference to one of its attachments,
// whose bytes live in a sealed file of their own (AlmacenDeDiario).
//
// JSON objects keyed by the field names. Decoding is strict: every non-optional field must be
// present (Fallo<ErrorJSON>::faltaClave otherwise), an attachment kind outside the three texts
// fails with valorNoValido; absent optionals are left out when writing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct AdjuntoDeDiario {
  enum class Tipo { foto, video, voz };

  plataforma::base::Uuid id;  // also names the attachment's file
  Tipo tipo = Tipo::foto;
  std::optional<double> duracion;  // as the application measures it; never read here

  AdjuntoDeDiario() = default;
  AdjuntoDeDiario(plataforma::base::Uuid id_, Tipo tipo_, std::optional<double> duracion_ = std::nullopt)
      : id(id_), tipo(tipo_), duracion(duracion_) {}

  friend bool operator==(const AdjuntoDeDiario&, const AdjuntoDeDiario&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("adjunto", campo("id", &AdjuntoDeDiario::id),
                                      campo("tipo", &AdjuntoDeDiario::tipo),
                                      campo("duracion", &AdjuntoDeDiario::duracion));
  }
};

inline constexpr auto kTiposDeAdjunto = plataforma::json::casos<AdjuntoDeDiario::Tipo>(
    {{AdjuntoDeDiario::Tipo::foto, "foto"}, {AdjuntoDeDiario::Tipo::video, "video"}, {AdjuntoDeDiario::Tipo::voz, "voz"}});
constexpr const auto& casosDe(AdjuntoDeDiario::Tipo) { return kTiposDeAdjunto; }

struct EntradaDeDiario {
  plataforma::base::Uuid id;
  plataforma::tiempo::Fecha fecha;  // the journal's only sort key
  std::string titulo;
  std::string texto;  // line feeds separate its paragraphs
  std::string lugar;
  std::optional<std::string> pais;        // never read here
  std::vector<AdjuntoDeDiario> adjuntos;  // in their shown order
  std::optional<plataforma::base::Uuid> blog;

  EntradaDeDiario() = default;
  EntradaDeDiario(plataforma::base::Uuid id_, plataforma::tiempo::Fecha fecha_, std::string titulo_,
                  std::string texto_, std::string lugar_, std::optional<std::string> pais_,
                  std::vector<AdjuntoDeDiario> adjuntos_, std::optional<plataforma::base::Uuid> blog_ = std::nullopt)
      : id(id_),
        fecha(fecha_),
        titulo(std::move(titulo_)),
        texto(std::move(texto_)),
        lugar(std::move(lugar_)),
        pais(std::move(pais_)),
        adjuntos(std::move(adjuntos_)),
        blog(blog_) {}
  // The same without a country: `pais` absent, as `blog` is unless given.
  EntradaDeDiario(plataforma::base::Uuid id_, plataforma::tiempo::Fecha fecha_, std::string titulo_,
                  std::string texto_, std::string lugar_, std::vector<AdjuntoDeDiario> adjuntos_,
                  std::optional<plataforma::base::Uuid> blog_ = std::nullopt)
      : EntradaDeDiario(id_, fecha_, std::move(titulo_), std::move(texto_), std::move(lugar_), std::nullopt,
                        std::move(adjuntos_), blog_) {}

  // No title and no text once trimmed of white space and line breaks, and no attachment; the
  // place, country, blog and date do not count.
  bool estaVacia() const;

  friend bool operator==(const EntradaDeDiario&, const EntradaDeDiario&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "entrada", campo("id", &EntradaDeDiario::id), campo("fecha", &EntradaDeDiario::fecha),
        campo("titulo", &EntradaDeDiario::titulo), campo("texto", &EntradaDeDiario::texto),
        campo("lugar", &EntradaDeDiario::lugar), campo("pais", &EntradaDeDiario::pais),
        campo("adjuntos", &EntradaDeDiario::adjuntos), campo("blog", &EntradaDeDiario::blog));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::AdjuntoDeDiario> : plataforma::json::HashPorCampos<sirel::AdjuntoDeDiario> {};
template <>
struct std::hash<sirel::EntradaDeDiario> : plataforma::json::HashPorCampos<sirel::EntradaDeDiario> {};
