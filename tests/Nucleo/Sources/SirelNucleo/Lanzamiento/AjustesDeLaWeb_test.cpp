/*
 * Bytes of a JSON settings document go in, and a version with a list of banners, or an error,
 * comes out. The main table runs two readers over the same bytes: `leer`, which fails with the
 * exact error, and `guardados`, which gives equal settings or nothing at all. A broken banner
 * costs only itself, while a broken document costs the whole reading. The later tests pin the
 * cleaning of banners, the written text, the built-in settings and the address they are fetched
 * from.
 */
#include "SirelNucleo/Lanzamiento/AjustesDeLaWeb.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "SirelNucleo/Lanzamiento/ServidorDeLaApp.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::base::bytesDe;
using sirel::AjustesDeLaWeb;
using sirel::ErrorAjustes;
using sirel::RotuloDelAltavoz;
using plataforma::json::ErrorJSON;
using Movimiento = RotuloDelAltavoz::Movimiento;
using Unidad = RotuloDelAltavoz::Unidad;

// Already clean, so reading leaves it as it is. The table cuts this text after byte 27, which
// falls between "Hola" and its closing quote, to plant a bad byte inside the banner's text.
// Changing the id or the text moves that point.
const std::string kBueno =
    R"({"id":"bueno","texto":"Hola","color":"#FFFFFF","movimiento":"lado","cada":1,"unidad":"dia"})";

// `version` is pasted in as raw JSON, so callers can pass any token. `resto` has to bring its own
// leading comma: "1" with `,"rotulos":null` gives `{"version":1,"rotulos":null}`.
std::string conVersion(const std::string& version, const std::string& resto = "") {
  return R"({"version":)" + version + resto + "}";
}

