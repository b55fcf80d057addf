/*
 * Checks the set of templates a person can ask for by voice: the built-ins together with their
 * own. The set turns names into words and sorts them, detects one at the start of a dictation, and
 * renders the rest through the template found. Own templates are tried before built-ins, and a
 * copy hides the built-in it replaces. The last test covers the encrypted store, where the key is
 * made on first use and must stay the same for saved templates to open again.
 */
#include "SirelNucleo/Funciones/Plantillas/Plantillas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "soporte/Soporte.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace {

using sirel::Plantilla;
using sirel::Plantillas;

const Plantilla& deSerie(std::size_t i) { return Plantilla::deSerie().at(i); }

// A paragraphs body with no title, greeting, closing or task, so a rendered text shows the
// dictation and nothing around it.
Plantilla propia(std::string nombre, std::vector<std::string> otros = {}) {
  return Plantilla{plataforma::base::Uuid::nuevo(), std::move(nombre), std::move(otros), std::nullopt, std::nullopt,
                   std::nullopt, Plantilla::Cuerpo::parrafos(), std::nullopt};
}

// Builds the instant from UTC calendar parts, so a test can choose one that falls on different
// days in different zones.
plataforma::tiempo::Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto};
  return plataforma::tiempo::Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

TEST(Plantillas, NamesLongestFirst) {
  std::vector<std::string> nombres;
  for (const Plantillas::Nombre& n : Plantillas{}.nombres()) {
    std::string t;
    for (const std::string& p : n.palabras) t += (t.empty() ? "" : " ") + p;
    nombres.push_back(t);
  }
  // Names with more words come first, and equal counts keep the order of the templates. Otherwise
  // "lista" would match before "lista de la compra" and leave "de la compra" in the dictation.
  // Accents are already removed, as in "reunion".
  EXPECT_EQ(nombres, (std::vector<std::string>{"lista de la compra", "parte de trabajo", "correo electronico", "parte",
                                               "correo", "email", "mail", "acta", "reunion", "lista"}));
  // "¡Mi Lista!" counts as two words, so the four words of "lista de la compra" stay in front. The
  // ten built-in names plus this one make eleven.
  EXPECT_EQ(Plantillas{{propia("—", {"¡Mi Lista!"})}}.nombres().front().palabras.size(), 4u);
  EXPECT_EQ(Plantillas{{propia("—", {"¡Mi Lista!"})}}.nombres().size(), 11u);  // the name without words is dropped
}

TEST(Plantillas, DetectsATemplateNamedAtTheStart) {
  const Plantillas deSerieSolo{};
  // An empty plantilla means that nothing is detected, and resto is then not compared.
  struct Caso {
    const char* texto;
    std::optional<std::string> plantilla;  // its nombre
    const char* resto;
  };
  // A name counts only after "modo" or "plantilla" at the start, optionally with "en" before or
  // "de" after; "el modo correo" is ordinary text. Case, accents and signs around the words do not
  // matter. The rest loses its leading signs but keeps later ones, as in "Hola»".
  const std::vector<Caso> casos = {
      {"Modo correo. Hola Marta, llego tarde", "correo", "Hola Marta, llego tarde"},
      {"correo. Hola Marta, llego tarde", std::nullopt, ""},
      {"plantilla de parte de trabajo cliente Ana", "parte de trabajo", "cliente Ana"},
      {"plantilla parte cliente Ana", "parte de trabajo", "cliente Ana"},
      {"En modo email: ¿me confirmas la hora?", "correo", "me confirmas la hora?"},
      {"modo correo", "correo", ""},
      {"modo lista de la compra leche y pan", "lista", "leche y pan"},
      {"modo de correo", "correo", ""},
      {"¡Modo CORREO ELECTRÓNICO! — «Hola»", "correo", "Hola»"},
      {"modo avión activado", std::nullopt, ""},
      {"el modo correo", std::nullopt, ""},
      {"modo", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"modo-acta: $5 por persona", "acta", "$5 por persona"},
      {"modo reunión\n\n  🙂 hola", "acta", "🙂 hola"},
  };
  for (const Caso& c : casos) {
    const auto detectada = deSerieSolo.detectar(c.texto);
    ASSERT_EQ(detectada.has_value(), c.plantilla.has_value()) << c.texto;
    if (!detectada) continue;
    EXPECT_EQ(detectada->plantilla.nombre, *c.plantilla) << c.texto;
    EXPECT_EQ(detectada->resto, c.resto) << c.texto;
  }
}

