#include "SirelNucleo/Datos/SobreSellado.h"

#include <stdexcept>

namespace sirel {

// Placeholder until the envelope is written; keeps the layer linking.
const std::array<std::uint8_t, 4>& SobreSellado::marca() {
  static const std::array<std::uint8_t, 4> m{'S', 'S', 'B', '1'};
  return m;
}

}  // namespace sirel
