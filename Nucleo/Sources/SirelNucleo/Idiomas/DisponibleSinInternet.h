// Which offline pieces of one language the device has, as the caller found out, and the words
// for the missing ones.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sirel {

struct DisponibleSinInternet {
  bool vozATexto = false;     // offline speech recognition
  bool traduccion = false;    // offline translation
  bool vozDeLectura = false;  // an offline reading voice

  bool completo() const { return vozATexto && traduccion && vozDeLectura; }
  // "entender la voz", "traducir", "leer en voz alta", for each piece missing, in that order.
  std::vector<std::string> falta() const;

  friend bool operator==(const DisponibleSinInternet&, const DisponibleSinInternet&) = default;
};

}  // namespace sirel

template <>
struct std::hash<sirel::DisponibleSinInternet> {
  std::size_t operator()(const sirel::DisponibleSinInternet& d) const noexcept;
};
