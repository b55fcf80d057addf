// The JSON coding conventions of every store:
// - keys in the order the type writes them (ordered_json keeps insertion order);
// - absent optionals left out when writing; a missing or null member reads as absent;
// - unknown members ignored;
// - instants as seconds since 2001-01-01 (a number), or as ISO 8601 internet date-time in UTC
//   without fractions, as the document chooses (the notes file does): its `Forma`, passed down;
// - binary data as Base64 text; ids as upper-case UUID text, read in any case;
// - a non-finite number makes encoding fail (it would otherwise become null and no longer decode);
// - exact decimals (decimal::Decimal) as JSON numbers of their shortest exact digits, read from
//   the number's own text when the document is read by decodificar (or under a
//   Documento::Leyendo): never through a double, whatever the number's length.
//
// Whole documents go through codificar/decodificar, which turn every library failure into
// Fallo<ErrorJSON>; codificar writes the text as it walks the value, with no tree between, in
// the bytes that texto() gives for the tree escribir makes. A record says how it is coded in one of three ways, tried in this order:
//
// 1. A description, for the plain form (its fields in order, each required or optional): one
//    field list that drives writing, reading and, when asked for, the hash.
//
//      struct Turno {
//        std::int64_t persona = 1;
//        double inicio = 0;
//        std::optional<std::string> texto;   // optional because it is a std::optional
//        std::vector<Segmento> partes;        // required; a list read strictly
//        friend bool operator==(const Turno&, const Turno&) = default;
//
//        static constexpr auto describir() {
//          using plataforma::json::campo;
//          return plataforma::json::registro("turno", campo("persona", &Turno::persona),
//                                            campo("inicio", &Turno::inicio), campo("texto", &Turno::texto),
//                                            campo("partes", &Turno::partes).indulgente());
//        }
//      };
//      template <>  // only where the record is hashed
//      struct std::hash<sirel::Turno> : plataforma::json::HashPorCampos<sirel::Turno> {};
//
//    A field is optional when its member is a std::optional (left out when absent, a missing
//    or null member reads as absent) and required otherwise (written always, a missing member
//    fails with faltaClave). `.conDefecto()` makes a required field read a missing or null
//    member as the member's default; `.indulgente()` reads a list leniently (elements that do
//    not decode are dropped, a value that is not a list reads as empty). Members may be
//    private: describir() is the record's own. The record needs a default constructor. A rule
//    across fields, or one no single field's type states, goes in `comprobarLeido(const T&)`
//    beside the record (found by argument-dependent lookup), run on every value read; it
//    throws FalloJSON(valorNoValido) for one the type does not take.
//
// 2. An enumeration coded as raw texts: one table of cases, found by the enumeration's side.
//
//      enum class Origen { aparato, reloj };
//      inline constexpr auto kOrigenes =
//          plataforma::json::casos<Origen>({{Origen::aparato, "aparato"}, {Origen::reloj, "reloj"}});
//      constexpr const auto& casosDe(Origen) { return kOrigenes; }   // beside the enumeration
//
//    Writes the raw text; reads it back or fails with valorNoValido ("\"origen\" desconocido").
//
// 3. Explicit code, for a record with rules of its own (an old key still read, a member always
//    written): aJson/desdeJson beside the record, which get the document's Forma to pass on,
//
//      void aJson(plataforma::json::Json& j, const Contenido& c, const plataforma::json::Forma& f);
//      void desdeJson(const plataforma::json::Json& j, Contenido& c, const plataforma::json::Forma& f);
//
//    and use escribir/leer, poner/requerido/opcional with that Forma for what they hold. Plain
//    to_json/from_json (the JSON library's own) still work for values that hold no instant.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Plataforma/base/Base64.h"
#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/base/Hash.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/tiempo/Iso8601.h"

