/*
 * Checks how journal entries become a self-contained HTML page and a plain-text export. The
 * helpers pin the Madrid zone, the Gregorian calendar and small readable ids, so expected output
 * can be written out literally. One test compares a whole page byte for byte, another feeds
 * awkward text through a real HTML parser and compares what comes back, and the last ones cover
 * the text export and the calendar used when the caller names none. That last test changes ICU's
 * process-wide default locale, so it does so through a guard object that restores it at the end of
 * a block.
 */
#include "SirelNucleo/Diario/BlogDelViaje.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Plataforma/texto/Locales.h"
#include "Plataforma/tiempo/FormatoDeFecha.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using Tipo = AdjuntoDeDiario::Tipo;

const Zona& madrid() {
  // Built on the first call and shared afterwards, so the zone lookup happens once. The result is
  // dereferenced unchecked: these tests need zone data that knows Europe/Madrid.
  static const Zona z = *Zona::conId("Europe/Madrid");
  return z;
}

// 2024-03-05 10:30 UTC, 11:30 in Madrid.
constexpr Fecha kMarzo = Fecha::desdeUnix(1709634600);

// Repeatable ids, so a photo map and an attachment can name the same file: id(1) ends in
// 000000000001. The buffer holds 36 characters plus the terminating null. n must not be negative,
// as the minus sign would take the place of a digit and the text would no longer parse.
Uuid id(int n) {
  char texto[37];
  std::snprintf(texto, sizeof texto, "00000000-0000-0000-0000-%012d", n);
  return *Uuid::desdeTexto(texto);
}

// The entry and blog ids are new on every call and the country is fixed at "ES". A byte-for-byte
// comparison can therefore only hold if the random ids stay out of the page.
EntradaDeDiario entrada(Fecha fecha, std::string titulo, std::string texto, std::string lugar,
                        std::vector<AdjuntoDeDiario> adjuntos = {}) {
  return EntradaDeDiario(Uuid::nuevo(), fecha, std::move(titulo), std::move(texto), std::move(lugar), "ES",
                         std::move(adjuntos), Uuid::nuevo());
}

// Passes the zone and calendar explicitly, so the result doesn't hang on the settings of the
// machine running the tests.
std::string html(std::string_view titulo, const std::vector<EntradaDeDiario>& entradas,
                 const std::map<Uuid, Bytes>& fotos = {}, std::string_view idioma = "es_ES") {
  return BlogDelViaje::html(titulo, entradas, fotos, madrid(), idioma, "gregorian");
}

TEST(BlogDelViaje, SmallPageByteForByte) {
  // Photo bytes FF D8 FF encode to "/9j/" in base64. The video and the voice note also have bytes
  // in the map, which shows that they are left out because of their type and not for want of data.
  const std::map<Uuid, Bytes> fotos = {{id(1), Bytes{0xFF, 0xD8, 0xFF}}, {id(2), Bytes{1}}, {id(3), Bytes{2}}};
  // The later entry comes first here but second on the page. It has no title, so its date serves
  // as heading too. In the other text the empty line gives no paragraph, while the line of three
  // spaces does. Photo id(4) has no bytes in the map and gets no img element.
  const std::vector<EntradaDeDiario> entradas = {
      entrada(kMarzo.mas(86400), "", "", ""),
      entrada(kMarzo, "Día 1", "Playa\n\n   \nCena", "Cádiz",
              {AdjuntoDeDiario(id(2), Tipo::video), AdjuntoDeDiario(id(1), Tipo::foto),
               AdjuntoDeDiario(id(3), Tipo::voz), AdjuntoDeDiario(id(4), Tipo::foto)}),
  };
  const std::string esperada =
      "<!doctype html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; style-src "
      "'unsafe-inline'\">\n"
      "<title>Sur</title>\n<style>"
      "body{font:17px/1.55 -apple-system,system-ui,sans-serif;max-width:680px;margin:0 auto;padding:24px 16px;"
      "color:#1d1d1f;background:#fbfbfd}h1{font-size:30px}h2{margin:40px 0 4px}.cuando{color:#6e6e73;margin-top:0}"
      "img{width:100%;border-radius:12px;margin:8px 0}"
      "@media(prefers-color-scheme:dark){body{color:#f5f5f7;background:#111}.cuando{color:#a1a1a6}}"
      "</style>\n</head><body><h1>Sur</h1>\n"
      "<article>\n<h2>Día 1</h2>\n<p class=\"cuando\">5 de marzo de 2024, 11:30 · Cádiz</p>\n"
      "<p>Playa</p>\n<p>   </p>\n<p>Cena</p>\n<img alt=\"\" src=\"data:image/jpeg;base64,/9j/\">\n</article>\n"
      "<article>\n<h2>6 de marzo de 2024, 11:30</h2>\n<p class=\"cuando\">6 de marzo de 2024, 11:30</p>\n</article>"
      "\n</body></html>";
  const std::string pagina = html("Sur", entradas, fotos);
  EXPECT_EQ(pagina, esperada);
  EXPECT_EQ(pagina.capacity(), pagina.size());  // one buffer of the exact size

  // No entries: straight from the heading to the end; a locale without a language gives "es".
  const std::string vacia = html("", {}, {}, "_US");
  // The head is cut out of the page above instead of being typed again. As it includes lang="es",
  // the comparison below also proves the fallback for "_US".
  const std::string cabeza = esperada.substr(0, esperada.find("<title>"));
  const std::size_t estilo = esperada.find("</title>");
  // The + 4 is the length of "<h1>", so the reused piece runs from the closing title tag through
  // the opening heading tag. With no articles, the newline after the heading and the one before
  // the closing body tag meet, hence the two in a row.
  EXPECT_EQ(vacia, cabeza + "<title>" + esperada.substr(estilo, esperada.find("<h1>") + 4 - estilo) +
                       "</h1>\n\n</body></html>");
  EXPECT_TRUE(vacia.starts_with("<!doctype html>\n<html lang=\"es\">"));
  EXPECT_TRUE(html("", {}, {}, "en_GB").starts_with("<!doctype html>\n<html lang=\"en\">"));
}

