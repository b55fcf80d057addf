#include "SirelNucleo/Funciones/Paquete.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using sirel::Nota;
using sirel::Segmento;
using sirel::Seleccion;
namespace Paquete = sirel::Paquete;
namespace Escuchar = sirel::Escuchar;

Fecha utc(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_seconds s = sys_days{year{anio} / month{mes} / day{dia}} + hours{hora} + minutes{minuto} + seconds{segundo};
  return Fecha::desdeUnix(static_cast<double>(s.time_since_epoch().count()));
}

const Zona& madrid() {
  static const Zona zona = *Zona::conId("Europe/Madrid");
  return zona;
}

// 5 March 2025, 14:30 in Madrid.
Nota nota(std::optional<std::string> titulo = "Compra") {
  Nota n(plataforma::base::Uuid::nuevo(), utc(2025, 3, 5, 13, 30), "Leche y pan.", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, Nota::Origen::aparato, std::nullopt);
  n.titulo = std::move(titulo);
  return n;
}

TEST(Paquete, MarkdownOfASmallNoteByteForByte) {
  Nota n = nota("  Lista\tde  la\ncompra ");
  n.mejorado = "Leche y pan, por favor.";
  n.traduccion = "Milk and bread.";
  n.idiomaTraduccion = "xx-YY";  // unknown: plain title
  EXPECT_EQ(Paquete::markdown(n, Seleccion{}, madrid()),
            "---\n"
            "fecha: 2025-03-05T14:30:00+01:00\n"
            "titulo: \"Lista de la compra\"\n"
            "origen: Velmoria\n"
            "---\n"
            "\n"
            "# Lista de la compra\n"
            "\n"
            "Leche y pan.\n");
  EXPECT_EQ(Paquete::markdown(n, Seleccion{.texto = true, .mejorado = true, .traduccion = true}, Zona::utc()),
            "---\n"
            "fecha: 2025-03-05T13:30:00Z\n"
            "titulo: \"Lista de la compra\"\n"
            "origen: Velmoria\n"
            "---\n"
            "\n"
            "# Lista de la compra\n"
            "\n"
            "## Lo que dije\n\nLeche y pan.\n"
            "\n"
            "## Mejorado\n\nLeche y pan, por favor.\n"
            "\n"
            "## Traducción\n\nMilk and bread.\n");
  EXPECT_EQ(Paquete::texto(n, Seleccion{.texto = true, .mejorado = true, .traduccion = true}),
            "Lo que dije:\nLeche y pan.\n\nMejorado:\nLeche y pan, por favor.\n\nTraducción:\nMilk and bread.");
  EXPECT_EQ(Paquete::texto(n, Seleccion{}), "Leche y pan.");
  EXPECT_EQ(Paquete::texto(n, Seleccion{.texto = false}), "");
}

TEST(Paquete, PartsThatAreMissingOrUnchosen) {
  Nota n = nota();
  // Improved text chosen but absent: one part, no headings.
  const std::string md = Paquete::markdown(n, Seleccion{.texto = true, .mejorado = true}, madrid());
  EXPECT_TRUE(md.ends_with("# Compra\n\nLeche y pan.\n")) << md;
  EXPECT_EQ(Paquete::texto(n, Seleccion{.texto = true, .mejorado = true}), "Leche y pan.");
  // No part at all: the heading and nothing after it.
  EXPECT_TRUE(Paquete::markdown(n, Seleccion{.texto = false}, madrid()).ends_with("# Compra\n\n"));
  // The dictated part stays even when empty.
  n.texto = "";
  n.mejorado = "Mejor.";
  EXPECT_EQ(Paquete::texto(n, Seleccion{.texto = true, .mejorado = true}), "Lo que dije:\n\n\nMejorado:\nMejor.");
  // A known translation language titles its part.
  n.traduccion = "Milk.";
  n.idiomaTraduccion = "en-US";
  EXPECT_EQ(Paquete::texto(n, Seleccion{.texto = false, .traduccion = true}), "Milk.");
  const std::string dos = Paquete::texto(n, Seleccion{.texto = false, .mejorado = true, .traduccion = true});
  EXPECT_TRUE(dos.starts_with("Mejorado:\nMejor.\n\nEn ")) << dos;
  EXPECT_TRUE(dos.ends_with(":\nMilk.")) << dos;
}

