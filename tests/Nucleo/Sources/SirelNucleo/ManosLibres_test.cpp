/*
 * Drives a spoken dialogue through its phases by hand, passing the time into the calls that need
 * it, so nothing waits on a real clock. New words move it from listening to hearing; after a pause
 * of 0.7 seconds the clock event orders the phrase sent, then the answer is awaited and spoken,
 * and listening resumes. Some events return an order for the caller to carry out: send, be silent
 * or finish. The recogniser's text keeps growing, so the dialogue tracks which part is used up and
 * treats only the rest as new.
 */
#include "SirelNucleo/ManosLibres.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using sirel::ManosLibres;
using Fase = ManosLibres::Fase;
using Orden = ManosLibres::Orden;
using plataforma::tiempo::Fecha;

const Fecha t0{1000};
// Seconds after `t0`. The starting instant itself is arbitrary, as the tests depend only on
// differences.
Fecha en(double s) { return t0.mas(s); }

// A dialogue brought to each phase at t0, through the events a caller would send.
ManosLibres enFase(Fase fase) {
  // The steps build on one another and stop at the phase asked for, so the later phases carry the
  // history of the earlier ones: from thinking onwards "hola" has been sent and is used up.
  ManosLibres m;
  if (fase == Fase::terminada) {
    m.terminar();
    return m;
  }
  if (fase == Fase::escuchando) return m;
  m.oido("hola", t0);
  if (fase == Fase::oyendo) return m;
  // Moves on to the thinking phase, as one second is longer than the pause. The order is checked
  // so that a broken setup shows here and not as an odd failure in a table row.
  EXPECT_EQ(m.reloj(en(1)), Orden::enviar("hola"));
  if (fase == Fase::pensando) return m;
  m.empiezaAHablar();
  return m;
}

struct Transicion {
  const char* nombre;
  Fase antes;
  // Empty only in the farewell row, which needs a dialogue that heard something other than "hola".
  std::function<std::optional<Orden>(ManosLibres&)> evento;
  std::optional<Fase> despues;  // absent: nothing changes at all
  // Absent when the event must ask nothing of the caller.
  std::optional<Orden> orden;
};

std::function<std::optional<Orden>(ManosLibres&)> oido(std::string texto, double s) {
  // Captures by copy: the function runs after this helper has returned, when a reference to
  // `texto` or `s` would dangle.
  return [=](ManosLibres& m) { return m.oido(texto, en(s)); };
}
std::function<std::optional<Orden>(ManosLibres&)> reloj(double s) {
  return [=](ManosLibres& m) { return m.reloj(en(s)); };
}
// These methods return nothing, so the wrappers add an empty order to give all events the same
// shape in the table.
std::optional<Orden> empieza(ManosLibres& m) { m.empiezaAHablar(); return std::nullopt; }
std::optional<Orden> termina(ManosLibres& m) { m.terminoDeHablar(); return std::nullopt; }
std::optional<Orden> toca(ManosLibres& m) { return m.tocar(); }
std::optional<Orden> acaba(ManosLibres& m) { m.terminar(); return std::nullopt; }

