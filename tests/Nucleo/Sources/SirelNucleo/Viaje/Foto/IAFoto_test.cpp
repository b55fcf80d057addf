/*
 * Checks how a language model's reply about a photo is asked for, parsed and filtered before it
 * adds to what was already read. The request is a fixed instruction plus today's date and the
 * photo's text. From the reply the JSON object is cut out, and each string is trimmed and accepted
 * only if its field is still absent and passes that field's rule, which for most fields means
 * being found in the photo's text. Last, an end that is not later than the start is dropped. The
 * tests take these steps one by one and then together in completar.
 */
#include "SirelNucleo/Viaje/Foto/IAFoto.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sirel {
namespace {

using Campos = std::map<std::string, std::string>;

TEST(IAFotoInstrucciones, OneFixedLine) {
  // The size counts bytes, so an accented letter adds two. Any edit to the wording changes this
  // number and must be made here as well.
  EXPECT_EQ(IAFoto::instrucciones.size(), 551u);
  EXPECT_TRUE(IAFoto::instrucciones.starts_with("Te paso el texto le\u00EDdo de la foto"));
  EXPECT_TRUE(IAFoto::instrucciones.ends_with("tal y como aparecen en el texto. No inventes nada."));
  EXPECT_EQ(IAFoto::instrucciones.find('\n'), std::string_view::npos);
  // Every field the reply is asked for, by its key.
  for (const char* campo : {"tipo (", "tipoSitio (", "nombre (", "desde y hasta (", "vuelo (", "localizador (",
                            "direccion, telefono, correo, web."})
    EXPECT_NE(IAFoto::instrucciones.find(campo), std::string_view::npos) << campo;
}

TEST(IAFotoContenido, DayThenTheTextUntouched) {
  // Markup, quotes, an ampersand and a Windows line break must all reach the request as they are:
  // nothing is escaped or trimmed.
  const std::string foto = "<b>Hotel</b>\r\nCalle \"Mayor\" & 5\n";
  EXPECT_EQ(IAFoto::contenido(foto, {2024, 3, 5}), "Hoy es 2024-03-05.\n\n" + foto);
  // The year is padded to four digits, and the day is written without a range check: 987 lies
  // outside the years DiaDeFoto::real accepts. An empty text still gets the date and the blank
  // line.
  EXPECT_EQ(IAFoto::contenido("", {987, 12, 31}), "Hoy es 0987-12-31.\n\n");
}

TEST(IAFotoObjeto, FromTheFirstBraceToTheLast) {
  // Everything from the first opening brace to the last closing one must parse as a single object.
  // With two objects the cut also holds the words between them, so it fails and neither is used.
  // Parsing is strict: comments, trailing commas, unquoted keys and ill-formed UTF-8 refuse the
  // whole reply.
  const struct {
    const char* nombre;
    std::string respuesta;
    bool hay;
  } casos[] = {
      {"bare object", R"({"nombre":"Sol"})", true},
      {"in prose", "Aqu\u00ED tienes: {\"nombre\": \"Sol\"} Espero que sirva.", true},
      {"in a code fence", "```json\n{\n  \"nombre\": \"Sol\"\n}\n```", true},
      {"two objects", R"({"nombre":"Sol"} y {"web":"sol.es"})", false},
      {"no closing brace", R"({"nombre":"Sol")", false},
      {"closing before opening", "} nada {", false},
      {"no braces", "No encuentro datos.", false},
      {"not JSON", "{nombre: 'Sol'}", false},
      {"a comment is no JSON", "{\"nombre\":\"Sol\" /* x */}", false},
      {"trailing comma", R"({"nombre":"Sol",})", false},
      {"ill-formed UTF-8 in a string", "{\"nombre\":\"S\xC3\x28l\"}", false},
      {"a lone surrogate byte sequence", "{\"nombre\":\"\xED\xA0\x80\"}", false},
      {"empty object", "{}", true},
  };
  for (const auto& c : casos) EXPECT_EQ(IAFoto::objeto(c.respuesta).has_value(), c.hay) << c.nombre;
  const auto miembros = IAFoto::objeto("Claro: {\"nombre\": \"Sol\", \"vuelo\": 3456, \"x\": [1]} fin");
  // The checks below dereference the result, so the test has to stop here if there is none.
  ASSERT_TRUE(miembros);
  EXPECT_EQ(miembros->size(), 3u);
  EXPECT_EQ(miembros->at("nombre"), "Sol");
  // Members keep their JSON types at this stage; values that are no strings are dropped later, in
  // completar.
  EXPECT_EQ(miembros->at("vuelo"), 3456);
}

TEST(IAFotoSinEsquema, LeadingSchemeInExactCase) {
  const struct {
    const char* valor;
    const char* esperado;
  } casos[] = {
      {"https://sol.es", "sol.es"}, {"http://sol.es", "sol.es"},         {"HTTPS://sol.es", "HTTPS://sol.es"},
      {"sol.es", "sol.es"},         {"https://http://x", "http://x"},    {"https://", ""},
      {"ftp://sol.es", "ftp://sol.es"},
  };
  for (const auto& c : casos) EXPECT_EQ(IAFoto::sinEsquema(c.valor), c.esperado) << c.valor;
}

TEST(IAFotoEsta, NormalisedSubstring) {
  // Holds a double space, line breaks, capitals and an accent, so a match needs both sides
  // normalised in the same way.
  const std::string foto = "HOTEL  SOL Y\nMAR\nAvda. de la Constituci\u00F3n 7\nwww.solymar.es";
  // Runs of white space, case and accents are evened out before the search, but the order of the
  // words counts. Values with nothing left after that, such as spaces or a lone accent, must be
  // refused explicitly, since an empty string is found in every text.
  const struct {
    const char* nombre;
    std::string valor;
    bool esperado;
  } casos[] = {
      {"across a line break", "Hotel Sol y Mar", true},
      {"double spaces in the value", "Hotel   Sol", true},
      {"without its accents", "Avda. de la Constitucion 7", true},
      {"with accents the text lacks", "H\u00F3tel Sol", true},
      {"in capitals", "WWW.SOLYMAR.ES", true},
      {"a word not there", "Hotel Luna", false},
      {"words in another order", "Mar y Sol", false},
      {"the empty value", "", false},
      {"only spaces", "  \n ", false},
      {"a lone combining mark", "\u0301", false},
  };
  for (const auto& c : casos) EXPECT_EQ(IAFoto::esta(c.valor, foto), c.esperado) << c.nombre;
  EXPECT_FALSE(IAFoto::esta("a", ""));
}

TEST(IAFotoFechaEnTexto, DayNumberAndWrittenTime) {
  // The text must show the day's number and, if the value has a time, that time in some written
  // form: "2:00 pm" bears out T14:00, but "2 pm" does not, having no minutes. Year and month are
  // not compared, so 2031-11-15 passes against "15/03/2024". The form of the value is strict: ten
  // characters for the date, then T, an hour of one or two digits and two minute digits. Thus
  // T9:05 passes, while T014:00, T14:0 and a space instead of the T fail.
  const struct {
    const char* nombre;
    const char* valor;
    const char* texto;
    bool esperado;
  } casos[] = {
      {"a day whose number is written", "2024-03-15", "Llegada el 15", true},
      {"year and month are not looked for", "2031-11-15", "15/03/2024", true},
      {"the day's number is not there", "2024-03-16", "15/03/2024", false},
      {"leading zero in the text", "2024-03-05", "05.03.", true},
      {"time written 24-hour", "2024-03-15T14:00", "15 de marzo, 14:00", true},
      {"time written with h", "2024-03-15T14:00", "15 de marzo 14h00", true},
      {"time written 12-hour", "2024-03-15T14:00", "15 March 2:00 pm", true},
      {"12-hour with dotted suffix", "2024-03-15T00:15", "15 March 12:15 a.m.", true},
      {"2 pm is no time", "2024-03-15T14:00", "15 March 2 pm", false},
      {"another time", "2024-03-15T14:30", "15 de marzo, 14:00", false},
      {"time on another line counts", "2024-03-15T09:05", "Entrada 15/03\nHora 9:05", true},
      {"single-digit hour in the value", "2024-03-15T9:05", "15 9:05", true},
      {"nine characters", "2024-3-15", "15 de marzo", false},
      {"space instead of T", "2024-03-15 14:00", "15 14:00", false},
      {"not a real day", "2024-02-30", "30 de febrero", false},
      {"two-digit hour too many", "2024-03-15T014:00", "15 14:00", false},
      {"minute of one digit", "2024-03-15T14:0", "15 14:00", false},
      {"seconds", "2024-03-15T14:00:00", "15 14:00:00", false},
      {"hour 24", "2024-03-15T24:00", "15 24:00", false},
      {"a letter among the digits", "2024-O3-15", "15", false},
      {"an empty piece", "2024--0315", "15", false},
      {"empty time", "2024-03-15T", "15", false},
  };
  for (const auto& c : casos) EXPECT_EQ(IAFoto::fechaEnTexto(c.valor, c.texto), c.esperado) << c.nombre;
}

TEST(IAFotoAceptable, EachFieldByItsRule) {
  // Two phone numbers stand side by side, one web address has a scheme and the other has none; the
  // phone and web cases below rest on that.
  const std::string foto =
      "HOTEL SOL\nReserva: K7P2QX\nTel. +34 912 345 678 / 600 11 22 33\nsol.es/reservas\nhttps://luna.es\n"
      "Vuelo IB3456\nana@sol.es\nCalle Mayor 5, Madrid";
  const std::string largo(121, 'a');
  const struct {
    const char* nombre;
    const char* campo;
    std::string valor;
    bool esperado;
  } casos[] = {
      {"a known booking kind", "tipo", "hotel", true},
      {"a kind in capitals", "tipo", "Hotel", false},
      {"a kind not offered", "tipo", "tren", false},
      {"a place kind not in the text", "tipoSitio", "zonaTuristica", true},
      {"a place kind of the booking list", "tipoSitio", "alquiler", false},
      {"other in place kinds", "tipoSitio", "otros", true},
      {"a phone with other spacing", "telefono", "912-345-678", true},
      {"a phone across two numbers", "telefono", "678600112", true},
      {"a phone with 8 digits", "telefono", "91234567", false},
      {"a phone not in the text", "telefono", "912 345 679", false},
      {"a web with a scheme the text lacks", "web", "https://sol.es/reservas", true},
      {"a web with its scheme in capitals", "web", "HTTPS://sol.es", false},
      {"a web written with its scheme", "web", "HTTPS://LUNA.ES", true},
      {"a bare scheme", "web", "https://", false},
      {"a name in the text", "nombre", "Hotel Sol", true},
      {"a name of 121 characters", "nombre", largo, false},
      {"a reference in small letters", "localizador", "k7p2qx", true},
      {"a flight", "vuelo", "IB3456", true},
      {"an address", "direccion", "calle mayor 5, madrid", true},
      {"an e-mail", "correo", "ana@sol.es", true},
      {"an e-mail not there", "correo", "luis@sol.es", false},
      {"a field the record lacks", "precio", "HOTEL", false},
      {"a date", "desde", "2024-06-05", true},
  };
  for (const auto& c : casos) EXPECT_EQ(IAFoto::aceptable(c.campo, c.valor, foto), c.esperado) << c.nombre;
  // 120 characters is the longest a name may be; a character is what the eye sees as one.
  std::string nombre;
  // Each round adds a letter and a combining accent, which is two code points and three bytes but
  // one visible character. A limit counted in bytes or code points would refuse this name.
  for (int i = 0; i < 120; ++i) nombre += "e\u0301";
  EXPECT_TRUE(IAFoto::aceptable("nombre", nombre, nombre));
  // The name serves as its own photo text, so the search succeeds and the length of 121 alone
  // decides.
  EXPECT_FALSE(IAFoto::aceptable("nombre", nombre + "e", nombre + "e"));
}

TEST(IAFotoCompletar, RepliesTakeOnlyWhatTheTextBearsOut) {
  const std::string foto =
      "HOTEL SOL Y MAR\nCheck-in 15/03/2024 14:00\nCheck-out 18/03/2024 11:00\nTel 912 345 678\nwww.solymar.es";
  // Two fields are already read; replies may fill the absent ones but must not touch these.
  DatosDeFoto leido;
  leido.tipo = "hotel";
  leido.nombre = "Hotel Sol Y Mar";
  const struct {
    const char* nombre;
    std::string respuesta;
    // What the reply is expected to add to the fields already read; empty when the whole reply is
    // turned down.
    Campos anadidos;
  } casos[] = {
      {"prose around the object",
       "Claro, aqu\u00ED est\u00E1:\n{\"desde\": \"2024-03-15T14:00\", \"hasta\": \"2024-03-18T11:00\"}\nSaludos.",
       {{"desde", "2024-03-15T14:00"}, {"hasta", "2024-03-18T11:00"}}},
      {"a code fence", "```json\n{\"telefono\": \"(912) 345-678\"}\n```", {{"telefono", "(912) 345-678"}}},
      {"two objects leave everything", R"({"telefono":"912345678"} {"web":"www.solymar.es"})", {}},
      {"numbers are not strings", R"({"telefono": 912345678, "tipoSitio": "hotel"})", {{"tipoSitio", "hotel"}}},
      {"a kind with a capital", R"({"tipoSitio":"Hotel"})", {}},
      {"trimmed before it is checked", "{\"web\": \"  https://www.solymar.es \\n\"}", {{"web", "https://www.solymar.es"}}},
      {"a web with a scheme the text lacks", R"({"web":"http://www.solymar.es"})", {{"web", "http://www.solymar.es"}}},
      {"an empty value after trimming", R"({"localizador":"   "})", {}},
      {"a present field keeps its value", R"({"nombre":"SOL Y MAR","tipo":"actividad"})", {}},
      {"a field the record lacks", R"({"precio":"14"})", {}},
      {"null, lists and objects", R"({"vuelo":null,"localizador":["SOL"],"direccion":{"a":"SOL"}})", {}},
      {"a phone across two numbers", R"({"telefono":"100 912 345"})", {{"telefono", "100 912 345"}}},
      {"a name it did not see", R"({"direccion":"Calle Luna 3"})", {}},
      {"a made-up time", R"({"desde":"2024-03-15T15:00"})", {}},
  };
  for (const auto& c : casos) {
    Campos esperado = leido.campos();
    // Inserting into a map leaves existing keys alone, the same rule completar has to follow for
    // fields already read.
    esperado.insert(c.anadidos.begin(), c.anadidos.end());
    EXPECT_EQ(IAFoto::completar(leido, c.respuesta, foto).campos(), esperado) << c.nombre;
  }
  // Without an object in the reply the record comes back unchanged.
  EXPECT_EQ(IAFoto::completar(leido, "no s\u00E9", foto), leido);
}

TEST(IAFotoCompletar, LastMomentNotAfterTheFirstGoes) {
  // Both moments are written here, so every date in the replies passes the text check and the
  // order of the two alone decides.
  const std::string foto = "15/03/2024 14:00\n18/03/2024 11:00\n15/03/2024";
  // The end goes when it is equal to or earlier than the start, whether it came from the reply or
  // was already there, and the start stays. A bare day counts as earlier than the same day with a
  // time, so 2024-03-15 and 2024-03-15T14:00 are kept as a pair. The check needs a parsed object:
  // "{}" adds nothing but still removes a reversed end, while "nada" leaves the record as it was.
  const struct {
    const char* nombre;
    Campos leidos;
    std::string respuesta;
    Campos esperado;
  } casos[] = {
      {"earlier from the AI", {{"desde", "2024-03-18T11:00"}}, R"({"hasta":"2024-03-15T14:00"})",
       {{"desde", "2024-03-18T11:00"}}},
      {"equal from the AI", {{"desde", "2024-03-15T14:00"}}, R"({"hasta":"2024-03-15T14:00"})",
       {{"desde", "2024-03-15T14:00"}}},
      {"both from the reader", {{"desde", "2024-03-18"}, {"hasta", "2024-03-15"}}, "{}", {{"desde", "2024-03-18"}}},
      {"a bare day before the same day with a time", {{"desde", "2024-03-15"}}, R"({"hasta":"2024-03-15T14:00"})",
       {{"desde", "2024-03-15"}, {"hasta", "2024-03-15T14:00"}}},
      {"later stays", {}, R"({"desde":"2024-03-15T14:00","hasta":"2024-03-18T11:00"})",
       {{"desde", "2024-03-15T14:00"}, {"hasta", "2024-03-18T11:00"}}},
      {"no object: nothing is checked", {{"desde", "2024-03-18"}, {"hasta", "2024-03-15"}}, "nada",
       {{"desde", "2024-03-18"}, {"hasta", "2024-03-15"}}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(IAFoto::completar(DatosDeFoto::desdeCampos(c.leidos), c.respuesta, foto).campos(), c.esperado)
        << c.nombre;
}

}  // namespace
}  // namespace sirel
