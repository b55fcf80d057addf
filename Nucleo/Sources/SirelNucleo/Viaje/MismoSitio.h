// Whether a place is already among the saved ones: the one rule that saving a found place and
// merging a received destination share. Two places are one when they have the same id, or the
// same kind, the same comparable name (nombreComparable) and either has no position or they lie
// less than kRadio apart (by the arc-sine distance; positions are not checked, and a NaN is
// never near). Among several saved places that qualify, the first in list order is the one.
// Pure functions; any thread. An Indice is a plain value, one thread at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel::MismoSitio {

// The radius within which two places of the same kind and name are one, strictly less.
inline constexpr double kRadio = 100.0;  // metres

// A place's name as the rule compares it: without spaces and tabs (Zs and U+0009) at either
// end, line breaks kept, then folded for case and diacritics as Spanish is.
std::string nombreComparable(std::string_view nombre);

// `existente` and `nuevo` are one place; `nombreDelNuevo` is nombreComparable of nuevo's name,
// and the existing one's is made only when the rule gets that far.
bool mismo(const Sitio& existente, const Sitio& nuevo, std::string_view nombreDelNuevo);

// The places of one list, indexed for the rule, so that finding the first one that is a given
// place costs about as much as its name's folding, whatever the list's length. Each name is
// folded once, when its place is added. The list must outlive the index; it may grow at its
// end (then `anadido`), and its places may change in anything but id, kind and name.
class Indice {
 public:
  explicit Indice(const std::vector<Sitio>& sitios);
  // The position in the list of the first place that is `nuevo`, or nothing.
  std::optional<std::size_t> primero(const Sitio& nuevo) const;
  // The list's last place was just appended.
  void anadido();

 private:
  void indexar(std::size_t i);

  const std::vector<Sitio>& sitios_;
  std::unordered_map<plataforma::base::Uuid, std::size_t> porId_;        // the first with each id
  std::unordered_map<std::string, std::vector<std::size_t>> porNombre_;  // kind and name: in list order
};

}  // namespace sirel::MismoSitio