TEST(AjustesDeLaWeb, DocumentsAndWhatTheyReadAs) {
  // The ids of the banners read, or how reading fails.
  using Resultado = std::variant<std::vector<std::string>, ErrorJSON, ErrorAjustes>;
  struct Caso {
    std::string nombre;
    std::string documento;
    // The alternative held here, not a separate flag, decides which checks the loop runs.
    Resultado resultado;
  };
  // A reader that called itself once per level would risk running out of stack at this depth.
  // Closed, the nesting is legal JSON: it is skipped under an ignored key, and dropped as a banner
  // because it is a list and not an object.
  const std::string hondo(400'000, '['), cerrado(400'000, ']');
  // Padding for the length limit. `{"version":1}` takes 13 bytes, so dropping 13 spaces makes a
  // document of exactly the limit and dropping 12 makes it one byte too long. Spaces after a
  // document are legal JSON, so only the length can cause the failure.
  const std::string unMiB(AjustesDeLaWeb::kLargoMaximo, ' ');
  // The rows also fix which error wins. Text that is not well-formed JSON or UTF-8 fails first,
  // even inside an ignored key; then come missing keys and wrong types; an unknown version is
  // reported only when the rest decodes. Thus -2^63 fits in 64 signed bits and is an unknown
  // version, while 2^63 is one too many and is a wrong type.
  const std::vector<Caso> casos = {
      {"only version 1", R"({"version":1})", std::vector<std::string>{}},
      {"version as an integral number", R"({"version":1.0})", std::vector<std::string>{}},
      {"banners in document order", conVersion("1", R"(,"rotulos":[)" + kBueno + "," + kBueno + "]"),
       std::vector<std::string>{"bueno", "bueno"}},
      {"null banners are none", conVersion("1", R"(,"rotulos":null)"), std::vector<std::string>{}},
      {"extra keys are ignored", R"({"otra":{"version":2},"version":1,"rotulos":[],"mas":[1,2]})",
       std::vector<std::string>{}},
      {"bad banners are dropped one by one",
       conVersion("1", R"(,"rotulos":[{"id":"sin color","texto":"t","movimiento":"lado","cada":1,"unidad":"dia"},)"
                       R"({"id":"largo","texto":")" + std::string(200, 'x') +
                           R"(","color":"#FFFFFF","movimiento":"lado","cada":1,"unidad":"dia"},)" + kBueno + "]"),
       std::vector<std::string>{"bueno"}},
      {"version 2", conVersion("2", R"(,"rotulos":[)" + kBueno + "]"), ErrorAjustes::versionDesconocida},
      {"version 0", R"({"version":0})", ErrorAjustes::versionDesconocida},
      {"version -1", R"({"version":-1})", ErrorAjustes::versionDesconocida},
      {"the lowest version", R"({"version":-9223372036854775808})", ErrorAjustes::versionDesconocida},
      {"version as text", R"({"version":"1"})", ErrorJSON::tipoEquivocado},
      {"version 1.5", R"({"version":1.5})", ErrorJSON::tipoEquivocado},
      {"version true", R"({"version":true})", ErrorJSON::tipoEquivocado},
      {"version null", R"({"version":null})", ErrorJSON::tipoEquivocado},
      {"version beyond 64 bits", R"({"version":9223372036854775808})", ErrorJSON::tipoEquivocado},
      {"version 2^63 written with a fraction", R"({"version":9223372036854775808.0})", ErrorJSON::tipoEquivocado},
      {"no version", R"({"rotulos":[]})", ErrorJSON::faltaClave},
      {"banners as an object", conVersion("1", R"(,"rotulos":{"a":1})"), ErrorJSON::tipoEquivocado},
      {"banners as text", conVersion("1", R"(,"rotulos":"[]")"), ErrorJSON::tipoEquivocado},
      {"not decoding wins over a wrong version", conVersion("2", R"(,"rotulos":{})"), ErrorJSON::tipoEquivocado},
      {"a list at the top", "[" + conVersion("1") + "]", ErrorJSON::tipoEquivocado},
      {"empty bytes", "", ErrorJSON::malFormado},
      {"not JSON", "version=1", ErrorJSON::malFormado},
      {"cut short", R"({"version":1,"rotulos":[)", ErrorJSON::malFormado},
      {"something after the document", R"({"version":1} {})", ErrorJSON::malFormado},
      {"ill-formed UTF-8 in an ignored key", "{\"version\":1,\"x\":\"\xC3\x28\"}", ErrorJSON::malFormado},
      {"ill-formed UTF-8 in a banner", conVersion("1", ",\"rotulos\":[" + kBueno.substr(0, 27) + "\xFF" + kBueno.substr(27) + "]"),
       ErrorJSON::malFormado},
      {"an encoded surrogate", "{\"version\":1,\"x\":\"\xED\xA0\x80\"}", ErrorJSON::malFormado},
      {"an escaped lone surrogate", R"({"version":1,"x":"\ud800"})", ErrorJSON::malFormado},
      {"UTF-16", std::string("{\0\"\0v\0\0", 8), ErrorJSON::malFormado},
      {"400,000 levels of nesting in an ignored key", conVersion("1", R"(,"x":)" + hondo + cerrado),
       std::vector<std::string>{}},
      {"as the only banner", conVersion("1", R"(,"rotulos":[)" + hondo + cerrado + "]"), std::vector<std::string>{}},
      {"a million levels never closed", std::string(1'000'000, '['), ErrorJSON::malFormado},
      {"a document of exactly 1 MiB", conVersion("1") + unMiB.substr(conVersion("1").size()),
       std::vector<std::string>{}},
      {"a byte more", conVersion("1") + unMiB.substr(conVersion("1").size() - 1), ErrorJSON::malFormado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto bytes = bytesDe(c.documento);
    if (const auto* esperados = std::get_if<std::vector<std::string>>(&c.resultado)) {
      const auto ajustes = AjustesDeLaWeb::leer(bytes);
      EXPECT_EQ(ajustes.version, 1);
      std::vector<std::string> leidos;
      // Ids are enough to show which banners survived, in what order, and that two with the same
      // id are both kept.
      for (const auto& r : ajustes.rotulos) leidos.push_back(r.id);
      EXPECT_EQ(leidos, *esperados);
      // Compares the whole settings, so the two readers cannot drift apart in texts, colours or
      // periods that the ids would not show.
      EXPECT_EQ(AjustesDeLaWeb::guardados(bytes), ajustes);
    } else {
      if (const auto* json = std::get_if<ErrorJSON>(&c.resultado)) {
        ErrorJSON caso = *json;
        EXPECT_FALLO(AjustesDeLaWeb::leer(bytes), caso);
      } else {
        // `std::get` cannot throw here, since the other two alternatives have been ruled out
        // above.
        ErrorAjustes caso = std::get<ErrorAjustes>(c.resultado);
        EXPECT_FALLO(AjustesDeLaWeb::leer(bytes), caso);
      }
      // Both kinds of error end the same way for `guardados`: the caller learns that there are no
      // settings, not why.
      EXPECT_EQ(AjustesDeLaWeb::guardados(bytes), std::nullopt);
    }
  }
}

