/*
 * Turns JSON trees and single values into text, and carries dates, decimals, UUIDs and bytes in
 * and out of JSON nodes. Writing goes through Escritor, which appends to a string its caller owns
 * and walks a tree recursively. A decimal crosses a tree as a binary node with its own subtype:
 * escribirDecimal puts its digits there, valor writes them out as a bare number, and leerDecimal
 * takes them back. Bad values and wrong types are reported as FalloJSON, with failures of the date
 * and decimal code translated into it. The serializers at the end link the library's own
 * conversions to these types.
 */
#include "Plataforma/json/Json.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace plataforma::json {
namespace {

// The tag of the binary nodes that hold a decimal's digits in a tree being written.
constexpr std::uint64_t kSubtipoDecimal = 0x44;

// The high bit of each of the eight bytes that is a control character, a quote, a backslash
// or not ASCII; bytes above the first one marked may be marked wrongly.
std::uint64_t aMirar(std::uint64_t x) {
  constexpr std::uint64_t kUnos = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
  // Taking 1 from a zero byte borrows and sets its high bit; `~v` drops bytes whose high bit was
  // set to begin with.
  const auto cero = [&](std::uint64_t v) { return (v - kUnos) & ~v & kAltos; };  // a zero byte
  // The same trick with 0x20: a newline, 0x0A, becomes 0xEA and is marked, while 'A', 0x41,
  // becomes 0x21 and is not. The newline's borrow also turns a space just above it into 0xFF, a
  // false mark.
  const std::uint64_t menor20 = (x - kUnos * 0x20) & ~x & kAltos;
  // The XOR makes a byte equal to the quote or backslash zero, so the zero test finds it.
  return (x & kAltos) | menor20 | cero(x ^ (kUnos * '"')) | cero(x ^ (kUnos * '\\'));
}

// The length of the well-formed UTF-8 sequence that starts at `p` (at a byte >= 0x80), or 0.
std::size_t largoUtf8(const std::uint8_t* p, std::size_t quedan) {
  const std::uint8_t c = p[0];
  // The length is tested before the byte is read, so a sequence cut short by the end of the text
  // gives 0 and nothing past it is touched.
  const auto sigue = [&](std::size_t k, std::uint8_t min = 0x80, std::uint8_t max = 0xBF) {
    return k < quedan && p[k] >= min && p[k] <= max;
  };
  if (c >= 0xC2 && c <= 0xDF) return sigue(1) ? 2 : 0;
  // After E0 a second byte below A0 would spell a character that fits in two bytes; such overlong
  // forms are refused. F0 has the same limit at 0x90.
  if (c == 0xE0) return sigue(1, 0xA0) && sigue(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return sigue(1) && sigue(2) ? 3 : 0;
  if (c == 0xED) return sigue(1, 0x80, 0x9F) && sigue(2) ? 3 : 0;  // no surrogates
  if (c == 0xF0) return sigue(1, 0x90) && sigue(2) && sigue(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return sigue(1) && sigue(2) && sigue(3) ? 4 : 0;
  // F4 8F BF BF is U+10FFFF, the last code point, hence the lower ceiling on the second byte.
  if (c == 0xF4) return sigue(1, 0x80, 0x8F) && sigue(2) && sigue(3) ? 4 : 0;
  // What is left are stray continuation bytes, C0 and C1 (overlong by nature) and F5 upwards (past
  // the last code point).
  return 0;
}

}  // namespace

namespace detalle {

// Calls itself for each element and member. If something inside throws, the text written so far
// stays in `s_`, so the caller must discard it, as `texto` does by letting its string go.
void Escritor::valor(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      nulo();
      break;
    case Json::value_t::boolean:
      booleano(j.get<bool>());
      break;
    case Json::value_t::number_integer:
      entero(j.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      natural(j.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      real(j.get<double>());
      break;
    case Json::value_t::string:
      cadena(j.get_ref<const std::string&>());
      break;
    case Json::value_t::array: {
      s_ += '[';
      bool primero = true;
      for (const auto& v : j) {
        if (!primero) s_ += ',';
        primero = false;
        valor(v);
      }
      s_ += ']';
      break;
    }
    case Json::value_t::object: {
      s_ += '{';
      bool primero = true;
      // Iterators rather than a range loop, because the key is needed too. Members go out in the
      // order the tree holds them.
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!primero) s_ += ',';
        primero = false;
        cadena(it.key());
        s_ += ':';
        valor(it.value());
      }
      s_ += '}';
      break;
    }
    case Json::value_t::binary: {
      // Only the digits escribirDecimal puts there, so that nothing else goes out raw.
      const Json::binary_t& b = j.get_binary();
      if (!b.has_subtype() || b.subtype() != kSubtipoDecimal)
        throw FalloJSON(ErrorJSON::valorNoValido, "datos binarios sin codificar");
      cifrasDecimales(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
      break;
    }
  }
}

// Takes the same path as digits found in a tree, so both ways of writing a decimal give the same
// text.
void Escritor::numeroDecimal(const decimal::Decimal& d) { cifrasDecimales(d.texto()); }

// Read again, so that only a decimal's own shortest digits go out.
void Escritor::cifrasDecimales(std::string_view cifras) {
  try {
    // Parsing ends before anything is appended: malformed digits leave `s_` as it was.
    s_ += decimal::Decimal::desdeJSON(cifras).texto();
  } catch (const decimal::FalloDecimal&) {
    throw FalloJSON(ErrorJSON::valorNoValido, "decimal mal formado");
  }
}

void Escritor::entero(std::int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room and its error code needs no check.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  s_.append(b, r.ptr);
}

void Escritor::natural(std::uint64_t v) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  s_.append(b, r.ptr);
}

// The shortest digits that read back as the same double, laid out as the library lays them
// out: plain decimals while the point falls within 15 digits of the start (and no more than
// 4 zeros after it), with ".0" on integral values; otherwise d.ddde+XX.
void Escritor::real(double v) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(v)) throw FalloJSON(ErrorJSON::noFinito, "número no finito");
  // The sign bit, not `v < 0`, so that negative zero keeps its sign and comes out as -0.0.
  if (std::signbit(v)) s_ += '-';
  v = std::fabs(v);
  if (v == 0) {
    s_ += "0.0";
    return;
  }
  char b[40];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific);
  const std::string_view sci(b, static_cast<std::size_t>(r.ptr - b));  // "d.ddde+XX" or "de-XX"
  const std::size_t e = sci.find('e');
  std::string_view digitos = sci.substr(0, 1);
  // For 1.5 the buffer holds "1.5e+00" and `e` is 3: it becomes "115e+00" and the digits are the
  // two from index 1, "15". With a single digit, as in "2e+00", there is no point to remove.
  if (e > 1) {  // the digits without the point, in place: the first one moves up over it
    b[1] = b[0];
    digitos = sci.substr(1, e - 1);
  }
  int exponente = 0;
  // from_chars accepts a minus but not a plus, so the plus is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponente);
  const int k = static_cast<int>(digitos.size());
  const int n = exponente + 1;  // digits before the decimal point
  constexpr int kMinimo = -4, kMaximo = 15;
  // 1200 is "1.2e+03": digits "12", k = 2, n = 4, so two zeros are added and it reads 1200.0. 1e15
  // has n = 16 and falls through to the exponent form.
  if (k <= n && n <= kMaximo) {
    s_ += digitos;
    s_.append(static_cast<std::size_t>(n - k), '0');
    s_ += ".0";
  } else if (0 < n && n <= kMaximo) {
    // 12.5 has digits "125" and n = 2: "12", the point, "5".
    s_ += digitos.substr(0, static_cast<std::size_t>(n));
    s_ += '.';
    s_ += digitos.substr(static_cast<std::size_t>(n));
  } else if (kMinimo < n && n <= 0) {
    // 0.00012 has digits "12" and n = -3, giving three zeros after the point. 0.00001 has n = -4
    // and goes out as 1e-05.
    s_ += "0.";
    s_.append(static_cast<std::size_t>(-n), '0');
    s_ += digitos;
  } else {
    s_ += digitos[0];
    if (k > 1) {
      s_ += '.';
      s_ += digitos.substr(1);
    }
    s_ += 'e';
    s_ += exponente < 0 ? '-' : '+';
    const int absoluto = exponente < 0 ? -exponente : exponente;
    // The exponent has at least two digits.
    if (absoluto < 10) s_ += '0';
    entero(absoluto);
  }
}