// One row per cell of the dialogue's transition table. In the phases after a send the running
// text "hola" is used up, so only what follows it is new.
TEST(ManosLibres, EachPhaseAnswersEachEventAsTheTableSays) {
  // Boundaries worth knowing: "hola" was heard at `t0`, so the clock at 0.69 does nothing and at
  // 0.7 sends. While the answer plays, two new letters ("eh") are ignored and three ("oye") cut it
  // short. "hola." equals "hola" once trimmed, and "¿?" holds no words, so neither counts as
  // something new.
  const std::vector<Transicion> tabla = {
      {"oido nuevo, escuchando", Fase::escuchando, oido("hola", 0), Fase::oyendo, std::nullopt},
      {"oido nuevo, oyendo", Fase::oyendo, oido("hola que", 0.2), Fase::oyendo, std::nullopt},
      {"oido igual, oyendo", Fase::oyendo, oido("hola.", 0.2), std::nullopt, std::nullopt},
      {"oido solo espacio, escuchando", Fase::escuchando, oido("  ¿? ", 0), std::nullopt, std::nullopt},
      {"oido, pensando", Fase::pensando, oido("hola bien", 2), std::nullopt, std::nullopt},
      {"oido 2 letras, hablando", Fase::hablando, oido("hola eh", 2), std::nullopt, std::nullopt},
      {"oido 3 letras, hablando", Fase::hablando, oido("hola oye", 2), Fase::oyendo, Orden::callar()},
      {"terminada oye", Fase::terminada, oido("hola", 0), std::nullopt, std::nullopt},
      {"reloj despedida, oyendo", Fase::oyendo, nullptr, Fase::terminada, Orden::terminar()},
      {"reloj frase, oyendo", Fase::oyendo, reloj(0.7), Fase::pensando, Orden::enviar("hola")},
      {"reloj antes de tiempo, oyendo", Fase::oyendo, reloj(0.69), std::nullopt, std::nullopt},
      {"reloj, escuchando", Fase::escuchando, reloj(5), std::nullopt, std::nullopt},
      {"reloj, pensando", Fase::pensando, reloj(5), std::nullopt, std::nullopt},
      {"reloj, hablando", Fase::hablando, reloj(5), std::nullopt, std::nullopt},
      {"reloj, terminada", Fase::terminada, reloj(5), std::nullopt, std::nullopt},
      {"empieza, escuchando", Fase::escuchando, empieza, Fase::hablando, std::nullopt},
      {"empieza, oyendo", Fase::oyendo, empieza, Fase::hablando, std::nullopt},
      {"empieza, pensando", Fase::pensando, empieza, Fase::hablando, std::nullopt},
      {"empieza, hablando", Fase::hablando, empieza, Fase::hablando, std::nullopt},
      {"empieza, terminada", Fase::terminada, empieza, std::nullopt, std::nullopt},
      {"termina, escuchando", Fase::escuchando, termina, std::nullopt, std::nullopt},
      {"termina, oyendo", Fase::oyendo, termina, std::nullopt, std::nullopt},
      {"termina, pensando", Fase::pensando, termina, Fase::escuchando, std::nullopt},
      {"termina, hablando", Fase::hablando, termina, Fase::escuchando, std::nullopt},
      {"termina, terminada", Fase::terminada, termina, std::nullopt, std::nullopt},
      {"toca, escuchando", Fase::escuchando, toca, std::nullopt, std::nullopt},
      {"toca, oyendo", Fase::oyendo, toca, std::nullopt, std::nullopt},
      {"toca, pensando", Fase::pensando, toca, Fase::escuchando, Orden::callar()},
      {"toca, hablando", Fase::hablando, toca, Fase::escuchando, Orden::callar()},
      {"toca, terminada", Fase::terminada, toca, std::nullopt, std::nullopt},
      {"terminar, escuchando", Fase::escuchando, acaba, Fase::terminada, std::nullopt},
      {"terminar, oyendo", Fase::oyendo, acaba, Fase::terminada, std::nullopt},
      {"terminar, pensando", Fase::pensando, acaba, Fase::terminada, std::nullopt},
      {"terminar, hablando", Fase::hablando, acaba, Fase::terminada, std::nullopt},
      {"terminar, terminada", Fase::terminada, acaba, std::nullopt, std::nullopt},
  };
  for (const auto& fila : tabla) {
    SCOPED_TRACE(fila.nombre);
    ManosLibres m;
    std::optional<Orden> orden;
    if (fila.evento) {
      m = enFase(fila.antes);
    } else {  // the farewell: a dialogue that heard "¡Adiós!"
      m.oido("¡Adiós!", t0);
    }
    // Taken before the event, which changes `m` in place.
    const ManosLibres antes = m;
    // The farewell row runs the same clock event, at the same 0.7 seconds, as the row that sends a
    // phrase. Only the words heard differ, and they turn the order to send into one to finish.
    orden = fila.evento ? fila.evento(m) : m.reloj(en(0.7));
    EXPECT_EQ(orden, fila.orden);
    if (fila.despues) {
      // The row's name selects the check, so renaming a row can change what is tested. "terminada
      // oye" does not start with "oido", and so gets the strict comparison below: once finished,
      // not even the running text may change.
      EXPECT_EQ(m.fase(), *fila.despues);
    } else if (std::string_view(fila.nombre).starts_with("oido")) {
      // What is heard is kept as the running text in every phase but the last.
      EXPECT_EQ(m.fase(), antes.fase());
      EXPECT_EQ(m.dicho(), antes.dicho());
    } else {
      // Compares the whole state, so a hidden change such as a restarted pause would be caught
      // too.
      EXPECT_EQ(m, antes);
    }
  }
}

