#include "Plataforma/red/Url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using plataforma::red::Url;

TEST(Url, KeepsWhatItParsesAsWritten) {
  struct Caso {
    std::string texto;
    std::optional<std::string> esquema;
    std::optional<std::string> anfitrion;
  };
  const std::vector<Caso> casos = {
      {"https://ejemplo.com/a/b?c=d&e=%C3%B1#arriba", "https", "ejemplo.com"},
      {"HTTPS://Ejemplo.COM", "HTTPS", "Ejemplo.COM"},
      {"http://usuario:clave@anfitrion:8080/x", "http", "anfitrion"},
      {"http://[::1]:80/", "http", "[::1]"},
      {"http://a:/", "http", "a"},  // an empty port is allowed
      {"https://", "https", ""},
      {"https://x.com?q=http://y/z?w", "https", "x.com"},
      {"tel:+34600000000", "tel", std::nullopt},
      {"mailto:ana.perez+viaje@ejemplo.es", "mailto", std::nullopt},
      {"javascript:alert(1)", "javascript", std::nullopt},
      {"carpeta/fichero.txt", std::nullopt, std::nullopt},
      {"//solo.anfitrion/x", std::nullopt, "solo.anfitrion"},
  };
  for (const Caso& c : casos) {
    const std::optional<Url> url = Url::analizar(c.texto);
    ASSERT_TRUE(url) << c.texto;
    EXPECT_EQ(url->texto(), c.texto);
    EXPECT_EQ(url->esquema(), c.esquema) << c.texto;
    EXPECT_EQ(url->anfitrion(), c.anfitrion) << c.texto;
  }
}

TEST(Url, RefusesWhatIsNotAUrl) {
  for (const std::string& texto : std::vector<std::string>{
           "",
           "https://ejemplo.com/canci\u00F3n",  // non-ASCII
           "https://ejemplo .com",
           "https://ejemplo.com/\n",
           std::string("https://a\0b", 11),
           "https://a:8o/",
           "https://a:80:90/",
           "https://a@b@c/",
           "https://a\\b.com/",
           "https://a/%zz",
           "https://a/%2",
           "https://a/<script>",
           "https://a/#uno#dos",
           "http://[zz]/",
           "http://[::1/",
           "1http://x",
           "a_b:c",
           ":sin-esquema",
       }) {
    EXPECT_FALSE(Url::analizar(texto)) << texto;
  }
}

TEST(Url, SplitsTheAuthorityIntoUserPasswordAndHost) {
  struct Caso {
    std::string texto;
    std::optional<std::string> usuario;
    std::optional<std::string> contrasena;
    std::optional<std::string> nombre;  // the host without brackets
  };
  const std::vector<Caso> casos = {
      {"https://ejemplo.com/x", std::nullopt, std::nullopt, "ejemplo.com"},
      {"http://ana:se%40creta@anfitrion:8080/", "ana", "se%40creta", "anfitrion"},
      {"http://ana@anfitrion/", "ana", std::nullopt, "anfitrion"},
      {"http://:@anfitrion/", "", "", "anfitrion"},
      {"http://a:b:c@h/", "a", "b:c", "h"},
      {"http://[::1]:11434/v1", std::nullopt, std::nullopt, "::1"},
      {"http://u@[::1]/", "u", std::nullopt, "::1"},
      {"http://local%68ost/", std::nullopt, std::nullopt, "local%68ost"},  // left encoded
      // What looks like a user or a host elsewhere in the address is not one.
      {"http://localhost@otro.com/", "localhost", std::nullopt, "otro.com"},
      {"http://otro.com/@localhost", std::nullopt, std::nullopt, "otro.com"},
      {"http://otro.com?@localhost", std::nullopt, std::nullopt, "otro.com"},
      {"http://otro.com#@localhost", std::nullopt, std::nullopt, "otro.com"},
      {"mailto:ana@ejemplo.es", std::nullopt, std::nullopt, std::nullopt},
      {"https://", std::nullopt, std::nullopt, ""},
  };
  for (const Caso& c : casos) {
    const std::optional<Url> url = Url::analizar(c.texto);
    ASSERT_TRUE(url) << c.texto;
    EXPECT_EQ(url->usuario(), c.usuario) << c.texto;
    EXPECT_EQ(url->contrasena(), c.contrasena) << c.texto;
    EXPECT_EQ(url->nombreDeAnfitrion(), c.nombre) << c.texto;
  }
}

}  // namespace

namespace {

TEST(Url, KeepsThePathAsWritten) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"velmoria://dictar", ""},
      {"velmoria://dictar/", "/"},
      {"velmoria://dictar/ahora?x=1#y", "/ahora"},
      {"velmoria:dictar", "dictar"},
      {"velmoria:///dictar", "/dictar"},
      {"https://a/b%20c", "/b%20c"},
      {"carpeta/fichero.txt", "carpeta/fichero.txt"},
  };
  for (const auto& [texto, ruta] : casos) {
    const std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(texto);
    ASSERT_TRUE(url) << texto;
    EXPECT_EQ(url->ruta(), ruta) << texto;
  }
}

}  // namespace
