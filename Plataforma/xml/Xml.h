// An event reader of XML documents from outside (over expat): it hands the caller's Eventos
// each element start, with its name as written and its attributes in document order, each run
// of text, and each element end, in document order, as it reads.
//
// What it refuses, with FalloXML (the case, and the line and column where reading stopped: at
// the token that breaks the document, or for a document type at the end of its name or
// identifiers):
// - `conDoctype`: any document type declaration. No DTD is read, so no entity is ever declared
//   or expanded and nothing outside the bytes given is ever loaded; an entity reference other
//   than the five predefined ones and character references is `malFormado`.
// - `codificacionNoAdmitida`: a declared encoding that neither expat (UTF-8, UTF-16,
//   ISO-8859-1 and US-ASCII, names in any case) nor ICU's converters read in a way expat can
//   take: ICU's encodings of one byte per character, and those of several whose sequence
//   length shows in the first byte (Shift_JIS, EUC-JP, Big5...), are read when each ASCII
//   character of XML's markup is its own byte and no other; names ICU does not know, stateful
//   encodings (ISO-2022-JP, UTF-7, EBCDIC with shifts), those whose lengths show only later
//   (GB18030) and ICU's Unicode forms under other names are refused. A UTF-16 document needs
//   its byte-order mark or a declaration.
// - `malFormado`: bytes that are not a well-formed document (empty input included); in an
//   encoding read through ICU, also a sequence it does not map, one of several bytes that
//   would be an ASCII character, and a character beyond U+FFFF, which expat's tables cannot
//   carry.
// Every name and text reaches the caller as UTF-8, whatever the document's encoding.
//
// Events already delivered before a failure stand: a caller that builds a value as events
// arrive must drop it when analizar throws. An exception thrown by a handler stops the reading
// at once and leaves analizar as it was thrown (not as a FalloXML).
//
// Namespaces are not processed unless asked: names are compared as written, prefix included
// ("gesmes:Envelope"), and "xmlns" declarations are plain attributes. With
// `espaciosDeNombres`, a name in a namespace is given as "{uri}local", one in none as its local
// part, and declarations are not reported as attributes.
//
// No state is shared between calls: several may run at once on different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"

namespace plataforma::xml {

enum class ErrorXML {
  malFormado,              // not a well-formed document
  conDoctype,              // a document type declaration, refused
  codificacionNoAdmitida,  // an encoding this reader does not read
};

class FalloXML : public base::Fallo<ErrorXML> {
 public:
  // `linea` and `columna` count from 1; a column counts characters of the document's encoding.
  FalloXML(ErrorXML caso, std::string detalle, std::uint64_t linea, std::uint64_t columna);
  std::uint64_t linea() const noexcept { return linea_; }
  std::uint64_t columna() const noexcept { return columna_; }

 private:
  std::uint64_t linea_;
  std::uint64_t columna_;
};

struct Atributo {
  std::string_view nombre;
  std::string_view valor;
};

// The attributes of one element start, in document order; valid only during that event.
class Atributos {
 public:
  explicit Atributos(std::span<const Atributo> atributos) : atributos_(atributos) {}
  std::size_t size() const { return atributos_.size(); }
  bool empty() const { return atributos_.empty(); }
  const Atributo& operator[](std::size_t i) const { return atributos_[i]; }
  auto begin() const { return atributos_.begin(); }
  auto end() const { return atributos_.end(); }
  // The value of the attribute named exactly `nombre` (a document cannot repeat one).
  std::optional<std::string_view> valor(std::string_view nombre) const;

 private:
  std::span<const Atributo> atributos_;
};

// What the caller hears; each handler does nothing unless overridden. The views passed are
// valid only during the call.
class Eventos {
 public:
  virtual ~Eventos() = default;
  virtual void inicio(std::string_view nombre, const Atributos& atributos);
  // A piece of character data: one run of text may come as several calls in a row (at line
  // ends, references, and the edges of CDATA sections). `enCDATA` says the piece lies inside a
  // CDATA section. White space between elements is text too; comments and processing
  // instructions are not reported.
  virtual void texto(std::string_view texto, bool enCDATA);
  virtual void fin(std::string_view nombre);
};

struct OpcionesXML {
  bool espaciosDeNombres = false;
};

// Reads the whole document, calling `eventos` as it goes. Throws FalloXML, or whatever a
// handler throws.
void analizar(base::VistaDeBytes documento, Eventos& eventos, const OpcionesXML& opciones = {});
void analizar(std::string_view documento, Eventos& eventos, const OpcionesXML& opciones = {});

}  // namespace plataforma::xml