namespace plataforma::json {

using Json = nlohmann::ordered_json;
using plataforma::base::Bytes;
using plataforma::tiempo::Fecha;
using plataforma::base::Uuid;

enum class ErrorJSON {
  malFormado,      // not JSON text
  faltaClave,      // a required member is missing
  tipoEquivocado,  // a member holds a value of the wrong kind
  valorNoValido,   // a value of the right kind that the type does not take
  noFinito,        // a number that is not finite, on encoding
};
using FalloJSON = plataforma::base::Fallo<ErrorJSON>;

// How instants are written and read in a document.
enum class Fechas { segundosDesde2001, iso8601 };

// What a document chooses for the values that have more than one form, passed down to every
// value it holds.
struct Forma {
  Fechas fechas = Fechas::segundosDesde2001;
};

// The JSON text of `valor`, with no indentation. Throws FalloJSON.
std::string texto(const Json& valor);
// Parses JSON text into the tree the library's own parse gives (a repeated key keeps the first
// one's place and takes the last value), in time linear in the text however many members an
// object has. Throws FalloJSON(malFormado), or valorNoValido for a number too large for a double.
Json analizar(std::string_view texto);

// A JSON text parsed as analizar parses it (same tree, same failures), that also keeps the own
// text of every number a double may not hold exactly (one written with more than 15 characters,
// or with an exponent), so that a decimal field read from its tree reads it digit for digit.
// Keeping costs a copy of those characters; which node each belongs to is worked out the first
// time a text is asked for, so a document no decimal field reads pays nothing more. Texts are
// found by the address of their node: a Documento is neither copied nor moved, and its tree is
// only read. It may be read from several threads at once.
class Documento {
 public:
  explicit Documento(std::string_view texto);
  ~Documento();
  Documento(const Documento&) = delete;
  Documento& operator=(const Documento&) = delete;

  const Json& arbol() const { return arbol_; }
  // The number's own text when `nodo` is a number of arbol() whose text was kept; nothing
  // otherwise (a number a double holds, or a node of another tree).
  std::optional<std::string_view> textoDeNumero(const Json& nodo) const;

  // While it lives, decimal fields read on this thread find the document's number texts,
  // whichever way they are read (leer, a record's description, explicit coding, the library's
  // own from_json). Scopes nest; each must end on the thread that began it. decodificar holds
  // one for the whole read.
  class Leyendo {
   public:
    explicit Leyendo(const Documento& documento);
    ~Leyendo();
    Leyendo(const Leyendo&) = delete;
    Leyendo& operator=(const Leyendo&) = delete;

    // The text of `nodo` in the documents being read on this thread, innermost first.
    static std::optional<std::string_view> textoDeNumero(const Json& nodo);

   private:
    const Documento& documento_;
    const Leyendo* anterior_;
  };

  struct Numeros;  // the kept texts, known to the document's own source only

 private:
  Json arbol_;
  std::unique_ptr<Numeros> numeros_;
};

// Runs `f` and turns the JSON library's exceptions into FalloJSON.
template <typename F>
auto traducirFallos(F&& f) -> decltype(f());

// Writes `valor` into `j` (replacing what was there) and reads a T from `j`, each as the record,
// enumeration or value says (see the top of this file). `clave` names the member in failures.
template <typename T>
void escribir(Json& j, const T& valor, const Forma& forma = {});
template <typename T>
T leer(const Json& j, const Forma& forma = {}, const char* clave = "");

namespace detalle {

// The JSON text writer: texto() writes a tree with it, and codificar a value as it walks it,
// with no tree between, in the same bytes. Refuses ill-formed UTF-8 (valorNoValido) and
// numbers that are not finite (noFinito), as the value reaches it.
class Escritor {
 public:
  explicit Escritor(std::string& salida) : s_(salida) {}

  void valor(const Json& j);
  void nulo() { s_ += "null"; }
  void booleano(bool b) { s_ += b ? "true" : "false"; }
  void entero(std::int64_t v);
  void natural(std::uint64_t v);
  void real(double v);
  void cadena(std::string_view t);
  void numeroDecimal(const decimal::Decimal& d);
  void signo(char c) { s_ += c; }  // one of { } [ ] : ,

