/*
 * Checks how a template turns dictated text into finished text: a title with the date put in, then
 * a body shaped as fields, an e-mail, a list or paragraphs. The first test runs whole templates
 * through Formas::dar; the later ones take the pieces one at a time. There, lista splits items,
 * posiciones finds field names among the words, campos writes the fields out, and empieza
 * recognises greetings and closings. The built-in templates are picked by index, so the cases
 * depend on the order of Plantilla::deSerie().
 */
#include "SirelNucleo/Funciones/Plantillas/Formas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sirel::Plantilla;
namespace Formas = sirel::Formas;

// at() throws if the series gets shorter. The cases rely on 0 being the work report, 1 the e-mail,
// 2 the template headed "Acta" and 3 the list.
const Plantilla& deSerie(std::size_t i) { return Plantilla::deSerie().at(i); }

// Only the body varies; with no title set, the rendered text is the body alone, without a heading
// or blank line before it.
Plantilla conCuerpo(Plantilla::Cuerpo cuerpo) {
  return Plantilla{plataforma::base::Uuid::nuevo(), "p", {}, std::nullopt, std::nullopt, std::nullopt, std::move(cuerpo),
                   std::nullopt};
}

TEST(Formas, RendersTheBuiltIns) {
  struct Caso {
    const char* nombre;
    Plantilla plantilla;
    const char* dictado;
    const char* texto;
  };
  Plantilla dosFechas = conCuerpo(Plantilla::Cuerpo::parrafos());
  // Three marks, two of them touching, show that each {fecha} is replaced and that nothing is put
  // between neighbours.
  dosFechas.titulo = "{fecha} y {fecha}{fecha}";
  Plantilla sinFecha = dosFechas;
  // {fech} is not the mark, so it has to come through as plain text.
  sinFecha.titulo = "Notas {fech}";
  const std::vector<Caso> casos = {
      {"work report", deSerie(0),
       "cliente Juan Pérez dirección calle Mayor 3 trabajo cambiar el grifo material grifo nuevo horas dos",
       "Parte de trabajo — 05/03/2025\n\nCliente: Juan Pérez\nDirección: calle Mayor 3\nTrabajo: cambiar el grifo\n"
       "Material: grifo nuevo\nHoras: dos"},
      {"fields out of order", deSerie(0), "horas tres, cliente Ana.",
       "Parte de trabajo — 05/03/2025\n\nCliente: Ana\nDirección: —\nTrabajo: —\nMaterial: —\nHoras: tres"},
      {"notes before the first field", deSerie(0), "llamó ayer. Cliente Ana",
       "Parte de trabajo — 05/03/2025\n\nCliente: Ana\nDirección: —\nTrabajo: —\nMaterial: —\nHoras: —\nNotas: llamó ayer"},
      {"fields with nothing dictated", deSerie(2), "",
       "Acta — 05/03/2025\n\nAsistentes: —\nTemas: —\nAcuerdos: —\nTareas: —"},
      {"e-mail gets greeting and closing", deSerie(1), "te escribo para confirmar la cita",
       "Hola:\n\nTe escribo para confirmar la cita\n\nUn saludo."},
      {"e-mail with both said", deSerie(1), "hola Marta, te confirmo la cita. Un abrazo",
       "Hola Marta, te confirmo la cita. Un abrazo"},
      {"closing said, but not last", deSerie(1), "buenos días. Muchas gracias por todo. Nos vemos",
       "Buenos días. Muchas gracias por todo. Nos vemos\n\nUn saludo."},
      {"closing said last", deSerie(1), "Hola. Nos vemos. Muchas gracias", "Hola. Nos vemos. Muchas gracias"},
      {"Holanda is no greeting", deSerie(1), "Holanda gana",  "Hola:\n\nHolanda gana\n\nUn saludo."},
      {"e-mail with nothing dictated", deSerie(1), "  \n", "Hola:\n\nUn saludo."},
      {"list", deSerie(3), "leche, pan. huevos;\n manzanas", "- Leche\n- Pan\n- Huevos\n- Manzanas"},
      {"list of nothing renders nothing", deSerie(3), ", ; .", ""},
      {"only the first character up", conCuerpo(Plantilla::Cuerpo::parrafos()), "  ¿vienes mañana?\n", "¿vienes mañana?"},
      {"paragraphs kept as said", conCuerpo(Plantilla::Cuerpo::parrafos()), "\tél dijo: NO.\n\nY se fue ", "Él dijo: NO.\n\nY se fue"},
      {"date twice and more", dosFechas, "x", "05/03/2025 y 05/03/202505/03/2025\n\nX"},
      {"a title without the date", sinFecha, "x", "Notas {fech}\n\nX"},
  };
  // The date goes in as ready-made text, so the expected strings do not depend on the day or the
  // locale of the run.
  for (const Caso& c : casos) EXPECT_EQ(Formas::dar(c.plantilla, c.dictado, "05/03/2025"), c.texto) << c.nombre;
}