TEST(BlogDelViaje, OrderAndTitleEscapes) {
  // The title already contains "&amp;", which must be escaped again to "&amp;amp;" so that a
  // reader sees what was typed. Two entries share a date, five seconds after the one listed
  // between them, to show that sorting by date keeps equal dates in the order given.
  const std::string pagina = html("&amp; <b>\"x\" 'y'", {entrada(kMarzo.mas(5), "tarde", "", ""),
                                                          entrada(kMarzo, "primera", "", ""),
                                                          entrada(kMarzo.mas(5), "tarde 2", "", "")});
  EXPECT_NE(pagina.find("<title>&amp;amp; &lt;b&gt;&quot;x&quot; &#39;y&#39;</title>"), std::string::npos);
  EXPECT_NE(pagina.find("<h1>&amp;amp; &lt;b&gt;&quot;x&quot; &#39;y&#39;</h1>"), std::string::npos);
  // The search for "tarde" includes the closing tag because "<h2>tarde" alone would also match the
  // heading "tarde 2".
  const auto p = pagina.find("<h2>primera"), t1 = pagina.find("<h2>tarde</h2>"), t2 = pagina.find("<h2>tarde 2");
  EXPECT_LT(p, t1);
  EXPECT_LT(t1, t2);
}

// A real HTML parser reads back exactly what went in, and nothing from user text becomes an
// element or attribute.
TEST(BlogDelViaje, HostileTextsReadBackThroughAnHtmlParser) {
  // Mixes the five characters with a meaning in markup, an entity that is already written out,
  // tags that would close the article or add elements, and emoji made of several bytes.
  const std::string hostil = "&<>\"' &amp; <img src=x onerror=alert(1)></article><script>1</script> 🧳🇪🇸";
  Bytes grande(70'000);
  // Multiplying by 7 runs through all 256 byte values in each block of 256, and i / 256 shifts
  // every block by one: byte 0 is 0, byte 256 is 1. The size leaves a remainder of 1 when divided
  // by 3, so the base64 needs padding as well.
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  // Photo 2 is in the map but empty, unlike a photo missing from it: it still yields an img
  // element, with nothing after the comma. Photo 3 encodes to "AD4/", which reaches the last
  // character of the base64 alphabet.
  const std::map<Uuid, Bytes> fotos = {{id(1), grande}, {id(2), Bytes{}}, {id(3), Bytes{0, 0x3E, 0x3F}}};
  const std::vector<EntradaDeDiario> entradas = {
      entrada(kMarzo, hostil, "uno\r\ndos\n\n" + hostil + "\n\"</p><p>\"\n", hostil,
              {AdjuntoDeDiario(id(1), Tipo::foto), AdjuntoDeDiario(id(2), Tipo::foto)}),
      entrada(kMarzo.mas(60), "", "<img src=\"data:x\">", "", {AdjuntoDeDiario(id(3), Tipo::foto)}),
  };
  const std::string pagina = html(hostil, entradas, fotos, "de_DE");

  // Parses the page and prints what it found as JSON. Turning namespaces off lets plain paths such
  // as head/title match. Tags and attributes are collected in sorted sets so they compare as fixed
  // lists, and validate=True makes the decoder reject foreign characters instead of dropping them.
  const char* programa = R"(
import sys, json, base64, html5lib
doc = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), treebuilder='etree', namespaceHTMLElements=False)
def texto(e): return ''.join(e.itertext())
out = {'lang': doc.get('lang'), 'etiquetas': sorted({e.tag for e in doc.iter()}),
       'atributos': sorted({(e.tag, a) for e in doc.iter() for a in e.attrib}),
       'metas': [dict(m.attrib) for m in doc.iter('meta')],
       'title': texto(doc.find('head/title')), 'h1': texto(doc.find('body/h1')), 'articulos': []}
