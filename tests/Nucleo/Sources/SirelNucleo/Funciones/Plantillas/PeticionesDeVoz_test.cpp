/*
 * Checks how dictated Spanish becomes a finished text through a chosen template, and how a text is
 * read as a reminder or appointment and summed up in one line. The clock is fixed at kAhora and
 * the assembler and interpreter work in Madrid time, so expected dates are constants. Many
 * expectations call a second path (Formas::dar, entender, montar without a template) and demand
 * the same result, while literal strings pin the wording.
 */
#include <gtest/gtest.h>

#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"
#include "SirelNucleo/Funciones/Plantillas/Formas.h"
#include "SirelNucleo/Texto/MontajeDelDictado.h"

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// Wednesday 5 March 2025, 12:00 in Madrid.
const Fecha kAhora = Fecha::desdeUnix(1741172400.0);
// Monday 3 March 2025, 10:00 in Madrid.
const Fecha kLunesALasDiez = Fecha::desdeUnix(1740992400.0);

Zona madrid() { return *Zona::conId("Europe/Madrid"); }

// Each call builds a new assembler from default parts, so no state passes between tests. The clock
// lambda returns kAhora, which is where the date 05/03/2025 in the expected texts comes from.
MontajeDelDictado montaje() {
  return MontajeDelDictado(Vocabulario{}, Plantillas{}, Signos{true}, madrid(), [] { return kAhora; });
}

// The reference points into the list held by Plantilla::deSerie(), not into a copy. A misspelt
// name throws, so the test stops instead of going on with another template.
const Plantilla& deSerie(std::string_view nombre) {
  for (const Plantilla& p : Plantilla::deSerie())
    if (p.nombre == nombre) return p;
  throw std::logic_error("no built-in template " + std::string(nombre));
}

TEST(MontarConPlantilla, RendersThroughTheChosenTemplateAndCutsASpokenNameOnly) {
  const Plantilla& parte = deSerie("parte de trabajo");
  // The phrase names the mail template, but the work report passed as an argument wins. The spoken
  // "modo correo" is cut off and has no other effect.
  const DictadoMontado montado = montaje().montar({"modo correo hola Marta llego tarde"}, parte);
  ASSERT_TRUE(montado.plantilla.has_value());
  EXPECT_EQ(montado.plantilla->plantilla, parte);
  EXPECT_EQ(montado.plantilla->dictado, "hola Marta llego tarde");
  EXPECT_EQ(montado.texto, Formas::dar(parte, "hola Marta llego tarde", "05/03/2025"));
  // The dictation names none of the report's fields, so all of it lands in a "Notas" line and the
  // Cliente field shows a dash.
  EXPECT_NE(montado.texto.find("\nNotas: hola Marta llego tarde"), std::string::npos) << montado.texto;
  EXPECT_NE(montado.texto.find("Cliente: \u2014"), std::string::npos) << montado.texto;
  EXPECT_EQ(montado.plantilla->texto, montado.texto);
  EXPECT_EQ(montado.plantilla->encargo, EncargoIA::propio(*parte.encargoIA));
  EXPECT_EQ(montado.aviso, std::nullopt);
}

TEST(MontarConPlantilla, AShortDictationGetsNoReminderWithATemplate) {
  const Plantilla& correo = deSerie("correo");
  const DictadoMontado montado = montaje().montar({"te veo mañana"}, correo);
  // Greeting, body and closing are separated by blank lines, and the first letter of the body is
  // raised.
  EXPECT_EQ(montado.texto, "Hola:\n\nTe veo mañana\n\nUn saludo.");
  ASSERT_TRUE(montado.plantilla.has_value());
  EXPECT_EQ(montado.plantilla->dictado, "Te veo mañana");
  EXPECT_EQ(montado.plantilla->encargo, EncargoIA::propio(*correo.encargoIA));
  EXPECT_EQ(montado.aviso, std::nullopt);

  Plantilla suelta = correo;  // any template, in the set or not, and one without an AI task
  suelta.encargoIA.reset();
  // suelta keeps the built-in's id and name but has no task, so an empty result shows that the
  // task is read from the object passed in.
  EXPECT_EQ(montaje().montar({"te veo mañana"}, suelta).plantilla->encargo, std::nullopt);
}

