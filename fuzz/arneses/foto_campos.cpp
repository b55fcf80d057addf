// The keyword reader of photo text never refuses: every field it gives is non-empty and of its
// field's shape, and the record made again from its fields by name is the same record.
#include <algorithm>
#include <string>

#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/ClavesFoto.h"
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"
#include "SirelNucleo/Viaje/Foto/LectorDeFoto.h"
#include "soporte/Comun.h"

using fuzz::debe;
using fuzz::empiezaSinCaso;
namespace unicode = plataforma::texto;

namespace {

// Compares ranges instead of calling std::isdigit, which is undefined for the negative char values
// that non-ASCII bytes can give.
bool esCifra(char c) { return c >= '0' && c <= '9'; }

// The length is tested first, so the iterators never pass the end of a short text.
bool cifras(std::string_view texto, std::size_t desde, std::size_t cuantas) {
  return texto.size() >= desde + cuantas &&
         std::all_of(texto.begin() + static_cast<std::ptrdiff_t>(desde),
                     texto.begin() + static_cast<std::ptrdiff_t>(desde + cuantas), esCifra);
}

// "YYYY-MM-DD" of a real day, optionally "THH:MM" of a time of day.
bool esMomento(const std::string& m) {
  // The length comes first because the fixed positions after it are read unchecked.
  if (!(m.size() == 10 || m.size() == 16) || !cifras(m, 0, 4) || m[4] != '-' || !cifras(m, 5, 2) || m[7] != '-' ||
      !cifras(m, 8, 2)) {
    return false;
  }
  // std::stoi cannot throw here, since the three groups are known to be digits.
  if (!sirel::DiaDeFoto::real(std::stoi(m.substr(0, 4)), std::stoi(m.substr(5, 2)), std::stoi(m.substr(8, 2))))
    return false;
  if (m.size() == 10) return true;
  // The upper bounds are exclusive: "2024-02-01T23:59" passes and "2024-02-01T24:00" does not.
  return m[10] == 'T' && cifras(m, 11, 2) && m[13] == ':' && cifras(m, 14, 2) && std::stoi(m.substr(11, 2)) < 24 &&
         std::stoi(m.substr(14, 2)) < 60;
}

// The std::string on one side makes this compare contents, not pointers.
template <std::size_t N>
bool entre(const std::string& valor, const char* const (&lista)[N]) {
  return std::find(std::begin(lista), std::end(lista), valor) != std::end(lista);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  // A fixed date in place of today's keeps a failing input failing on any later day.
  const sirel::DatosDeFoto d = sirel::LectorDeFoto::leer(texto, {2024, 2, 1});

  // These two lists must grow with the kinds the reader can give, or a new kind is reported as a
  // failure.
  static const char* const tipos[] = {"vuelo", "hotel", "alquiler", "actividad"};
  static const char* const sitios[] = {"hotel", "transporte", "restaurante", "museo", "playa", "zonaTuristica"};
  if (d.tipo) debe(entre(*d.tipo, tipos), "a booking kind outside the four");
  if (d.tipoSitio) debe(entre(*d.tipoSitio, sitios), "a place kind outside the six");
  if (d.nombre) {
    debe(!d.nombre->empty(), "an empty name");
    // Names that begin with "Vuelo " are exempt from the limit, which counts characters and not
    // bytes.
    debe(d.nombre->starts_with("Vuelo ") || unicode::contarCaracteres(*d.nombre) <= 60, "a name of over 60 characters");
  }
  if (d.desde) debe(esMomento(*d.desde), "a first moment without its form");
  if (d.hasta) {
    debe(esMomento(*d.hasta), "a last moment without its form");
    // Plain string order is time order here, as both moments have zero-padded parts from year to
    // minute. A date alone sorts before the same day with a time, so "2024-02-01" then
    // "2024-02-01T09:30" passes; two equal moments fail.
    debe(d.desde && *d.hasta > *d.desde, "a last moment not after the first");
  }
  if (d.vuelo) debe(sirel::ClavesFoto::codigo(*d.vuelo, 1, false), "a flight number without its shape");
  if (d.localizador) {
    debe(sirel::ClavesFoto::valido(*d.localizador), "a reference without its shape");
    debe(std::none_of(d.localizador->begin(), d.localizador->end(), [](char c) { return c >= 'a' && c <= 'z'; }),
         "a reference with small letters");
  }
  if (d.direccion) debe(!d.direccion->empty(), "an empty address");
  if (d.telefono) {
    // The phone must appear in the input exactly as given, separators included, so a reader that
    // tidied its spacing would fail here.
    debe(texto.find(*d.telefono) != std::string_view::npos, "a phone not written in the text");
    // Only digits count towards the 9 to 15: "600 000 000" has 9, its spaces aside.
    const auto n = std::count_if(d.telefono->begin(), d.telefono->end(), esCifra);
    debe(n >= 9 && n <= 15, "a phone with too few or too many digits");
  }
  if (d.correo) debe(sirel::ContactoFoto::esCorreo(*d.correo), "an e-mail without the e-mail shape");
  if (d.web) debe(empiezaSinCaso(*d.web, "http://") || empiezaSinCaso(*d.web, "https://"), "a web address without its scheme");

  const auto campos = d.campos();
  for (const auto& [clave, valor] : campos) debe(!valor.empty(), "an empty field");
  // Comparing whole records catches a field that campos leaves out or that desdeCampos does not
  // restore.
  debe(sirel::DatosDeFoto::desdeCampos(campos) == d, "the fields by name give another record");
  // Well-formed text gives well-formed fields, whose JSON form reads back the same.
  if (unicode::esUtf8(texto)) {
    // Kept to valid UTF-8 because JSON text has to be Unicode, while the fields may carry the
    // input's broken bytes.
    debe(plataforma::json::decodificar<sirel::DatosDeFoto>(plataforma::json::codificar(d)) == d,
         "the JSON form reads back another record");
  }
  return 0;
}