// The internet date-time holds years 0000 to 9999 and finite instants only; past them the
// front matter goes without its date rather than with a wrong one.
TEST(Paquete, ADateTheFrontMatterCannotHoldIsLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Zona utcZona = Zona::utc();
  const struct {
    const char* nombre;
    Fecha fecha;
    const Zona* zona;
    std::optional<std::string> linea;
  } casos[] = {
      {"the last second of 9999", utc(9999, 12, 31, 23, 59, 59), &utcZona, "fecha: 9999-12-31T23:59:59Z"},
      {"9999 in UTC, 10000 in Madrid", utc(9999, 12, 31, 23, 30), &madrid(), std::nullopt},
      {"the first second of 10000", utc(10000, 1, 1), &utcZona, std::nullopt},
      {"a year far beyond", Fecha{1e13}, &madrid(), std::nullopt},
      {"past the offset arithmetic's range", Fecha{1.5e19}, &madrid(), std::nullopt},
      {"far before year 0", Fecha{-1e12}, &madrid(), std::nullopt},
      {"not a number", Fecha{nan}, &madrid(), std::nullopt},
      {"infinite", Fecha{inf}, &madrid(), std::nullopt},
      {"minus infinity", Fecha{-inf}, &utcZona, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Nota n = nota();
    n.fecha = c.fecha;
    const std::string md = Paquete::markdown(n, Seleccion{}, *c.zona);
    const std::string cabeza = md.substr(0, md.find("\n---\n") + 5);
    EXPECT_EQ(cabeza, "---\n" + (c.linea ? *c.linea + "\n" : std::string()) +
                          "titulo: \"Compra\"\norigen: Velmoria\n---\n");
  }
}

TEST(Paquete, TitleFallsBackToTheDayInTheZone) {
  for (const std::optional<std::string>& titulo : {std::optional<std::string>{}, std::optional<std::string>{"  \n "}}) {
    Nota n = nota(titulo);
    n.fecha = utc(2025, 3, 4, 23, 30);  // already 5 March in Madrid
    const std::string md = Paquete::markdown(n, Seleccion{}, madrid());
    EXPECT_NE(md.find("titulo: \"Nota del 05/03/2025\"\n"), std::string::npos) << md;
    EXPECT_NE(md.find("\n# Nota del 05/03/2025\n"), std::string::npos) << md;
  }
}

TEST(Paquete, TitleEscapedInTheFrontMatterOnly) {
  const std::string md = Paquete::markdown(nota(R"(Di "hola" a C:\casa)"), Seleccion{}, madrid());
  EXPECT_NE(md.find("titulo: \"Di \\\"hola\\\" a C:\\\\casa\"\n"), std::string::npos) << md;
  EXPECT_NE(md.find("\n# Di \"hola\" a C:\\casa\n"), std::string::npos) << md;
}

// Runs Debian's python3 (where its python3-yaml and python3-srt go) on `programa` with `entrada`
// in a file; its standard output as JSON, or nothing when it or the module it needs is missing.
std::optional<nlohmann::json> conPython(const std::string& modulo, const std::string& programa,
                                        const std::string& entrada) {
  if (std::system(("/usr/bin/python3 -c 'import " + modulo + "' 2>/dev/null").c_str()) != 0) return std::nullopt;
  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "programa.py", programa);
  pruebas::escribir(carpeta / "entrada", entrada);
  const std::string orden = "/usr/bin/python3 '" + (carpeta / "programa.py").string() + "' '" + (carpeta / "entrada").string() + "'";
  FILE* tubo = popen(orden.c_str(), "r");
  if (!tubo) return std::nullopt;
  std::string salida;
  char bloque[4096];
  for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0;) salida.append(bloque, n);
  EXPECT_EQ(pclose(tubo), 0) << salida;
  return nlohmann::json::parse(salida);
}