for a in doc.find('body').findall('article'):
    out['articulos'].append({'hijos': [c.tag for c in a], 'h2': texto(a.find('h2')),
        'cuando': [texto(p) for p in a.findall('p') if p.get('class') == 'cuando'],
        'ps': [texto(p) for p in a.findall('p') if p.get('class') is None],
        'imgs': [base64.b64decode(i.get('src').split(',', 1)[1], validate=True).hex() for i in a.findall('img')],
        'prefijos': [i.get('src').split(',', 1)[0] for i in a.findall('img')]})
print(json.dumps(out))
)";
  const std::optional<std::string> salida = pruebas::conPython(programa, pagina);
  if (!salida) GTEST_SKIP() << "python3 is not installed";
  const nlohmann::json leido = nlohmann::json::parse(*salida);

  // HTML parsing turns CR LF into LF before anything else.
  const auto sinCR = [](std::string s) {
    // Erases only the CR of a pair, so "uno\r\ndos" becomes "uno\ndos"; a CR without an LF after
    // it stays.
    for (std::size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
    return s;
  };
  // Lowercase, two digits a byte, to match what Python's hex() prints.
  const auto hexDe = [](const Bytes& b) {
    std::string h;
    for (std::uint8_t x : b) h += "0123456789abcdef"[x >> 4], h += "0123456789abcdef"[x & 15];
    return h;
  };
  const auto fecha = [](Fecha f) {
    return plataforma::tiempo::conEstilos(f, madrid(), plataforma::tiempo::Estilo::largo,
                                          plataforma::tiempo::Estilo::corto, "de_DE", "gregorian");
  };
  EXPECT_EQ(leido["lang"], "de");
  // The b in no list and the absence of script matter here: the tags typed into the texts came
  // back as characters, and img is present only because of the photos.
  EXPECT_EQ(leido["etiquetas"], (std::vector<std::string>{"article", "body", "h1", "h2", "head", "html", "img",
                                                          "meta", "p", "style", "title"}));
  // Python's tuples arrive as JSON arrays. An onerror entry here would mean that the typed img tag
  // had become a real element.
  EXPECT_EQ(leido["atributos"], nlohmann::json::parse(R"([["html","lang"],["img","alt"],["img","src"],["meta","charset"],)"
                                                      R"(["meta","content"],["meta","http-equiv"],["meta","name"],)"
                                                      R"(["p","class"]])"));
  EXPECT_EQ(leido["metas"][2], nlohmann::json::parse(R"({"http-equiv":"Content-Security-Policy",)"
                                                     R"("content":"default-src 'none'; img-src data:; style-src 'unsafe-inline'"})"));
  EXPECT_EQ(leido["title"], hostil);
  EXPECT_EQ(leido["h1"], hostil);
  ASSERT_EQ(leido["articulos"].size(), 2u);
  const nlohmann::json& a = leido["articulos"][0];
  EXPECT_EQ(a["h2"], hostil);
  EXPECT_EQ(a["cuando"], std::vector<std::string>{fecha(kMarzo) + " · " + hostil});
  // The CR LF inside the first paragraph doesn't split it; only a lone LF does. The final newline
  // adds no empty paragraph.
  EXPECT_EQ(a["ps"], (std::vector<std::string>{sinCR("uno\r\ndos"), hostil, "\"</p><p>\""}));
  EXPECT_EQ(a["imgs"], (std::vector<std::string>{hexDe(grande), ""}));
  EXPECT_EQ(a["prefijos"], (std::vector<std::string>{"data:image/jpeg;base64", "data:image/jpeg;base64"}));
  // One heading, the date line, three paragraphs and two photos: seven children, so the typed
  // closing tags ended neither the article nor a paragraph.
  EXPECT_EQ(a["hijos"], (std::vector<std::string>{"h2", "p", "p", "p", "p", "img", "img"}));
  const nlohmann::json& b = leido["articulos"][1];
  EXPECT_EQ(b["h2"], fecha(kMarzo.mas(60)));
  EXPECT_EQ(b["ps"], std::vector<std::string>{"<img src=\"data:x\">"});
  EXPECT_EQ(b["imgs"], std::vector<std::string>{"003e3f"});
}

