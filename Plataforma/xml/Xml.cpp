#include "Plataforma/xml/Xml.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace plataforma::xml {

FalloXML::FalloXML(ErrorXML caso, std::string detalle, std::uint64_t linea, std::uint64_t columna)
    : base::Fallo<ErrorXML>(caso, std::move(detalle) + " (" + std::to_string(linea) + ":" + std::to_string(columna) + ")"),
      linea_(linea),
      columna_(columna) {}

std::optional<std::string_view> Atributos::valor(std::string_view nombre) const {
  for (const Atributo& a : atributos_)
    if (a.nombre == nombre) return a.valor;
  return std::nullopt;
}

void Eventos::inicio(std::string_view, const Atributos&) {}
void Eventos::texto(std::string_view, bool) {}
void Eventos::fin(std::string_view) {}

namespace {

// Between a namespace's URI and the local part in expat's names: a byte no UTF-8 text holds,
// so no URI can contain it.
constexpr XML_Char kSeparador = static_cast<XML_Char>(0xFF);

struct LiberarParser {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

class Lectura {
 public:
  Lectura(Eventos& eventos, const OpcionesXML& opciones)
      : eventos_(eventos),
        espacios_(opciones.espaciosDeNombres),
        parser_(espacios_ ? XML_ParserCreateNS(nullptr, kSeparador) : XML_ParserCreate(nullptr)) {
    if (!parser_) throw std::bad_alloc();
    XML_Parser p = parser_.get();
    XML_SetUserData(p, this);
    // Without a DTD nothing is declared, so the two entity switches are belt and braces.
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartDoctypeDeclHandler(p, &Lectura::alDoctype);
    XML_SetEntityDeclHandler(p, &Lectura::alDeclararEntidad);
    XML_SetElementHandler(p, &Lectura::alInicio, &Lectura::alFin);
    XML_SetCharacterDataHandler(p, &Lectura::alTexto);
    XML_SetCdataSectionHandler(p, &Lectura::alEntrarEnCDATA, &Lectura::alSalirDeCDATA);
  }

  void leer(const char* bytes, std::size_t largo) {
    XML_Parser p = parser_.get();
    // expat takes an int length: the document goes in pieces it can take.
    constexpr std::size_t kPieza = std::size_t{1} << 30;
    XML_Status estado = XML_STATUS_OK;
    do {
      const std::size_t n = std::min(largo, kPieza);
      estado = XML_Parse(p, bytes, static_cast<int>(n), n == largo ? XML_TRUE : XML_FALSE);
      bytes += n;
      largo -= n;
    } while (estado == XML_STATUS_OK && largo > 0);
    if (fallo_) std::rethrow_exception(fallo_);
    if (estado == XML_STATUS_OK) return;
    const XML_Error error = XML_GetErrorCode(p);
    const ErrorXML caso = error == XML_ERROR_UNKNOWN_ENCODING ? ErrorXML::codificacionNoAdmitida : ErrorXML::malFormado;
    throw FalloXML(caso, XML_ErrorString(error), posicionLinea(), posicionColumna());
  }

 private:
  static Lectura& de(void* datos) { return *static_cast<Lectura*>(datos); }

  std::uint64_t posicionLinea() const { return XML_GetCurrentLineNumber(parser_.get()); }
  std::uint64_t posicionColumna() const { return XML_GetCurrentColumnNumber(parser_.get()) + 1; }

  // Stops the reading with `fallo` at the current position; later events are not delivered.
  void detener(std::exception_ptr fallo) {
    if (!fallo_) fallo_ = std::move(fallo);
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  template <typename F>
  void entregar(F&& f) {
    if (fallo_) return;  // expat may still report an event after a stop (an empty element's end)
    try {
      f();
    } catch (...) {
      detener(std::current_exception());
    }
  }

  void rechazarDTD() {
    detener(std::make_exception_ptr(
        FalloXML(ErrorXML::conDoctype, "documento con DOCTYPE", posicionLinea(), posicionColumna())));
  }

  static void alDoctype(void* datos, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    de(datos).rechazarDTD();
  }
  static void alDeclararEntidad(void* datos, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                const XML_Char*, const XML_Char*, const XML_Char*) {
    de(datos).rechazarDTD();
  }

  // The name as the caller sees it: as written, or "{uri}local" with namespaces.
  std::string_view nombre(const XML_Char* crudo, std::string& hueco) const {
    const std::string_view n = crudo;
    if (!espacios_) return n;
    const std::size_t corte = n.find(kSeparador);
    if (corte == std::string_view::npos) return n;
    hueco.assign("{").append(n.substr(0, corte)).append("}").append(n.substr(corte + 1));
    return hueco;
  }

  static void alInicio(void* datos, const XML_Char* crudo, const XML_Char** atributos) {
    Lectura& l = de(datos);
    l.entregar([&] {
      std::size_t cuantos = 0;
      while (atributos[2 * cuantos]) ++cuantos;
      l.atributos_.resize(cuantos);
      if (l.espacios_ && l.nombresDeAtributos_.size() < cuantos) l.nombresDeAtributos_.resize(cuantos);
      for (std::size_t i = 0; i < cuantos; ++i) {
        const XML_Char* n = atributos[2 * i];
        l.atributos_[i] = {l.espacios_ ? l.nombre(n, l.nombresDeAtributos_[i]) : std::string_view(n),
                           std::string_view(atributos[2 * i + 1])};
      }
      l.eventos_.inicio(l.nombre(crudo, l.nombreDeElemento_), Atributos(l.atributos_));
    });
  }

  static void alFin(void* datos, const XML_Char* crudo) {
    Lectura& l = de(datos);
    l.entregar([&] { l.eventos_.fin(l.nombre(crudo, l.nombreDeElemento_)); });
  }

  static void alTexto(void* datos, const XML_Char* texto, int largo) {
    Lectura& l = de(datos);
    l.entregar([&] { l.eventos_.texto(std::string_view(texto, static_cast<std::size_t>(largo)), l.enCDATA_); });
  }

  static void alEntrarEnCDATA(void* datos) { de(datos).enCDATA_ = true; }
  static void alSalirDeCDATA(void* datos) { de(datos).enCDATA_ = false; }

  Eventos& eventos_;
  bool espacios_;
  bool enCDATA_ = false;
  std::exception_ptr fallo_;
  std::vector<Atributo> atributos_;          // reused from element to element
  std::vector<std::string> nombresDeAtributos_;  // "{uri}local" of each, with namespaces
  std::string nombreDeElemento_;
  std::unique_ptr<XML_ParserStruct, LiberarParser> parser_;
};

}  // namespace

void analizar(base::VistaDeBytes documento, Eventos& eventos, const OpcionesXML& opciones) {
  analizar(std::string_view(reinterpret_cast<const char*>(documento.data()), documento.size()), eventos, opciones);
}

void analizar(std::string_view documento, Eventos& eventos, const OpcionesXML& opciones) {
  Lectura lectura(eventos, opciones);
  lectura.leer(documento.data(), documento.size());
}

}  // namespace plataforma::xml
