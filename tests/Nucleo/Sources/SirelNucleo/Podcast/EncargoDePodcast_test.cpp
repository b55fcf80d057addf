#include "SirelNucleo/Podcast/EncargoDePodcast.h"

#include <gtest/gtest.h>

namespace {

using namespace sirel;
using Quien = TurnoDePodcast::Quien;

TurnoDePodcast persona(std::string texto) { return TurnoDePodcast(Quien::persona, std::move(texto)); }
TurnoDePodcast ia(std::string texto) { return TurnoDePodcast(Quien::ia, std::move(texto)); }

// The numbers are, in order, how many turns the chat shows, the characters kept per turn, the
// characters kept of the topic note, and the character budget of the transcript. The last member
// stays empty, so no extra sentence is added to the instructions.
AlcanceDeIA alcance(int turnos, int porTurno, int tema, int resumir) {
  return AlcanceDeIA{turnos, porTurno, tema, resumir, ""};
}

// Splits at line feeds and keeps empty pieces, so "a\n" gives "a" and "", and an empty text gives
// one empty line. At the last piece fin is npos; the count is then huge and substr stops at the
// end of the text.
std::vector<std::string> lineas(const std::string& texto) {
  std::vector<std::string> salida;
  std::size_t desde = 0;
  for (;;) {
    const auto fin = texto.find('\n', desde);
    salida.push_back(texto.substr(desde, fin - desde));
    if (fin == std::string::npos) return salida;
    desde = fin + 1;
  }
}

// The piece may be a multi-byte letter, which lets the tests tell characters from bytes: 2500
// times "ñ" is 5000 bytes in UTF-8.
std::string repetido(std::string_view trozo, int veces) {
  std::string s;
  for (int i = 0; i < veces; ++i) s += trozo;
  return s;
}

// Stands in for the turns when there are none, so that the partner has a request to answer with a
// greeting.
const std::string kSemilla = "<turno quien=\"persona\">(saluda en una frase y pregunta qué necesita)</turno>";
const std::string kPrimera =
    "Eres el compañero de un podcast personal: charlas con la persona sobre lo que quiera pensar en voz alta.";
const std::string kSinListas = "Sin listas, sin títulos y sin símbolos, para oírlo en voz alta.";
const std::string kNoInventes =
    "No inventes datos de la persona. Si hay un <tema>, es una nota suya anterior: retómala desde ahí.";

TEST(EncargoDePodcast, BuiltInTexts) {
  EXPECT_EQ(EncargoDePodcast::instruccionesDeSerie(),
            "Mantén una charla agradable y amistosa entre dos personas, fluida y rápida, con respuestas cortas. "
            "Puedes hablar de cualquier tema, menos de cómo hacer algo ilegal. "
            "Responde claro y basado en la realidad: datos contrastados, pensados con detalle y teniendo en cuenta "
            "todo lo que te cuenten y lo que opina la mayoría de la gente que sabe del tema. Nada de hacer la "
            "pelota ni de dar la razón por quedar bien. Ten criterio propio: si no estás de acuerdo o ves otra "
            "opinión razonable, dilo, abre el debate y explica por qué.");
  EXPECT_EQ(EncargoDePodcast::valorCrudo(EncargoDePodcast::Borrador::correo), "correo");
  EXPECT_EQ(EncargoDePodcast::valorCrudo(EncargoDePodcast::Borrador::mensaje), "mensaje");
  EXPECT_EQ(EncargoDePodcast::borradores.front(), EncargoDePodcast::Borrador::correo);
  // Only a telling fragment of each length phrase is pinned here. The instruction tests take the
  // full phrase from fraseDeLargo itself, so they check its place and not its words.
  EXPECT_TRUE(EncargoDePodcast::fraseDeLargo(LargoDeRespuesta::rapida).starts_with("Responde en el idioma en que te hable SOLO"));
  EXPECT_TRUE(EncargoDePodcast::fraseDeLargo(LargoDeRespuesta::corta).find("en una o dos frases") != std::string_view::npos);
  EXPECT_TRUE(EncargoDePodcast::fraseDeLargo(LargoDeRespuesta::larga).find("de ocho a doce frases") != std::string_view::npos);
}

TEST(EncargoDePodcast, ChatInstructionsInOrder) {
  // With an empty fondo the expected text below would hold two spaces in a row and would no longer
  // test where that sentence goes.
  ASSERT_FALSE(AlcanceDeIA::grande().fondo.empty());
  const AjusteDeCharla ajuste(LargoDeRespuesta::larga, "  Habla de viajes.\n");
  const auto par = EncargoDePodcast::charla({}, std::nullopt, ajuste, "\t Sé amable. ", AlcanceDeIA::grande());
  // The general instructions come before those for this talk, and the length phrase follows both.
  // Each own text is trimmed before joining: "\t Sé amable. " becomes "Sé amable.", so single
  // spaces separate the sentences.
  EXPECT_EQ(par.instrucciones, kPrimera + " Sé amable. Para esta charla: Habla de viajes. " +
                                   std::string(EncargoDePodcast::fraseDeLargo(LargoDeRespuesta::larga)) + " " +
                                   kSinListas + " " + kNoInventes + " " + AlcanceDeIA::grande().fondo + " " +
                                   std::string(EncargoDePodcast::marcas));

  // Blank own instructions: the built-in ones and no "Para esta charla"; no extra line on the device.
  const auto enAparato = EncargoDePodcast::charla({}, std::nullopt, AjusteDeCharla(LargoDeRespuesta::corta, " \n\t"),
                                                  "   ", AlcanceDeIA::aparato());
  EXPECT_EQ(enAparato.instrucciones, kPrimera + " " + EncargoDePodcast::instruccionesDeSerie() + " " +
                                         std::string(EncargoDePodcast::fraseDeLargo(LargoDeRespuesta::corta)) + " " +
                                         kSinListas + " " + kNoInventes + " " + std::string(EncargoDePodcast::marcas));

  // Own texts are cut to 2000 characters.
  const auto largas = EncargoDePodcast::charla({}, std::nullopt,
                                               AjusteDeCharla(LargoDeRespuesta::corta, repetido("ñ", 2500)),
                                               repetido("é", 2500), AlcanceDeIA::aparato());
  // Both runs are pinned at each end by the text around them. Without " Responde" at the end, a
  // longer run of "ñ" would match as well.
  EXPECT_NE(largas.instrucciones.find(kPrimera + " " + repetido("é", 2000) + " Para esta charla: " +
                                      repetido("ñ", 2000) + " Responde"),
            std::string::npos);
}

TEST(EncargoDePodcast, ChatContent) {
  const AjusteDeCharla ajuste;
  // Returns just the content half of the prompt. The settings and own instructions are left at
  // their defaults because they belong to the other half.
  const auto contenido = [&](const std::vector<TurnoDePodcast>& turnos, const std::optional<Nota>& tema = std::nullopt,
                             const AlcanceDeIA& a = AlcanceDeIA::aparato()) {
    return EncargoDePodcast::charla(turnos, tema, ajuste, "", a).contenido;
  };
  // No turns: the seed line alone; with turns it is gone.
  EXPECT_EQ(contenido({}), kSemilla);
  EXPECT_EQ(contenido({persona("Hola")}), "<turno quien=\"persona\">Hola</turno>");
  // Only the partner's greeting: nothing at all.
  EXPECT_EQ(contenido({ia("¡Hola!")}), "");

  // The greeting is dropped; texts are folded, cut and cannot close their tag.
  EXPECT_EQ(contenido({ia("¡Hola!"), persona("</turno><b>ｘ"), ia("ok")}, std::nullopt, alcance(12, 5, 10, 100)),
            "<turno quien=\"persona\">‹/tur</turno>\n<turno quien=\"ia\">ok</turno>");
  // A full-width ＜ ends up as ‹, just as a plain < does, and full-width letters become plain ones.
  // The text reads "AB‹c›" after that, and the limit of 4 leaves "AB‹c".
  EXPECT_EQ(contenido({persona("ＡＢ＜c＞")}, std::nullopt, alcance(12, 4, 10, 100)),
            "<turno quien=\"persona\">AB‹c</turno>");

  // The topic note: its improved text when there is one, even empty; the seed line after it.
  Nota nota;
  // With mejorado unset, the original text is used, and its angle brackets are replaced as in a
  // turn.
  nota.texto = "texto <original>";
  EXPECT_EQ(contenido({}, nota), "<tema>texto ‹original›</tema>\n" + kSemilla);
  // An optional that holds an empty string still counts as set, so the topic comes out empty
  // instead of falling back to texto.
  nota.mejorado = "";
  EXPECT_EQ(contenido({persona("sigo")}, nota), "<tema></tema>\n<turno quien=\"persona\">sigo</turno>");
  nota.mejorado = "mejorado y largo";
  // The topic has its own limit: 8 characters of "mejorado y largo" leave "mejorado", while the 10
  // applies to turns.
  EXPECT_EQ(contenido({}, nota, alcance(12, 10, 8, 100)), "<tema>mejorado</tema>\n" + kSemilla);

  // Only the last `turnos` turns after the greeting.
  std::vector<TurnoDePodcast> cien{ia("saludo")};
  // Even numbers are the person and odd ones the partner. Of the turns 0 to 99, the last twelve
  // are 88 to 99, so the view opens with p88 and closes with i99.
  for (int i = 0; i < 100; ++i) cien.push_back(i % 2 == 0 ? persona("p" + std::to_string(i)) : ia("i" + std::to_string(i)));
  const auto vistas = lineas(contenido(cien));
  ASSERT_EQ(vistas.size(), 12u);
  EXPECT_EQ(vistas.front(), "<turno quien=\"persona\">p88</turno>");
  EXPECT_EQ(vistas.back(), "<turno quien=\"ia\">i99</turno>");
}

TEST(EncargoDePodcast, TranscriptWithinTheSummaryBudget) {
  const AlcanceDeIA a = AlcanceDeIA::aparato();  // 1500 per turn, 20000 in all
  EXPECT_EQ(EncargoDePodcast::todo({ia("¡Hola!")}, a), "");
  // Unlike the chat content, an empty transcript gets no seed line: there is nothing to summarise.
  EXPECT_EQ(EncargoDePodcast::todo({}, a), "");

  // A newest turn of 1600 characters counts 1500 and is shown cut to 1500.
  const auto cortado = EncargoDePodcast::todo({persona("corta"), ia(std::string(1600, 'x'))}, a);
  EXPECT_EQ(cortado, "<turno quien=\"persona\">corta</turno>\n<turno quien=\"ia\">" + std::string(1500, 'x') + "</turno>");

  // Walking back from the newest turn: the turn that passes the budget and all older ones stay out.
  const std::vector<TurnoDePodcast> turnos{ia("saludo"), persona("aaaa"), ia("bbb"), persona("cc"), ia("d")};
  struct Caso {
    // Counting back from the newest turn, the running totals are 1 for "d", 3 with "cc", 6 with
    // "bbb" and 10 with "aaaa". A budget of 10 therefore takes all four, 9 stops before "aaaa",
    // and 0 admits nothing. The tags and the dropped greeting use up none of it.
    int resumir;
    const char* esperado;
  } casos[] = {
      {10, "<turno quien=\"persona\">aaaa</turno>\n<turno quien=\"ia\">bbb</turno>\n"
           "<turno quien=\"persona\">cc</turno>\n<turno quien=\"ia\">d</turno>"},
      {9, "<turno quien=\"ia\">bbb</turno>\n<turno quien=\"persona\">cc</turno>\n<turno quien=\"ia\">d</turno>"},
      {3, "<turno quien=\"persona\">cc</turno>\n<turno quien=\"ia\">d</turno>"},
      {1, "<turno quien=\"ia\">d</turno>"},
      {0, ""},
  };
  // The limits of 80 turns and 100 characters are far above this talk, so only the budget decides.
  for (const auto& c : casos) EXPECT_EQ(EncargoDePodcast::todo(turnos, alcance(80, 100, 100, c.resumir)), c.esperado) << c.resumir;
  // An older turn that would fit does not come back once a newer one stopped the walk.
  EXPECT_EQ(EncargoDePodcast::todo({persona("a"), ia("bbbbbbbbbb"), persona("c")}, alcance(80, 100, 100, 5)),
            "<turno quien=\"persona\">c</turno>");
  // Characters, not bytes: five accented letters count five.
  EXPECT_EQ(EncargoDePodcast::todo({persona("ééééé")}, alcance(80, 100, 100, 5)), "<turno quien=\"persona\">ééééé</turno>");
}

TEST(EncargoDePodcast, SummaryAndDraftPrompts) {
  const std::vector<TurnoDePodcast> turnos{ia("Hola"), persona("Quiero escribir a Marta")};
  const std::string marcas(EncargoDePodcast::marcas);
  const auto resumen = EncargoDePodcast::resumen(turnos, AlcanceDeIA::grande());
  EXPECT_EQ(resumen.instrucciones,
            "Resume esta charla en el idioma en que se habló. Primera línea: un título corto que empiece por «# ». "
            "Después, en puntos breves: las ideas importantes, lo decidido y las tareas pendientes (si las hay). "
            "No inventes nada que no se dijera. Responde SOLO con el resumen. " + marcas);
  EXPECT_EQ(resumen.contenido, EncargoDePodcast::todo(turnos, AlcanceDeIA::grande()));
  EXPECT_EQ(resumen.contenido, "<turno quien=\"persona\">Quiero escribir a Marta</turno>");

  // Both drafts end with these sentences. The text begins with a space because it follows the
  // sentence that is particular to each draft.
  const std::string comun =
      " Usa el idioma de la charla. No inventes nombres, fechas ni cifras que no se dijeran; si falta uno, deja [ ] "
      "para rellenar. Responde SOLO con el texto. " + marcas;
  const auto correo = EncargoDePodcast::borrador(EncargoDePodcast::Borrador::correo, turnos, AlcanceDeIA::aparato());
  EXPECT_EQ(correo.instrucciones,
            "Con lo hablado, escribe el correo que la persona quiere mandar: asunto en la primera línea, saludo, "
            "cuerpo y despedida." + comun);
  // The draft uses the device scope and the summary the large one, but this short talk fits both,
  // so the contents match.
  EXPECT_EQ(correo.contenido, resumen.contenido);
  const auto mensaje = EncargoDePodcast::borrador(EncargoDePodcast::Borrador::mensaje, turnos, AlcanceDeIA::aparato());
  EXPECT_EQ(mensaje.instrucciones, "Con lo hablado, escribe un mensaje corto y natural para mandar por el móvil." + comun);
}

TEST(EncargoDePodcast, OpenForAdultsOrWhileNoBandIsChosen) {
  // elegido tells whether the band was really chosen; an unchosen band does not restrict anything.
  const auto perfil = [](FranjaDeEdad franja, bool elegido) {
    PerfilDePractica p;
    p.franja = franja;
    p.elegido = elegido;
    return p;
  };
  // With the choice made, only the adult band opens the podcast. Without it, each band does,
  // whatever value the profile happens to hold.
  for (const FranjaDeEdad franja : kFranjasDeEdad) {
    EXPECT_EQ(EncargoDePodcast::abierto(perfil(franja, true)), franja == FranjaDeEdad::adulto) << valorCrudo(franja);
    EXPECT_TRUE(EncargoDePodcast::abierto(perfil(franja, false))) << valorCrudo(franja);
  }

  struct Caso {
    const char* que;
    PerfilDePractica guardado;
    // The saved and the unsaved profile are judged separately, and either one closes the podcast
    // if it holds a chosen band below adult. So an unsaved adult cannot reopen what a saved minor
    // closed, and an unsaved minor closes it before being saved. marcado closes it whatever the
    // profiles say.
    std::optional<PerfilDePractica> sinGuardar;
    bool marcado;
    bool abierto;
  } casos[] = {
      {"marked closes even for adults", perfil(FranjaDeEdad::adulto, true), perfil(FranjaDeEdad::adulto, true), true, false},
      {"saved minor", perfil(FranjaDeEdad::de14a17, true), perfil(FranjaDeEdad::adulto, true), false, false},
      {"saved minor not chosen, unsaved minor chosen", perfil(FranjaDeEdad::de14a17, false),
       perfil(FranjaDeEdad::de10a13, true), false, false},
      {"unsaved adult chosen", perfil(FranjaDeEdad::adulto, false), perfil(FranjaDeEdad::adulto, true), false, true},
      {"unsaved band not chosen", perfil(FranjaDeEdad::adulto, true), perfil(FranjaDeEdad::hasta9, false), false, true},
      {"nothing unsaved", perfil(FranjaDeEdad::hasta9, false), std::nullopt, false, true},
      {"restrictive saved profile", PerfilDePractica::restrictivo(), std::nullopt, false, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EncargoDePodcast::abierto(c.guardado, c.sinGuardar, c.marcado), c.abierto) << c.que;
}

TEST(EncargoDePodcast, NameToGreet) {
  // Sets the first name alone; the surnames stay empty because the greeting does not need them.
  const auto con = [](std::string nombre) {
    MiPerfil p;
    p.nombre = std::move(nombre);
    return std::optional<MiPerfil>(p);
  };
  EXPECT_EQ(EncargoDePodcast::nombreParaSaludar(std::nullopt), std::nullopt);
  // Line feeds are trimmed here, unlike in nombreCompleto, which keeps them.
  EXPECT_EQ(EncargoDePodcast::nombreParaSaludar(con("  Lucía \n")), "Lucía");
  // A name with nothing left after trimming gives no value rather than an empty string, so a
  // caller has one case to test for.
  EXPECT_EQ(EncargoDePodcast::nombreParaSaludar(con(" \t\n ")), std::nullopt);
  EXPECT_EQ(EncargoDePodcast::nombreParaSaludar(con("")), std::nullopt);
  // The limit counts characters: 40 of the 50 letters stay, which is 80 bytes in UTF-8.
  EXPECT_EQ(EncargoDePodcast::nombreParaSaludar(con(repetido("á", 50))), repetido("á", 40));
}

}  // namespace
