/*
 * Checks how VozNube builds one speech request from text, language, speed, region and key, and how
 * it turns a reply's status and bytes into audio or a FalloVozNube. Address, speed, headers and
 * body are compared with exact strings in tables of cases. The SSML is also read back through
 * leerXml, which runs expat and records what a parser sees, so those tests judge the escaping by
 * its result and not by its spelling. The tests share only constants, and can run in any order.
 */
#include "SirelNucleo/Voz/VozNube.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::red::Cabecera;
using sirel::ErrorVozNube;
using sirel::Idioma;
using sirel::VozNube;

const Idioma kEspanol{"es-ES", "Español"};

// What a standard XML parser reads from an SSML body.
struct Leido {
  bool bienFormado = false;
  // Names in the order their tags open, so an element slipped in through text or an attribute
  // shows up as an extra entry.
  std::vector<std::string> elementos;
  std::map<std::string, std::string> atributos;  // "elemento/atributo" -> value
  std::string texto;                             // character data inside <prosody>
};

Leido leerXml(const std::string& xml) {
  Leido leido;
  // Counts open prosody elements; text is kept only while it is above zero.
  int profundidadEnProsodia = 0;
  // Expat takes plain C function pointers, so the lambdas below capture nothing and reach the
  // locals through this struct. The pointers hold because XML_Parse calls the handlers before it
  // returns, and the parser is freed before the locals go.
  struct Estado {
    Leido* leido;
    int* prosodia;
  } estado{&leido, &profundidadEnProsodia};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &estado);
  XML_SetElementHandler(
      parser,
      [](void* datos, const XML_Char* nombre, const XML_Char** atributos) {
        auto* e = static_cast<Estado*>(datos);
        e->leido->elementos.emplace_back(nombre);
        // Expat passes attributes as name, value, name, value and a closing null, hence the step
        // of two.
        for (int i = 0; atributos[i]; i += 2) e->leido->atributos[std::string(nombre) + "/" + atributos[i]] = atributos[i + 1];
        if (std::string(nombre) == "prosody") ++*e->prosodia;
      },
      [](void* datos, const XML_Char* nombre) {
        auto* e = static_cast<Estado*>(datos);
        if (std::string(nombre) == "prosody") --*e->prosodia;
      });
  // Expat may split one run of text over several calls, for example around an entity, and gives no
  // closing zero. The handler therefore appends exactly `largo` bytes each time.
  XML_SetCharacterDataHandler(parser, [](void* datos, const XML_Char* s, int largo) {
    auto* e = static_cast<Estado*>(datos);
    if (*e->prosodia > 0) e->leido->texto.append(s, static_cast<std::size_t>(largo));
  });
  // XML_TRUE marks this as the last chunk, so an element left open counts as an error. Passing the
  // size lets a zero byte in the text reach the parser instead of ending the input early.
  leido.bienFormado = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return leido;
}

TEST(VozNube, EndpointOnlyForPlainRegions) {
  struct Caso {
    std::string region;
    std::optional<std::string> url;
  };
  const std::string kUrl = "https://westeurope.tts.speech.microsoft.com/cognitiveservices/v1";
  // Spaces and tabs around the region are dropped, but a capital, hyphen, inner space, accent, dot
  // or slash gives no address. The region becomes part of the host name, so "evil.com/x" would
  // otherwise change the host.
  const std::vector<Caso> casos = {
      {"westeurope", kUrl},
      {"  westeurope\t", kUrl},
      {"eastus2", "https://eastus2.tts.speech.microsoft.com/cognitiveservices/v1"},
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {"WestEurope", std::nullopt},
      {"west-europe", std::nullopt},
      {"west europe", std::nullopt},
      {"westeurope\n", std::nullopt},  // line breaks are not trimmed
      {"westeuropé", std::nullopt},
      {"evil.com/x", std::nullopt},
  };
  for (const auto& c : casos) {
    const auto url = VozNube::direccion(c.region);
    EXPECT_EQ(url ? std::optional<std::string>(url->texto()) : std::nullopt, c.url) << "[" << c.region << "]";
  }
}

TEST(VozNube, VoicePerLanguageWithFallback) {
  // Every supported language has its own voice.
  for (const Idioma& idioma : sirel::Idiomas::todos()) {
    EXPECT_TRUE(VozNube::voces().contains(idioma.codigo)) << idioma.codigo;
  }
  // The loop finds a language without a voice; the count notices an entry added or removed in the
  // table.
  EXPECT_EQ(VozNube::voces().size(), 20u);
  EXPECT_EQ(VozNube::voz(kEspanol), "es-ES-XimenaNeural");
  EXPECT_EQ(VozNube::voz(Idioma{"ja-JP", "Japonés"}), "ja-JP-NanamiNeural");
  EXPECT_EQ(VozNube::voz(Idioma{"vi-VN", "Vietnamita"}), "vi-VN-HoaiMyNeural");
  EXPECT_EQ(VozNube::voz(Idioma{"ca-ES", "Catalán"}), "ca-ES-XimenaNeural");
}

