#include "Plataforma/xml/Xml.h"

#include <expat.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

// --- Encodings expat does not know, read through ICU's converters ---------------------------

struct CerrarConvertidor {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Convertidor = std::unique_ptr<UConverter, CerrarConvertidor>;

// A name as XML's EncName production has it: a letter, then letters, digits, '.', '_' or '-'.
// Nothing else reaches ICU (which would take an empty name as the system's encoding, and
// options after a comma).
bool esNombreDeCodificacion(std::string_view n) {
  const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (n.empty() || !letra(n[0])) return false;
  return std::all_of(n.begin(), n.end(),
                     [&](char c) { return letra(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; });
}

// ICU's converter for `nombre`, stopping at any sequence it does not map; nothing when ICU does
// not know the name or its converter keeps a state from one character to the next (ISO-2022,
// UTF-7, EBCDIC with shifts...) or is one of ICU's Unicode forms, which expat's tables cannot
// describe.
Convertidor convertidor(std::string_view nombre) {
  if (!esNombreDeCodificacion(nombre)) return nullptr;
  UErrorCode e = U_ZERO_ERROR;
  Convertidor c(ucnv_open(std::string(nombre).c_str(), &e));
  if (U_FAILURE(e) || !c) return nullptr;
  switch (ucnv_getType(c.get())) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
      break;
    default:
      return nullptr;
  }
  ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
  if (U_FAILURE(e)) return nullptr;
  return c;
}

enum class Salida { falta, mal, caracter };
struct Convertido {
  Salida salida;
  UChar32 caracter = -1;
};

// What the converter makes of `n` bytes alone, from its first state. With `alFinal` false, a
// sequence it could still join to what follows is `falta`.
Convertido convertir(UConverter* c, const char* bytes, std::size_t n, bool alFinal) {
  ucnv_resetToUnicode(c);
  UChar unidades[8];
  UChar* fin = unidades;
  const char* leido = bytes;
  UErrorCode e = U_ZERO_ERROR;
  ucnv_toUnicode(c, &fin, unidades + std::size(unidades), &leido, bytes + n, nullptr, alFinal, &e);
  if (e == U_TRUNCATED_CHAR_FOUND) return {Salida::falta};
  if (U_FAILURE(e)) return {Salida::mal};
  const auto largo = static_cast<std::int32_t>(fin - unidades);
  if (largo == 0) return {alFinal ? Salida::mal : Salida::falta};
  std::int32_t i = 0;
  UChar32 caracter;
  U16_NEXT(unidades, i, largo, caracter);
  if (i != largo || leido != bytes + n) return {Salida::mal};  // expat takes one character per sequence
  return {Salida::caracter, caracter};
}

// What expat asks of an encoding it does not know (expat.h, XML_Encoding): for each byte, the
// character it is alone, -1 when it is none, or -n when it starts a sequence of n bytes (2 to
// 4), which then are always n whatever follows the first. Expat also requires that every ASCII
// character XML's markup uses be that one byte, and that byte only, and takes characters of the
// Basic Multilingual Plane only.
struct Tabla {
  std::array<int, 256> bytes{};
  bool multibyte = false;
};

// Markup's ASCII characters, as expat counts them: all but controls and $@\^`{}~ and DEL.
bool esDeMarcado(int c) {
  if (c == '\t' || c == '\n' || c == '\r') return true;
  return c >= 0x20 && c < 0x7F && std::strchr("$@\\^`{}~", c) == nullptr;
}

// Beyond this many trial conversions an encoding is not worth its table.
constexpr std::size_t kPruebasMaximas = std::size_t{1} << 21;

// The one length of every sequence that starts with the first `k` bytes of `s` and is read
// whole (0 when none is), or nothing when they differ, are longer than 4 bytes, or a converter
// could join one to what follows it. Each next byte is tried before any is followed further,
// so that lengths that differ at once are seen at once.
std::optional<int> largoTras(UConverter* c, unsigned char (&s)[4], std::size_t k, std::size_t& pruebas) {
  if (k == std::size(s)) return std::nullopt;
  const char* bytes = reinterpret_cast<const char*>(s);
  std::vector<unsigned char> siguen;  // the next bytes after which a sequence goes on
  bool acaban = false;
  for (int b = 0; b < 256; ++b) {
    if (++pruebas > kPruebasMaximas) return std::nullopt;
    s[k] = static_cast<unsigned char>(b);
    switch (convertir(c, bytes, k + 1, true).salida) {
      case Salida::mal:
        break;
      case Salida::caracter:
        if (convertir(c, bytes, k + 1, false).salida == Salida::falta) return std::nullopt;
        acaban = true;
        break;
      case Salida::falta:
        siguen.push_back(static_cast<unsigned char>(b));
        break;
    }
    if (acaban && !siguen.empty()) return std::nullopt;
  }
  if (acaban) return static_cast<int>(k + 1);
  int largo = 0;
  for (const unsigned char b : siguen) {
    s[k] = b;
    const auto este = largoTras(c, s, k + 1, pruebas);
    if (!este || (largo != 0 && *este != 0 && *este != largo)) return std::nullopt;
    if (*este != 0) largo = *este;
  }
  return largo;
}

// The table of the converter's encoding, or nothing when expat cannot read it through one.
std::optional<Tabla> tablaDe(UConverter* c) {
  Tabla t;
  std::size_t pruebas = 0;
  for (int b = 0; b < 256; ++b) {
    unsigned char s[4] = {static_cast<unsigned char>(b)};
    const char* bytes = reinterpret_cast<const char*>(s);
    const Convertido solo = convertir(c, bytes, 1, true);
    if (solo.salida == Salida::caracter) {
      if (convertir(c, bytes, 1, false).salida == Salida::falta) return std::nullopt;
      t.bytes[static_cast<std::size_t>(b)] = solo.caracter <= 0xFFFF ? solo.caracter : -1;
    } else if (solo.salida == Salida::mal) {
      t.bytes[static_cast<std::size_t>(b)] = -1;
    } else {
      const auto largo = largoTras(c, s, 1, pruebas);
      if (!largo) return std::nullopt;
      t.bytes[static_cast<std::size_t>(b)] = *largo == 0 ? -1 : -*largo;
      t.multibyte = t.multibyte || *largo != 0;
    }
  }
  for (int b = 0; b < 256; ++b) {
    const int c0 = t.bytes[static_cast<std::size_t>(b)];
    if ((b < 0x80 && esDeMarcado(b) && c0 != b) || (c0 >= 0 && c0 < 0x80 && esDeMarcado(c0) && c0 != b))
      return std::nullopt;
  }
  return t;
}

// The table of the named encoding, worked out once per process for each of ICU's converters;
// nothing when expat cannot read it. `convertidor` is the one opened for it.
std::shared_ptr<const Tabla> tablaCompartida(UConverter* convertidor) {
  static std::mutex cerrojo;
  static std::map<std::string, std::shared_ptr<const Tabla>, std::less<>> tablas;
  UErrorCode e = U_ZERO_ERROR;
  const char* canonico = ucnv_getName(convertidor, &e);
  if (U_FAILURE(e) || !canonico) return nullptr;
  const std::lock_guard<std::mutex> cerrado(cerrojo);
  const auto it = tablas.find(std::string_view(canonico));
  if (it != tablas.end()) return it->second;
  std::shared_ptr<const Tabla> tabla;
  if (auto hecha = tablaDe(convertidor)) tabla = std::make_shared<const Tabla>(*hecha);
  tablas.emplace(canonico, tabla);
  return tabla;
}

// What a parser reading a multi-byte encoding through ICU holds while it lives.
struct Multibyte {
  Convertidor convertidor;
  std::shared_ptr<const Tabla> tabla;

