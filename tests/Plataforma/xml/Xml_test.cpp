/*
 * Checks an XML reader that hands a document to a handler as a stream of calls. Tests collect the
 * calls with `leidos` or a `Registro`, and `traza` flattens them into one string, so an extra,
 * lost, split or reordered event shows up as a text difference. Refusals are checked by their
 * case, line and column and by what was delivered before them. A document type must be turned down
 * without the files it names being opened.
 */
#include "Plataforma/xml/Xml.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "soporte/Soporte.h"
#include "Sucesos.h"

namespace {

using namespace plataforma::xml;
using pruebas_xml::leidos;
using pruebas_xml::traza;
using pruebas_xml::utf16;

// The declaration and the line feeds outside the root leave nothing in the expected trace below.
// An empty element, such as the `USD` one, gives a start and an end like any other.
const std::string kCambios =
    "<?xml version='1.0' encoding='UTF-8'?>\n"
    "<gesmes:Envelope xmlns:gesmes='urn:ejemplo:gesmes' xmlns='urn:ejemplo:cambios'>"
    "<gesmes:subject>Reference rates</gesmes:subject>"
    "<Cube><Cube time='2024-01-05'><Cube currency='USD' rate='1.0921'/><Cube currency='JPY' rate='158.23'/>"
    "</Cube></Cube></gesmes:Envelope>\n";
const std::string kTrazaDeCambios =
    "<gesmes:Envelope xmlns:gesmes=urn:ejemplo:gesmes xmlns=urn:ejemplo:cambios>"
    "<gesmes:subject>t[Reference rates]</gesmes:subject>"
    "<Cube><Cube time=2024-01-05><Cube currency=USD rate=1.0921></Cube><Cube currency=JPY rate=158.23></Cube>"
    "</Cube></Cube></gesmes:Envelope>";

// Swaps the first `UTF-8` only, and it must be there: if `find` gives `npos`, `replace` throws
// `std::out_of_range`. The bytes are not converted; the caller does that with `utf16`.
std::string conDeclaracion(std::string documento, std::string_view codificacion) {
  return documento.replace(documento.find("UTF-8"), 5, codificacion);
}

TEST(Xml, WellFormedDocumentsGiveTheirEventsInOrder) {
  // In a trace, `t[...]` is text and `c[...]` is CDATA. Comments and processing instructions do
  // not split text, so `x<?q?>y` is one `t[xy]`, and an empty CDATA section gives nothing. In the
  // attribute `x\ty\r\nz` the `\r\n` first becomes one line feed, then the tab and the line feed
  // each become a space, giving `x y z`; characters written as `&#9;` or `&#10;` are kept.
  const struct {
    const char* prueba;
    std::string documento;
    std::string esperado;
  } casos[] = {
      {"a rates document: literal prefixed names, declarations as attributes", kCambios, kTrazaDeCambios},
      {"attributes keep document order", "<a z='1' a=\"2\" m='3'/>", "<a z=1 a=2 m=3></a>"},
      {"references in text and attributes",
       "<a v='&lt;&amp;&gt;&quot;&apos;&#65;&#x20AC;'>&#233;&#x1D11E;&amp;&lt;</a>",
       "<a v=<&>\"'A€>t[é𝄞&<]</a>"},
      {"CDATA is text marked as such, read literally", "<a>x<![CDATA[<b>&amp;]]>y<![CDATA[]]></a>",
       "<a>t[x]c[<b>&amp;]t[y]</a>"},
      {"comments and processing instructions are silent", "<!--c--><?pi x?><a><!--d-->x<?q?>y</a><!--e-->",
       "<a>t[xy]</a>"},
      {"white space between elements is text", "<a>\n <b/>\n</a>", "<a>t[\n ]<b></b>t[\n]</a>"},
      {"line ends become line feeds", "<a>1\r\n2\r3</a>", "<a>t[1\n2\n3]</a>"},
      {"attribute values are normalised, references kept", "<a v='x\ty\r\nz' w='&#9;&#10;&#13;'/>",
       "<a v=x y z w=\t\n\r></a>"},
      {"undeclared prefixes are plain names", "<p:a q:b='1'><p:a/></p:a>", "<p:a q:b=1><p:a></p:a></p:a>"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<a>ñ</a>", "<a>t[ñ]</a>"},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><a n='\xE9'>\xF1\xFF</a>", "<a n=é>t[ñÿ]</a>"},
      {"US-ASCII, its name in any case", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><a>&#241;</a>",
       "<a>t[ñ]</a>"},
      {"UTF-16 little-endian", utf16(conDeclaracion(kCambios, "UTF-16"), false), kTrazaDeCambios},
      {"UTF-16 big-endian", utf16("<a n='𝄞'>€</a>", true), "<a n=𝄞>t[€]</a>"},
      {"UTF-16 declared, no byte-order mark", utf16("<?xml version='1.0' encoding='UTF-16'?><a>é</a>", false, false),
       "<a>t[é]</a>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prueba);
    // A refusal is turned into a failure of this case alone, so the rest of the table still runs.
    try {
      EXPECT_EQ(traza(leidos(c.documento)), c.esperado);
    } catch (const FalloXML& f) {
      ADD_FAILURE() << f.what();
    }
  }
}

TEST(Xml, EncodingsThatICUReadsGiveTheEventsOfUTF8) {
  const struct {
    const char* codificacion;
    std::string documento;  // UTF-8, with no declaration
  } casos[] = {
      {"windows-1252", "<precio moneda='€' nota='“Señal” ‰'>Œ 5 € ŠŽ</precio>"},
      {"ISO-8859-15", "<œuvre año='€'>Ÿ œ š ž</œuvre>"},
      {"ISO-8859-2", "<łódź ulica='Żółć'>Příliš žluťoučký kůň</łódź>"},
      {"Shift_JIS", "<駅 名前='東京' 仮名='ｶﾀｶﾅ'>ひらがな、カタカナ、漢字 ｱｲｳ &amp; α</駅>"},
      {"EUC-JP", "<駅 名前='大阪'>日本語 ｶﾅ</駅>"},
      {"KOI8-R", "<город имя='Москва'>Привет</город>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codificacion);
    const auto cuerpo = pruebas_xml::enCodificacion(c.documento, c.codificacion);
    ASSERT_TRUE(cuerpo) << "ICU has no bytes for the document";
    // If the converted bytes equalled the UTF-8 ones, the case would pass without any conversion
    // being exercised.
    ASSERT_NE(*cuerpo, c.documento);
    try {
      // The expected trace comes from the reader's own UTF-8 path, which the literal traces of the
      // previous test pin down.
      const std::string esperado = traza(leidos("<?xml version='1.0' encoding='UTF-8'?>" + c.documento));
      EXPECT_EQ(traza(leidos("<?xml version='1.0' encoding='" + std::string(c.codificacion) + "'?>" + *cuerpo)), esperado);
      // The documents hold no prefix and no `xmlns`, so turning namespaces on must not change the
      // trace. This run also puts the declaration in double quotes.
      EXPECT_EQ(traza(leidos("<?xml version=\"1.0\" encoding=\"" + std::string(c.codificacion) + "\"?>" + *cuerpo,
                             {.espaciosDeNombres = true})),
                esperado);
    } catch (const FalloXML& f) {
      ADD_FAILURE() << f.what();
    }
  }
}

TEST(Xml, NamespacesOnlyWhenAsked) {
  const std::string documento = "<r xmlns='urn:d' xmlns:p='urn:p'><p:a p:x='1' y='2'/><b/></r>";
  // The default namespace reaches the elements `r` and `b` but not the attribute `y`, which has no
  // prefix and so stays a plain name. The `xmlns` declarations are no longer reported as
  // attributes, as they are in the run without the option.
  EXPECT_EQ(traza(leidos(documento, {.espaciosDeNombres = true})),
            "<{urn:d}r><{urn:p}a {urn:p}x=1 y=2></{urn:p}a><{urn:d}b></{urn:d}b></{urn:d}r>");
  EXPECT_EQ(traza(leidos(documento)), "<r xmlns=urn:d xmlns:p=urn:p><p:a p:x=1 y=2></p:a><b></b></r>");
  try {
    leidos("<p:a/>", {.espaciosDeNombres = true});
    ADD_FAILURE() << "an unbound prefix was read";
  } catch (const FalloXML& f) {
    EXPECT_EQ(f.caso(), ErrorXML::malFormado);
  }
}

TEST(Xml, RefusalsSayWhyAndWhere) {
  const struct {
    const char* prueba;
    std::string documento;
    ErrorXML caso;
    // Both count from 1. In `<a>ñññ</b>` the faulty name is the ninth character but starts at the
    // twelfth byte, so column 9 proves that characters are counted. An encoding is refused at its
    // name, column 31 of the declaration. A document type is reported where its name and
    // identifiers end: at the `>` in column 12 of `<!DOCTYPE a>`, or at the `[` in column 13 of
    // `<!DOCTYPE a []>`.
    std::uint64_t linea, columna;
  } casos[] = {
      {"empty", "", ErrorXML::malFormado, 1, 1},
      {"a declaration alone", "<?xml version='1.0'?>\n", ErrorXML::malFormado, 2, 1},
      {"cut off", "<a>\n<b>", ErrorXML::malFormado, 2, 4},
      {"an end that closes nothing open: at its name", "<a>\n <b></a>", ErrorXML::malFormado, 2, 7},
      {"an entity that was never declared", "<a>x&nbsp;</a>", ErrorXML::malFormado, 1, 5},
      {"an attribute twice", "<a x='1' x='2'/>", ErrorXML::malFormado, 1, 10},
      {"text after the root", "<a/>x", ErrorXML::malFormado, 1, 5},
      {"a second root", "<a/><b/>", ErrorXML::malFormado, 1, 5},
      {"bytes that are not UTF-8", "<a>\n\xC3(</a>", ErrorXML::malFormado, 2, 1},
      {"columns count characters, not bytes", "<a>ñññ</b>", ErrorXML::malFormado, 1, 9},
      {"UTF-16 declared as UTF-8", utf16(kCambios, false), ErrorXML::malFormado, 1, 32},
      {"an encoding nobody knows", "<?xml version='1.0' encoding='x-sin-nombre'?><a/>",
       ErrorXML::codificacionNoAdmitida, 1, 31},
      {"EBCDIC: ASCII's characters are other bytes", "<?xml version='1.0' encoding='IBM037'?><a/>",
       ErrorXML::codificacionNoAdmitida, 1, 31},
      {"a stateful encoding", "<?xml version='1.0' encoding='ISO-2022-JP'?><a/>", ErrorXML::codificacionNoAdmitida, 1, 31},
      {"UTF-7", "<?xml version='1.0' encoding='UTF-7'?><a/>", ErrorXML::codificacionNoAdmitida, 1, 31},
      {"lengths that the first byte does not give", "<?xml version='1.0' encoding='GB18030'?><a/>",
       ErrorXML::codificacionNoAdmitida, 1, 31},
      {"a Unicode form under another name", "<?xml version='1.0' encoding='UTF-32'?><a/>",
       ErrorXML::codificacionNoAdmitida, 1, 31},
      {"a byte ISO-8859-7 leaves unassigned", "<?xml version='1.0' encoding='ISO-8859-7'?>\n<a>\xAE</a>",
       ErrorXML::malFormado, 2, 4},
      {"a Shift_JIS first byte without its second", "<?xml version='1.0' encoding='Shift_JIS'?>\n<a>\x82</a>",
       ErrorXML::malFormado, 2, 4},
      {"a bare document type", "<?xml version='1.0'?>\n<!DOCTYPE a>\n<a/>", ErrorXML::conDoctype, 2, 12},
      {"a document type with a public identifier", "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0//EN' 'x.dtd'><html/>",
       ErrorXML::conDoctype, 1, 58},
      {"a document type in UTF-16", utf16("<!--x-->\n<!DOCTYPE a []><a/>", false), ErrorXML::conDoctype, 2, 13},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prueba);
    try {
      const auto sucesos = leidos(c.documento);
      ADD_FAILURE() << "read as " << traza(sucesos);
    } catch (const FalloXML& f) {
      EXPECT_EQ(f.caso(), c.caso) << f.what();
      EXPECT_EQ(f.linea(), c.linea) << f.what();
      EXPECT_EQ(f.columna(), c.columna) << f.what();
    }
  }
}

TEST(Xml, EventsBeforeAFailureStandAndNoneFollowIt) {
  pruebas_xml::Registro r;
  EXPECT_THROW(analizar(std::string_view("<a><b>x</b><c></a><d/>"), r), FalloXML);
  // `</a>` arrives while `c` is open, so reading stops there: no end is made up for `c`, `b` keeps
  // its events, and `d` is never reached.
  EXPECT_EQ(traza(r.sucesos), "<a><b>t[x]</b><c>");
}

TEST(Xml, AHandlersExceptionStopsTheReadingAndLeavesAsThrown) {
  struct Corta : pruebas_xml::Registro {
    void inicio(std::string_view nombre, const Atributos& atributos) override {
      // Recording comes before the throw, so the trace shows exactly which call was the last.
      Registro::inicio(nombre, atributos);
      if (nombre == "b") throw std::out_of_range("basta");
    }
  } r;
  EXPECT_THROW(analizar(std::string_view("<a><b/><c/></a>"), r), std::out_of_range);
  // Not even the end of the empty element the handler stopped in.
  EXPECT_EQ(traza(r.sucesos), "<a><b>");
}

TEST(Xml, AttributesFoundByExactName) {
  struct Busca : Eventos {
    // Optionals tell an absent attribute from an empty one: `rate=''` must give an empty string,
    // not `nullopt`. `x:rate` must not answer for `rate`, nor `rate` for `Rate`.
    std::optional<std::string> rate, moneda, nada;
    void inicio(std::string_view, const Atributos& a) override {
      if (auto v = a.valor("rate")) rate = std::string(*v);
      if (auto v = a.valor("currency")) moneda = std::string(*v);
      if (auto v = a.valor("Rate")) nada = std::string(*v);
    }
  } b;
  analizar(std::string_view("<Cube currency='USD' rate='' x:rate='9'/>"), b);
  EXPECT_EQ(b.moneda, "USD");
  EXPECT_EQ(b.rate, "");
  EXPECT_EQ(b.nada, std::nullopt);
}

// A document type is refused before anything in it is acted on: no entity it declares is
// expanded, and no file it names is opened (watched through inotify).
TEST(Xml, DocumentTypesAreRefusedAndNothingTheyNameIsRead) {
  pruebas::CarpetaTemporal t;
  const auto externo = t / "externo.txt";
  pruebas::escribir(externo, std::string_view("<b>leido</b>"));
  const std::string ruta = externo.string();
  // Each entity repeats the one before it ten times. `a` has 10 characters, `b` 100, and so on up
  // to `h`, which would expand to 100,000,000.
  const std::string risas =
      "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><r>&h;</r>";
  const struct {
    const char* prueba;
    std::string documento;
  } casos[] = {
      {"an internal entity", "<!DOCTYPE a [<!ENTITY e \"dentro\">]><a>&e;</a>"},
      {"nested entities that would grow without bound", risas},
      {"an external entity by path", "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + ruta + "\">]><a>&e;</a>"},
      {"an external entity by file URL", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + ruta + "\">]><a>&e;</a>"},
      {"an external subset", "<!DOCTYPE a SYSTEM \"" + ruta + "\"><a/>"},
      {"a parameter entity", "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + ruta + "\"> %p;]><a/>"},
      {"after the root's start is too late for a DTD", "<a><!DOCTYPE a [<!ENTITY e \"x\">]>&e;</a>"},
  };
  // Non-blocking, so that `read` returns at once with a negative result when no event is queued.
  // The watch is added after the file is written, or that writing would count as an opening.
  const int vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(vigia, 0);
  ASSERT_GE(::inotify_add_watch(vigia, externo.c_str(), IN_OPEN | IN_ACCESS), 0);
  char eventos[4096];
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prueba);
    pruebas_xml::Registro r;
    const auto antes = std::chrono::steady_clock::now();
    try {
      analizar(std::string_view(c.documento), r);
      ADD_FAILURE() << "read as " << traza(r.sucesos);
    } catch (const FalloXML& f) {
      // Either case will do here, because the last document has its `<!DOCTYPE` inside the root,
      // where XML allows none. The next test demands `conDoctype` for those that come before the
      // root.
      EXPECT_TRUE(f.caso() == ErrorXML::conDoctype || f.caso() == ErrorXML::malFormado) << f.what();
    }
    // Ends: an expansion or a fetch would not; the bound leaves room for any load.
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(30));
    // Only text is ruled out: a start tag that precedes the refusal may already have been
    // delivered.
    for (const auto& s : r.sucesos) EXPECT_NE(s.tipo, pruebas_xml::Suceso::texto) << "text from an entity";
    EXPECT_LT(::read(vigia, eventos, sizeof eventos), 0) << "the named file was opened";
  }
  // The watch does see an opening.
  (void)pruebas::leer(externo);
  // Without this check, a watch that reported nothing would let every check in the loop pass.
  EXPECT_GT(::read(vigia, eventos, sizeof eventos), 0);
  ::close(vigia);
}

TEST(Xml, ADocumentTypeBeforeTheRootIsRefusedAsSuch) {
  for (const std::string documento : {"<!DOCTYPE a [<!ENTITY e \"dentro\">]><a>&e;</a>",
                                      "<!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>"}) {
    pruebas_xml::Registro r;
    // The inner `catch` checks the case and rethrows, so `EXPECT_THROW` still sees the exception
    // and also fails when nothing is thrown.
    EXPECT_THROW(
        {
          try {
            analizar(std::string_view(documento), r);
          } catch (const FalloXML& f) {
            EXPECT_EQ(f.caso(), ErrorXML::conDoctype) << documento;
            throw;
          }
        },
        FalloXML);
    EXPECT_TRUE(r.sucesos.empty()) << documento;
  }
}

}  // namespace