TEST(Plantillas, OwnTemplatesComeFirst) {
  const Plantilla lista = propia("Lista");
  // The own "Lista" and the built-in "lista" are the same name once case is ignored. The own one
  // wins and the built-in is no longer offered.
  const Plantillas conLista{{lista}};
  EXPECT_EQ(conLista.detectar("modo lista pan")->plantilla, lista);
  EXPECT_EQ(conLista.nombresPedibles(), (std::vector<std::string>{"Lista", "parte de trabajo", "correo", "acta"}));
  EXPECT_EQ(Plantillas{}.nombresPedibles(), (std::vector<std::string>{"parte de trabajo", "correo", "acta", "lista"}));

  // A copy of the minutes under another name hides the built-in and its names.
  Plantilla copia = Plantilla::copiaParaCambiar(deSerie(2));
  copia.nombre = "reunión semanal";
  copia.otrosNombres = {};
  const Plantillas conCopia{{copia}};
  // The copy still carries its link to "acta" after being renamed, so the built-in stays hidden
  // and its name finds nothing.
  EXPECT_FALSE(conCopia.detectar("modo acta"));
  EXPECT_EQ(conCopia.detectar("modo reunión semanal")->plantilla, copia);
  EXPECT_FALSE(conCopia.buscar("acta"));
  copia.otrosNombres = {"acta"};
  // Listing the old name among the copy's other names makes it reachable again, now leading to the
  // copy.
  EXPECT_EQ(Plantillas{{copia}}.buscar("acta"), copia);
}

TEST(Plantillas, LooksUpAWholeName) {
  // These names are themselves prefix words, which tests when a prefix is cut off and when it is
  // the name.
  const Plantillas plantillas{{propia("modo"), propia("de")}};
  struct Caso {
    const char* nombre;
    std::optional<std::string> plantilla;
  };
  // Unlike detection, the lookup needs the whole text to be the name, so "acta de hoy" finds
  // nothing.
  const std::vector<Caso> casos = {
      {"acta", "acta"},
      {"plantilla acta", "acta"},
      {"Plantilla de acta", "acta"},
      {"en modo Reunión", "acta"},
      {"acta de hoy", std::nullopt},
      {"modo", "modo"},                   // a lone prefix is a name
      {"modo de", "de"},                  // "modo de" goes only from longer names
      {"modo plantilla acta", std::nullopt},  // one prefix at most
      {"correo electrónico", "correo"},
      {"", std::nullopt},
      {"¿?", std::nullopt},
  };
  for (const Caso& c : casos) {
    const auto hallada = plantillas.buscar(c.nombre);
    ASSERT_EQ(hallada.has_value(), c.plantilla.has_value()) << c.nombre;
    if (hallada) {
      EXPECT_EQ(hallada->nombre, *c.plantilla) << c.nombre;
    }
  }
}

