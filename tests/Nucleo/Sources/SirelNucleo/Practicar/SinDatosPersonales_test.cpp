/*
 * Checks that personal data is replaced by a mark before a text goes on. limpiar joins the
 * stretches found by its own finders (names, e-mail addresses, spelt-out addresses, long numbers)
 * with a detector's phones and postal addresses, merges those that touch or overlap, and puts one
 * mark in place of each. The tests cover the whole cleaning by table, then single finders and the
 * merging, then use from several threads, a fixed set of results and the growth in time. Offsets
 * need care: the finders give UTF-8 byte ranges, while detectors count in UTF-16 units.
 */
#include "SirelNucleo/Practicar/SinDatosPersonales.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Plataforma/texto/Patron.h"
#include "Plataforma/texto/Unicode.h"
#include "soporte/DetectorFijo.h"
#include "soporte/Crecimiento.h"
#include "soporte/TextosConDatos.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace {

namespace SinDatosPersonales = sirel::SinDatosPersonales;
using plataforma::detector::Coincidencia;
using plataforma::detector::TipoDeDato;
using sirel::RangoDeTexto;
using SinDatosPersonales::Limpio;

using pruebas::DetectorFijo;

// The detector's match for the first `trozo` of `texto`, in UTF-16 units as detectors count.
Coincidencia en(TipoDeDato tipo, const std::string& texto, const std::string& trozo) {
  // The search gives a byte offset, which differs from the UTF-16 one as soon as a letter outside
  // ASCII comes before it. The length differs too: "Calle Álamo 5" with a composed Á is 14 bytes
  // but 13 units. EXPECT_NE doesn't stop the helper, and ASSERT_NE can't be used in a function
  // that returns a value.
  const std::size_t byte = texto.find(trozo);
  EXPECT_NE(byte, std::string::npos) << trozo;
  return {tipo, plataforma::texto::largoUtf16(texto.substr(0, byte)), plataforma::texto::largoUtf16(trozo),
          std::nullopt};
}

// Both forms look the same on screen but differ in bytes, so rows that mix them prove that
// matching doesn't depend on how an accent is stored.
const std::string kE = "e\u0301";  // é decomposed
const std::string kA = "A\u0301";  // Á decomposed

struct Fila {
  const char* prueba;  // what the row proves
  std::string texto;
  // Names as the person gave them. Each is split into words that are matched whole, ignoring case
  // and accents: "María José" removes "maria" and "José" on their own but leaves "Mariano". A word
  // of one letter is ignored, or the name "A" would blank every "A" in a text.
  std::vector<std::string> nombres;
  std::string esperado;
  // Counts the marks in the output, not the finds: several finds merged into one stretch add 1.
  std::int64_t quitados;
  std::vector<std::string> datos;  // what must not be left in the output, in any normal form
  // Given: a detector that reports just these matches; absent: the system's detector.
  std::optional<std::vector<Coincidencia>> detector = std::nullopt;
};

