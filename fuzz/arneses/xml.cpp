// XML events: a document is refused with a line and a column, for the same reason and at the same
// place as expat driven alone says (a document type wherever expat meets one), or its events are
// those expat alone gives, in UTF-8. A document in an encoding expat alone does not know may be
// read through ICU, or refused for its encoding or for what follows. With namespaces, only
// documents read without them are read, into as many events.
#include <expat.h>

#include <string>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/xml/Xml.h"
#include "soporte/Comun.h"

namespace xml = plataforma::xml;
using fuzz::debe;

namespace {

struct Suceso {
  char tipo;  // '<' start, '>' end, 't' text, 'c' CDATA text
  std::string nombre;
  std::vector<std::string> atributos;  // name, value, name, value...
  friend bool operator==(const Suceso&, const Suceso&) = default;
};

void anadirTexto(std::vector<Suceso>& s, char tipo, std::string_view texto) {
  if (texto.empty()) return;
  if (!s.empty() && s.back().tipo == tipo) s.back().nombre += texto;
  else s.push_back({tipo, std::string(texto), {}});
}

struct Registro : xml::Eventos {
  std::vector<Suceso> sucesos;
  void inicio(std::string_view nombre, const xml::Atributos& atributos) override {
    Suceso s{'<', std::string(nombre), {}};
    for (const auto& a : atributos) {
      s.atributos.emplace_back(a.nombre);
      s.atributos.emplace_back(a.valor);
    }
    sucesos.push_back(std::move(s));
  }
  void texto(std::string_view t, bool enCDATA) override { anadirTexto(sucesos, enCDATA ? 'c' : 't', t); }
  void fin(std::string_view nombre) override { sucesos.push_back({'>', std::string(nombre), {}}); }
};

// expat alone, in its own default configuration (which reads a DTD).
struct Expat {
  std::vector<Suceso> sucesos;
  bool enCDATA = false;
  bool doctype = false;
  bool bien = false;
  XML_Error error = XML_ERROR_NONE;
  unsigned long linea = 0, columna = 0;

  explicit Expat(std::string_view documento) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, this);
    XML_SetStartDoctypeDeclHandler(p, [](void* d, const XML_Char*, const XML_Char*, const XML_Char*, int) {
      static_cast<Expat*>(d)->doctype = true;
    });
    XML_SetElementHandler(
        p,
        [](void* d, const XML_Char* n, const XML_Char** a) {
          Suceso s{'<', n, {}};
          for (; *a; ++a) s.atributos.emplace_back(*a);
          static_cast<Expat*>(d)->sucesos.push_back(std::move(s));
        },
        [](void* d, const XML_Char* n) { static_cast<Expat*>(d)->sucesos.push_back({'>', n, {}}); });
    XML_SetCharacterDataHandler(p, [](void* d, const XML_Char* s, int n) {
      auto* e = static_cast<Expat*>(d);
      anadirTexto(e->sucesos, e->enCDATA ? 'c' : 't', std::string_view(s, static_cast<std::size_t>(n)));
    });
    XML_SetCdataSectionHandler(
        p, [](void* d) { static_cast<Expat*>(d)->enCDATA = true; }, [](void* d) { static_cast<Expat*>(d)->enCDATA = false; });
    bien = XML_Parse(p, documento.data(), static_cast<int>(documento.size()), XML_TRUE) == XML_STATUS_OK;
    error = XML_GetErrorCode(p);
    linea = XML_GetCurrentLineNumber(p);
    columna = XML_GetCurrentColumnNumber(p) + 1;
    XML_ParserFree(p);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const std::string_view documento = fuzz::comoTexto(datos, largo);
  const Expat solo(documento);
  // Expat alone stops at an encoding it does not know; this reader may go on through ICU.
  const bool otraCodificacion = !solo.bien && solo.error == XML_ERROR_UNKNOWN_ENCODING;
  Registro nuestro;
  try {
    xml::analizar(documento, nuestro);
  } catch (const xml::FalloXML& f) {
    debe(f.linea() >= 1 && f.columna() >= 1, "a refusal without a place");
    if (f.caso() == xml::ErrorXML::conDoctype) {
      debe(solo.doctype || otraCodificacion, "a document type refused where expat sees none");
    } else if (!otraCodificacion) {
      debe(!solo.bien, "refused what expat reads");
      debe(f.caso() != xml::ErrorXML::codificacionNoAdmitida, "an encoding refusal for another reason");
      debe(f.linea() == solo.linea && f.columna() == solo.columna, "refused at another place than expat");
    }
    try {
      Registro conEspacios;
      xml::analizar(documento, conEspacios, {.espaciosDeNombres = true});
      debe(false, "read with namespaces what does not read without");
    } catch (const xml::FalloXML&) {
    }
    return 0;
  }
  debe((solo.bien && !solo.doctype) || otraCodificacion, "read what expat refuses, or a document type");
  if (!otraCodificacion) debe(nuestro.sucesos == solo.sucesos, "events other than expat's");
  for (const Suceso& s : nuestro.sucesos) {
    debe(plataforma::texto::esUtf8(s.nombre), "a name or text that is not UTF-8");
    for (const std::string& a : s.atributos) debe(plataforma::texto::esUtf8(a), "an attribute that is not UTF-8");
  }

  Registro conEspacios;
  try {
    xml::analizar(documento, conEspacios, {.espaciosDeNombres = true});
    debe(conEspacios.sucesos.size() == nuestro.sucesos.size(), "other events with namespaces");
  } catch (const xml::FalloXML& f) {
    debe(f.caso() == xml::ErrorXML::malFormado, "namespaces refused for another reason");
  }
  return 0;
}
