/*
 * Checks how tasks are drawn from the text of a meeting's minutes. Line by line, bullets are told
 * from plain lines, headings open or close a task section, and cleaning leaves the text of the
 * task. Inside a task section bullets and plain lines both become tasks; outside one, a bullet
 * needs a date with an instant. The helpers are tested first with tables, then the whole path,
 * once with dates read from the text at a fixed present and once with a detector that is given its
 * matches.
 */
#include "SirelNucleo/Funciones/Reunion/TareasDelActa.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Reunion/Reunion.h"
#include "soporte/DetectorFijo.h"

namespace {

namespace TareasDelActa = sirel::TareasDelActa;
using sirel::Reunion::Tarea;
using plataforma::detector::Coincidencia;
using plataforma::detector::TipoDeDato;
using plataforma::tiempo::Fecha;

TEST(TareasDelActa, BulletMarks) {
  struct Caso {
    const char* linea;
    std::optional<std::string> resto;
  };
  // A mark is a dash, an asterisk, a bullet sign, or ASCII digits with "." or ")" after them, and
  // a space must follow at once. That one space goes with the mark; a second space or a second
  // mark stays in the rest. "1.Enviar" fails for lack of the space and "2024 fue" for lack of the
  // point or bracket.
  const Caso casos[] = {
      {"- Enviar", "Enviar"},
      {"* Enviar", "Enviar"},
      {"\u2022 Enviar", "Enviar"},
      {"\u2013 Enviar", "Enviar"},
      {"\u2014 Enviar", "Enviar"},
      {"1. Enviar", "Enviar"},
      {"12) Enviar", "Enviar"},
      {"-  Enviar", " Enviar"},  // the rest is not trimmed
      {"- ", ""},
      {"3) ", ""},
      {"- - x", "- x"},        // one mark only
      {"-Enviar", std::nullopt},
      {"1.Enviar", std::nullopt},
      {"1 . Enviar", std::nullopt},
      {"2024 fue un buen año", std::nullopt},
      {". Enviar", std::nullopt},
      {"\u0661. Enviar", std::nullopt},  // only ASCII digits number an item
      {"Enviar", std::nullopt},
      {"", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(TareasDelActa::vineta(c.linea), c.resto) << c.linea;
}

TEST(TareasDelActa, Headings) {
  struct Caso {
    const char* linea;
    std::optional<std::string> titulo;
  };
  // A heading is marked by "#", "**" or a final colon, or else is a bare word from a known set. A
  // marked line must also be short, with words counted at spaces, so the one with a tab inside
  // counts as four. Asterisks are stripped at the ends only, which is why those before the dots of
  // "**Revisar contrato**..." stay.
  const Caso casos[] = {
      {"## Tareas", "tareas"},
      {"**Tareas:**", "tareas"},
      {"Tareas pendientes:", "tareas pendientes"},
      {"Próximos pasos:", "proximos pasos"},
      {"Tareas", "tareas"},
      {"TAREAS", "tareas"},
      {"Decisiónes", "decisiones"},  // folded before it is compared
      {"Acuerdos:", "acuerdos"},
      {"Próximas fechas:", "proximas fechas"},
      {"# Acta de la reunión", "acta de la reunion"},
      {"**Revisar contrato**...", "revisar contrato**..."},
      {"Resumen", "resumen"},
      {"Resumen.", std::nullopt},  // a bare word must be all of it
      {"\tResumen ", "resumen"},
      {"Tareas (con responsable y fecha si se dicen)", std::nullopt},
      {"Lo que se habló en la reunión:", std::nullopt},  // marked, but five words
      {"Uno dos\ttres cuatro cinco:", "uno dos\ttres cuatro cinco"},  // pieces are cut at spaces only
      {"#", std::nullopt},
      {"**:**", std::nullopt},
      {"Ana dijo: vale", std::nullopt},
      {"Enviar el presupuesto", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(TareasDelActa::titulo(c.linea), c.titulo) << c.linea;
}

TEST(TareasDelActa, Cleaning) {
  // Pairs of asterisks go first, then the ends are trimmed, one run of final full stops is dropped
  // and the ends are trimmed again. "a . ." loses its last stop and the space before it, with no
  // second round. If the stops went before the asterisks, "** . **" would leave a "." behind.
  const std::pair<const char*, const char*> casos[] = {
      {"**Revisar contrato**...", "Revisar contrato"},
      {"Enviar el presupuesto a Luis.", "Enviar el presupuesto a Luis"},
      {" \tHecho . \t", "Hecho"},
      {"a . .", "a ."},
      {"***x***", "*x*"},
      {"** . **", ""},
      {".", ""},
      {"", ""},
      {"\nLínea\n", "\nLínea\n"},  // line breaks are not trimmed
  };
  for (const auto& [texto, limpio] : casos) EXPECT_EQ(TareasDelActa::limpiar(texto), limpio) << texto;
}

// Minutes as an AI writes them: headings that open and close task sections, bullet items of
// every kind, plain lines, dates inside and outside task sections.
const std::vector<std::string> kActa = {
    "# Acta de la reunión",
    "**Asistentes:** Ana, Luis",
    "",
    "## Temas",
    "- Presupuesto del año",
    "Se habló del proveedor.",
    "## Acuerdos",
    "- Cambiar de proveedor",
    "- Reunión con el banco el 12 de marzo a las 10:00",
    "Cerrar el acta",
    "   ",
    "## Tareas",
    "1) Enviar el presupuesto a Luis.",
    "\t- **Revisar contrato**...  ",
    "Llamar al proveedor",
    "- .",
    "- Tareas:",
    "2024 fue un buen año",
    "**Revisar contrato**...",
    "Llamar otra vez",
    "Próximos pasos:",
    "• Preparar la demo el 5 de mayo",
    "Próximas fechas:",
    "- Cerrar el acta",
    "Visita el 5 de mayo",
};

// The break follows every line, the last one included.
std::string unidas(const std::vector<std::string>& lineas, const std::string& salto) {
  std::string texto;
  for (const std::string& linea : lineas) texto += linea + salto;
  return texto;
}

TEST(TareasDelActa, TasksFromRealisticMinutes) {
  const Fecha ahora{0};  // 2001-01-01 00:00 UTC, a Monday
  const plataforma::tiempo::Zona utc = plataforma::tiempo::Zona::utc();
  // 12 March is 31 + 28 + 11 = 70 days after 1 January, and 5 May is 124. A date said without an
  // hour is set at 9:00 and its flag is false. The bank meeting is the one task from outside a
  // task section, and it gets in by its date.
  const std::vector<Tarea> esperadas = {
      {"Reunión con el banco el 12 de marzo a las 10:00", Fecha{(31 + 28 + 11) * 86400.0 + 10 * 3600}, true},
      {"Enviar el presupuesto a Luis", std::nullopt, false},
      {"Revisar contrato", std::nullopt, false},
      {"Llamar al proveedor", std::nullopt, false},
      {"Tareas:", std::nullopt, false},
      {"2024 fue un buen año", std::nullopt, false},
      {"Preparar la demo el 5 de mayo", Fecha{(31 + 28 + 31 + 30 + 4) * 86400.0 + 9 * 3600}, false},
  };
  // "**Revisar contrato**..." without a bullet reads as a heading and closes the section, so
  // "Llamar otra vez" is no task. "- Tareas:" has a bullet, so it is a task and not a heading. "-
  // ." is empty once cleaned and gives nothing. "Visita el 5 de mayo" has a date, but is neither a
  // bullet nor inside a task section.
  EXPECT_EQ(sirel::Reunion::tareas(unidas(kActa, "\n"), ahora, utc), esperadas);
  EXPECT_EQ(sirel::Reunion::tareas(unidas(kActa, "\r\n"), ahora, utc), esperadas);
  // A lone carriage return must split lines too; the pair in front adds just an empty line.
  EXPECT_EQ(sirel::Reunion::tareas("\r\n" + unidas(kActa, "\r"), ahora, utc), esperadas);
  EXPECT_EQ(sirel::Reunion::tareas(unidas(kActa, "\u2028"), ahora, utc), esperadas);
  EXPECT_TRUE(sirel::Reunion::tareas("", ahora, utc).empty());
  EXPECT_TRUE(sirel::Reunion::tareas("- Cerrar el acta\nCerrar el acta\n", ahora, utc).empty());
}

using pruebas::DetectorFijo;

TEST(TareasDelActa, TheFirstDateWithAnInstantIsTheTasksDate) {
  // Over "a b c d" (the text of the bullet, cleaned): a phone, a date without an instant, then
  // two dates with one.
  const DetectorFijo detector({{TipoDeDato::telefono, 0, 1, std::nullopt},
                               {TipoDeDato::fecha, 2, 1, std::nullopt},
                               {TipoDeDato::fecha, 4, 1, Fecha{5}},
                               {TipoDeDato::fecha, 6, 1, Fecha{6}}});
  // The match at offset 4, the letter "c", is the first date with an instant, so its Fecha{5} is
  // taken and the later one at 6 is not.
  EXPECT_EQ(sirel::Reunion::tareas("- a b c d", detector), (std::vector<Tarea>{{"a b c d", Fecha{5}, false}}));
  const DetectorFijo sinInstante(
      {{TipoDeDato::fecha, 0, 1, std::nullopt}, {TipoDeDato::direccion, 2, 1, std::nullopt}});
  // Outside a task section, a date without an instant does not make a bullet a task.
  EXPECT_TRUE(sirel::Reunion::tareas("- a b", sinInstante).empty());
  // Under a task heading the same line is a task anyway, and goes without a date.
  EXPECT_EQ(sirel::Reunion::tareas("Tareas\na b", sinInstante), (std::vector<Tarea>{{"a b", std::nullopt, false}}));
}

}  // namespace