std::vector<Fila> filas() {
  // The detector reports just one of the two spellings, and the cleaning must find the other by
  // itself. This text has the composed one reported and the next has the decomposed one, so both
  // directions are tried.
  const std::string direccion = "Vivo en Calle \u00C1lamo 5 y mi t\u00EDa en Calle " + kA + "lamo 5.";
  const std::string direccionAlReves = "Vivo en Calle " + kA + "lamo 5 y mi t\u00EDa en Calle \u00C1lamo 5.";
  // Too few digits in a run for the long-number pattern: only the detector's find takes it.
  const std::string dosVeces = "Ll\u00E1mame al (91) 555 12 34, repito: (91) 555 12 34.";
  // The detector reports a date and an address here. Just the address may go, so the expected
  // count is 1 although there are two matches.
  const std::string conFecha = "El 5 de mayo a las 10 en Calle Mayor 5.";
  // The second "5" is followed by a combining accent. A search by bytes would find the address
  // again there and leave the accent hanging on the mark.
  const std::string cortado = "Calle Mayor 5 y Calle Mayor 5\u0301";
  return {
      {"nothing personal", "Hoy he comido paella con mis amigos.", {}, "Hoy he comido paella con mis amigos.", 0, {}},
      {"a name", "Me llamo Ana y vivo aqu\u00ED.", {"Ana"}, "Me llamo [\u2026] y vivo aqu\u00ED.", 1, {"Ana"}},
      {"an initial alone redacts nothing", "A veces voy a la playa.", {"A"}, "A veces voy a la playa.", 0, {}},
      {"both words of a name, any case or accent",
       "Soy maria, MAR\u00CDA para los amigos; Jos\u00E9 es mi padre y Mariano mi t\u00EDo.",
       {"Mar\u00EDa Jos\u00E9"},
       "Soy [\u2026], [\u2026] para los amigos; [\u2026] es mi padre y Mariano mi t\u00EDo.", 3,
       {"maria", "MAR\u00CDA", "Jos\u00E9"}},
      {"a name given composed, written decomposed", "Soy Jos" + kE + ", hola.", {"Jos\u00E9"}, "Soy [\u2026], hola.",
       1, {"Jos" + kE}},
      {"a name given decomposed, written composed", "Soy Jos\u00E9, hola.", {"Jos" + kE}, "Soy [\u2026], hola.", 1,
       {"Jos\u00E9"}},
      {"an e-mail address keeps its full stop", "Escr\u00EDbeme a ana.garcia@ejemplo.es.", {},
       "Escr\u00EDbeme a [\u2026].", 1, {"ana.garcia@ejemplo.es", "garcia"}},
      {"a name inside an address is one mark", "Mi correo es (ana@ejemplo.es), Ana.", {"Ana"},
       "Mi correo es ([\u2026]), [\u2026].", 2, {"ana@ejemplo.es", "Ana"}},
      {"an address after decomposed accents", "Escr" + std::string("i\u0301") + "beme: luis-2@correo.com!", {},
       "Escr" + std::string("i\u0301") + "beme: [\u2026]!", 1, {"luis-2@correo.com"}},
      {"the same address twice", "ana@ejemplo.es y otra vez ana@ejemplo.es", {}, "[\u2026] y otra vez [\u2026]", 2,
       {"ana@ejemplo.es"}},
      {"an address between symbols", "Reserva en <luis+reservas@viajes.com>", {}, "Reserva en <[\u2026]>", 1,
       {"luis", "reservas"}},
      {"an address between symbols and then bare", "<ana+viajes@correo.es>, repito: ana+viajes@correo.es", {},
       "<[\u2026]>, repito: [\u2026]", 2, {"ana", "viajes"}},
      {"a symbol an address may hold stays in it when punctuation alone comes off", "Es +ana@x.es, ya", {},
       "Es [\u2026], ya", 1, {"ana"}},
      {"symbols come off the ends when punctuation alone leaves no address", "Es +ana+@x.es|, =ok", {},
       "Es +[\u2026]|, =ok", 1, {"ana"}},
      {"an emoji before an address", "\U0001F4E7ana@x.es\U0001F600 ya", {}, "\U0001F4E7[\u2026]\U0001F600 ya", 1,
       {"ana"}},
      {"long numbers; seven digits stay", "DNI 12345678Z, c\u00F3digo 1234 5678, pin 1234567.", {},
       "DNI [\u2026], c\u00F3digo [\u2026], pin 1234567.", 2, {"12345678", "1234 5678"}},
      {"an address spelt out", "Es ana arroba ejemplo punto es, \u00BFvale?", {}, "Es [\u2026], \u00BFvale?", 1,
       {"arroba", "ejemplo"}},
      // The name before the at sign is letters, digits, ".", "_" and "-": a said "punto" in it
      // ends it, so "ana punto" stays.
      {"a said full stop in the name", "Es ana punto garcia arroba ejemplo punto es", {}, "Es ana punto [\u2026]", 1,
       {"garcia", "ejemplo"}},
      {"an address spelt out with brackets", "Escribe a Luis(ARROBA)correo (punto) com ya", {},
       "Escribe a [\u2026] ya", 1, {"correo"}},
      {"an at sign between spaces", "Mi usuario es pepe @ gmail.com y nada m\u00E1s", {},
       "Mi usuario es [\u2026] y nada m\u00E1s", 1, {"pepe", "gmail"}},
      {"a pattern stopped before an accent takes it too", "Es ana arroba ejemplo punto ese\u0301 hoy", {},
       "Es [\u2026] hoy", 1, {"ejemplo", "\u0301"}},
      {"phones", "Ll\u00E1mame al 600 123 456 o al +34 912 345 678.", {}, "Ll\u00E1mame al [\u2026] o al [\u2026].",
       2, {"600 123 456", "912 345 678"}},
      {"a postal address", "Vivo en la Calle Mayor 5, 28013 Madrid, cerca del parque.", {},
       "Vivo en la [\u2026], cerca del parque.", 1, {"Calle Mayor 5", "28013"}},
      {"a date stays", "Nos vemos el 5 de mayo a las 10 en clase.", {}, "Nos vemos el 5 de mayo a las 10 en clase.", 0,
       {}},
      {"a phone found once is replaced everywhere", dosVeces, {}, "Ll\u00E1mame al [\u2026], repito: [\u2026].", 2,
       {"555 12 34"}, std::vector{en(TipoDeDato::telefono, dosVeces, "(91) 555 12 34")}},
      {"an address found composed is found decomposed", direccion, {}, "Vivo en [\u2026] y mi t\u00EDa en [\u2026].", 2,
       {"lamo 5"}, std::vector{en(TipoDeDato::direccion, direccion, "Calle \u00C1lamo 5")}},
      {"an address found decomposed is found composed", direccionAlReves, {},
       "Vivo en [\u2026] y mi t\u00EDa en [\u2026].", 2, {"lamo 5"},
       std::vector{en(TipoDeDato::direccion, direccionAlReves, "Calle " + kA + "lamo 5")}},
      {"a detected date stays, the address goes", conFecha, {}, "El 5 de mayo a las 10 en [\u2026].", 1,
       {"Calle Mayor"},
       std::vector{en(TipoDeDato::fecha, conFecha, "5 de mayo a las 10"),
                   en(TipoDeDato::direccion, conFecha, "Calle Mayor 5")}},
      // "5" with an accent on it is another character: that stretch is another text.
      {"a match never cuts a character", cortado, {}, "[\u2026] y Calle Mayor 5\u0301", 1, {},
       std::vector{en(TipoDeDato::direccion, cortado, "Calle Mayor 5")}},
      {"touching stretches are one mark", "Ref 12345678Z12345678 ya", {}, "Ref [\u2026] ya", 1, {"12345678"}},
      {"finds inside another are one mark", "Escribe a ana arroba ejemplo punto es", {"Ana", "Ejemplo"},
       "Escribe a [\u2026]", 1, {"ana", "ejemplo"}},
  };
}

