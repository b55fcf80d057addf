/*
 * Checks that textoOrdenado writes compact JSON with the members of every object sorted, at any
 * depth, while lists keep their order. Fixed examples come first, then random objects from a fixed
 * seed, compared with the library's own sorted output.
 */
#include "Plataforma/json/JsonOrdenado.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "soporte/Soporte.h"

namespace {

using plataforma::json::Json;
using plataforma::json::textoOrdenado;

TEST(JsonOrdenado, SortsTheKeysOfEveryObjectCompactly) {
  Json valor = Json::object();
  valor["system"] = "s";
  valor["model"] = "m";
  valor["messages"] = Json::array({Json{{"role", "user"}, {"content", "c"}}});
  valor["max_tokens"] = 1024;
  // Keys sort by their bytes, not as in a dictionary: "B" (0x42) comes before "a" (0x61), and "ñ",
  // whose first byte is 0xC3, comes last.
  valor["z"] = Json{{"b", 1.5}, {"a", nullptr}, {"\u00F1", true}, {"B", false}};
  EXPECT_EQ(textoOrdenado(valor),
            R"({"max_tokens":1024,"messages":[{"content":"c","role":"user"}],"model":"m","system":"s",)"
            R"("z":{"B":false,"a":null,"b":1.5,"ñ":true}})");
  // Lists keep their order; only members move.
  EXPECT_EQ(textoOrdenado(Json::array({3, "b", "a"})), R"([3,"b","a"])");
}

TEST(JsonOrdenado, WritesIllFormedUtf8AsReplacementCharacters) {
  Json valor = Json::object();
  // The literal is split because "\xFFb" would be read as one longer hex escape. The unfinished
  // sequence E2 82 becomes one replacement character, not two.
  valor["texto"] = std::string("a\xFF" "b\xE2\x82");
  valor[std::string("cla\xC3")] = Json::array({std::string("\x80")});
  EXPECT_EQ(textoOrdenado(valor), "{\"cla\uFFFD\":[\"\uFFFD\"],\"texto\":\"a\uFFFDb\uFFFD\"}");
}

TEST(JsonOrdenado, IsTheLibrarysSortedOutputWhateverTheInsertionOrder) {
  // The library's own map-based value keeps its keys sorted: it is the oracle here.
  std::mt19937 azar(20261221);
  const std::vector<std::string> trozos = {"a", "b", "A", "B", "_", "\u00E9", "\u4E2D", "\U0001F600", "\"", "\\",
                                           "\n", "\x01", "10", "9"};
  const auto texto = [&] {
    std::string t;
    for (std::size_t n = azar() % 6; n > 0; --n) t += trozos[azar() % trozos.size()];
    return t;
  };
  for (int ronda = 0; ronda < 300; ++ronda) {
    std::vector<std::pair<std::string, Json>> miembros;
    for (std::size_t n = azar() % 8; n > 0; --n) {
      const Json hoja = azar() % 2 ? Json(texto()) : Json(static_cast<std::int64_t>(azar() % 2000) - 1000);
      Json anidado = Json::object();
      anidado[texto()] = hoja;
      // The list takes a copy of the object as it stands with one member, so there are keys to
      // sort inside a list inside an object.
      anidado[texto()] = Json::array({hoja, anidado});
      miembros.emplace_back(texto(), azar() % 3 ? hoja : anidado);
    }
    Json valor = Json::object(), alReves = Json::object();
    for (const auto& [clave, miembro] : miembros) valor[clave] = miembro;
    // Going backwards, a repeated key ends with its first value instead of its last, hence the
    // size check before the comparison.
    for (auto it = miembros.rbegin(); it != miembros.rend(); ++it) alReves[it->first] = it->second;

    const std::string escrito = textoOrdenado(valor);
    EXPECT_EQ(escrito, nlohmann::json::parse(plataforma::json::texto(valor)).dump());
    // Without repeated keys, the order the members went in makes no difference.
    if (valor.size() == miembros.size()) {
      EXPECT_EQ(textoOrdenado(alReves), escrito);
    }
  }
}

}  // namespace
