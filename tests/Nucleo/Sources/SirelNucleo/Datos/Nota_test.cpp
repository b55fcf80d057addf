/*
 * Pins down how a note turns into JSON and back, and when two notes count as equal. Two sample
 * notes, one with only the required fields and one with all of them, are encoded in both date
 * forms and compared with literal text, so member names, order and number format are fixed as
 * well. Malformed text must fail with a particular error, and a date outside the years 0000 to
 * 9999 is refused both when reading and when writing. The remaining tests cover equality, hashing
 * and the raw values of the origin.
 */
#include "SirelNucleo/Datos/Nota.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <utility>

#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Fechas;
using plataforma::tiempo::Fecha;

// This id and the next contain the letters A to F, which the upper and lower case test needs; the
// third has digits only.
const Uuid kId = *Uuid::desdeTexto("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid kLibreta = *Uuid::desdeTexto("0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
const Uuid kSeccion = *Uuid::desdeTexto("11111111-2222-4333-8444-555555555555");
// The last second of a leap day, so a slip in the calendar arithmetic would change the day or the
// month.
const Fecha kFecha = Fecha::desdeUnix(1709251199);  // 2024-02-29T23:59:59Z

// The first four empty values are mejorado, traduccion, idiomaTraduccion and audio; the one after
// the origin is segmentos.
Nota minima() { return Nota(kId, kFecha, "hola", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Nota::Origen::aparato, std::nullopt); }

// Fills every optional field. A new field should be set here and added to the expected text, or
// the round trip would not cover it.
Nota completa() {
  Nota n(kId, kFecha, "texto", "mejor", "text", "en-US", "a.m4a", Nota::Origen::conversacion,
         std::vector<Segmento>{{0, 1.5, "uno"}, {1.5, 3, "dos"}});
  n.marcas = std::vector<double>{0.5, 2};
  n.turnos = std::vector<Turno>{{1, 0, 3, "uno dos"}};
  n.personas = std::map<std::string, std::string>{{"1", "Ana"}, {"2", "Luis"}};
  n.libreta = kLibreta;
  n.seccion = kSeccion;
  n.titulo = "Texto";
  CharlaGuardada charla;
  charla.turnos = {TurnoDePodcast(TurnoDePodcast::Quien::persona, "¿Qué tal?")};
  // The id is set by hand because the expected JSON spells it out.
  charla.turnos[0].id = kSeccion;
  charla.ajuste = AjusteDeCharla(LargoDeRespuesta::larga, "breve");
  n.charla = charla;
  return n;
}

// The four required members, in the notes file's date form.
std::string conMinimos(const std::string& resto) {
  // resto goes in just before the closing brace, so it must be empty or begin with a comma:
  // `,"titulo":3` makes the text end in `"origen":"aparato","titulo":3}`.
  return R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":"hola","origen":"aparato")" +
         resto + "}";
}

TEST(Nota, AbsentFieldsLeaveExactlyTheFourRequiredMembers) {
  EXPECT_EQ(plataforma::json::codificar(minima(), Fechas::iso8601), conMinimos(""));
  // Without a date form, dates are written as seconds since the start of 2001: 1709251199 -
  // 978307200 = 730943999.
  EXPECT_EQ(plataforma::json::codificar(minima()),
            R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":730943999.0,"texto":"hola","origen":"aparato"})");
}

TEST(Nota, EveryFieldIsWrittenUnderItsNameInFieldOrderAndReadBack) {
  // Times keep a decimal part even when whole, as in 3.0, while the speaker's number is an integer
  // and is written as 1.
  const std::string esperado =
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":"texto",)"
      R"("mejorado":"mejor","traduccion":"text","idiomaTraduccion":"en-US","audio":"a.m4a","origen":"conversacion",)"
      R"("segmentos":[{"inicio":0.0,"fin":1.5,"texto":"uno"},{"inicio":1.5,"fin":3.0,"texto":"dos"}],)"
      R"("marcas":[0.5,2.0],"turnos":[{"persona":1,"inicio":0.0,"fin":3.0,"texto":"uno dos"}],)"
      R"("personas":{"1":"Ana","2":"Luis"},"libreta":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9",)"
      R"("seccion":"11111111-2222-4333-8444-555555555555","titulo":"Texto",)"
      R"("charla":{"turnos":[{"id":"11111111-2222-4333-8444-555555555555","quien":"persona","texto":"¿Qué tal?"}],)"
      R"("ajuste":{"largo":"larga","largas":true,"propias":"breve"}}})";
  EXPECT_EQ(plataforma::json::codificar(completa(), Fechas::iso8601), esperado);
  for (auto fechas : {Fechas::iso8601, Fechas::segundosDesde2001}) {
    const Nota leida = plataforma::json::decodificar<Nota>(plataforma::json::codificar(completa(), fechas), fechas);
    EXPECT_EQ(leida, completa());
    // Equality ignores the ids of the turns, so the comparison above would not notice a lost one;
    // it is checked by itself.
    EXPECT_EQ(leida.charla->turnos[0].id, kSeccion);
  }
}

