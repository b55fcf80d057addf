// Photo text, as the application recognised it: cut into lines, words, tokens, digits and
// integers, and searched for contact fields. Nothing fails; every piece is non-empty; lines
// and tokens are stretches of the text; a phone is written in the text with 9 to 15 digits; an
// e-mail has the e-mail shape in small letters; a web address begins with "http://" or
// "https://".
#include <algorithm>
#include <string>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"
#include "soporte/Comun.h"

using fuzz::debe;
using fuzz::empiezaSinCaso;
namespace ContactoFoto = sirel::ContactoFoto;
namespace TextoFoto = sirel::TextoFoto;

namespace {

bool esCifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view texto = fuzz::comoTexto(datos, largo);

  const auto lineas = TextoFoto::lineas(texto);
  for (const std::string& linea : lineas) {
    debe(!linea.empty(), "an empty line");
    debe(texto.find(linea) != std::string_view::npos, "a line not in the text");
    debe(plataforma::texto::recortarBlancos(linea) == linea, "a line not trimmed");
  }
  for (const std::string& ficha : TextoFoto::fichas(texto)) {
    debe(!ficha.empty(), "an empty token");
    debe(texto.find(ficha) != std::string_view::npos, "a token not in the text");
  }
  for (const std::string& palabra : TextoFoto::palabras(texto)) {
    debe(!palabra.empty(), "an empty word");
    if (const auto mes = sirel::MesesFoto::mes(palabra)) debe(*mes >= 1 && *mes <= 12, "a month out of range");
  }
  const std::string cifras = TextoFoto::cifras(texto);
  debe(std::all_of(cifras.begin(), cifras.end(), esCifra), "a digit that is not ASCII");
  const auto numeros = TextoFoto::numeros(texto);
  for (std::int64_t n : numeros) debe(n >= 0 && n <= 999'999'999'999, "an integer of more than 12 digits");
  for (std::size_t i = 0; i + 2 < numeros.size(); ++i) {
    if (const auto dia = sirel::DiaDeFoto::real(numeros[i], numeros[i + 1], numeros[i + 2])) {
      debe(dia->anio >= 1900 && dia->anio <= 2100 && dia->mes >= 1 && dia->mes <= 12 && dia->dia >= 1 &&
               dia->dia <= 31,
           "an unreal day taken as real");
    }
  }

  if (const auto telefono = ContactoFoto::telefono(lineas)) {
    debe(texto.find(*telefono) != std::string_view::npos, "a phone not written in the text");
    const auto digitos = std::count_if(telefono->begin(), telefono->end(), esCifra);
    debe(digitos >= 9 && digitos <= 15, "a phone with too few or too many digits");
  }
  if (const auto correo = ContactoFoto::correo(lineas)) {
    debe(ContactoFoto::esCorreo(*correo), "an e-mail without the e-mail shape");
    debe(std::none_of(correo->begin(), correo->end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
         "an e-mail with capitals");
  }
  if (const auto web = ContactoFoto::web(lineas)) {
    debe(empiezaSinCaso(*web, "http://") || empiezaSinCaso(*web, "https://"), "a web address without its scheme");
  }
  if (const auto direccion = ContactoFoto::direccion(lineas)) debe(!direccion->empty(), "an empty address");
  return 0;
}