 private:
  void cifrasDecimales(std::string_view cifras);
  void escapar(std::uint8_t c);

  std::string& s_;
};

// Writes `valor` as escribir would put it into a tree and texto() then write that tree.
template <typename T>
void escribirTexto(Escritor& e, const T& valor, const Forma& forma);

}  // namespace detalle

template <typename T>
std::string codificar(const T& valor, Fechas fechas = Fechas::segundosDesde2001) {
  return traducirFallos([&] {
    std::string s;
    detalle::Escritor e(s);
    detalle::escribirTexto(e, valor, Forma{fechas});
    return s;
  });
}

template <typename T>
T decodificar(std::string_view textoJson, Fechas fechas = Fechas::segundosDesde2001) {
  return traducirFallos([&] {
    const Documento documento(textoJson);
    const Documento::Leyendo leyendo(documento);
    return leer<T>(documento.arbol(), Forma{fechas});
  });
}

// --- Helpers for to_json / from_json ---------------------------------------------------------

// Writes `clave` only when `valor` holds something.
template <typename T>
void poner(Json& j, const char* clave, const std::optional<T>& valor, const Forma& forma = {}) {
  if (valor) escribir(j[clave], *valor, forma);
}

// Reads a value as T, strictly: integers must be integral numbers within T's range.
template <typename T>
T comoValor(const Json& j, const char* clave = "");

[[noreturn]] void fallarClave(const char* clave);

template <typename T>
T requerido(const Json& j, const char* clave, const Forma& forma = {}) {
  auto it = j.find(clave);
  if (it == j.end()) fallarClave(clave);
  return leer<T>(*it, forma, clave);
}

// Absent when the member is missing or null.
template <typename T>
std::optional<T> opcional(const Json& j, const char* clave, const Forma& forma = {}) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return leer<T>(*it, forma, clave);
}

// Every element of the array, strictly: a value that is not an array, or an element that does
// not decode as T, fails.
template <typename T>
std::vector<T> listaEstricta(const Json& arreglo, const char* clave, const Forma& forma = {}) {
  return leer<std::vector<T>>(arreglo, forma, clave);
}

// Every element of the array that decodes as T; the others are dropped. A value that is not an
// array gives an empty list.
template <typename T>
std::vector<T> listaIndulgente(const Json& arreglo, const Forma& forma = {}) {
  std::vector<T> lista;
  if (!arreglo.is_array()) return lista;
  for (const auto& elemento : arreglo) {
    try {
      lista.push_back(leer<T>(elemento, forma));
    } catch (const FalloJSON&) {
      // the rule of a lenient list: an element that does not decode is dropped
    } catch (const nlohmann::json::exception&) {
      // the same, from the JSON library
    }
  }
  return lista;
}

Json bytesComoJson(base::VistaDeBytes bytes);
base::Bytes bytesDesdeJson(const Json& j, const char* clave = "");

// --- One description per record (see the top of this file) ------------------------------------

template <typename T, typename M>
struct Campo {
  const char* clave;
  M T::*miembro;
  bool conDefecto_ = false;
  bool indulgente_ = false;

  // A missing or null member leaves the field as the record's default.
  constexpr Campo conDefecto() const {
    Campo c = *this;
    c.conDefecto_ = true;
    return c;
  }
  // A list read leniently, as listaIndulgente.
  constexpr Campo indulgente() const {
    Campo c = *this;
    c.indulgente_ = true;
    return c;
  }
};

template <typename T, typename M>
constexpr Campo<T, M> campo(const char* clave, M T::*miembro) {
  return {clave, miembro};
}

template <typename... Campos>
struct Registro {
  const char* nombre;  // in failures: "\"nota\" debía ser un objeto"
  std::tuple<Campos...> campos;
};