// Copies plain text in runs: `desde` marks where the pending run starts, and only a byte that
// needs escaping ends it. For a"b the run "a" is copied, the quote is escaped, `desde` becomes 2
// and the final append adds "b".
void Escritor::cadena(std::string_view t) {
  s_ += '"';
  const auto* p = reinterpret_cast<const std::uint8_t*>(t.data());
  const std::size_t n = t.size();
  std::size_t desde = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < n;) {
    // With fewer than eight bytes left the loop goes byte by byte, since a full load would read
    // past the end.
    if (i + 8 <= n) {  // eight plain bytes at a time: most of any text
      std::uint64_t ocho;
      std::memcpy(&ocho, p + i, 8);
      const std::uint64_t marcas = aMirar(ocho);
      if (marcas == 0) {
        i += 8;
        continue;
      }
      // The lowest mark is exact (borrows only run upwards): the plain bytes before it go whole.
      if constexpr (std::endian::native == std::endian::little) i += std::countr_zero(marcas) / 8;
    }
    const std::uint8_t c = p[i];
    // A byte can be plain even here: in the last few bytes, or where the machine's byte order
    // rules out skipping to the mark.
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // Valid sequences go out unescaped as part of the run. The limit is the end of the text, not
      // of the eight bytes, so a sequence may straddle two loads.
      const std::size_t largo = largoUtf8(p + i, n - i);
      if (largo == 0) throw FalloJSON(ErrorJSON::valorNoValido, "texto que no es UTF-8");
      i += largo;
      continue;
    }
    s_.append(t.data() + desde, i - desde);
    escapar(c);
    desde = ++i;
  }
  s_.append(t.data() + desde, n - desde);
  s_ += '"';
}

