// Generated documents (comments, CDATA, character references, prefixes, both quotes, ten
// encodings, four of them through ICU) read by our reader and by libxml2's xmllint give the same elements, attributes
// and texts; our reader also gives exactly what the generator wrote, CDATA marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/xml/Xml.h"
#include "Sucesos.h"
#include "soporte/Soporte.h"

namespace {

using pruebas_xml::anadirTexto;
using pruebas_xml::Suceso;
using pruebas_xml::traza;

// The order matters twice: the value indexes kNombres, and porICU takes everything from
// windows1252 onwards as made by ICU. A new encoding needs its name at the same position there.
enum class Codificacion { utf8, utf8ConMarca, utf16le, utf16be, latin1, ascii, windows1252, iso885915, iso88592, shiftJis };

// These names go both into the XML declaration and, for the later ones, to ICU's converter, so
// they must be known to both. The two UTF-16 entries share a name because the byte-order mark
// tells them apart.
constexpr const char* kNombres[] = {"UTF-8",        "UTF-8",       "UTF-16",     "UTF-16",    "ISO-8859-1",
                                    "us-ascii",     "windows-1252", "ISO-8859-15", "ISO-8859-2", "Shift_JIS"};

// Made by ICU rather than by the generator.
bool porICU(Codificacion c) { return c >= Codificacion::windows1252; }

// The lead byte carries the length and the top bits, and each following byte carries six more:
// U+20AC gives E2 82 AC. The value is not checked, so callers must pass a real code point.
void ponerUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes a random document as UTF-8 text and keeps what a reader must give for it.
class Generador {
 public:
  // The seed fixes every random choice, so a failing document can be made again from its number
  // with the same standard library.
  Generador(unsigned semilla, Codificacion codificacion) : azar_(semilla), codificacion_(codificacion) {}

  // Call it once, before bytes, escrito and esperado: it appends to both the text and the expected
  // events.
  void documento() {
    const char q = comilla();
    // Only UTF-8 and UTF-16 may go undeclared in XML; in the other encodings the declaration is
    // compulsory. It has to be the very first thing in the document, ahead of the comment or
    // newline.
    if (codificacion_ == Codificacion::latin1 || codificacion_ == Codificacion::ascii || porICU(codificacion_) ||
        entre(0, 1)) {
      escrito_ += std::string("<?xml version=") + q + "1.0" + q + " encoding=" + q +
                  kNombres[static_cast<int>(codificacion_)] + q + "?>\n";
    }
    if (entre(0, 1)) comentario();
    if (entre(0, 1)) escrito_ += "\n";
    elemento(0);
    if (entre(0, 1)) instruccion();
    if (entre(0, 1)) escrito_ += "\n";
  }

  // The document's bytes in its encoding.
  std::string bytes() const {
    std::string r;
    switch (codificacion_) {
      case Codificacion::utf8: return escrito_;
      case Codificacion::utf8ConMarca: return "\xEF\xBB\xBF" + escrito_;
      case Codificacion::ascii: return escrito_;
      case Codificacion::latin1:
        // In Latin-1 the byte equals the code point, so the cast loses nothing as long as cabe has
        // kept everything above 0xFF out of the raw text.
        for (const auto& p : plataforma::texto::puntos(escrito_)) r += static_cast<char>(p.valor);
        return r;
      case Codificacion::utf16le: return pruebas_xml::utf16(escrito_, false);
      case Codificacion::utf16be: return pruebas_xml::utf16(escrito_, true);
      // value() would throw if a character had no bytes in the encoding; cabe prevents it by
      // sending those characters out as references.
      default: return pruebas_xml::enCodificacion(escrito_, kNombres[static_cast<int>(codificacion_)]).value();
    }
    return r;
  }

  const std::string& escrito() const { return escrito_; }
  const std::vector<Suceso>& esperado() const { return esperado_; }

 private:
  // Both ends are included, so entre(0, 1) is a coin toss and an index needs size - 1 as its upper
  // end.
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }
  char comilla() { return entre(0, 1) ? '\'' : '"'; }

  // Whether the character can be written raw in the document's encoding. For the ICU encodings it
  // is found out by converting that single character.
  bool cabe(char32_t c) const {
    if (codificacion_ == Codificacion::latin1) return c <= 0xFF;
    if (codificacion_ == Codificacion::ascii) return c < 0x80;
    if (porICU(codificacion_)) {
      std::string utf8;
      ponerUtf8(utf8, c);
      return pruebas_xml::enCodificacion(utf8, kNombres[static_cast<int>(codificacion_)]).has_value();
    }
    return true;
  }
  // A name needs all its characters to fit, because XML allows no character references inside
  // names.
  bool cabe(std::string_view nombre) const {
    return std::ranges::all_of(plataforma::texto::puntos(nombre), [&](const auto& p) { return cabe(p.valor); });
  }

