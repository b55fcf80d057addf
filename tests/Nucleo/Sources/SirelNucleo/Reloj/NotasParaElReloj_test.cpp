/*
 * Round-trips notes through the dictionary that NotasParaElReloj packs and unpacks, and recordings
 * through the metadata and the file name that GrabacionDelReloj writes and parses. Other tests
 * hand the readers dictionaries and names built by hand, to pin what gets refused. The readers
 * differ in strictness: a malformed note dictionary is skipped and its neighbours survive, while
 * one bad field makes a whole recording read as nothing. Metadata keeps the date exactly, but the
 * file name keeps whole seconds, so a recording read from its name may differ from the one that
 * wrote it.
 */
#include "SirelNucleo/Reloj/NotasParaElReloj.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::propiedades::Diccionario;
using plataforma::propiedades::Lista;
using plataforma::propiedades::Valor;
using plataforma::tiempo::Fecha;

// Fixed so that expected file names can be spelled out as literals. Its lower-case spelling must
// parse to an equal id.
const Uuid kId = *Uuid::desdeTexto("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Each call draws a new id, so a test that checks identity has to keep the note it built.
Nota nota(double segundos, std::string texto, std::optional<std::string> mejorado = std::nullopt) {
  return Nota(Uuid::nuevo(), Fecha::desdeUnix(segundos), std::move(texto), std::move(mejorado), std::nullopt,
              std::nullopt, std::nullopt, Nota::Origen::aparato, std::nullopt);
}

std::vector<std::string> textos(const std::vector<NotaEnElReloj>& notas) {
  std::vector<std::string> t;
  for (const auto& n : notas) t.push_back(n.texto);
  return t;
}

TEST(NotasParaElReloj, PacketHoldsTheTenNewestNewestFirst) {
  std::vector<Nota> notas;
  // Dates run from 1000.5 to 1011.5 in shuffled order, so the packer has to sort. The newest, 11,
  // sits at index 1, which is why the first unpacked note is compared with notas[1]. Together with
  // "n8 bis" there are thirteen notes, and n2, n1 and n0 fall outside the ten.
  for (int i : {5, 11, 0, 3, 7, 9, 1, 10, 2, 8, 6, 4}) notas.push_back(nota(1000.5 + i, "n" + std::to_string(i)));
  notas.push_back(nota(1000.5 + 8, "n8 bis"));  // the same date as "n8": after it, as given
  const Diccionario p = NotasParaElReloj::empaquetar(notas);
  const auto leidas = NotasParaElReloj::desempaquetar(p);
  EXPECT_EQ(textos(leidas), (std::vector<std::string>{"n11", "n10", "n9", "n8", "n8 bis", "n7", "n6", "n5", "n4", "n3"}));
  EXPECT_EQ(leidas[0].id, notas[1].id);
  EXPECT_EQ(leidas[0].fecha, notas[1].fecha);
  const Diccionario& primera = *p.at("notas").lista()->at(0).diccionario();
  // The whole dictionary is compared, so an added key would fail here. The date travels as a
  // number with its fraction kept: 1000.5 + 11 = 1011.5.
  EXPECT_EQ(primera, (Diccionario{{"id", notas[1].id.texto()}, {"fecha", 1011.5}, {"texto", "n11"}}));
  // No notes still gives the "notas" key, holding an empty list.
  EXPECT_EQ(NotasParaElReloj::empaquetar({}), (Diccionario{{"notas", Lista{}}}));
}

TEST(NotasParaElReloj, TextIsTheImprovedOneCutPastFifteenHundredCharacters) {
  // Two code points, seven bytes in UTF-8. A limit counted in bytes or code points would cut the
  // 1500-character case, which must stay whole.
  const std::string emoji = "\U0001F3D4\uFE0F";  // one character, several bytes
  struct Caso {
    const char* que;
    Nota nota;
    // An improved text that is present but empty still wins over the dictated one; the dictated
    // text is used when there is no improved one.
    std::string esperado;
  } casos[] = {
      {"the improved text", nota(1, "dictado", "mejorado"), "mejorado"},
      {"an empty improved text", nota(1, "dictado", ""), ""},
      {"1500 characters whole", nota(1, std::string(1499, 'a') + emoji), std::string(1499, 'a') + emoji},
      {"1501 characters cut", nota(1, emoji + std::string(1500, 'b')), emoji + std::string(1499, 'b') + "…"},
      {"far longer", nota(1, std::string(100'000, 'c')), std::string(1500, 'c') + "…"},
  };
  for (const Caso& c : casos) {
    const auto leidas = NotasParaElReloj::desempaquetar(NotasParaElReloj::empaquetar({c.nota}));
    ASSERT_EQ(leidas.size(), 1u) << c.que;
    EXPECT_EQ(leidas[0].texto, c.esperado) << c.que;
  }
  // The ellipsis comes on top of the 1500 kept characters: one emoji, 1499 letters and the mark
  // make 1501.
  EXPECT_EQ(plataforma::texto::contarCaracteres(emoji + std::string(1499, 'b') + "…"), 1501u);
}

TEST(NotasParaElReloj, UnpackingSkipsWhatIsNoNote) {
  const Diccionario buena{{"id", kId.texto()}, {"fecha", 900.75}, {"texto", "hola"}};
  // Varies one key of the good note: a value replaces it, nullopt removes it.
  auto con = [&](const char* clave, std::optional<Valor> v) {
    Diccionario d = buena;
    if (v) d[clave] = *v;
    else d.erase(clave);
    return Valor(d);
  };
  // Of seven entries three survive: the good one, the one whose date is an integer instead of a
  // double, and the one with a lower-case id.
  const auto leidas = NotasParaElReloj::desempaquetar(
      {{"notas", Lista{buena, con("id", Valor("abc")), con("fecha", Valor("900")), con("texto", std::nullopt),
                       con("texto", Valor(3.0)), con("fecha", Valor(std::int64_t{5})), con("id", Valor("6f9619ff-8b86-d011-b42d-00c04fc964ff"))}}});
  ASSERT_EQ(leidas.size(), 3u);
  EXPECT_EQ(leidas[0], (NotaEnElReloj{kId, Fecha::desdeUnix(900.75), "hola"}));
  EXPECT_EQ(leidas[1].fecha, Fecha::desdeUnix(5));
  EXPECT_EQ(leidas[2].id, kId);
  struct Caso {
    const char* que;
    Diccionario paquete;
  } vacios[] = {
      {"no key", {}},
      {"not a list", {{"notas", "texto"}}},
      {"a list holding a text", {{"notas", Lista{buena, Valor("x")}}}},
  };
  // An element that is not a dictionary empties the whole result, even with a good note before it,
  // unlike a dictionary with a bad field, which is dropped alone.
  for (const Caso& c : vacios) EXPECT_TRUE(NotasParaElReloj::desempaquetar(c.paquete).empty()) << c.que;
}

TEST(GrabacionDelReloj, MetadataReadBackEqual) {
  const GrabacionDelReloj g(kId, Fecha::desdeUnix(900.75), "es-ES");
  EXPECT_EQ(g.metadatos(), (Diccionario{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"fecha", 900.75}, {"idioma", "es-ES"}}));
  EXPECT_EQ(GrabacionDelReloj::desdeMetadatos(g.metadatos()), g);
  // Unknown keys are ignored, so extra metadata does not stop a recording from being read.
  Diccionario extra = g.metadatos();
  extra["otra"] = true;
  EXPECT_EQ(GrabacionDelReloj::desdeMetadatos(extra), g);
  auto con = [&](const char* clave, std::optional<Valor> v) {
    Diccionario d = g.metadatos();
    if (v) d[clave] = *v;
    else d.erase(clave);
    return d;
  };
  // The NUL case passes an explicit length of 4, because building the string from the bare literal
  // would stop at the NUL and leave a plain "es".
  struct Caso {
    const char* que;
    Diccionario d;
  } malos[] = {
      {"no id", con("id", std::nullopt)},          {"id not a UUID", con("id", Valor("abc"))},
      {"fecha as text", con("fecha", Valor("1"))},  {"no idioma", con("idioma", std::nullopt)},
      {"idioma as a number", con("idioma", Valor(1.0))}, {"an empty idioma", con("idioma", Valor(""))},
      {"a path in idioma", con("idioma", Valor("../../x"))}, {"a NUL in idioma", con("idioma", Valor(std::string("es\0x", 4)))},
      {"idioma of 36 characters", con("idioma", Valor(std::string(36, 'a')))},
  };
  for (const Caso& c : malos) EXPECT_FALSE(GrabacionDelReloj::desdeMetadatos(c.d)) << c.que;
  // The longest accepted idioma, one character below the refused 36.
  EXPECT_TRUE(GrabacionDelReloj::desdeMetadatos(con("idioma", Valor(std::string(35, 'a')))));
}

TEST(GrabacionDelReloj, FileNameHoldsWholeSeconds) {
  // Seconds are truncated toward zero: -1.5 gives -1, where rounding down would give -2. NaN and
  // 1e30, which no 64-bit integer can hold, are written as 0.
  struct Caso {
    double segundos;
    const char* nombre;
  } casos[] = {
      {900.75, "6F9619FF-8B86-D011-B42D-00C04FC964FF_900_es-ES.reloj"},
      {-1.5, "6F9619FF-8B86-D011-B42D-00C04FC964FF_-1_es-ES.reloj"},
      {0, "6F9619FF-8B86-D011-B42D-00C04FC964FF_0_es-ES.reloj"},
      {std::numeric_limits<double>::quiet_NaN(), "6F9619FF-8B86-D011-B42D-00C04FC964FF_0_es-ES.reloj"},
      {1e30, "6F9619FF-8B86-D011-B42D-00C04FC964FF_0_es-ES.reloj"},
  };
  for (const Caso& c : casos) EXPECT_EQ(GrabacionDelReloj(kId, Fecha::desdeUnix(c.segundos), "es-ES").nombreDeFichero(), c.nombre);

  const GrabacionDelReloj g(kId, Fecha::desdeUnix(900.75), "es-ES");
  const auto leida = GrabacionDelReloj::desdeNombreDeFichero(g.nombreDeFichero());
  ASSERT_TRUE(leida);
  // 900.75 was written as 900, so the fraction is lost and the recording read back is not equal to
  // g.
  EXPECT_EQ(leida->fecha(), Fecha::desdeUnix(900));
  EXPECT_NE(*leida, g);
  EXPECT_EQ(leida->id(), kId);
  EXPECT_EQ(leida->idioma(), "es-ES");
}

TEST(GrabacionDelReloj, FileNamesOutsideTheGrammarReadAsNothing) {
  const std::string id = kId.texto();
  // Three pieces must remain once the name is split at underscores. "__es" leaves two and "es_ES"
  // makes four, so both fail, while a fraction in the seconds is accepted.
  struct Caso {
    std::string nombre;
    bool leido;
  } casos[] = {
      {id + "_900_es.reloj", true},
      {"__" + id + "__900___es.reloj", true},  // empty pieces are dropped
      {id + "_900.5_es.reloj", true},
      {"6f9619ff-8b86-d011-b42d-00c04fc964ff_900_es.reloj", true},
      {id + "_900_es.RELOJ", false},
      {id + "_900_es.reloj.m4a", false},
      {id + "_hoy_es.reloj", false},
      {id + "__es.reloj", false},
      {"abc_900_es.reloj", false},
      {id + "_900_es_ES.reloj", false},
      {id + "_ 900_es.reloj", false},
      {id + "_0x10_es.reloj", false},
      {id + "_900_e%2F.reloj", false},
      {id + "_900_" + std::string(36, 'e') + ".reloj", false},
      {".reloj", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(GrabacionDelReloj::desdeNombreDeFichero(c.nombre).has_value(), c.leido) << c.nombre;
  // The minus sign belongs to the number, so dates before 1970 can be read back too.
  EXPECT_EQ(GrabacionDelReloj::desdeNombreDeFichero(id + "_-1_en.reloj")->fecha(), Fecha::desdeUnix(-1));
}

}  // namespace