TEST(SinDatosPersonales, Limpia) {
  for (const Fila& fila : filas()) {
    SCOPED_TRACE(fila.prueba);
    // Without matches in the row, the call with two arguments uses the system's detector. With
    // them, the fixed detector is a temporary that lasts until limpiar has returned.
    const Limpio limpio = fila.detector ? SinDatosPersonales::limpiar(fila.texto, fila.nombres,
                                                                      DetectorFijo(*fila.detector))
                                        : SinDatosPersonales::limpiar(fila.texto, fila.nombres);
    EXPECT_EQ(limpio.texto, fila.esperado);
    EXPECT_EQ(limpio.quitados, fila.quitados);
    // Output and data are both decomposed before searching. Otherwise a leftover "José" stored in
    // one form would go unseen when the row lists it in the other.
    const std::string salida = plataforma::texto::nfd(limpio.texto);
    for (const std::string& dato : fila.datos) {
      EXPECT_EQ(salida.find(plataforma::texto::nfd(dato)), std::string::npos) << dato;
    }
  }
}

// Written as raw bytes, this pins the single ellipsis character, three bytes in UTF-8, and not
// three full stops.
TEST(SinDatosPersonales, TheMarkIsAnEllipsisInBrackets) { EXPECT_EQ(SinDatosPersonales::tapado, "[\xE2\x80\xA6]"); }

TEST(SinDatosPersonales, FindersGiveByteRanges) {
  // Ranges are half-open and in bytes. "Ñ" takes two bytes, so "Ñu " fills 0 to 4 and the address
  // runs from 4 to 12. The number follows at 13 to 21 and the spelt-out address at 22 to 39.
  const std::string texto = "\u00D1u ana@x.es 12345678 luis at x dot com";
  EXPECT_EQ(SinDatosPersonales::rangosDeCorreos(texto), (std::vector<RangoDeTexto>{{4, 12}}));
  // Each where it stands, the second inside symbols.
  EXPECT_EQ(SinDatosPersonales::rangosDeCorreos("a@b.es <a@b.es>"), (std::vector<RangoDeTexto>{{0, 6}, {8, 14}}));
  EXPECT_EQ(SinDatosPersonales::rangosDeNumeros(texto), (std::vector<RangoDeTexto>{{13, 21}}));
  // This finder accepts a plain "@" and "." as well as the words, so it also returns the ordinary
  // address that rangosDeCorreos finds.
  EXPECT_EQ(SinDatosPersonales::rangosDeCorreosDichos(texto), (std::vector<RangoDeTexto>{{4, 12}, {22, 39}}));
  EXPECT_EQ(SinDatosPersonales::rangosDeNombres(texto, {"\u00F1u", "Luis"}),
            (std::vector<RangoDeTexto>{{0, 3}, {22, 26}}));
  EXPECT_TRUE(SinDatosPersonales::rangosDeNombres(texto, {}).empty());
}