  char32_t caracter() {
    // Chosen to cause trouble: markup characters, both quotes, whitespace that parsers normalise,
    // letters missing from some encodings, and U+1D11E, which takes four bytes in UTF-8 and a
    // surrogate pair in UTF-16.
    static constexpr char32_t kCaracteres[] = {U'a',  U'b',  U'Z',  U'0',   U' ',    U' ',    U'\n',
                                               U'\t', U'\r', U'<',  U'>',   U'&',    U'"',    U'\'',
                                               U']',  U'é', U'ñ', U'ÿ', U'€', U'α', U'\U0001D11E'};
    return kCaracteres[entre(0, std::size(kCaracteres) - 1)];
  }

  void referencia(char32_t c) {
    char b[16];
    // Decimal or hexadecimal at random: U+20AC becomes &#8364; or &#x20AC;. Even the largest
    // 32-bit number fits in the 16 bytes.
    std::snprintf(b, sizeof b, entre(0, 1) ? "&#%u;" : "&#x%X;", static_cast<unsigned>(c));
    escrito_ += b;
  }

  // A character of text or of an attribute value quoted with `q` (0 for text).
  void caracterEscrito(char32_t c, char q) {
    // The tests go from compulsory escapes to free choice. A raw carriage return would be read
    // back as a newline, and a raw tab or newline in an attribute as a space, so those go as
    // references. Characters the encoding lacks do too, along with about one in five of the rest.
    if (c == '<') escrito_ += "&lt;";
    else if (c == '&') escrito_ += "&amp;";
    else if (c == '>') escrito_ += "&gt;";  // never "]]>" in text
    else if (q != 0 && c == static_cast<char32_t>(q)) escrito_ += q == '"' ? "&quot;" : "&apos;";
    else if (c == '\r' || (q != 0 && (c == '\t' || c == '\n'))) referencia(c);  // else normalised
    else if (!cabe(c) || entre(0, 4) == 0) referencia(c);
    else ponerUtf8(escrito_, c);
  }

  void texto() {
    // The model keeps the plain characters while caracterEscrito writes their escaped form; the
    // reader has to get back from the second to the first.
    std::string modelo;
    for (int i = entre(1, 12); i > 0; --i) {
      const char32_t c = caracter();
      caracterEscrito(c, 0);
      ponerUtf8(modelo, c);
    }
    anadirTexto(esperado_, Suceso::texto, modelo);
  }

  void cdata() {
    std::string modelo;
    for (int i = entre(0, 10); i > 0; --i) {
      const char32_t c = caracter();
      // Leaving out '>' means "]]>" can never close the section early, although ']' is allowed. A
      // skipped character is missing from both the document and the model.
      if (c == '\r' || c == '>' || !cabe(c)) continue;  // read as written: no references inside
      ponerUtf8(modelo, c);
    }
    escrito_ += "<![CDATA[" + modelo + "]]>";
    // An empty section adds no event, so the texts on either side of it are expected as one piece.
    anadirTexto(esperado_, Suceso::cdata, modelo);
  }

  void comentario() {
    escrito_ += "<!--";
    for (int i = entre(0, 8); i > 0; --i) {
      const char c = "ab -<&>"[entre(0, 6)];
      // Looking at the last character written also drops a hyphen right after the opening "<!--".
      if (c != '-' || escrito_.back() != '-') escrito_ += c;  // never "--" inside
    }
    // The space keeps a final hyphen from touching the closing mark, since "--->" is not allowed.
    escrito_ += " -->";
  }

  // Like comments, instructions add nothing to the expected events, so text before and after one
  // is joined.
  void instruccion() { escrito_ += entre(0, 1) ? "<?proc datos 'x' <y>?>" : "<?proc?>"; }

  // Draws until a name fits the encoding. The list must hold at least one ASCII name or the loop
  // would never end.
  std::string nombreDe(const std::vector<std::string>& nombres) {
    for (;;) {
      const std::string& n = nombres[entre(0, static_cast<int>(nombres.size()) - 1)];
      if (cabe(n)) return n;
    }
  }