  // The character of the sequence at `s`, whose length its first byte gives; -1 when it is
  // none, or when it is ASCII, which only its own byte may be, or beyond what expat takes.
  static int XMLCALL secuencia(void* datos, const char* s) {
    const Multibyte& m = *static_cast<const Multibyte*>(datos);
    const int largo = -m.tabla->bytes[static_cast<unsigned char>(*s)];
    const Convertido r = convertir(m.convertidor.get(), s, static_cast<std::size_t>(largo), true);
    if (r.salida != Salida::caracter || r.caracter < 0x80 || r.caracter > 0xFFFF) return -1;
    return r.caracter;
  }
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
    XML_SetUnknownEncodingHandler(p, &Lectura::alCodificacionDesconocida, this);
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

  // An encoding expat does not know: ICU's, when expat can read it through a table.
  static int XMLCALL alCodificacionDesconocida(void* datos, const XML_Char* nombre, XML_Encoding* info) {
    Lectura& l = de(datos);
    try {
      return l.codificacion(nombre, *info) ? XML_STATUS_OK : XML_STATUS_ERROR;
    } catch (...) {
      if (!l.fallo_) l.fallo_ = std::current_exception();
      return XML_STATUS_ERROR;
    }
  }

  bool codificacion(std::string_view nombre, XML_Encoding& info) {
    Convertidor c = convertidor(nombre);
    if (!c) return false;
    std::shared_ptr<const Tabla> tabla = tablaCompartida(c.get());
    if (!tabla) return false;
    std::copy(tabla->bytes.begin(), tabla->bytes.end(), info.map);
    info.data = nullptr;
    info.convert = nullptr;
    info.release = nullptr;
    if (tabla->multibyte) {
      multibyte_ = std::make_unique<Multibyte>(Multibyte{std::move(c), std::move(tabla)});
      info.data = multibyte_.get();
      info.convert = &Multibyte::secuencia;
    }
    return true;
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
  std::unique_ptr<Multibyte> multibyte_;  // outlives the parser, which may convert until it is freed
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