TEST(VozNube, RateText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The finite values fit (speed - 0.5) * 150, rounded and held between -50 and 75: 0.51 gives 1.5
  // and so +2%, 0.49 gives -1.5 and so -2%, and 0 gives -75, held at -50%. NaN and the infinities
  // give the neutral +0%, while the huge but finite 1e300 stops at the upper bound.
  const std::vector<std::pair<double, std::string>> casos = {
      {0.5, "+0%"},   {1, "+75%"},   {0, "-50%"},  {0.51, "+2%"}, {0.49, "-2%"},
      {-10, "-50%"},  {1e300, "+75%"}, {nan, "+0%"}, {inf, "+0%"}, {-inf, "+0%"},
  };
  for (const auto& [velocidad, texto] : casos) EXPECT_EQ(VozNube::ritmo(velocidad), texto) << velocidad;
}

TEST(VozNube, ExactRequest) {
  const auto p = VozNube::peticion("Hola & <adiós>", kEspanol, 0.5, " westeurope ", "  k-123 \n");
  EXPECT_EQ(p.direccion.texto(), "https://westeurope.tts.speech.microsoft.com/cognitiveservices/v1");
  EXPECT_EQ(p.metodo, "POST");
  EXPECT_EQ(p.plazo, std::chrono::seconds(30));
  // The fields are compared as a vector, so their order counts too. The key arrives here without
  // the blanks and line break it was passed with.
  EXPECT_EQ(p.cabeceras.campos(), (std::vector<Cabecera>{{"Ocp-Apim-Subscription-Key", "k-123"},
                                                         {"Content-Type", "application/ssml+xml"},
                                                         {"X-Microsoft-OutputFormat", "audio-24khz-48kbitrate-mono-mp3"},
                                                         {"User-Agent", "Velmoria"}}));
  ASSERT_TRUE(p.cuerpo);
  EXPECT_EQ(plataforma::base::textoDe(*p.cuerpo),
            "<speak version='1.0' xml:lang='es-ES'><voice name='es-ES-XimenaNeural'><prosody rate='+0%'>"
            "Hola &amp; &lt;adiós&gt;</prosody></voice></speak>");
  EXPECT_EQ(VozNube::ssml("a'b\"c", Idioma{"en-US", "Inglés"}, 1),
            "<speak version='1.0' xml:lang='en-US'><voice name='en-US-AvaNeural'><prosody rate='+75%'>"
            "a&apos;b&quot;c</prosody></voice></speak>");
}

TEST(VozNube, RequestChecksInOrder) {
  struct Caso {
    const char* porque;
    std::string region;
    std::string llave;
    ErrorVozNube caso;
  };
  // The first row has two faults and shows that a missing key is reported before a bad region.
  // Blanks around a key are trimmed, but a control character inside it is refused: CR LF would end
  // the header line and start another.
  const std::vector<Caso> casos = {
      {"no key, bad region too", "West-Europe", "", ErrorVozNube::faltaLlave},
      {"blank key", "westeurope", " \n\t ", ErrorVozNube::faltaLlave},
      {"bad region", "west europe", "k", ErrorVozNube::regionNoValida},
      {"key that would split its header", "westeurope", "k\r\nX-Otra: 1", ErrorVozNube::llaveNoValida},
      {"key with a vertical tab", "westeurope", "k\v1", ErrorVozNube::llaveNoValida},
      {"key with DEL", "westeurope", "k1\x7f", ErrorVozNube::llaveNoValida},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porque);
    EXPECT_FALLO(VozNube::peticion("hola", kEspanol, 0.5, c.region, c.llave), c.caso);
  }
}

TEST(VozNube, ReplyByStatus) {
  const plataforma::base::Bytes mp3 = {0xFF, 0xFB, 0x90};
  EXPECT_EQ(VozNube::audio(200, mp3), mp3);
  struct Caso {
    std::int64_t estado;
    bool conDatos;
    sirel::FalloVozNube fallo;
  };
  using sirel::FalloVozNube;
  // Only 200 with a body is audio: 200 without data and 201 with data both fail and carry their
  // status. 401 and 403 both blame the key, and 429 has a case of its own.
  const std::vector<Caso> casos = {
      {200, false, FalloVozNube(ErrorVozNube::servicioCaido, 200)},
      {201, true, FalloVozNube(ErrorVozNube::servicioCaido, 201)},
      {401, true, FalloVozNube(ErrorVozNube::llaveNoValida)},
      {403, false, FalloVozNube(ErrorVozNube::llaveNoValida)},
      {429, true, FalloVozNube(ErrorVozNube::limiteAlcanzado)},
      {500, true, FalloVozNube(ErrorVozNube::servicioCaido, 500)},
  };
  for (const auto& c : casos) {
    try {
      VozNube::audio(c.estado, c.conDatos ? mp3 : plataforma::base::Bytes{});
      // Without this line, a call that returned normally would let the row pass unchecked.
      ADD_FAILURE() << c.estado << " did not throw";
    } catch (const FalloVozNube& f) {
      EXPECT_EQ(f, c.fallo) << c.estado << ": " << f.what();
    }
  }
}