  // Writes one element and its descendants, adding the expected events in document order: the
  // start once its attributes are known, then the children, then the end.
  void elemento(int profundidad) {
    static const std::vector<std::string> kElementos = {"Cube", "gesmes:Envelope", "gesmes:Sender", "p:punto", "trkpt",
                                                        "ele",  "a-b.c_d",         "x1",            "ñandú",   "αβ"};
    static const std::vector<std::string> kAtributos = {"currency", "rate", "time",     "lat", "lon",
                                                        "p:q",      "x-y",  "gesmes:n", "ñ"};
    const std::string nombre = nombreDe(kElementos);
    std::vector<std::pair<std::string, std::string>> atributos;
    std::vector<std::string> nombres;
    for (int i = entre(0, 4); i > 0; --i) {
      std::string n = nombreDe(kAtributos);
      // A repeated draw is dropped, because an element with the same attribute twice is not
      // well-formed.
      if (std::ranges::find(nombres, n) == nombres.end()) nombres.push_back(std::move(n));
    }
    if (profundidad == 0) {  // the prefixes used, declared once at the root, among the others
      // The prefixed names in the lists use only gesmes and p, so declaring both at the root
      // covers every descendant. The default namespace is declared half the time, and the random
      // position mixes declarations with ordinary attributes.
      for (const std::string_view d : {"xmlns:gesmes", "xmlns:p", "xmlns"})
        if (d != "xmlns" || entre(0, 1))
          nombres.insert(nombres.begin() + entre(0, static_cast<int>(nombres.size())), std::string(d));
    }
    Suceso inicio{Suceso::inicio, nombre, {}};
    escrito_ += "<" + nombre;
    for (const std::string& n : nombres) {
      const char q = comilla();
      escrito_ += (entre(0, 3) ? " " : "\n\t") + n + (entre(0, 3) ? "=" : " = ") + q;
      std::string valor;
      if (n.starts_with("xmlns")) {
        // The part after the colon ends the URI: "xmlns:p" gives "urn:ejemplo:p" and plain "xmlns"
        // gives "urn:ejemplo:defecto". Declarations are expected in the events as attributes like
        // the others.
        valor = "urn:ejemplo:" + (n.size() > 5 ? n.substr(6) : std::string("defecto"));
        escrito_ += valor;
      } else {
        for (int i = entre(0, 8); i > 0; --i) {
          const char32_t c = caracter();
          caracterEscrito(c, q);
          ponerUtf8(valor, c);
        }
      }
      escrito_ += q;
      inicio.atributos.emplace_back(n, valor);
    }
    esperado_.push_back(std::move(inicio));
    // Elements nest down to depth 4, where at most two children remain and none is an element;
    // this bounds the recursion.
    const int hijos = profundidad < 4 ? entre(0, 5) : entre(0, 2);
    // A childless element is written short or as a pair of tags, and both must give a start and an
    // end event.
    if (hijos == 0 && entre(0, 1)) {
      escrito_ += entre(0, 1) ? "/>" : " />";
    } else {
      escrito_ += ">";
      for (int i = 0; i < hijos; ++i) {
        switch (entre(0, 6)) {
          // At the deepest level these two draws fall through and become text.
          case 0: case 1: if (profundidad < 4) { elemento(profundidad + 1); break; } [[fallthrough]];
          case 2: texto(); break;
          case 3: cdata(); break;
          case 4: comentario(); break;
          case 5: instruccion(); break;
          default: escrito_ += "\n  "; anadirTexto(esperado_, Suceso::texto, "\n  "); break;
        }
      }
      escrito_ += "</" + nombre + ">";
    }
    esperado_.push_back({Suceso::fin, nombre, {}});
  }

  std::mt19937 azar_;
  Codificacion codificacion_;
  std::string escrito_;
  std::vector<Suceso> esperado_;
};

// The reference text of canonical XML back to its characters.
std::string sinReferencias(std::string_view s) {
  // A single pass, so what a reference yields is not read again: "&amp;lt;" becomes "&lt;" and not
  // "<".
  std::string r;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '&') {
      r += s[i++];
      continue;
    }
    const std::size_t fin = s.find(';', i);
    const std::string_view ref = s.substr(i + 1, fin - i - 1);
    if (ref == "amp") r += '&';
    else if (ref == "lt") r += '<';
    else if (ref == "gt") r += '>';
    else if (ref == "quot") r += '"';
    else if (ref.starts_with("#x")) ponerUtf8(r, static_cast<char32_t>(std::stoul(std::string(ref.substr(2)), nullptr, 16)));
    else ADD_FAILURE() << "unknown reference in canonical XML: " << ref;
    i = fin + 1;
  }
  return r;
}

