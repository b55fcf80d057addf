/*
 * Checks the JSON form and the comparison rules of a stored podcast talk: its turns, its settings
 * and the CharlaGuardada that holds both. Settings are read leniently, so missing or null keys
 * fall back to defaults, while turns and the talk itself demand their keys. Turn ids are kept in
 * the JSON but left out of equality and hash, which is why the tests compare ids separately. The
 * charla() helper builds talks whose turns get new ids on each call.
 */
#include "SirelNucleo/Podcast/Charla.h"

#include <gtest/gtest.h>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using Quien = TurnoDePodcast::Quien;

// When largo is present and not null it decides alone, so "rapida" with largas true stays rapida.
// Otherwise largas true gives larga, and false, null or a missing key gives corta.
TEST(AjusteDeCharla, ReadsLargoBeforeTheOlderLargas) {
  struct Caso {
    const char* texto;
    LargoDeRespuesta largo;
    const char* propias;
  };
  const Caso casos[] = {
      {R"({"largas":true})", LargoDeRespuesta::larga, ""},
      {R"({})", LargoDeRespuesta::corta, ""},
      {R"({"largas":false,"propias":"tú"})", LargoDeRespuesta::corta, "tú"},
      {R"({"largas":null,"propias":null})", LargoDeRespuesta::corta, ""},
      {R"({"largo":"rapida","largas":true})", LargoDeRespuesta::rapida, ""},
      {R"({"largo":null,"largas":true})", LargoDeRespuesta::larga, ""},
      {R"({"largo":"corta","largas":true,"propias":"x"})", LargoDeRespuesta::corta, "x"},
  };
  for (const auto& c : casos) {
    const auto a = plataforma::json::decodificar<AjusteDeCharla>(c.texto);
    EXPECT_EQ(a, AjusteDeCharla(c.largo, c.propias)) << c.texto;
  }
  // Only absence and null are forgiven. An unknown word is valorNoValido, and a value of the wrong
  // kind is tipoEquivocado, for largas as well as largo.
  EXPECT_FALLO(plataforma::json::decodificar<AjusteDeCharla>(R"({"largo":"media"})"), ErrorJSON::valorNoValido);
  EXPECT_FALLO(plataforma::json::decodificar<AjusteDeCharla>(R"({"largo":2})"), ErrorJSON::tipoEquivocado);
  EXPECT_FALLO(plataforma::json::decodificar<AjusteDeCharla>(R"({"largas":"si"})"), ErrorJSON::tipoEquivocado);
}

// largas is derived from largo on writing and is true only for larga. By the reading rule above,
// someone who looks at largas alone sees rapida as corta.
TEST(AjusteDeCharla, WritesLargasBesideLargo) {
  EXPECT_EQ(plataforma::json::codificar(AjusteDeCharla(LargoDeRespuesta::larga, "breve")),
            R"({"largo":"larga","largas":true,"propias":"breve"})");
  EXPECT_EQ(plataforma::json::codificar(AjusteDeCharla(LargoDeRespuesta::rapida, "")),
            R"({"largo":"rapida","largas":false,"propias":""})");
  EXPECT_EQ(plataforma::json::codificar(AjusteDeCharla(LargoDeRespuesta::corta, "")),
            R"({"largo":"corta","largas":false,"propias":""})");
}

TEST(AjusteDeCharla, TheOlderSettingMapsToLargaOrCorta) {
  // Starting from rapida matters: largas() is already false, yet ponerLargas(false) still moves
  // the setting to corta instead of leaving it alone.
  AjusteDeCharla a(LargoDeRespuesta::rapida, "");
  EXPECT_FALSE(a.largas());
  a.ponerLargas(false);
  EXPECT_EQ(a.largo, LargoDeRespuesta::corta);
  a.ponerLargas(true);
  EXPECT_EQ(a.largo, LargoDeRespuesta::larga);
  EXPECT_TRUE(a.largas());
  EXPECT_EQ(AjusteDeCharla::deLargas(true, "p"), AjusteDeCharla(LargoDeRespuesta::larga, "p"));
  EXPECT_EQ(AjusteDeCharla::deLargas(false, "p"), AjusteDeCharla(LargoDeRespuesta::corta, "p"));
  // Turning a length into its raw text and back must give the same length for each value in the
  // list. The lookup is case-sensitive, so "Larga" finds nothing.
  for (auto largo : kLargosDeRespuesta) EXPECT_EQ(largoDeRespuesta(valorCrudo(largo)), largo);
  EXPECT_FALSE(largoDeRespuesta("Larga"));
}