// Characters that XML 1.0 cannot hold, escaped or not.
const std::vector<std::string> kFueraDeXml = {std::string(1, '\0'), "\x01", "\v", "\f", "\x1b", "\x1f",
                                              "\uFFFE", "\uFFFF"};

TEST(VozNube, AnyTextSurvivesTheXmlParser) {
  // Some pieces already look escaped or like markup. "&amp;" must come back as those five
  // characters, so its ampersand has to be escaped again.
  std::vector<std::string> piezas = {"&", "<", ">", "\"", "'", "&amp;", "&lt;", "]]>", "a", " ", "ñ", "😀",
                                     "\n", "\t", "</prosody>", "<![CDATA[", "--", "<?x?>", "&#38;", "\uFFFD", "\uFEFF"};
  piezas.insert(piezas.end(), kFueraDeXml.begin(), kFueraDeXml.end());
  // The fixed seed gives the same 300 texts on every run, so a failure can be repeated.
  std::mt19937 azar(18);
  for (int vuelta = 0; vuelta < 300; ++vuelta) {
    std::string texto, legible;  // legible: the text without what XML cannot hold
    const int n = static_cast<int>(azar() % 12);
    for (int i = 0; i < n; ++i) {
      const std::string& pieza = piezas[azar() % piezas.size()];
      texto += pieza;
      // Each piece is whole UTF-8, so leaving out whole pieces gives the same text as leaving out
      // the forbidden characters.
      if (std::find(kFueraDeXml.begin(), kFueraDeXml.end(), pieza) == kFueraDeXml.end()) legible += pieza;
    }
    const Leido leido = leerXml(VozNube::ssml(texto, kEspanol, 0.7));
    ASSERT_TRUE(leido.bienFormado) << pruebas::aHex(plataforma::base::bytesDe(texto));
    EXPECT_EQ(leido.texto, legible);
    EXPECT_EQ(leido.elementos, (std::vector<std::string>{"speak", "voice", "prosody"})) << texto;
  }
}

TEST(VozNube, LanguageCodeFromStorageStaysAnAttribute) {
  // A code decoded from a stored record can hold any text.
  const Idioma raro{"x'><voice name='y", "Raro"};
  const Leido leido = leerXml(VozNube::ssml("hola", raro, 0.5));
  ASSERT_TRUE(leido.bienFormado);
  EXPECT_EQ(leido.elementos, (std::vector<std::string>{"speak", "voice", "prosody"}));
  EXPECT_EQ(leido.atributos.at("speak/xml:lang"), raro.codigo);
  // A code without a voice of its own gets "-XimenaNeural" appended, so the raw code reaches this
  // attribute as well.
  EXPECT_EQ(leido.atributos.at("voice/name"), raro.codigo + "-XimenaNeural");
  EXPECT_EQ(leido.texto, "hola");

  // A vertical tab pasted from a word processor, and a noncharacter, in the text and the code.
  const Idioma conControles{"es\v-ES\uFFFF", "Raro"};
  // Forbidden characters are dropped, not replaced by a space, which is why "una" and "línea" end
  // up joined.
  const Leido limpio = leerXml(VozNube::ssml("una\vlínea\x01 más\uFFFE", conControles, 0.5));
  ASSERT_TRUE(limpio.bienFormado);
  EXPECT_EQ(limpio.atributos.at("speak/xml:lang"), "es-ES");
  EXPECT_EQ(limpio.atributos.at("voice/name"), "es-ES-XimenaNeural");
  EXPECT_EQ(limpio.texto, "unalínea más");
}

TEST(VozNube, KeyLivesInTheKeyStore) {
  sirel::AlmacenDeLlavesEnMemoria almacen;
  almacen.guardarLlaveDeTexto("  clave-azure\n", VozNube::nombreLlave);
  EXPECT_EQ(almacen.llaveDeTexto("voz-azure"), "clave-azure");
  // Saving a blank key removes the stored one. Reading by the literal name pins nombreLlave, since
  // keys saved under another name would not be found.
  almacen.guardarLlaveDeTexto(" ", VozNube::nombreLlave);
  EXPECT_EQ(almacen.llaveDeTexto("voz-azure"), std::nullopt);
  EXPECT_STREQ(VozNube::regionDeSerie, "westeurope");
}

}  // namespace