template <typename... Campos>
constexpr Registro<Campos...> registro(const char* nombre, Campos... campos) {
  return {nombre, std::tuple<Campos...>(campos...)};
}

template <typename T>
concept Descrito = requires { T::describir().campos; };

// The cases of an enumeration and their raw texts, in one table.
template <typename E, std::size_t N>
struct Casos {
  std::array<std::pair<E, std::string_view>, N> pares;

  constexpr std::string_view crudo(E caso) const {
    for (const auto& [c, t] : pares)
      if (c == caso) return t;
    return {};
  }
  // Nothing for any text but the raw values.
  constexpr std::optional<E> caso(std::string_view crudo) const {
    for (const auto& [c, t] : pares)
      if (t == crudo) return c;
    return std::nullopt;
  }
  constexpr std::array<E, N> todos() const {
    std::array<E, N> lista{};
    for (std::size_t i = 0; i < N; ++i) lista[i] = pares[i].first;
    return lista;
  }
};

template <typename E, std::size_t N>
constexpr Casos<E, N> casos(const std::pair<E, std::string_view> (&pares)[N]) {
  Casos<E, N> tabla{};
  for (std::size_t i = 0; i < N; ++i) tabla.pares[i] = pares[i];
  return tabla;
}

template <typename E>
concept ConCasos = std::is_enum_v<E> && requires(E e) { casosDe(e).caso(std::string_view{}); };

// Explicit coding that takes the document's Forma.
template <typename T>
concept ConForma = requires(Json& j, const Json& cj, const T& v, T& m, const Forma& f) {
  aJson(j, v, f);
  desdeJson(cj, m, f);
};

// Mixes every field of a described record into the hash, in order: an optional as present or
// not and then its value, a list or map as its size and then its elements.
template <typename T>
struct HashPorCampos {
  std::size_t operator()(const T& valor) const noexcept;
};

// --- implementation of the templates ------------------------------------------------------------

[[noreturn]] void fallarTipo(const char* clave, const char* esperado);

template <typename T>
T comoValor(const Json& j, const char* clave) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) fallarTipo(clave, "un booleano");
    return j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fallarTipo(clave, "un entero en rango");
        return static_cast<T>(v);
      }
      auto v = j.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
          fallarTipo(clave, "un entero en rango");
      } else {
        if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
          fallarTipo(clave, "un entero en rango");
      }
      return static_cast<T>(v);
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      // The largest 64-bit values round up to a power of two as doubles, so the upper bound is
      // the first value past the range, exclusive.
      if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
        return static_cast<T>(d);
    }
    fallarTipo(clave, "un entero");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) fallarTipo(clave, "un número");
    return j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) fallarTipo(clave, "un texto");
    return j.get<std::string>();
  } else {
    return j.get<T>();
  }
}