TEST(TurnoDePodcast, NeedsAllThreeKeysAndAKnownSpeaker) {
  TurnoDePodcast t(Quien::ia, "Hola");
  // The constructor gives a random id, so it is replaced by a fixed one to make the written text
  // predictable.
  t.id = *Uuid::desdeTexto("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  EXPECT_EQ(plataforma::json::codificar(t),
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","quien":"ia","texto":"Hola"})");
  const auto leido = plataforma::json::decodificar<TurnoDePodcast>(plataforma::json::codificar(t));
  // The id needs its own check because operator== ignores it; the next line would pass even with
  // the id lost.
  EXPECT_EQ(leido.id, t.id);
  EXPECT_EQ(leido, t);
  EXPECT_FALLO(plataforma::json::decodificar<TurnoDePodcast>(R"({"quien":"ia","texto":"Hola"})"),
               ErrorJSON::faltaClave);
  // Speaker names are matched exactly, so "IA" is refused although "ia" is valid.
  EXPECT_FALLO(plataforma::json::decodificar<TurnoDePodcast>(
                   R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","quien":"IA","texto":"Hola"})"),
               ErrorJSON::valorNoValido);
  EXPECT_FALLO(
      plataforma::json::decodificar<TurnoDePodcast>(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","quien":"ia"})"),
      ErrorJSON::faltaClave);
}

TEST(TurnoDePodcast, NewTurnsGetTheirOwnIds) {
  const TurnoDePodcast a(Quien::persona, "x"), b(Quien::persona, "x");
  EXPECT_NE(a.id, b.id);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, TurnoDePodcast(Quien::ia, "x"));
}

// Each turn is built by its constructor and so gets a new id. Two calls with the same arguments
// therefore give talks that differ only in their ids.
CharlaGuardada charla(std::vector<std::pair<Quien, std::string>> turnos, AjusteDeCharla ajuste = {}) {
  CharlaGuardada c;
  for (auto& [quien, texto] : turnos) c.turnos.emplace_back(quien, texto);
  c.ajuste = ajuste;
  return c;
}

TEST(CharlaGuardada, EqualityAndHashIgnoreTurnIds) {
  const auto a = charla({{Quien::persona, "¿Y si…?"}, {Quien::ia, "Pues sí."}});
  const auto b = charla({{Quien::persona, "¿Y si…?"}, {Quien::ia, "Pues sí."}});
  // If the ids were equal, the checks below would prove nothing about ignoring them, so the test
  // stops here.
  ASSERT_NE(a.turnos[0].id, b.turnos[0].id);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<CharlaGuardada>{}(a), std::hash<CharlaGuardada>{}(b));

  // Speakers are compared but not hashed: unequal values, one hash.
  const auto otroQuien = charla({{Quien::ia, "¿Y si…?"}, {Quien::ia, "Pues sí."}});
  EXPECT_NE(a, otroQuien);
  // This is allowed, since a hash only has to agree for equal values. Adding the speaker to the
  // hash would make this line fail.
  EXPECT_EQ(std::hash<CharlaGuardada>{}(a), std::hash<CharlaGuardada>{}(otroQuien));

  // Each talk departs from a in one respect: a missing turn, another text, another length, other
  // instructions. Together they show what equality does look at.
  EXPECT_NE(a, charla({{Quien::persona, "¿Y si…?"}}));
  EXPECT_NE(a, charla({{Quien::persona, "¿Y si…?"}, {Quien::ia, "Pues no."}}));
  EXPECT_NE(a, charla({{Quien::persona, "¿Y si…?"}, {Quien::ia, "Pues sí."}}, AjusteDeCharla(LargoDeRespuesta::larga, "")));
  EXPECT_NE(a, charla({{Quien::persona, "¿Y si…?"}, {Quien::ia, "Pues sí."}}, AjusteDeCharla(LargoDeRespuesta::corta, "x")));
}

TEST(CharlaGuardada, RoundTripsAndNeedsBothKeys) {
  const auto a = charla({{Quien::persona, "uno"}, {Quien::ia, "dos"}}, AjusteDeCharla(LargoDeRespuesta::rapida, "p"));
  const auto leida = plataforma::json::decodificar<CharlaGuardada>(plataforma::json::codificar(a));
  EXPECT_EQ(leida, a);
  EXPECT_EQ(leida.turnos[1].id, a.turnos[1].id);
  // An empty ajuste object is enough because its own keys are optional, but the ajuste key itself
  // must be there.
  EXPECT_EQ(plataforma::json::decodificar<CharlaGuardada>(R"({"turnos":[],"ajuste":{}})"), CharlaGuardada{});
  EXPECT_FALLO(plataforma::json::decodificar<CharlaGuardada>(R"({"turnos":[]})"), ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<CharlaGuardada>(R"({"ajuste":{}})"), ErrorJSON::faltaClave);
  // The strictness of a turn carries through the list: one turn without an id makes the whole talk
  // fail.
  EXPECT_FALLO(plataforma::json::decodificar<CharlaGuardada>(R"({"turnos":[{"quien":"ia","texto":"a"}],"ajuste":{}})"),
               ErrorJSON::faltaClave);
  EXPECT_FALLO(plataforma::json::decodificar<CharlaGuardada>(R"({"turnos":[],"ajuste":{"largo":"x"}})"),
               ErrorJSON::valorNoValido);
}

}  // namespace
