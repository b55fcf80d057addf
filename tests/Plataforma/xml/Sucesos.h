// The events of one reading, as the XML tests compare them: adjacent pieces of text of the same
// kind joined, so that where expat cuts a run of text does not matter. And documents in UTF-16
// and in ICU's other encodings.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/xml/Xml.h"

namespace pruebas_xml {

struct Suceso {
  enum Tipo { inicio, texto, cdata, fin } tipo;
  std::string nombre;  // the element's name, or the text
  std::vector<std::pair<std::string, std::string>> atributos;
  friend bool operator==(const Suceso&, const Suceso&) = default;
};

// "<a x=1>", "t[...]", "c[...]", "</a>": one line of a trace.
inline std::string comoTexto(const Suceso& s) {
  switch (s.tipo) {
    case Suceso::inicio: {
      std::string r = "<" + s.nombre;
      for (const auto& [n, v] : s.atributos) r += " " + n + "=" + v;
      return r + ">";
    }
    case Suceso::texto: return "t[" + s.nombre + "]";
    case Suceso::cdata: return "c[" + s.nombre + "]";
    case Suceso::fin: return "</" + s.nombre + ">";
  }
  return {};
}

inline std::string traza(const std::vector<Suceso>& sucesos) {
  std::string r;
  for (const Suceso& s : sucesos) r += comoTexto(s);
  return r;
}

inline std::ostream& operator<<(std::ostream& o, const Suceso& s) { return o << comoTexto(s); }

// Appends a piece of text, joined to the one before when it is of the same kind.
inline void anadirTexto(std::vector<Suceso>& sucesos, Suceso::Tipo tipo, std::string_view texto) {
  if (texto.empty()) return;
  if (!sucesos.empty() && sucesos.back().tipo == tipo) sucesos.back().nombre += texto;
  else sucesos.push_back({tipo, std::string(texto), {}});
}

class Registro : public plataforma::xml::Eventos {
 public:
  std::vector<Suceso> sucesos;

  void inicio(std::string_view nombre, const plataforma::xml::Atributos& atributos) override {
    Suceso s{Suceso::inicio, std::string(nombre), {}};
    for (const auto& a : atributos) s.atributos.emplace_back(a.nombre, a.valor);
    sucesos.push_back(std::move(s));
  }
  void texto(std::string_view texto, bool enCDATA) override {
    anadirTexto(sucesos, enCDATA ? Suceso::cdata : Suceso::texto, texto);
  }
  void fin(std::string_view nombre) override { sucesos.push_back({Suceso::fin, std::string(nombre), {}}); }
};

inline std::vector<Suceso> leidos(std::string_view documento, const plataforma::xml::OpcionesXML& opciones = {}) {
  Registro r;
  plataforma::xml::analizar(documento, r, opciones);
  return r.sucesos;
}

// The UTF-8 text as UTF-16 bytes, with or without a byte-order mark.
inline std::string utf16(std::string_view utf8, bool grande, bool marca = true) {
  std::string r;
  const auto unidad = [&](char32_t u) {
    const char alto = static_cast<char>(u >> 8), bajo = static_cast<char>(u & 0xFF);
    r += grande ? alto : bajo;
    r += grande ? bajo : alto;
  };
  if (marca) unidad(0xFEFF);
  for (const auto& p : plataforma::texto::puntos(utf8)) {
    if (p.valor < 0x10000) {
      unidad(p.valor);
    } else {
      unidad(0xD800 + ((p.valor - 0x10000) >> 10));
      unidad(0xDC00 + ((p.valor - 0x10000) & 0x3FF));
    }
  }
  return r;
}

// The UTF-8 text in the encoding ICU knows as `codificacion`, made by ICU; nothing when one of
// its characters has no bytes there.
inline std::optional<std::string> enCodificacion(std::string_view utf8, const char* codificacion) {
  UErrorCode e = U_ZERO_ERROR;
  std::u16string unidades(utf8.size() + 1, u'\0');
  std::int32_t n = 0;
  u_strFromUTF8(unidades.data(), static_cast<std::int32_t>(unidades.size()), &n, utf8.data(),
                static_cast<std::int32_t>(utf8.size()), &e);
  const std::unique_ptr<UConverter, void (*)(UConverter*)> c(ucnv_open(codificacion, &e), ucnv_close);
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
  std::string bytes(4 * static_cast<std::size_t>(n) + 4, '\0');
  const std::int32_t largo = ucnv_fromUChars(c.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()),
                                             unidades.data(), n, &e);
  if (U_FAILURE(e)) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(largo));
  return bytes;
}

}  // namespace pruebas_xml