// The spelt-out finder tries its pattern only where a name can begin; it must find exactly what
// the whole pattern finds from every position.
TEST(SinDatosPersonales, SpeltOutAddressesAsThePatternFindsThem) {
  // The reference for the comparison: this one pattern applied to the whole text. A change to what
  // the finder accepts must be made here too, or the random texts will tell them apart.
  const std::optional<plataforma::texto::Patron> patron = plataforma::texto::Patron::compilar(
      R"re((?i)[\p{L}\d._-]+(?:\s+(?:arroba|at)\s+|\s*\(\s*(?:arroba|at)\s*\)\s*|\s*@\s*)[\p{L}\d-]+(?:(?:\s+(?:punto|dot)\s+|\s*\(\s*(?:punto|dot)\s*\)\s*|\.)\p{L}{2,})+)re");
  ASSERT_TRUE(patron);
  // The pieces are the parts the pattern is sensitive to: name characters, an accented letter,
  // single and double spaces, a line break, brackets, and the said words in both languages. Joined
  // at random they give many near misses as well as full addresses.
  const char* const piezas[] = {"a",  "bb", "\u00E9s", "5",     ".",     "-",  "_",   " ",  "  ", "@",
                                "(", ")",  "arroba",  "ARROBA", "at",   "punto", "dot", "com", "x.es", "\n"};
  // The seed is fixed and the standard defines the sequence of mt19937, so a failing text comes up
  // again on the next run.
  std::mt19937 azar(11);
  for (int vez = 0; vez < 4000; ++vez) {
    std::string texto;
    const std::size_t largo = 1 + azar() % 14;
    for (std::size_t i = 0; i < largo; ++i) texto += piezas[azar() % std::size(piezas)];
    ASSERT_EQ(SinDatosPersonales::rangosDeCorreosDichos(texto), patron->coincidencias(texto)) << texto;
  }
  // A match that starts where the previous one ended, inside a run of name characters.
  EXPECT_EQ(SinDatosPersonales::rangosDeCorreosDichos("a@bb.cc-x@yy.zz"),
            (std::vector<RangoDeTexto>{{0, 7}, {7, 15}}));
}

TEST(SinDatosPersonales, Unir) {
  using V = std::vector<RangoDeTexto>;
  // The input may come in any order, while the result is sorted, with a gap between neighbours.
  // That gap is what lets each range become one mark without two marks side by side.
  const std::vector<std::pair<V, V>> casos = {
      {{}, {}},
      {{{5, 8}, {0, 2}}, {{0, 2}, {5, 8}}},          // sorted
      {{{0, 4}, {4, 6}}, {{0, 6}}},                  // touching
      {{{0, 4}, {2, 9}, {3, 5}}, {{0, 9}}},          // overlapping, and one inside
      {{{3, 9}, {3, 4}, {10, 12}}, {{3, 9}, {10, 12}}},  // equal starts; a gap of one stays
  };
  for (const auto& [dados, unidos] : casos) EXPECT_EQ(SinDatosPersonales::unir(dados), unidos);
}

// The patterns and the system's detector are shared between calls.
TEST(SinDatosPersonales, FromManyThreadsAtOnce) {
  const std::string texto = "Soy Ana, ana@ejemplo.es, 600 123 456, luis arroba x punto es, Calle Mayor 5.";
  const Limpio esperado = SinDatosPersonales::limpiar(texto, {"Ana"});
  EXPECT_EQ(esperado.texto, "Soy [\u2026], [\u2026], [\u2026], [\u2026], [\u2026].");
  // The vector has its full size before any thread starts, so no element moves while it is
  // written. Each thread writes its own element, and the capture refers to that element, not to
  // the loop variable.
  std::vector<Limpio> vistos(4);
  {
    // A jthread joins when destroyed, so the inner block must close before the results are read
    // below.
    std::vector<std::jthread> hilos;
    for (Limpio& visto : vistos) {
      hilos.emplace_back([&] {
        for (int i = 0; i < 20; ++i) visto = SinDatosPersonales::limpiar(texto, {"Ana"});
      });
    }
  }
  for (const Limpio& visto : vistos) EXPECT_EQ(visto, esperado);
}