TEST(Paquete, FrontMatterReadByAYamlParser) {
  const std::string programa = R"(import sys, json, yaml
salida = []
for texto in json.load(open(sys.argv[1], encoding='utf-8')):
    assert texto.startswith('---\n')
    d = yaml.safe_load(texto[4:texto.index('\n---\n', 4)])
    salida.append({'titulo': d['titulo'], 'fecha': d['fecha'].isoformat(), 'origen': d['origen']})
print(json.dumps(salida))
)";
  const std::vector<std::string> titulos = {
      "Sin nada raro",
      R"(Comillas "dobles" y 'simples')",
      R"(C:\ruta\n no es salto \\ doble)",
      "Hora: 10:30 # no es comentario",
      "- empieza con guion",
      "---",
      "Emoji \U0001F600 y e\u0301",
      "{llaves} [corchetes] & *ancla ! %",
      "yes",
      "Control\x01" "dentro y \u0085 y \u2028 fin",
  };
  nlohmann::json documentos = nlohmann::json::array();
  for (const std::string& titulo : titulos) documentos.push_back(Paquete::markdown(nota(titulo), Seleccion{}, madrid()));
  const std::optional<nlohmann::json> leidos = conPython("yaml", programa, documentos.dump());
  if (!leidos) GTEST_SKIP() << "Debian's python3-yaml is not installed";
  ASSERT_EQ(leidos->size(), titulos.size());
  for (std::size_t i = 0; i < titulos.size(); ++i) {
    const std::string& titulo = titulos[i];
    const nlohmann::json* leido = &(*leidos)[i];
    std::string esperado;
    for (std::string_view pieza : plataforma::texto::trocearEnEspacios(titulo)) {
      if (pieza.empty()) continue;
      esperado += (esperado.empty() ? "" : " ") + std::string(pieza);
    }
    EXPECT_EQ((*leido)["titulo"], esperado) << titulo;
    EXPECT_EQ((*leido)["fecha"], "2025-03-05T14:30:00+01:00");
    EXPECT_EQ((*leido)["origen"], "Velmoria");
  }
}

TEST(Paquete, SubtitlesByteForByte) {
  EXPECT_EQ(Paquete::srt({}), "\n");
  EXPECT_EQ(Paquete::srt({{0, 2.5, "Hola"}}), "1\n00:00:00,000 --> 00:00:02,500\nHola\n");
  EXPECT_EQ(Paquete::srt({{5, 6, "b"}, {1, 2, "a"}}),  // neither sorted nor filtered
            "1\n00:00:05,000 --> 00:00:06,000\nb\n\n2\n00:00:01,000 --> 00:00:02,000\na\n");
}

TEST(Paquete, SubtitleTimes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, std::string>> casos = {
      {-3, "00:00:00,000"},          {nan, "00:00:00,000"},         {inf, "00:00:00,000"},
      {-inf, "00:00:00,000"},        {3725.0004, "01:02:05,000"},   {0.0005, "00:00:00,001"},
      {3599.9996, "01:00:00,000"},   {3599.999, "00:59:59,999"},    {3600, "01:00:00,000"},
      {86399.5, "23:59:59,500"},     {360000, "100:00:00,000"},     {59.9994, "00:00:59,999"},
  };
  for (const auto& [segundos, texto] : casos) {
    EXPECT_EQ(Paquete::srt({{segundos, 0, "x"}}), "1\n" + texto + " --> 00:00:00,000\nx\n") << segundos;
  }
}

TEST(Paquete, SubtitlesReadBackByASubtitleReader) {
  const std::string programa = R"(import sys, json, srt
texto = open(sys.argv[1], encoding='utf-8').read()
print(json.dumps([[s.index, s.start.total_seconds(), s.end.total_seconds(), s.content] for s in srt.parse(texto)]))
)";
  const std::vector<Segmento> segmentos = {
      {0, 2.5, "Hola"}, {3599.5, 3600, "Justo antes de la hora"}, {3600, 3600.001, "Justo en la hora"},
      {7199.9996, 7200.25, "Segunda hora, con emoji \U0001F600"}, {-1, 1, "Empieza antes del principio"},
  };
  const std::optional<nlohmann::json> leido = conPython("srt", programa, Paquete::srt(segmentos));
  if (!leido) GTEST_SKIP() << "Debian's python3-srt is not installed";
  ASSERT_EQ(leido->size(), segmentos.size());
  const std::vector<std::pair<double, double>> tiempos = {{0, 2.5}, {3599.5, 3600}, {3600, 3600.001}, {7200, 7200.25}, {0, 1}};
  for (std::size_t i = 0; i < segmentos.size(); ++i) {
    EXPECT_EQ((*leido)[i][0], i + 1);
    EXPECT_NEAR((*leido)[i][1].get<double>(), tiempos[i].first, 1e-9) << i;
    EXPECT_NEAR((*leido)[i][2].get<double>(), tiempos[i].second, 1e-9) << i;
    EXPECT_EQ((*leido)[i][3], segmentos[i].texto);
  }
}

