#include "SirelNucleo/Viaje/Enlaces.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace Enlaces = sirel::Enlaces;

struct Caso {
  std::string texto;
  std::optional<std::string> enlace;  // nothing: no link
};

template <typename Constructor>
void comprobar(Constructor constructor, const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    const std::optional<plataforma::red::Url> url = constructor(c.texto);
    EXPECT_EQ(url ? std::optional<std::string>(url->texto()) : std::nullopt, c.enlace) << "«" << c.texto << "»";
  }
}

TEST(Enlaces, Telefono) {
  comprobar(Enlaces::telefono, {
      {"+34 600 000 000", "tel:+34600000000"},
      {"(91) 555-00.00", "tel:915550000"},
      {"123", "tel:123"},
      {"12", std::nullopt},
      {"+12", std::nullopt},  // the "+" does not count as a digit
      {"+123", "tel:+123"},
      {"12345678901234567890", "tel:12345678901234567890"},
      {"+12345678901234567890", "tel:+12345678901234567890"},
      {"123456789012345678901", std::nullopt},
      {"++34600000000", std::nullopt},
      {"34+600000000", std::nullopt},
      {"600 00 00 00 ext 5", std::nullopt},
      {"\t600000000 ", "tel:600000000"},
      {"\u00A0600 000\u3000", "tel:600000"},  // other spaces only at the ends
      {"600\u2009000", std::nullopt},
      {"600000000\n", std::nullopt},  // a line feed is neither trimmed nor dropped
      {"\uFF16\uFF10\uFF10\uFF10\uFF10\uFF10", std::nullopt},  // full-width digits
      {"\u0666\u0660\u0660\u0660\u0660\u0660", std::nullopt},  // Arabic-Indic digits
      {"600-\u0301000", std::nullopt},  // a hyphen with an accent on it is not a hyphen
      {"", std::nullopt},
      {"+", std::nullopt},
      {" - ( ) . ", std::nullopt},
      {"600;000000", std::nullopt},
      {"600000000,javascript:alert(1)", std::nullopt},
  });
}

TEST(Enlaces, Web) {
  comprobar(Enlaces::web, {
      {"ejemplo.com", "https://ejemplo.com"},
      {"  www.ejemplo.es/ruta\n", "https://www.ejemplo.es/ruta"},
      {"localhost", "https://localhost"},  // no dot needed in the host
      {"http://ejemplo.com/a/b?c=1&d=2", "http://ejemplo.com/a/b?c=1&d=2"},
      {"https://ejemplo.com/a?q=x#f", "https://ejemplo.com/a?q=x#f"},
      {"HTTPS://Ejemplo.COM/Ruta", "HTTPS://Ejemplo.COM/Ruta"},  // returned as written
      {"HtTp://x.y", "HtTp://x.y"},
      {"https://ejemplo.com:8443/", "https://ejemplo.com:8443/"},
      {"ftp://ejemplo.com", std::nullopt},
      {"https://", std::nullopt},
      {"http:///ruta", std::nullopt},
      {"ejemplo .com", std::nullopt},
      {"https://ejemplo.com/a b", std::nullopt},
      {"", std::nullopt},
      {" \n\t", std::nullopt},
      {"https://ejemplo.com/\u00F1", std::nullopt},
      // Other schemes do not come in through the "https://" prefix or the parser.
      {"javascript:alert(1)", std::nullopt},
      {"javascript://ejemplo.com/%0Aalert(1)", std::nullopt},
      {"data:text/html,hola", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ejemplo.com/?r=javascript://x", std::nullopt},  // has "://", so no prefix, and no scheme
      {"https://buena.com\\@mala.com", std::nullopt},
      {"https://ejemplo.com\t", "https://ejemplo.com"},
      {"https://ejem\tplo.com", std::nullopt},
  });
}

TEST(Enlaces, Correo) {
  comprobar(Enlaces::correo, {
      {"ana.perez+viaje@ejemplo.com", "mailto:ana.perez+viaje@ejemplo.com"},
      {"  Ana_P-1%20@mi-correo.es\r\n", "mailto:Ana_P-1%20@mi-correo.es"},
      {"ana@ejemplo.com.", "mailto:ana@ejemplo.com."},  // a final dot is accepted
      {"ana@ejemplo", std::nullopt},
      {"ana@.ejemplo.com", std::nullopt},
      {"@ejemplo.com", std::nullopt},
      {"ana@", std::nullopt},
      {"ana@b@ejemplo.com", std::nullopt},
      {"anaejemplo.com", std::nullopt},
      {"jos\u00E9@ejemplo.com", std::nullopt},
      {"ana perez@ejemplo.com", std::nullopt},
      {"ana@ejemplo.com?subject=hola", std::nullopt},
      {"ana@ejemplo\u0663.com", std::nullopt},
      {"ana%zz@ejemplo.com", std::nullopt},  // passes the checks, not the parser
      {"", std::nullopt},
  });
}

}  // namespace