TEST(Plantillas, Applies) {
  const Plantillas plantillas{};
  // 23:30 UTC is 00:30 of the next day in Madrid, so the title must say the 6th.
  const auto acta = plantillas.aplicar("modo acta asistentes Ana y Luis", utc(2025, 3, 5, 23, 30), sirel::zonaMadrid());
  ASSERT_TRUE(acta);
  EXPECT_EQ(acta->plantilla, deSerie(2));
  EXPECT_EQ(acta->dictado, "asistentes Ana y Luis");
  // The spoken word "asistentes" picks the field and what follows becomes its value. Fields not
  // mentioned get a dash.
  EXPECT_EQ(acta->texto, "Acta — 06/03/2025\n\nAsistentes: Ana y Luis\nTemas: —\nAcuerdos: —\nTareas: —");
  EXPECT_EQ(acta->encargo, sirel::EncargoIA::propio(*deSerie(2).encargoIA));
  // The same instant is still the 5th in UTC.
  EXPECT_EQ(plantillas.aplicar("modo acta", utc(2025, 3, 5, 23, 30), plataforma::tiempo::Zona::utc())->texto.substr(0, 19),
            "Acta — 05/03/2025");

  const auto correo = plantillas.aplicar("modo correo", utc(2025, 3, 5), sirel::zonaMadrid());
  ASSERT_TRUE(correo);
  // With nothing dictated the body goes together with its blank line, leaving one gap and not two.
  EXPECT_EQ(correo->texto, "Hola:\n\nUn saludo.");
  EXPECT_EQ(correo->dictado, "");

  const Plantilla sinEncargo = propia("nota");
  const auto nota = Plantillas{{sinEncargo}}.aplicar("plantilla nota hola", utc(2025, 3, 5), sirel::zonaMadrid());
  ASSERT_TRUE(nota);
  EXPECT_EQ(nota->encargo, std::nullopt);
  EXPECT_EQ(nota->texto, "Hola");
  EXPECT_FALSE(plantillas.aplicar("compra pan", utc(2025, 3, 5), sirel::zonaMadrid()));
}

TEST(Plantillas, StripsLeadingSpaceAndPunctuation) {
  EXPECT_EQ(Plantillas::sinSignosDelante(" \n¿¡—«\":  hola"), "hola");
  // Currency signs and emoji are not punctuation, so the cut stops at them.
  EXPECT_EQ(Plantillas::sinSignosDelante(" $5"), "$5");
  EXPECT_EQ(Plantillas::sinSignosDelante(". 🙂"), "🙂");
  EXPECT_EQ(Plantillas::sinSignosDelante(" ,. "), "");
}

TEST(Plantillas, TheStore) {
  pruebas::CarpetaTemporal carpeta;
  sirel::AlmacenDeLlavesEnMemoria llaves;
  const auto almacen = Plantillas::almacen(carpeta.ruta() / "dictado", llaves);
  EXPECT_EQ(almacen.fichero(), carpeta.ruta() / "dictado" / "plantillas.sirel");
  // With no file yet, reading gives nothing instead of failing.
  EXPECT_EQ(almacen.leer(), std::nullopt);
  const std::optional<plataforma::base::BytesSecretos> llave = llaves.leer(Plantillas::nombreDeLlave);
  ASSERT_TRUE(llave);  // made on first use
  EXPECT_EQ(llave->size(), 32u);

  std::vector<Plantilla> propias = {Plantilla::copiaParaCambiar(deSerie(0)), propia("nota", {"apunte"})};
  propias[1].cuerpo = Plantilla::Cuerpo::lista();
  almacen.guardar(propias);
  // A second store built over the same key holder must find the key made by the first.
  EXPECT_EQ(Plantillas::almacen(carpeta.ruta() / "dictado", llaves).leer(), propias);  // the same key again
  // Saving and reopening must not replace the key, or the file already written could no longer be
  // opened.
  EXPECT_EQ(llaves.leer(Plantillas::nombreDeLlave), llave);
  // Building the cipher straight from the stored bytes opens the file too, so it is that key which
  // seals it.
  EXPECT_EQ(Plantillas::almacen(carpeta.ruta() / "dictado", sirel::Cifrado::desdeBytes(*llave)).leer(), propias);

  // Under another key it does not open, and nothing of it is used.
  const auto otra = Plantillas::almacen(carpeta.ruta() / "dictado", sirel::Cifrado::desdeBytes(sirel::Cifrado::llaveNueva()));
  // A wrong key is reported as an error. An empty result would look the same as a store that was
  // never written.
  EXPECT_FALLO(otra.leer(), sirel::ErrorCifrado::noSeAbre);
}

}  // namespace
