// The JSON coding conventions of every store:
// - keys in the order the type writes them (ordered_json keeps insertion order);
// - absent optionals left out when writing; a missing or null member reads as absent;
// - unknown members ignored;
// - instants as seconds since 2001-01-01 (a number), or as ISO 8601 internet date-time in UTC
//   without fractions, as the document's encoder chooses (the notes file does);
// - binary data as Base64 text; ids as upper-case UUID text, read in any case;
// - a non-finite number makes encoding fail (it would otherwise become null and no longer decode).
//
// A type codes itself with to_json/from_json over `Json` and the helpers below; whole documents
// go through codificar/decodificar, which turn every library failure into Fallo<ErrorJSON>.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Plataforma/base/Base64.h"
#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/base/Uuid.h"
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

// How instants are written and read while a document is coded.
enum class Fechas { segundosDesde2001, iso8601 };

// The date form in force on this thread (set by codificar/decodificar for their duration).
Fechas fechasEnCurso();

class AmbitoDeFechas {
 public:
  explicit AmbitoDeFechas(Fechas fechas);
  ~AmbitoDeFechas();
  AmbitoDeFechas(const AmbitoDeFechas&) = delete;
  AmbitoDeFechas& operator=(const AmbitoDeFechas&) = delete;

 private:
  Fechas anterior_;
};


// The JSON text of `valor`, with no indentation. Throws FalloJSON.
std::string texto(const Json& valor);
// Parses JSON text. Throws FalloJSON(malFormado).
Json analizar(std::string_view texto);

// Runs `f` and turns the JSON library's exceptions into FalloJSON.
template <typename F>
auto traducirFallos(F&& f) -> decltype(f());

template <typename T>
std::string codificar(const T& valor, Fechas fechas = Fechas::segundosDesde2001) {
  AmbitoDeFechas ambito(fechas);
  return traducirFallos([&] { return texto(Json(valor)); });
}

template <typename T>
T decodificar(std::string_view textoJson, Fechas fechas = Fechas::segundosDesde2001) {
  AmbitoDeFechas ambito(fechas);
  return traducirFallos([&] { return analizar(textoJson).template get<T>(); });
}

// --- Helpers for to_json / from_json ---------------------------------------------------------

// Writes `clave` only when `valor` holds something.
template <typename T>
void poner(Json& j, const char* clave, const std::optional<T>& valor) {
  if (valor) j[clave] = *valor;
}

// Reads a value as T, strictly: integers must be integral numbers within T's range.
template <typename T>
T comoValor(const Json& j, const char* clave = "");

template <typename T>
T requerido(const Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end()) throw FalloJSON(ErrorJSON::faltaClave, std::string("falta \"") + clave + "\"");
  return comoValor<T>(*it, clave);
}

// Absent when the member is missing or null.
template <typename T>
std::optional<T> opcional(const Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return comoValor<T>(*it, clave);
}

// Every element of the array that decodes as T; the others are dropped. A value that is not an
// array gives an empty list.
template <typename T>
std::vector<T> listaIndulgente(const Json& arreglo) {
  std::vector<T> lista;
  if (!arreglo.is_array()) return lista;
  for (const auto& elemento : arreglo) {
    try {
      lista.push_back(comoValor<T>(elemento));
    } catch (const FalloJSON&) {
    } catch (const nlohmann::json::exception&) {
    }
  }
  return lista;
}

Json bytesComoJson(base::VistaDeBytes bytes);
base::Bytes bytesDesdeJson(const Json& j, const char* clave = "");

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

// Instants follow the date form in force; UUIDs are upper-case text, read in any case.
template <>
struct nlohmann::adl_serializer<plataforma::tiempo::Fecha> {
  static void to_json(plataforma::json::Json& j, const plataforma::tiempo::Fecha& f);
  static void from_json(const plataforma::json::Json& j, plataforma::tiempo::Fecha& f);
};

template <>
struct nlohmann::adl_serializer<plataforma::base::Uuid> {
  static void to_json(plataforma::json::Json& j, const plataforma::base::Uuid& u);
  static void from_json(const plataforma::json::Json& j, plataforma::base::Uuid& u);
};
