#include "SirelNucleo/Voz/Velocidad.h"

#include <algorithm>
#include <cmath>

namespace sirel {

int ritmoDeLectura(double velocidad) {
  if (!std::isfinite(velocidad)) return 0;
  // Clamp before converting, so a huge speed cannot overflow the integer.
  const double ritmo = std::clamp(std::round((velocidad - 0.5) * 150), -50.0, 75.0);
  return static_cast<int>(ritmo);
}

}  // namespace sirel
