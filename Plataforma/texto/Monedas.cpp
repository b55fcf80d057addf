#include "Plataforma/texto/Monedas.h"

#include <unicode/ucurr.h>
#include <unicode/uenum.h>

#include <memory>

namespace plataforma::texto {

const std::set<std::string, std::less<>>& monedasEnUso() {
  static const std::set<std::string, std::less<>> monedas = [] {
    std::set<std::string, std::less<>> s;
    UErrorCode estado = U_ZERO_ERROR;
    const std::unique_ptr<UEnumeration, decltype(&uenum_close)> lista(
        ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &estado), &uenum_close);
    if (U_FAILURE(estado) || !lista) return s;
    int32_t largo = 0;
    while (const char* codigo = uenum_next(lista.get(), &largo, &estado)) {
      if (U_FAILURE(estado)) break;
      s.emplace(codigo, static_cast<std::size_t>(largo));
    }
    return s;
  }();
  return monedas;
}

}  // namespace plataforma::texto
