// The journal's shelf: folders of blogs and the blogs that gather entries. An entry names its
// blog (EntradaDeDiario::blog), a blog names at most one folder, a folder holds nothing itself.
//
// JSON objects keyed by the field names, decoded strictly: only a blog's "carpeta" may be
// missing; everything else missing fails with Fallo<ErrorJSON>::faltaClave.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Comparador.h"
#include "Plataforma/tiempo/Fecha.h"

namespace sirel {

struct BlogDeDiario {
  plataforma::base::Uuid id;
  std::string nombre;
  std::optional<plataforma::base::Uuid> carpeta;  // absent: in no folder
  plataforma::tiempo::Fecha creado;               // the key of the blog order

  friend bool operator==(const BlogDeDiario&, const BlogDeDiario&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("blog", campo("id", &BlogDeDiario::id), campo("nombre", &BlogDeDiario::nombre),
                                      campo("carpeta", &BlogDeDiario::carpeta),
                                      campo("creado", &BlogDeDiario::creado));
  }
};

struct CarpetaDeDiario {
  plataforma::base::Uuid id;
  std::string nombre;

  friend bool operator==(const CarpetaDeDiario&, const CarpetaDeDiario&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("carpeta", campo("id", &CarpetaDeDiario::id),
                                      campo("nombre", &CarpetaDeDiario::nombre));
  }
};

struct EstanteriaDeDiario {
  std::vector<CarpetaDeDiario> carpetas;  // stored order: the last one saved at the end
  std::vector<BlogDeDiario> blogs;        // every blog, filed or not, in stored order

  // The order folders are shown in: the file browser's (numeric runs by value, tertiary
  // strength) in the process's locale.
  static plataforma::texto::Comparador ordenDeCarpetas();

  // The blogs whose folder is `carpeta` (absent: the blogs in no folder), latest `creado`
  // first; equal dates keep their stored order.
  std::vector<BlogDeDiario> blogsEn(const std::optional<plataforma::base::Uuid>& carpeta) const;
  // Every folder ascending by name under `orden`; names that compare equal keep stored order.
  std::vector<CarpetaDeDiario> carpetasOrdenadas(const plataforma::texto::Comparador& orden = ordenDeCarpetas()) const;

  friend bool operator==(const EstanteriaDeDiario&, const EstanteriaDeDiario&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("estanteria", campo("carpetas", &EstanteriaDeDiario::carpetas),
                                      campo("blogs", &EstanteriaDeDiario::blogs));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::BlogDeDiario> : plataforma::json::HashPorCampos<sirel::BlogDeDiario> {};
template <>
struct std::hash<sirel::CarpetaDeDiario> : plataforma::json::HashPorCampos<sirel::CarpetaDeDiario> {};
template <>
struct std::hash<sirel::EstanteriaDeDiario> : plataforma::json::HashPorCampos<sirel::EstanteriaDeDiario> {};