void Escritor::escapar(std::uint8_t c) {
  switch (c) {
    case '"': s_ += "\\\""; break;
    case '\\': s_ += "\\\\"; break;
    case '\b': s_ += "\\b"; break;
    case '\f': s_ += "\\f"; break;
    case '\n': s_ += "\\n"; break;
    case '\r': s_ += "\\r"; break;
    case '\t': s_ += "\\t"; break;
    default: {
      static const char* hex = "0123456789abcdef";
      const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      s_.append(u, sizeof u);
    }
  }
}

}  // namespace detalle


std::string texto(const Json& valor) {
  std::string salida;
  detalle::Escritor(salida).valor(valor);
  return salida;
}

Json bytesComoJson(base::VistaDeBytes bytes) { return base::base64(bytes); }

// `clave` serves only to name the member in the error; the caller has already looked up `j`.
base::Bytes bytesDesdeJson(const Json& j, const char* clave) {
  if (!j.is_string()) fallarTipo(clave, "un texto Base64");
  auto b = base::desdeBase64(j.get_ref<const std::string&>());
  if (!b) throw FalloJSON(ErrorJSON::valorNoValido, std::string("\"") + clave + "\" no es Base64");
  return *b;
}

// Must not return: leerDecimal ends with this call and has no value to give after it.
void fallarTipo(const char* clave, const char* esperado) {
  throw FalloJSON(ErrorJSON::tipoEquivocado, std::string("\"") + clave + "\" debía ser " + esperado);
}

void fallarClave(const char* clave) {
  throw FalloJSON(ErrorJSON::faltaClave, std::string("falta \"") + clave + "\"");
}