namespace detalle {

template <typename T>
struct Opcional : std::false_type {};
template <typename T>
struct Opcional<std::optional<T>> : std::true_type {
  using Tipo = T;
};
template <typename T>
struct Lista : std::false_type {};
template <typename T, typename A>
struct Lista<std::vector<T, A>> : std::true_type {
  using Tipo = T;
};
template <typename T>
struct Mapa : std::false_type {};
template <typename T, typename C, typename A>
struct Mapa<std::map<std::string, T, C, A>> : std::true_type {
  using Tipo = T;
};

void escribirFecha(Json& j, tiempo::Fecha fecha, const Forma& forma);
tiempo::Fecha leerFecha(const Json& j, const Forma& forma);
// A decimal goes into the tree as its digits, which texto() writes as a JSON number.
void escribirDecimal(Json& j, const decimal::Decimal& valor);
// From an integer exactly, from a parsed number by its own text (Documento::Leyendo) or else its
// double's shortest digits, or from what escribirDecimal put. Throws FalloJSON: tipoEquivocado
// for anything else, valorNoValido for a number beyond the decimal's limits.
decimal::Decimal leerDecimal(const Json& j, const char* clave);
[[noreturn]] void fallarCaso(const char* clave);

template <typename T, typename M>
void escribirCampo(Json& j, const T& valor, const Campo<T, M>& c, const Forma& forma) {
  const M& x = valor.*(c.miembro);
  if constexpr (Opcional<M>::value) {
    if (x) escribir(j[c.clave], *x, forma);
  } else {
    escribir(j[c.clave], x, forma);
  }
}

template <typename M>
M leerValor(const Json& j, const Forma& forma, const char* clave, bool indulgente) {
  if constexpr (Lista<M>::value && !std::is_same_v<M, base::Bytes>) {
    if (indulgente) return listaIndulgente<typename Lista<M>::Tipo>(j, forma);
  }
  return leer<M>(j, forma, clave);
}

template <typename T, typename M>
void leerCampo(const Json& j, T& valor, const Campo<T, M>& c, const Forma& forma) {
  M& x = valor.*(c.miembro);
  const auto it = j.find(c.clave);
  if constexpr (Opcional<M>::value) {
    if (it == j.end() || it->is_null()) {
      x = std::nullopt;
    } else {
      x = leerValor<typename Opcional<M>::Tipo>(*it, forma, c.clave, c.indulgente_);
    }
  } else {
    if (c.conDefecto_ && (it == j.end() || it->is_null())) return;
    if (it == j.end()) fallarClave(c.clave);
    x = leerValor<M>(*it, forma, c.clave, c.indulgente_);
  }
}

template <typename X>
void mezclarValor(std::size_t& h, const X& x) {
  if constexpr (Opcional<X>::value) {
    base::mezclarHashDeOpcional(h, x, [](std::size_t& s, const auto& v) { mezclarValor(s, v); });
  } else if constexpr (Lista<X>::value) {
    base::mezclarHash(h, x.size());
    for (const auto& e : x) mezclarValor(h, e);
  } else if constexpr (Mapa<X>::value) {
    base::mezclarHash(h, x.size());
    for (const auto& [k, e] : x) {
      base::mezclarHash(h, k);
      mezclarValor(h, e);
    }
  } else {
    base::mezclarHash(h, x);
  }
}

}  // namespace detalle

template <typename T>
void escribir(Json& j, const T& valor, const Forma& forma) {
  if constexpr (std::is_same_v<T, tiempo::Fecha>) {
    detalle::escribirFecha(j, valor, forma);
  } else if constexpr (std::is_same_v<T, decimal::Decimal>) {
    detalle::escribirDecimal(j, valor);
  } else if constexpr (Descrito<T>) {
    j = Json::object();
    std::apply(
        [&](const auto&... c) {
          j.get_ref<Json::object_t&>().reserve(sizeof...(c));  // one allocation for the members
          (detalle::escribirCampo(j, valor, c, forma), ...);
        },
        T::describir().campos);
  } else if constexpr (ConCasos<T>) {
    j = std::string(casosDe(valor).crudo(valor));
  } else if constexpr (std::is_same_v<T, base::Bytes>) {
    j = bytesComoJson(valor);
  } else if constexpr (detalle::Lista<T>::value) {
    j = Json::array();
    j.get_ref<Json::array_t&>().reserve(std::size(valor));
    for (const auto& e : valor) escribir(j.emplace_back(), e, forma);
  } else if constexpr (detalle::Mapa<T>::value) {
    j = Json::object();
    auto& miembros = j.get_ref<Json::object_t&>();
    miembros.reserve(valor.size());
    // The map's keys are distinct: each is appended, never looked for among the others.
    for (const auto& [k, e] : valor) escribir(miembros.emplace_back(k, Json()).second, e, forma);
  } else if constexpr (detalle::Opcional<T>::value) {
    if (valor) {
      escribir(j, *valor, forma);
    } else {
      j = nullptr;
    }
  } else if constexpr (ConForma<T>) {
    aJson(j, valor, forma);
  } else {
    j = valor;
  }
}