TEST(MontarConPlantilla, WithoutATemplateItIsThePlainAssembly) {
  // The three inputs cover a reminder, a spoken template name and no phrases at all.
  for (const std::vector<std::string>& frases :
       {std::vector<std::string>{"recuérdame mañana a las diez llamar a Juan"},
        std::vector<std::string>{"modo correo hola Marta"}, std::vector<std::string>{}}) {
    const DictadoMontado montado = montaje().montar(frases, std::nullopt);
    EXPECT_EQ(montado, montaje().montar(frases));
  }
  // Without this, the comparison above would also hold if both calls had lost the reminder.
  EXPECT_TRUE(montaje().montar({"recuérdame mañana a las diez llamar a Juan"}, std::nullopt).aviso.has_value());
}

TEST(PedidoDeAviso, ReadsTheTextOrTheTextAsAnOrderToRemind) {
  const InterpreteDeAvisos interprete{madrid(), [] { return kAhora; }};
  for (const char* nada : {"", "   ", "¿?", "… ¡!"}) EXPECT_EQ(interprete.pedido(nada), std::nullopt) << nada;

  const auto cita = interprete.pedido("reunión con Marta el lunes");
  ASSERT_TRUE(cita.has_value());
  // A text that can be understood as it stands is read that way, so this stays an appointment and
  // is not turned into a reminder.
  EXPECT_EQ(cita, interprete.entender("reunión con Marta el lunes"));
  EXPECT_EQ(cita->tipo, Aviso::Tipo::cita);

  const auto recordatorio = interprete.pedido("llamar a Juan mañana a las ocho");
  ASSERT_TRUE(recordatorio.has_value());
  // The plain reading yields nothing here, which makes pedido read the text again as if
  // "recuérdame" stood before it.
  EXPECT_EQ(interprete.entender("llamar a Juan mañana a las ocho"), std::nullopt);
  EXPECT_EQ(recordatorio, interprete.entender("recuérdame llamar a Juan mañana a las ocho"));
  EXPECT_EQ(interprete.pedido("llamar a Juan"), interprete.entender("recuérdame llamar a Juan"));
  EXPECT_EQ(interprete.pedido("7"), interprete.entender("recuérdame 7"));
  EXPECT_TRUE(interprete.pedido("7").has_value());
}

TEST(ResumenDeAviso, WritesTheKindTheTitleAndTheDateInSpanish) {
  // The last value of each Aviso says whether the hour is known; with false it is left out of the
  // summary. Monday 10:00 in Madrid is 09:00 UTC and 04:00 in New York. Ten hours earlier is
  // Monday 00:00 in Madrid but still Sunday 23:00 in UTC, so the weekday changes with the zone.
  const struct {
    Aviso aviso;
    const char* zona;
    const char* resumen;
  } casos[] = {
      {{Aviso::Tipo::recordatorio, "llamar a Juan", kLunesALasDiez, true}, "Europe/Madrid",
       "Recordatorio «llamar a Juan», el lunes 3 de marzo a las 10:00"},
      {{Aviso::Tipo::recordatorio, "llamar a Juan", kLunesALasDiez, false}, "Europe/Madrid",
       "Recordatorio «llamar a Juan», el lunes 3 de marzo"},
      {{Aviso::Tipo::cita, "cena con Ana", std::nullopt, false}, "Europe/Madrid", "Cita «cena con Ana», sin fecha"},
      // The same instant elsewhere: another hour, another day.
      {{Aviso::Tipo::cita, "vuelo", kLunesALasDiez, true}, "America/New_York", "Cita «vuelo», el lunes 3 de marzo a las 04:00"},
      {{Aviso::Tipo::cita, "vuelo", kLunesALasDiez.mas(-10 * 3600), true}, "UTC",
       "Cita «vuelo», el domingo 2 de marzo a las 23:00"},
      {{Aviso::Tipo::cita, "vuelo", kLunesALasDiez.mas(-10 * 3600), true}, "Europe/Madrid",
       "Cita «vuelo», el lunes 3 de marzo a las 00:00"},
      {{Aviso::Tipo::recordatorio, "a <b> «c»", kLunesALasDiez.mas(9 * 86400), true}, "Europe/Madrid",
       "Recordatorio «a <b> «c»», el miércoles 12 de marzo a las 10:00"},  // the title exactly as stored
  };
  for (const auto& c : casos) EXPECT_EQ(c.aviso.resumen(*Zona::conId(c.zona)), c.resumen);
}

}  // namespace