TEST(BlogDelViaje, TextExport) {
  struct Caso {
    const char* que;
    std::string titulo, texto, lugar, esperado;
  };
  // Title, date line and text are joined by a blank line, and an empty part disappears together
  // with its separator. The place follows the date after " · ". The date has no time, unlike on
  // the page.
  const Caso casos[] = {
      {"date alone", "", "", "", "5 mar 2024"},
      {"date and place", "", "", "Cádiz", "5 mar 2024 · Cádiz"},
      {"all three, nothing escaped or trimmed", " <b>&", "uno\n\ndos ", "Cádiz",
       " <b>&\n\n5 mar 2024 · Cádiz\n\nuno\n\ndos "},
      {"title and text", "T", "x", "", "T\n\n5 mar 2024\n\nx"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // The photo attached in every case must leave no trace in the text.
    EntradaDeDiario e = entrada(kMarzo, c.titulo, c.texto, c.lugar, {AdjuntoDeDiario(id(1), Tipo::foto)});
    EXPECT_EQ(BlogDelViaje::texto(e, madrid(), "es_ES", "gregorian"), c.esperado);
  }
}

// The process's ICU locale, `locale` while it lives: the user's settings as ICU sees them.
class LocaleDelUsuario {
 public:
  // The old locale is copied into a string before the new one is set; the reverse order would save
  // the new one and restore nothing.
  explicit LocaleDelUsuario(const char* locale) : antes_(uloc_getDefault()) { poner(locale); }
  ~LocaleDelUsuario() { poner(antes_.c_str()); }
  LocaleDelUsuario(const LocaleDelUsuario&) = delete;
  LocaleDelUsuario& operator=(const LocaleDelUsuario&) = delete;

 private:
  static void poner(const char* locale) {
    UErrorCode estado = U_ZERO_ERROR;
    uloc_setDefault(locale, &estado);
    EXPECT_TRUE(U_SUCCESS(estado)) << locale;
  }
  std::string antes_;
};

TEST(BlogDelViaje, DatesAreInTheUsersCalendarWhateverTheLanguage) {
  using plataforma::tiempo::Estilo;
  const EntradaDeDiario e = entrada(kMarzo, "", "", "");
  const auto fecha = [](Estilo dia, Estilo hora, const char* idioma, std::string_view calendario) {
    return plataforma::tiempo::conEstilos(kMarzo, madrid(), dia, hora, idioma, calendario);
  };
  // The entry has no place, so the date line holds the date alone and can be matched with both its
  // tags. No calendar is passed, which leaves the choice to the default.
  const auto enElHtml = [&](const char* idioma, const std::string& f) {
    return BlogDelViaje::html("t", {e}, {}, madrid(), idioma).find("<p class=\"cuando\">" + f + "</p>") !=
           std::string::npos;
  };
  {
    // The block ends this guard's life before the next one starts, so the Thai setting below is
    // saved and undone on its own.
    const LocaleDelUsuario usuario("es_ES");
    ASSERT_EQ(plataforma::texto::calendarioActual(), "gregorian");
    for (const char* idioma : {"th_TH", "ar_SA", "fa_IR"}) {
      SCOPED_TRACE(idioma);
      const std::string corta = fecha(Estilo::medio, Estilo::ninguno, idioma, "gregorian");
      const std::string larga = fecha(Estilo::largo, Estilo::corto, idioma, "gregorian");
      // The language's own calendar writes another date: what must not leak in.
      ASSERT_NE(fecha(Estilo::medio, Estilo::ninguno, idioma, {}), corta);
      EXPECT_EQ(BlogDelViaje::texto(e, madrid(), idioma), corta);
      EXPECT_TRUE(enElHtml(idioma, larga)) << BlogDelViaje::html("t", {e}, {}, madrid(), idioma);
    }
  }
  {
    // And a user who reckons in the Buddhist calendar gets it in any language.
    const LocaleDelUsuario usuario("th_TH");
    ASSERT_EQ(plataforma::texto::calendarioActual(), "buddhist");
    const std::string budista = fecha(Estilo::medio, Estilo::ninguno, "es_ES", "buddhist");
    // Buddhist years run 543 ahead, so 2024 is 2567. Were both texts equal, the next check
    // couldn't tell which calendar was used.
    ASSERT_NE(budista, "5 mar 2024");
    EXPECT_EQ(BlogDelViaje::texto(e, madrid(), "es_ES"), budista);
    EXPECT_TRUE(enElHtml("es_ES", fecha(Estilo::largo, Estilo::corto, "es_ES", "buddhist")));
    // A calendar passed in still wins.
    EXPECT_EQ(BlogDelViaje::texto(e, madrid(), "es_ES", "gregorian"), "5 mar 2024");
  }
}

}  // namespace
