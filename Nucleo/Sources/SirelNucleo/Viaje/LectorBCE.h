// The European Central Bank's daily euro reference rates: the document's address and its
// reader. The document nests "Cube" elements: one carries "time" (the day, "yyyy-MM-dd") and
// encloses one per currency with "currency" (the ISO 4217 code) and "rate" (units per euro,
// digits with a "." point):
//
//   <gesmes:Envelope ...><Cube><Cube time='2024-01-05'>
//     <Cube currency='USD' rate='1.0921'/> ...
//
// Elements are recognised by their name exactly as written ("Cube", no prefix); any other is
// ignored. Nothing is half accepted: one unusable rate element, or a "time" that is no real day,
// refuses the whole document.
//
// Stateless; `leer` parses on the calling thread with a reader of its own, so calls may run on
// several threads at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/xml/Xml.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"
#include "SirelNucleo/Viaje/ErrorMonedas.h"

namespace sirel {

struct LectorBCE {
  // "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml". Built once.
  static const plataforma::red::Url& direccion();

  // The day's rates, without `otraFuente`: `fecha` is the last "time" of the document, each
  // code (upper-cased) has the rate of the last element naming it. Throws FalloMonedas:
  // malFormado for bytes that are no well-formed XML (empty, cut off, a document type), a
  // "time" that is no real "yyyy-MM-dd" day, or a broken rate element (one before any "time",
  // a "currency" that is not three characters, before or after upper-casing, a missing "rate",
  // or one `cambio` does not read); sinCambios when no "time" or not one rate came.
  static CambiosDelDia leer(plataforma::base::VistaDeBytes documento);

  // The rate a "rate" attribute writes: ASCII digits with at most one "." ("1.0921", ".5",
  // "5."), greater than zero. Nothing for anything else: a sign, a comma, a space, an exponent,
  // zero, more than one ".", no digit, more than a Decimal's 100 digits.
  static std::optional<plataforma::decimal::Decimal> cambio(std::string_view texto);
};

// What LectorBCE.leer gathers while the document is read, one per reading: element starts
// only. It moves from not broken to broken, never back.
class LectorXML final : public plataforma::xml::Eventos {
 public:
  std::optional<std::string> fecha;                              // the last "time" of a "Cube"
  std::map<std::string, plataforma::decimal::Decimal> cambios;  // by upper-case code
  bool roto = false;                                             // a rate element or a "time" unusable

  void inicio(std::string_view nombre, const plataforma::xml::Atributos& atributos) override;
};

}  // namespace sirel