template <typename T>
T leer(const Json& j, const Forma& forma, const char* clave) {
  if constexpr (std::is_same_v<T, tiempo::Fecha>) {
    return detalle::leerFecha(j, forma);
  } else if constexpr (std::is_same_v<T, decimal::Decimal>) {
    return detalle::leerDecimal(j, clave);
  } else if constexpr (Descrito<T>) {
    constexpr auto descripcion = T::describir();
    if (!j.is_object()) fallarTipo(descripcion.nombre, "un objeto");
    T valor{};
    std::apply([&](const auto&... c) { (detalle::leerCampo(j, valor, c, forma), ...); }, descripcion.campos);
    if constexpr (requires { comprobarLeido(valor); }) comprobarLeido(valor);
    return valor;
  } else if constexpr (ConCasos<T>) {
    const auto caso = casosDe(T{}).caso(comoValor<std::string>(j, clave));
    if (!caso) detalle::fallarCaso(clave);
    return *caso;
  } else if constexpr (std::is_same_v<T, base::Bytes>) {
    return bytesDesdeJson(j, clave);
  } else if constexpr (detalle::Lista<T>::value) {
    if (!j.is_array()) fallarTipo(clave, "una lista");
    T lista;
    lista.reserve(j.size());
    for (const auto& e : j) lista.push_back(leer<typename detalle::Lista<T>::Tipo>(e, forma, clave));
    return lista;
  } else if constexpr (detalle::Mapa<T>::value) {
    if (!j.is_object()) fallarTipo(clave, "un objeto");
    T mapa;
    for (auto it = j.begin(); it != j.end(); ++it)
      mapa.emplace(it.key(), leer<typename detalle::Mapa<T>::Tipo>(it.value(), forma, clave));
    return mapa;
  } else if constexpr (detalle::Opcional<T>::value) {
    if (j.is_null()) return std::nullopt;
    return leer<typename detalle::Opcional<T>::Tipo>(j, forma, clave);
  } else if constexpr (ConForma<T>) {
    T valor{};
    desdeJson(j, valor, forma);
    return valor;
  } else {
    return comoValor<T>(j, clave);
  }
}

namespace detalle {

void escribirFecha(Escritor& e, tiempo::Fecha fecha, const Forma& forma);

template <typename T, typename M>
void campoEnTexto(Escritor& e, const T& valor, const Campo<T, M>& c, const Forma& forma, bool& primero) {
  const M& x = valor.*(c.miembro);
  if constexpr (Opcional<M>::value) {
    if (!x) return;
  }
  if (!primero) e.signo(',');
  primero = false;
  e.cadena(c.clave);
  e.signo(':');
  if constexpr (Opcional<M>::value) {
    escribirTexto(e, *x, forma);
  } else {
    escribirTexto(e, x, forma);
  }
}

// The cases in escribir's order, so that each value takes the form it takes there.
template <typename T>
void escribirTexto(Escritor& e, const T& valor, const Forma& forma) {
  if constexpr (std::is_same_v<T, tiempo::Fecha>) {
    escribirFecha(e, valor, forma);
  } else if constexpr (std::is_same_v<T, decimal::Decimal>) {
    e.numeroDecimal(valor);
  } else if constexpr (Descrito<T>) {
    e.signo('{');
    bool primero = true;
    std::apply([&](const auto&... c) { (campoEnTexto(e, valor, c, forma, primero), ...); }, T::describir().campos);
    e.signo('}');
  } else if constexpr (ConCasos<T>) {
    e.cadena(casosDe(valor).crudo(valor));
  } else if constexpr (std::is_same_v<T, base::Bytes>) {
    e.cadena(base::base64(valor));
  } else if constexpr (Lista<T>::value) {
    e.signo('[');
    bool primero = true;
    for (const auto& x : valor) {
      if (!primero) e.signo(',');
      primero = false;
      escribirTexto(e, x, forma);
    }
    e.signo(']');
  } else if constexpr (Mapa<T>::value) {
    e.signo('{');
    bool primero = true;
    for (const auto& [k, x] : valor) {
      if (!primero) e.signo(',');
      primero = false;
      e.cadena(k);
      e.signo(':');
      escribirTexto(e, x, forma);
    }
    e.signo('}');
  } else if constexpr (Opcional<T>::value) {
    if (valor) {
      escribirTexto(e, *valor, forma);
    } else {
      e.nulo();
    }
  } else if constexpr (ConForma<T>) {
    Json j;
    aJson(j, valor, forma);
    e.valor(j);
  } else if constexpr (std::is_same_v<T, bool>) {
    e.booleano(valor);
  } else if constexpr (std::is_same_v<T, std::string>) {
    e.cadena(valor);
  } else if constexpr (std::is_floating_point_v<T>) {
    e.real(static_cast<double>(valor));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) > 1) {
    e.entero(static_cast<std::int64_t>(valor));
  } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) > 1) {
    e.natural(static_cast<std::uint64_t>(valor));
  } else {
    // The library's own conversions (ids, characters, a tree itself), through a node of their own.
    Json j;
    j = valor;
    e.valor(j);
  }
}

}  // namespace detalle