TEST(Nota, NullMembersReadAsAbsentAndAreLeftOutAgain) {
  // The unknown member otra is skipped, object and all, and is not written back.
  const Nota n = plataforma::json::decodificar<Nota>(
      conMinimos(R"(,"titulo":null,"marcas":null,"charla":null,"libreta":null,"otra":{"x":1})"), Fechas::iso8601);
  EXPECT_EQ(n, minima());
  EXPECT_FALSE(n.titulo);
  EXPECT_EQ(plataforma::json::codificar(n, Fechas::iso8601), conMinimos(""));
}

// Ids are compared by value and not by spelling, so a file with lower case ids matches existing
// notes and changes to upper case when it is next written.
TEST(Nota, LowerCaseIdsAreReadAndWrittenBackUpperCase) {
  const Nota n = plataforma::json::decodificar<Nota>(
      R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","fecha":"2024-02-29T23:59:59Z","texto":"hola",)"
      R"("origen":"aparato","libreta":"0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9"})",
      Fechas::iso8601);
  EXPECT_EQ(n.id, kId);
  EXPECT_EQ(plataforma::json::codificar(n, Fechas::iso8601),
            conMinimos(R"(,"libreta":"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9")"));
}

TEST(Nota, RequiredMembersAndWrongKindsFailTheNote) {
  struct Caso {
    const char* nombre;
    std::string texto;
    ErrorJSON caso;
  };
  // Each row breaks one thing. A missing member is faltaClave; a value of the wrong JSON kind is
  // tipoEquivocado, which includes null for a required member; a value of the right kind with
  // unacceptable content is valorNoValido, such as "Aparato" with a capital letter.
  const Caso casos[] = {
      {"origen not a raw value", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":"hola","origen":"Aparato"})",
       ErrorJSON::valorNoValido},
      {"no texto", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","origen":"aparato"})",
       ErrorJSON::faltaClave},
      {"null texto", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":null,"origen":"aparato"})",
       ErrorJSON::tipoEquivocado},
      {"no id", R"({"fecha":"2024-02-29T23:59:59Z","texto":"hola","origen":"aparato"})", ErrorJSON::faltaClave},
      {"no fecha", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","texto":"hola","origen":"aparato"})",
       ErrorJSON::faltaClave},
      {"no origen", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":"hola"})",
       ErrorJSON::faltaClave},
      {"numeric date in the notes file", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":1,"texto":"hola","origen":"aparato"})",
       ErrorJSON::tipoEquivocado},
      {"texto a number", R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"2024-02-29T23:59:59Z","texto":3,"origen":"aparato"})",
       ErrorJSON::tipoEquivocado},
      {"titulo a number", conMinimos(R"(,"titulo":3)"), ErrorJSON::tipoEquivocado},
      {"marca a Boolean", conMinimos(R"(,"marcas":[1,true])"), ErrorJSON::tipoEquivocado},
      {"marcas an object", conMinimos(R"(,"marcas":{"a":1})"), ErrorJSON::tipoEquivocado},
      {"persona named by a number", conMinimos(R"(,"personas":{"1":2})"), ErrorJSON::tipoEquivocado},
      {"personas a list", conMinimos(R"(,"personas":["Ana"])"), ErrorJSON::tipoEquivocado},
      {"segmento without texto", conMinimos(R"(,"segmentos":[{"inicio":0,"fin":1}])"), ErrorJSON::faltaClave},
      {"turno with a fractional persona", conMinimos(R"(,"turnos":[{"persona":1.5,"inicio":0,"fin":1,"texto":"a"}])"),
       ErrorJSON::tipoEquivocado},
      {"libreta not a UUID", conMinimos(R"(,"libreta":"libreta")"), ErrorJSON::valorNoValido},
      {"charla turn with an unknown speaker",
       conMinimos(R"(,"charla":{"turnos":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","quien":"yo","texto":"a"}],"ajuste":{}})"),
       ErrorJSON::valorNoValido},
      {"not an object", "[]", ErrorJSON::tipoEquivocado},
  };
  // The trace adds the row's name to any failure, since all rows fail at the same place in the
  // code.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_FALLO(plataforma::json::decodificar<Nota>(c.texto, Fechas::iso8601), c.caso);
  }
  // One bad note fails the list that holds it.
  EXPECT_FALLO(plataforma::json::decodificar<std::vector<Nota>>(
                   "[" + conMinimos("") + "," + conMinimos(R"(,"titulo":1)") + "]", Fechas::iso8601),
               ErrorJSON::tipoEquivocado);
}

