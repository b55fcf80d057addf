// One medicine card of the health records: what it is, what it is for, the dose and when it is
// taken, and whether a photo (of its box, say) is stored beside it. A plain value; identified
// in its list by `id`, which also names its photo file.
#pragma once

#include <string>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct Medicina {
  plataforma::base::Uuid id;
  std::string nombre;
  std::string paraQue;  // what it is taken for
  std::string dosis;    // as shown to the user
  std::string cuando;   // when it is taken, free text
  bool tieneFoto = false;

  friend bool operator==(const Medicina&, const Medicina&) = default;

  // Every key required with a value of its kind; a medicine that lacks one fails to decode,
  // and with it the whole list.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("medicina", campo("id", &Medicina::id), campo("nombre", &Medicina::nombre),
                                      campo("paraQue", &Medicina::paraQue), campo("dosis", &Medicina::dosis),
                                      campo("cuando", &Medicina::cuando), campo("tieneFoto", &Medicina::tieneFoto));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Medicina> : plataforma::json::HashPorCampos<sirel::Medicina> {};