template <typename T>
std::size_t HashPorCampos<T>::operator()(const T& valor) const noexcept {
  std::size_t h = 0;
  std::apply([&](const auto&... c) { (detalle::mezclarValor(h, valor.*(c.miembro)), ...); }, T::describir().campos);
  return h;
}

template <typename F>
auto traducirFallos(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const FalloJSON&) {
    throw;
  } catch (const nlohmann::json::parse_error& e) {
    throw FalloJSON(ErrorJSON::malFormado, e.what());
  } catch (const nlohmann::json::out_of_range& e) {
    throw FalloJSON(e.id == 403 ? ErrorJSON::faltaClave : ErrorJSON::valorNoValido, e.what());
  } catch (const nlohmann::json::type_error& e) {
    throw FalloJSON(e.id == 316 ? ErrorJSON::valorNoValido : ErrorJSON::tipoEquivocado, e.what());
  } catch (const nlohmann::json::exception& e) {
    throw FalloJSON(ErrorJSON::valorNoValido, e.what());
  }
}

}  // namespace plataforma::json

// Through the JSON library's own conversions (Json(valor), j.get<T>()): described records and
// enumerations with a table as above, in the default Forma; instants as seconds since 2001
// (a document in another form passes its Forma through escribir/leer); decimals as above;
// UUIDs as upper-case text, read in any case.
template <typename T>
  requires(plataforma::json::Descrito<T> || plataforma::json::ConCasos<T>)
struct nlohmann::adl_serializer<T, void> {
  static void to_json(plataforma::json::Json& j, const T& valor) { plataforma::json::escribir(j, valor); }
  static void from_json(const plataforma::json::Json& j, T& valor) { valor = plataforma::json::leer<T>(j); }
};

template <>
struct nlohmann::adl_serializer<plataforma::tiempo::Fecha> {
  static void to_json(plataforma::json::Json& j, const plataforma::tiempo::Fecha& f);
  static void from_json(const plataforma::json::Json& j, plataforma::tiempo::Fecha& f);
};

template <>
struct nlohmann::adl_serializer<plataforma::decimal::Decimal> {
  static void to_json(plataforma::json::Json& j, const plataforma::decimal::Decimal& d);
  static void from_json(const plataforma::json::Json& j, plataforma::decimal::Decimal& d);
};

template <>
struct nlohmann::adl_serializer<plataforma::base::Uuid> {
  static void to_json(plataforma::json::Json& j, const plataforma::base::Uuid& u);
  static void from_json(const plataforma::json::Json& j, plataforma::base::Uuid& u);
};