// The events of canonical XML (as xmllint --c14n writes it: UTF-8, attributes in double
// quotes, every element with its end tag); text outside the root is dropped.
std::vector<Suceso> desdeCanonico(std::string_view c) {
  std::vector<Suceso> r;
  int profundidad = 0;
  for (std::size_t i = 0; i < c.size();) {
    // The longer openings are tested before the plain "<", which would otherwise take comments,
    // instructions and end tags for start tags.
    const std::string_view resto = c.substr(i);
    if (resto.starts_with("<!--")) {
      i = c.find("-->", i + 4) + 3;
    } else if (resto.starts_with("<?")) {
      i = c.find("?>", i + 2) + 2;
    } else if (resto.starts_with("</")) {
      const std::size_t fin = c.find('>', i);
      r.push_back({Suceso::fin, std::string(c.substr(i + 2, fin - i - 2)), {}});
      --profundidad;
      i = fin + 1;
    } else if (resto.starts_with("<")) {
      std::size_t j = c.find_first_of(" >", i);
      Suceso s{Suceso::inicio, std::string(c.substr(i + 1, j - i - 1)), {}};
      // Each turn begins at the space before an attribute and ends just past its closing quote. In
      // <a x="1"> j goes from 2 to 8, the '>'. The first quote after the opening one closes the
      // value, since canonical XML writes inner ones as &quot;.
      while (c[j] == ' ') {
        const std::size_t igual = c.find("=\"", j);
        const std::size_t cierre = c.find('"', igual + 2);
        s.atributos.emplace_back(std::string(c.substr(j + 1, igual - j - 1)),
                                 sinReferencias(c.substr(igual + 2, cierre - igual - 2)));
        j = cierre + 1;
      }
      r.push_back(std::move(s));
      ++profundidad;
      i = j + 1;
    } else {
      // With no further '<', find gives npos and the minimum takes the rest of the input.
      const std::size_t fin = std::min(c.find('<', i), c.size());
      // Canonical XML puts newlines between the root and the comments or instructions around it;
      // our reader reports no such text, so it is dropped at depth 0.
      if (profundidad > 0) anadirTexto(r, Suceso::texto, sinReferencias(c.substr(i, fin - i)));
      i = fin;
    }
  }
  return r;
}

// What both readers must agree on: CDATA is text, attributes in name order (canonical XML
// sorts them).
std::vector<Suceso> plano(const std::vector<Suceso>& sucesos) {
  std::vector<Suceso> r;
  // Taken by value, so sorting the attributes leaves the caller's events untouched.
  for (Suceso s : sucesos) {
    if (s.tipo == Suceso::cdata) {
      // Going through anadirTexto again joins neighbours that differed only in kind: t[a]c[b]
      // becomes t[ab].
      anadirTexto(r, Suceso::texto, s.nombre);
      continue;
    }
    if (s.tipo == Suceso::texto) {
      anadirTexto(r, Suceso::texto, s.nombre);
      continue;
    }
    std::ranges::sort(s.atributos);
    r.push_back(std::move(s));
  }
  return r;
}

bool hayXmllint() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// For each seed the generated document goes through our reader and is compared with the
// generator's events, CDATA included; then xmllint's canonical form is turned into events and
// compared with ours after plano flattens both.
TEST(XmlContraXmllint, GeneratedDocumentsReadTheSameByBothReaders) {
  if (!hayXmllint()) GTEST_SKIP() << "Debian's libxml2-utils (xmllint) is not installed";
  pruebas::CarpetaTemporal t;
  const auto fichero = t / "documento.xml";
  const auto errores = t / "errores.txt";
  const Codificacion codificaciones[] = {Codificacion::utf8,        Codificacion::utf8ConMarca, Codificacion::utf16le,
                                         Codificacion::utf16be,     Codificacion::latin1,       Codificacion::ascii,
                                         Codificacion::windows1252, Codificacion::iso885915,    Codificacion::iso88592,
                                         Codificacion::shiftJis};
  for (unsigned semilla = 1; semilla <= 100; ++semilla) {
    // With 100 seeds and ten encodings, each encoding gets ten documents.
    Generador g(semilla, codificaciones[semilla % std::size(codificaciones)]);
    g.documento();
    SCOPED_TRACE("seed " + std::to_string(semilla) + ":\n" + g.escrito());
    const std::string bytes = g.bytes();

    std::vector<Suceso> nuestros;
    try {
      nuestros = pruebas_xml::leidos(bytes);
    } catch (const plataforma::xml::FalloXML& f) {
      ADD_FAILURE() << "refused: " << f.what();
      // A refusal counts as a failure of this seed only; the remaining seeds still run.
      continue;
    }
    EXPECT_EQ(traza(nuestros), traza(g.esperado()));

    pruebas::escribir(fichero, std::string_view(bytes));
    // Errors go to their own file so that they neither mix with the canonical XML nor get lost:
    // they are shown if xmllint fails.
    const std::string orden = "xmllint --nonet --c14n '" + fichero.string() + "' 2>'" + errores.string() + "'";
    FILE* tubo = ::popen(orden.c_str(), "r");
    ASSERT_NE(tubo, nullptr);
    std::string canonico;
    char bloque[4096];
    // The pipe is read to its end before pclose, so xmllint can finish writing and its exit status
    // reflects the document.
    for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0;) canonico.append(bloque, n);
    const int estado = ::pclose(tubo);
    ASSERT_EQ(estado, 0) << plataforma::base::textoDe(pruebas::leer(errores));
    EXPECT_EQ(traza(plano(nuestros)), traza(plano(desdeCanonico(canonico)))) << canonico;
  }
}

}  // namespace