// The count and the cleaned text, as the cleaning gave them when it searched for each item of
// the detector from the start of the text; but an address between symbols, or written a second
// time, goes at each place.
TEST(SinDatosPersonales, KeepsItsResultsOnVariedTexts) {
  const plataforma::detector::DetectorDelSistema detector(pruebas::instanteDeLosDatos(), sirel::zonaMadrid());
  // "Ana" is not among these names, which is why it stays in several of the expected texts.
  const std::vector<std::string> nombres{"Mar\u00EDa Jos\u00E9", "Garc\u00EDa"};
  // Puts the count and the text in one string, so each expected row checks both; an empty text
  // gives "0 ".
  const auto enLinea = [&](const std::string& texto) {
    const Limpio limpio = SinDatosPersonales::limpiar(texto, nombres, detector);
    return std::to_string(limpio.quitados) + " " + limpio.texto;
  };
  // The rows hold results without their inputs, so their order matters: insert or move one only
  // together with its text. Bytes that aren't valid UTF-8, such as \xFF\xFE, must come through
  // unchanged.
  const std::vector<std::string> esperados{
      "0 ",
      "0 Nada que ver aquí.",
      "1 Llama a Ana al […] mañana.",
      "2 Su móvil es […] y el fijo […].",
      "2 En Londres: […]; en París […].",
      "3 […]\n[…]\n[…]\n",
      "1 600 123\n[…]",
      "2 Tel. […], […] el 5/3",
      "2 Tel.[…].Llama ya. […]. Otro",
      "3 abc[…] y […]ef y […]",
      "3 Extensión: […], o […], o […]",
      "2 A las 12:30 llamó el […]:15 y el […] a las 12:45.",
      "4 Marca […] o […] o […] o […].",
      "2 😀 ñ […] 📞 […] 😀",
      "1 Teléfono: […] (cifras anchas)",
      "2 \xFF\xFE […] y el 5 de mayo en […]",
      "1 caf\xC3 roto […]",
      "0 Cita el 5 de mayo a las 10 y el lunes a las 9:15; pasado mañana a las 5 de la tarde.",
      "1 Reunión 5/6, 10:30 en la sala; entrega […]. Vence el 31/12/27.",
      "0 mañana a las 10, hoy, a la una y media, A las 8 salimos.",
      "0 Cuesta 1.234.567 euros, 12,50 € y el otro 600 €. En 2026 y en 1999 pasó.",
      "3 ISBN […], ISBN […], Ref. […]-AB",
      "2 Vivo en la […], Madrid y trabajo en […].",
      "3 […] tercero; […] y luego […].",
      "2 […] Barcelona\r\n[…], Juan vendrá\r\n",
      "2 Vivo en […] y mi tía en […].",
      "3 […] y […] y […]",
      "2 Escríbeme a […]. Mi correo es ([…]), Ana.",
      "2 Reserva en <[…]> o en […].",
      "2 <[…]>, repito: […]",
      "3 Es […], o […], o […].",
      "3 DNI […], código […], pin 1234567, tarjeta […].",
      "6 Soy […] […] […]; […] y […] y […] y Mariano.",
      "4 Llámame al […], repito: […], y al […] dos veces: […].",
      "2 El […] vive en Calle del […], que no existe.",
      "0 Llama al 123",
      "0 \t600\t123\t456\tcon tabuladores\t",
      "3 […]. […]. […]",
      "4 uno […] dos […] tres […] cuatro […] cinco",
      "3 Vive en […]; llama al […] el 5 de mayo a las 10 o escribe a […].",
  };
  const std::vector<std::pair<std::size_t, std::uint64_t>> largos{
      {2683, 0x7c0c91bed95e158aULL},
      {10163, 0xae59a01337d9a1ecULL},
      {26405, 0x340ab9dc44502eadULL},
  };
  pruebas::comprobarFijados(enLinea, esperados, largos);
}

// Given the detector's matches, every distinct phone and address is looked for in one walk of
// the text, not in a walk each.
TEST(SinDatosPersonales, TimeGrowsWithTheTextNotWithItsSquare) {
  // Both kinds of text are timed, since work that repeats per find could show up in one and not in
  // the other. No names are given, so the time measured is that of the other finders and the
  // detector's matches.
  for (const auto hacer : {pruebas::textoConDatosDistintos, pruebas::telefonosEnUnaLinea}) {
    const double razon = pruebas::razonEnTextosConDatos(
        [](const std::string& texto, const plataforma::detector::DetectorDeDatos& d) {
          (void)SinDatosPersonales::limpiar(texto, {}, d);
        },
        hacer);
    // For 16 times the text, linear work takes about 16 times as long and quadratic work about
    // 256. The limit of 40 leaves room for uneven timing and still catches the square.
    EXPECT_LT(razon, 40) << "16 times the text took " << razon << " times the time";
  }
}

}  // namespace