// A whole conversation: the phrase grows, is sent after its pause, the answer plays, and only
// words said after the send count as new.
TEST(ManosLibres, OnlyWordsAfterTheLastSendCount) {
  ManosLibres m;
  EXPECT_EQ(m.oido("hola", t0), std::nullopt);
  EXPECT_EQ(m.fase(), Fase::oyendo);
  // The new words restart the pause at 0.3, which is why the phrase goes out at 1.0 and not at
  // 0.7. Outer spaces, the line break and the closing "?" are trimmed; the marks inside the phrase
  // stay.
  m.oido("  hola, ¿qué tal?\n", en(0.3));
  EXPECT_EQ(m.dicho(), "hola, ¿qué tal");
  EXPECT_EQ(m.reloj(en(0.9)), std::nullopt);  // 0.6 s after the last change
  EXPECT_EQ(m.reloj(en(1.0)), Orden::enviar("hola, ¿qué tal"));
  EXPECT_EQ(m.fase(), Fase::pensando);

  EXPECT_EQ(m.oido("hola, ¿qué tal? mmm", en(1.5)), std::nullopt);
  // "mmm" arrived while the answer was awaited, so it is not offered as something to send.
  EXPECT_EQ(m.dicho(), "");
  m.empiezaAHablar();
  m.terminoDeHablar();
  EXPECT_EQ(m.fase(), Fase::escuchando);
  m.oido("hola, ¿qué tal? mmm", en(3));  // held before the answer: used up
  EXPECT_EQ(m.fase(), Fase::escuchando);
  // The recogniser repeats all it has heard so far, and only the word beyond the used-up text is
  // left as new.
  m.oido("hola, ¿qué tal? mmm bien", en(4));
  EXPECT_EQ(m.dicho(), "bien");
  EXPECT_EQ(m.fase(), Fase::oyendo);
}

TEST(ManosLibres, UnchangedTextDoesNotRestartThePause) {
  ManosLibres m;
  m.oido("vale", t0);
  m.oido("vale", en(0.5));
  m.oido("vale.", en(0.6));  // the same words once trimmed
  // Only 0.1 seconds after the last call but 0.7 after the words first appeared. If repeats
  // restarted the pause, a recogniser that keeps reporting the same text would hold the phrase
  // back indefinitely.
  EXPECT_EQ(m.reloj(en(0.7)), Orden::enviar("vale"));
}

TEST(ManosLibres, SpeakingOverTheAnswerCutsItAndAFarewellEndsTheDialogue) {
  ManosLibres m = enFase(Fase::hablando);
  // The four letters of "para" are enough to interrupt. The order only silences the answer; the
  // words themselves wait for their own pause, which starts at 2.
  EXPECT_EQ(m.oido("hola para", en(2)), Orden::callar());
  EXPECT_EQ(m.dicho(), "para");
  // With the pause over at 2.7, "para" is recognised as a farewell and is not sent as a phrase.
  EXPECT_EQ(m.reloj(en(2.7)), Orden::terminar());
  EXPECT_EQ(m.fase(), Fase::terminada);
  // The finished phase is final: the events below must leave the dialogue equal to this copy.
  const ManosLibres fin = m;
  EXPECT_EQ(m.oido("hola para otra", en(3)), std::nullopt);
  m.empiezaAHablar();
  EXPECT_EQ(m.tocar(), std::nullopt);
  EXPECT_EQ(m, fin);
}

TEST(ManosLibres, ARecogniserThatStartsOverCountsAsNew) {
  ManosLibres m = enFase(Fase::pensando);  // "hola" used up
  m.terminoDeHablar();
  m.oido("hola que tal", en(2));
  EXPECT_EQ(m.dicho(), "que tal");
  // Starting to speak uses up the running text even though "que tal" was never sent.
  m.empiezaAHablar();  // "hola que tal" used up
  m.terminoDeHablar();
  // Matching against the used-up words must not hide this: a text that does not continue them is
  // new from its first letter.
  m.oido("si", en(3));  // shorter, and not a continuation
  EXPECT_EQ(m.dicho(), "si");
  m.oido("hola que tal y mas", en(4));  // longer: the old prefix still counts as used
  EXPECT_EQ(m.dicho(), "hola que tal y mas");
}

TEST(ManosLibres, FarewellsAreWholeUtterancesIgnoringCaseAccentsAndPunctuation) {
  // The whole utterance has to be the farewell: "vale, adiós" only ends in one and "paran" only
  // begins like one, so neither counts. Case, accents, outer tabs and closing marks are ignored.
  // The line break is a limit of this direct call, since `oido` does trim one at the end of what
  // it hears.
  const struct {
    const char* texto;
    bool despedida;
  } casos[] = {
      {"¡Adiós!", true},  {"Hasta luego.", true}, {"BYE", true},   {"\tya está…", true},
      {"Para ya", true},  {"vale, adiós", false}, {"paran", false}, {"", false},
      {"fin\n", false},  // line breaks are not trimmed here
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ManosLibres::esDespedida(c.texto), c.despedida) << c.texto;
  }
}

}  // namespace