// The notes file writes dates as text of the years 0000 to 9999. A note whose date it cannot
// hold is refused wherever a note is read, in either date form, so it never reaches a store
// that would then fail every write. Encoding one fails without leaking the half-built tree.
TEST(Nota, ADateTheNotesFileCannotHoldFailsTheNote) {
  // Pastes the number in as it is spelled, so that forms such as 1e17 reach the parser unchanged.
  const auto enSegundos = [](const std::string& fecha) {
    return R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":)" + fecha + R"(,"texto":"hola","origen":"aparato"})";
  };
  // The values go from far outside to just outside: 9223372036854775808 is 2^63, one more than a
  // signed 64-bit integer holds, and 252423993600 is the first second of the year 10000.
  for (const char* fecha : {"1e17", "-1e11", "1e300", "-1e300", "9223372036854775808.0", "252423993600"}) {
    SCOPED_TRACE(fecha);
    EXPECT_FALLO(plataforma::json::decodificar<Nota>(enSegundos(fecha)), ErrorJSON::valorNoValido);
    EXPECT_FALLO(plataforma::json::decodificar<std::vector<Nota>>("[" + enSegundos(fecha) + "]"), ErrorJSON::valorNoValido);
  }
  // The first and last seconds of those years still read, as the instants written.
  const std::pair<const char*, double> bordes[] = {{"-63145526400", -63145526400.0}, {"252423993599.5", 252423993599.5}};
  for (const auto& [fecha, desde2001] : bordes)
    EXPECT_EQ(plataforma::json::decodificar<Nota>(enSegundos(fecha)).fecha.desde2001, desde2001) << fecha;
  // The same upper edge as text: 253402300799 in Unix time is 252423993599 counted from 2001.
  EXPECT_EQ(plataforma::json::decodificar<Nota>(
                R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","fecha":"9999-12-31T23:59:59Z","texto":"hola","origen":"aparato"})",
                Fechas::iso8601)
                .fecha.unix(),
            253402300799.0);

  // Setting the field directly gets round the check made on reading, so the check itself and the
  // encoder have to refuse the date on their own.
  Nota lejana = completa();
  lejana.fecha = Fecha{1e17};
  EXPECT_FALLO(exigirFechaGuardable(lejana), ErrorJSON::valorNoValido);
  EXPECT_NO_THROW(exigirFechaGuardable(completa()));
  EXPECT_FALLO(plataforma::json::codificar(lejana, Fechas::iso8601), ErrorJSON::valorNoValido);
  // The good note comes first, so part of the list has already been encoded when the second one
  // fails.
  EXPECT_FALLO(plataforma::json::codificar(std::vector<Nota>{completa(), lejana}, Fechas::iso8601),
               ErrorJSON::valorNoValido);
}

TEST(Nota, EqualityAndHashingReadEveryField) {
  Nota a = minima(), b = minima();
  a.titulo = "Uno";
  b.titulo = "Dos";
  EXPECT_NE(a, b);
  // The repeated a is dropped, while b differs only in its title and stays: two elements.
  std::unordered_set<Nota> conjunto{a, b, a};
  EXPECT_EQ(conjunto.size(), 2u);

  Nota sinTitulo = minima(), tituloVacio = minima();
  tituloVacio.titulo = "";
  // No title and an empty title are different values.
  EXPECT_NE(sinTitulo, tituloVacio);

  // Talks that differ only in their turns' ids leave the notes equal, with one hash.
  Nota c = completa(), d = completa();
  d.charla->turnos[0].id = Uuid::nuevo();
  EXPECT_EQ(c, d);
  // Equal notes must have equal hashes or an unordered set could hold both, so the hash has to
  // leave out the turns' ids just as equality does.
  EXPECT_EQ(std::hash<Nota>{}(c), std::hash<Nota>{}(d));

  // The differences here lie inside a map and a list, so comparing only their presence or size
  // would miss the changed name.
  Nota e = completa();
  e.personas->at("2") = "Luisa";
  EXPECT_NE(e, completa());
  Nota f = completa();
  f.marcas->push_back(9);
  EXPECT_NE(f, completa());
}

TEST(Nota, EsPodcastWhenItHoldsATalk) {
  Nota n = minima();
  EXPECT_FALSE(n.esPodcast());
  // An empty talk is enough: what counts is that the field is set, not that it has turns.
  n.charla = CharlaGuardada{};
  EXPECT_TRUE(n.esPodcast());
}

TEST(Nota, OrigenRawValues) {
  // Each value must come back from its own raw text, so no two of them can share one.
  for (auto o : {Nota::Origen::aparato, Nota::Origen::reloj, Nota::Origen::conversacion, Nota::Origen::lectura})
    EXPECT_EQ(origenDeNota(valorCrudo(o)), o);
  EXPECT_EQ(valorCrudo(Nota::Origen::conversacion), "conversacion");
  // The raw value has no accent, and the correctly accented Spanish word is rejected: the match is
  // exact.
  EXPECT_FALSE(origenDeNota("conversación"));
  EXPECT_FALSE(origenDeNota(""));
}

}  // namespace