namespace detalle {

namespace {

// Keeps a non-finite date apart from other failures, under the same error `real` gives for a
// non-finite number.
std::string textoISO8601(tiempo::Fecha fecha) {
  try {
    return tiempo::fechaISO8601(fecha);
  } catch (const tiempo::FalloISO8601& e) {
    throw FalloJSON(e.caso() == tiempo::ErrorISO8601::noFinita ? ErrorJSON::noFinito : ErrorJSON::valorNoValido,
                    e.what());
  }
}

}  // namespace

// Must choose the same form as the overload that writes text and as leerFecha. In seconds, a
// non-finite date is stored here without complaint and refused by `real` once the tree is written.
void escribirFecha(Json& j, tiempo::Fecha fecha, const Forma& forma) {
  if (forma.fechas == Fechas::segundosDesde2001) {
    j = fecha.desde2001;
  } else {
    j = textoISO8601(fecha);
  }
}

void escribirFecha(Escritor& e, tiempo::Fecha fecha, const Forma& forma) {
  if (forma.fechas == Fechas::segundosDesde2001) {
    e.real(fecha.desde2001);
  } else {
    e.cadena(textoISO8601(fecha));
  }
}

tiempo::Fecha leerFecha(const Json& j, const Forma& forma) {
  if (forma.fechas == Fechas::segundosDesde2001) {
    // Integers are accepted as well as fractions: 5 reads as 5.0 seconds.
    if (!j.is_number()) fallarTipo("fecha", "un número");
    return tiempo::Fecha{j.get<double>()};
  }
  if (!j.is_string()) fallarTipo("fecha", "un texto ISO 8601");
  auto leida = tiempo::fechaDesdeISO8601(j.get_ref<const std::string&>());
  if (!leida) throw FalloJSON(ErrorJSON::valorNoValido, "fecha ISO 8601 no válida");
  return *leida;
}

// A number node would force the value through a double and round a decimal of, say, 20 digits. The
// binary node keeps the digits whole, and the subtype tells valor and leerDecimal that they are a
// decimal's.
void escribirDecimal(Json& j, const decimal::Decimal& valor) {
  const std::string cifras = valor.texto();
  j = Json::binary(Json::binary_t::container_type(cifras.begin(), cifras.end()), kSubtipoDecimal);
}

decimal::Decimal leerDecimal(const Json& j, const char* clave) {
  try {
    switch (j.type()) {
      case Json::value_t::number_integer:
        return decimal::Decimal(j.get<std::int64_t>());
      case Json::value_t::number_unsigned:
        return decimal::Decimal(j.get<std::uint64_t>());
      case Json::value_t::number_float: {
        // Texts are found only while a Leyendo for the node's document is alive on this thread.
        // With one, 0.1234567890123456789 keeps all its digits; through the double it would read
        // as 0.12345678901234568.
        if (const auto texto = Documento::Leyendo::textoDeNumero(j)) return decimal::Decimal::desdeJSON(*texto);
        // The double holds the number exactly, or the tree has no texts: its shortest digits.
        const double v = j.get<double>();
        // to_chars would write "inf" or "nan", which are not numbers in JSON.
        if (!std::isfinite(v)) throw FalloJSON(ErrorJSON::valorNoValido, std::string("\"") + clave + "\" no es finito");
        char b[32];
        const auto r = std::to_chars(b, b + sizeof b, v);
        return decimal::Decimal::desdeJSON(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
      }
      case Json::value_t::binary: {
        const Json::binary_t& b = j.get_binary();
        // Other binary data breaks out of the switch and is reported as a wrong type.
        if (b.has_subtype() && b.subtype() == kSubtipoDecimal)
          return decimal::Decimal::desdeJSON(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        break;
      }
      default:
        break;
    }
  } catch (const decimal::FalloDecimal&) {
    throw FalloJSON(ErrorJSON::valorNoValido, std::string("\"") + clave + "\" fuera de los límites de un decimal");
  }
  // Strings end here too: "1.5" in quotes is refused, not parsed.
  fallarTipo(clave, "un número");
}

void fallarCaso(const char* clave) {
  throw FalloJSON(ErrorJSON::valorNoValido, std::string("\"") + clave + "\" desconocido");
}

}  // namespace detalle

}  // namespace plataforma::json

// The library's conversion has no place for a Forma, so a caller that needs a particular date form
// has to pass it to escribirFecha.
void nlohmann::adl_serializer<plataforma::tiempo::Fecha>::to_json(plataforma::json::Json& j,
                                                                  const plataforma::tiempo::Fecha& f) {
  plataforma::json::escribir(j, f);
}

void nlohmann::adl_serializer<plataforma::tiempo::Fecha>::from_json(const plataforma::json::Json& j,
                                                                    plataforma::tiempo::Fecha& f) {
  f = plataforma::json::leer<plataforma::tiempo::Fecha>(j);
}

void nlohmann::adl_serializer<plataforma::decimal::Decimal>::to_json(plataforma::json::Json& j,
                                                                     const plataforma::decimal::Decimal& d) {
  plataforma::json::escribir(j, d);
}

void nlohmann::adl_serializer<plataforma::decimal::Decimal>::from_json(const plataforma::json::Json& j,
                                                                       plataforma::decimal::Decimal& d) {
  d = plataforma::json::leer<plataforma::decimal::Decimal>(j);
}

void nlohmann::adl_serializer<plataforma::base::Uuid>::to_json(plataforma::json::Json& j,
                                                               const plataforma::base::Uuid& u) {
  j = u.texto();
}

void nlohmann::adl_serializer<plataforma::base::Uuid>::from_json(const plataforma::json::Json& j,
                                                                 plataforma::base::Uuid& u) {
  using namespace plataforma::json;
  // The library does not tell a serializer which member it is reading, so the error says "id"
  // whatever the member's name.
  if (!j.is_string()) fallarTipo("id", "un texto UUID");
  auto leido = plataforma::base::Uuid::desdeTexto(j.get_ref<const std::string&>());
  if (!leido) throw FalloJSON(ErrorJSON::valorNoValido, "UUID no válido");
  // Reached only with a valid UUID; after a failure `u` keeps its earlier value.
  u = *leido;
}