TEST(AjustesDeLaWeb, BannersAreCleanedOnTheWayIn) {
  const auto ajustes = AjustesDeLaWeb::leer(bytesDe(
      R"({"version":1,"rotulos":[{"id":"a","texto":"\t Hola ","color":"#ffcc00","movimiento":"caer","cada":3,"unidad":"mes"}]})"));
  // The extra parentheses are needed because the preprocessor would take the commas inside the
  // braces as separators between macro arguments.
  EXPECT_EQ(ajustes.rotulos, (std::vector<RotuloDelAltavoz>{{"a", "Hola", "#FFCC00", Movimiento::caer, 3, Unidad::mes}}));
}

TEST(AjustesDeLaWeb, WritesBothKeysAndEveryBannerAndReadsThemBack) {
  // Both banners are already clean. Reading cleans what it takes in, so a text with outer spaces
  // or a colour in small letters would not come back equal.
  const AjustesDeLaWeb ajustes{1,
                               {{"a", "Hola", "#FFCC00", Movimiento::caer, 3, Unidad::mes},
                                {"b", "Adi\xC3\xB3s", "#FFFFFF", Movimiento::lado, 999, Unidad::minuto}}};
  const std::string texto = plataforma::json::codificar(ajustes);
  // An exact comparison, which pins the order of the keys, the lack of spaces and that "ó" is
  // written as plain UTF-8 and not as an escape.
  EXPECT_EQ(texto,
            R"({"version":1,"rotulos":[{"id":"a","texto":"Hola","color":"#FFCC00","movimiento":"caer","cada":3,"unidad":"mes"},)"
            R"({"id":"b","texto":"Adiós","color":"#FFFFFF","movimiento":"lado","cada":999,"unidad":"minuto"}]})");
  EXPECT_EQ(AjustesDeLaWeb::leer(bytesDe(texto)), ajustes);
  // An empty list is still written as `[]`; the key is not left out.
  EXPECT_EQ(plataforma::json::codificar(AjustesDeLaWeb::porDefecto()), R"({"version":1,"rotulos":[]})");
}

TEST(AjustesDeLaWeb, BuiltInSettingsAndTheAddress) {
  EXPECT_EQ(AjustesDeLaWeb::porDefecto(), (AjustesDeLaWeb{1, {}}));
  // Compares addresses, not values: repeated calls must give a reference to one and the same
  // object.
  EXPECT_EQ(&AjustesDeLaWeb::porDefecto(), &AjustesDeLaWeb::porDefecto());
  const auto& url = AjustesDeLaWeb::direccion();
  EXPECT_EQ(url.esquema(), "https");
  EXPECT_EQ(url.anfitrion(), sirel::kServidorDeLaApp);
  EXPECT_EQ(url.texto(), "https://" + std::string(sirel::kServidorDeLaApp) + "/api/app/ajustes.json");
}

}  // namespace