TEST(Paquete, FileNamesOptionsAndFormats) {
  EXPECT_EQ(Paquete::nombreFichero(utc(2025, 3, 5, 13, 30), "md", madrid()), "Velmoria 05-03-2025 14.30.md");
  EXPECT_EQ(Paquete::nombreFichero(utc(2025, 7, 1, 22, 5, 59), "srt", Zona::utc()), "Velmoria 01-07-2025 22.05.srt");

  Nota n = nota();
  EXPECT_EQ(Paquete::opciones(n), (std::set<std::string>{"texto"}));
  n.traduccion = "x";
  EXPECT_EQ(Paquete::opciones(n), (std::set<std::string>{"texto", "traduccion", "traduccionLeida"}));
  n.audio = "a.m4a";
  n.mejorado = "m";
  EXPECT_EQ(Paquete::opciones(n), (std::set<std::string>{"audio", "texto", "mejorado", "traduccion", "traduccionLeida"}));

  EXPECT_TRUE((Seleccion{.texto = false}.vacia()));
  EXPECT_FALSE(Seleccion{}.vacia());
  EXPECT_FALSE((Seleccion{.texto = false, .traduccionLeida = true}.vacia()));
  EXPECT_NE(Seleccion{}, (Seleccion{.audio = true}));
  EXPECT_NE(std::hash<Seleccion>{}(Seleccion{}), std::hash<Seleccion>{}(Seleccion{.texto = false}));

  std::vector<std::string> crudos;
  for (sirel::FormatoTexto f : sirel::todosLosFormatosDeTexto()) crudos.emplace_back(sirel::valorCrudo(f));
  EXPECT_EQ(crudos, (std::vector<std::string>{"mensaje", "pdf", "word", "subtitulos", "markdown"}));
  for (const std::string& c : crudos) EXPECT_EQ(sirel::valorCrudo(*sirel::formatoTexto(c)), c);
  EXPECT_EQ(sirel::formatoTexto("PDF"), std::nullopt);
  EXPECT_EQ(sirel::nombre(sirel::FormatoTexto::pdf), "PDF");
  EXPECT_EQ(sirel::nombre(sirel::FormatoTexto::markdown), "Markdown (.md)");
  EXPECT_EQ(sirel::nombre(sirel::FormatoTexto::subtitulos), "Subtítulos (.srt)");
}

TEST(Escuchar, SpeedsLabelsAndSkips) {
  EXPECT_EQ(Escuchar::siguiente(1.0F), 1.5F);
  EXPECT_EQ(Escuchar::siguiente(1.5F), 2.0F);
  EXPECT_EQ(Escuchar::siguiente(2.0F), 1.0F);
  EXPECT_EQ(Escuchar::siguiente(1.25F), 1.0F);
  EXPECT_EQ(Escuchar::rotulo(1.0F), "1\u00D7");
  EXPECT_EQ(Escuchar::rotulo(1.5F), "1,5\u00D7");
  EXPECT_EQ(Escuchar::rotulo(2.0F), "2\u00D7");
  EXPECT_EQ(Escuchar::rotulo(0.75F), "0,8\u00D7");
  EXPECT_EQ(Escuchar::rotulo(0.0F), "0\u00D7");
  EXPECT_EQ(Escuchar::rotulo(-0.0F), "0\u00D7");
  EXPECT_EQ(Escuchar::saltar(5, -10, 60), 0);
  EXPECT_EQ(Escuchar::saltar(55, 10, 60), 60);
  EXPECT_EQ(Escuchar::saltar(20, 15, 60), 35);
  EXPECT_EQ(Escuchar::saltar(5, 10, -1), 0);
}

}  // namespace
