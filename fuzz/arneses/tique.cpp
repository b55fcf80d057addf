// The receipt reader never refuses and never makes up a shape: the total is never negative, the
// currency is one of the codes it reads with, the day is real and the concept is a non-empty
// text of at most 60 characters.
#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"
#include "soporte/Comun.h"

using fuzz::debe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  const sirel::DatosDeTique d = sirel::LectorDeTique::leer(texto, {2025, 3, 20});
  if (d.cantidad) debe(d.cantidad->signo() >= 0, "a negative total");
  if (d.moneda) {
    debe(d.moneda->size() == 3 && std::all_of(d.moneda->begin(), d.moneda->end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
         "a currency that is not three capitals");
    debe(sirel::LectorDeTique::codigos().count(*d.moneda) > 0, "a currency outside the known codes");
  }
  if (d.dia) debe(sirel::DiaDeFoto::real(d.dia->anio, d.dia->mes, d.dia->dia).has_value(), "a day that does not exist");
  if (d.concepto) {
    debe(!d.concepto->empty(), "an empty concept");
    debe(plataforma::texto::contarCaracteres(*d.concepto) <= 60, "a concept of over 60 characters");
  }
  debe(d.vacio() == (!d.concepto && !d.cantidad && !d.moneda && !d.dia), "vacio disagrees with the fields");
  return 0;
}