TEST(Formas, BulletLines) {
  struct Caso {
    const char* texto;
    const char* lineas;
  };
  // A full stop separates items even between digits, so "3.5 kilos" gives two bullets. Empty
  // items, as between the two semicolons of "ñame ;; ", give no bullet.
  const std::vector<Caso> casos = {
      {"3.5 kilos de patatas", "- 3\n- 5 kilos de patatas"},
      {"uno\r\ndos\nTres", "- Uno\r\ndos\n- Tres"},  // "\r\n" is one character, no line feed
      {"  \t ñame ;; ", "- Ñame"},
      {"", ""},
      {"a.\u0301b", "- A.\u0301b"},  // a full stop with an accent on it is another character
  };
  for (const Caso& c : casos) EXPECT_EQ(Formas::lista(c.texto), c.lineas) << c.texto;
}

TEST(Formas, FieldsClaimTheFirstFreeOccurrence) {
  const std::vector<std::string> nombres = {"Trabajo", "Horas de trabajo"};
  const auto palabras = sirel::Palabras::trocear("horas de trabajo cinco trabajo pintar");
  // Each position holds the field's index, the first word of its name and the word after it.
  // "Trabajo" is field 0 and takes word 2; "Horas de trabajo" would need words 0 to 2, but word 2
  // is taken, so it is not found.
  EXPECT_EQ(Formas::posiciones(nombres, palabras), (std::vector<Formas::PosicionDeCampo>{{0, 2, 3}}));
  // Words before the first name found become the notes, here "horas de". The second "trabajo"
  // stays in the content because the field already has its place.
  EXPECT_EQ(Formas::campos(nombres, "horas de trabajo cinco trabajo pintar"),
            "Trabajo: cinco trabajo pintar\nHoras de trabajo: —\nNotas: horas de");

  // A later field of the same words takes the next occurrence; positions come in text order.
  EXPECT_EQ(Formas::posiciones({"dia", "Día"}, sirel::Palabras::trocear("día uno, DÍA dos")),
            (std::vector<Formas::PosicionDeCampo>{{0, 0, 1}, {1, 2, 3}}));
  // Names match without regard to case or accents, but are written as the template spells them,
  // not as they were said.
  EXPECT_EQ(Formas::campos({"dia", "Día"}, "día uno, DÍA dos"), "dia: uno\nDía: dos");
  // Names without words, or longer than the text, are never found.
  EXPECT_EQ(Formas::posiciones({"—", "a b c"}, sirel::Palabras::trocear("a b")), std::vector<Formas::PosicionDeCampo>{});
  // Content made only of punctuation counts as nothing dictated and gives the dash.
  EXPECT_EQ(Formas::campos({"Nota"}, "Nota: ...; "), "Nota: —");
  EXPECT_EQ(Formas::campos({}, " algo. "), "Notas: algo");
  // Trimming touches only the ends of the content; the line break and comma inside it stay.
  EXPECT_EQ(Formas::campos({"Cliente"}, "cliente: Ana\n, \tTomás."), "Cliente: Ana\n, \tTomás");
}

TEST(Formas, BeginsWithAPhrase) {
  EXPECT_TRUE(Formas::empieza("Buenos días, Marta", Formas::saludos()));
  EXPECT_TRUE(Formas::empieza("¡Hola!", Formas::saludos()));
  EXPECT_FALSE(Formas::empieza("Holanda", Formas::saludos()));
  // The whole phrase is needed: "Buenos" alone is just the start of "Buenos días".
  EXPECT_FALSE(Formas::empieza("Buenos", Formas::saludos()));
  EXPECT_FALSE(Formas::empieza("", Formas::saludos()));
  EXPECT_TRUE(Formas::empieza("UN SALUDO.", Formas::despedidas()));
  EXPECT_TRUE(Formas::empieza("Gracias, de verdad", Formas::despedidas()));
  EXPECT_FALSE(Formas::empieza("Y gracias", Formas::despedidas()));
}

}  // namespace
