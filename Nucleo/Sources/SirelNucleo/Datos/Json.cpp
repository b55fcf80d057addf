/*
 * Writes JSON trees as text, parses text into trees, and converts dates, UUIDs and bytes to and
 * from JSON values. Writing walks the tree recursively and appends to one string, while parsing is
 * left to the library. The form of a date follows a per-thread mode that a scope object sets and
 * puts back. That mode counts when a value is converted to or from a tree, not when the tree
 * becomes text, so a document must be read under the mode it was built with.
 */
#include "SirelNucleo/Datos/Json.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace sirel::json {
namespace {

// Each thread starts with the numeric form, and a scope opened on one thread leaves the others as
// they were.
thread_local Fechas fechasDelHilo = Fechas::segundosDesde2001;

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t diasDesdeCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last.
  y -= m <= 2;
  // The shift by 399 makes the division round down for negative years too, so yoe stays in 0 ...
  // 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before each month. For 1970-01-01
  // the year is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and the result 584388 + 135080
  // - 719468 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of diasDesdeCivil, through the same March-based years and 400-year eras of 146097
// days.
void civilDesdeDias(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days seen so far leaves whole years of 365 days. Day 0 has doe 135080,
  // which gives (135080 - 92 + 3 - 0) / 365 = 369, then doy 306, mp 10 and so 1 January; the last
  // line moves 1969 on to 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Takes exactly `cuantos` ASCII digits, with no sign or space. Running past the end of the text is
// a refusal, so callers need not check the length first; on false `valor` may hold a partial
// number.
bool digitos(std::string_view t, std::size_t desde, std::size_t cuantos, int& valor) {
  valor = 0;
  for (std::size_t i = desde; i < desde + cuantos; ++i) {
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    valor = valor * 10 + (t[i] - '0');
  }
  return true;
}

// The JSON text of a tree, as the library's dump writes it with no indentation and strict
// UTF-8, but several times faster on long texts: runs of plain bytes are copied whole. Refuses
// ill-formed UTF-8 (valorNoValido) and numbers that are not finite (noFinito).
class Escritor {
 public:
  explicit Escritor(std::string& salida) : s_(salida) {}

  void valor(const Json& j) {
    switch (j.type()) {
      case Json::value_t::null:
      case Json::value_t::discarded:
        s_ += "null";
        break;
      case Json::value_t::boolean:
        s_ += j.get<bool>() ? "true" : "false";
        break;
      case Json::value_t::number_integer:
        entero(j.get<std::int64_t>());
        break;
      case Json::value_t::number_unsigned:
        entero(j.get<std::uint64_t>());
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
      case Json::value_t::binary:
        throw FalloJSON(ErrorJSON::valorNoValido, "datos binarios sin codificar");
    }
  }

 private:
  template <typename Entero>
  void entero(Entero v) {
    // The longest 64-bit integers take 20 characters, sign included, so the conversion always
    // fits.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    s_.append(b, r.ptr);
  }

  // The shortest digits that read back as the same double, laid out as the library lays them
  // out: plain decimals while the point falls within 15 digits of the start (and no more than
  // 4 zeros after it), with ".0" on integral values; otherwise d.ddde+XX.
  void real(double v) {
    if (!std::isfinite(v)) throw FalloJSON(ErrorJSON::noFinito, "número no finito");
    // Testing the sign bit rather than v < 0 keeps negative zero, written as "-0.0".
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
    std::string digitos(1, sci[0]);
    // Drops the point, so the value is 0.digits times ten to the n: 1234.5 arrives as "1.2345e+03"
    // and leaves digits "12345" with n = 4.
    if (e > 1) digitos.append(sci.substr(2, e - 2));
    int exponente = 0;
    // from_chars takes a minus but not a plus, so the plus is stepped over.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponente);
    const int k = static_cast<int>(digitos.size());
    const int n = exponente + 1;  // digits before the decimal point
    constexpr int kMinimo = -4, kMaximo = 15;
    // The four layouts by example: 100 has k = 1 and n = 3 and gives "100.0"; 1234.5 gives
    // "1234.5"; 0.00015 has n = -3 and gives "0.00015"; 1e15 has n = 16 and 0.00001 has n = -4, so
    // they become "1e+15" and "1e-05".
    if (k <= n && n <= kMaximo) {
      s_ += digitos;
      s_.append(static_cast<std::size_t>(n - k), '0');
      s_ += ".0";
    } else if (0 < n && n <= kMaximo) {
      s_.append(digitos, 0, static_cast<std::size_t>(n));
      s_ += '.';
      s_.append(digitos, static_cast<std::size_t>(n));
    } else if (kMinimo < n && n <= 0) {
      s_ += "0.";
      s_.append(static_cast<std::size_t>(-n), '0');
      s_ += digitos;
    } else {
      s_ += digitos[0];
      if (k > 1) {
        s_ += '.';
        s_.append(digitos, 1);
      }
      s_ += 'e';
      s_ += exponente < 0 ? '-' : '+';
      const int absoluto = exponente < 0 ? -exponente : exponente;
      if (absoluto < 10) s_ += '0';
      entero(absoluto);
    }
  }

  void cadena(std::string_view t) {
    s_ += '"';
    const auto* p = reinterpret_cast<const std::uint8_t*>(t.data());
    const std::size_t n = t.size();
    std::size_t desde = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < n;) {
      // memcpy reads the eight bytes at any alignment, and their order in the integer does not
      // matter, since the test only asks whether one of them needs a look.
      if (i + 8 <= n) {  // eight plain bytes at a time: most of any text
        std::uint64_t ocho;
        std::memcpy(&ocho, p + i, 8);
        if (!hayQueMirar(ocho)) {
          i += 8;
          continue;
        }
      }
      const std::uint8_t c = p[i];
      if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
        ++i;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t largo = largoUtf8(p + i, n - i);
        if (largo == 0) throw FalloJSON(ErrorJSON::valorNoValido, "texto que no es UTF-8");
        i += largo;
        continue;
      }
      // Flushes the run before the escaped byte and restarts after it: for a, newline, b it copies
      // "a", writes the escape, and leaves "b" to the final append.
      s_.append(t.data() + desde, i - desde);
      escapar(c);
      desde = ++i;
    }
    s_.append(t.data() + desde, n - desde);
    s_ += '"';
  }

  void escapar(std::uint8_t c) {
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

  // True when one of the eight bytes is a control character, a quote, a backslash or not ASCII.
  static bool hayQueMirar(std::uint64_t x) {
    // Tests all eight bytes with one subtraction per condition. The xor turns a quote or backslash
    // into a zero byte, and taking 1 from zero sets its top bit. A borrow can mark the byte above
    // a real hit but never starts without one, so the yes or no is exact.
    constexpr std::uint64_t kUnos = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
    const auto cero = [&](std::uint64_t v) { return (v - kUnos) & ~v & kAltos; };  // a zero byte
    const std::uint64_t menor20 = (x - kUnos * 0x20) & ~x & kAltos;
    return ((x & kAltos) | menor20 | cero(x ^ (kUnos * '"')) | cero(x ^ (kUnos * '\\'))) != 0;
  }

  // The length of the well-formed UTF-8 sequence that starts at `p` (at a byte >= 0x80), or 0.
  static std::size_t largoUtf8(const std::uint8_t* p, std::size_t quedan) {
    const std::uint8_t c = p[0];
    // Checks the remaining length before reading, so a sequence cut off at the end of the text
    // gives 0.
    const auto sigue = [&](std::size_t k, std::uint8_t min = 0x80, std::uint8_t max = 0xBF) {
      return k < quedan && p[k] >= min && p[k] <= max;
    };
    // The narrowed ranges refuse what UTF-8 forbids: C0, C1, E0 below A0 and F0 below 90 would be
    // overlong forms, and F4 above 8F would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return sigue(1) ? 2 : 0;
    if (c == 0xE0) return sigue(1, 0xA0) && sigue(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return sigue(1) && sigue(2) ? 3 : 0;
    if (c == 0xED) return sigue(1, 0x80, 0x9F) && sigue(2) ? 3 : 0;  // no surrogates
    if (c == 0xF0) return sigue(1, 0x90) && sigue(2) && sigue(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return sigue(1) && sigue(2) && sigue(3) ? 4 : 0;
    if (c == 0xF4) return sigue(1, 0x80, 0x8F) && sigue(2) && sigue(3) ? 4 : 0;
    return 0;
  }

  std::string& s_;
};

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";


}  // namespace

Fechas fechasEnCurso() { return fechasDelHilo; }

// Scopes nest: each keeps the mode it found and its destructor puts that back, also when an
// exception leaves the block. It must end on the thread that opened it, in reverse order of
// opening.
AmbitoDeFechas::AmbitoDeFechas(Fechas fechas) : anterior_(fechasDelHilo) { fechasDelHilo = fechas; }
AmbitoDeFechas::~AmbitoDeFechas() { fechasDelHilo = anterior_; }

std::string fechaISO8601(Fecha fecha) {
  // Fractions of a second are dropped downwards, so half a second before 1970 becomes -1, not 0.
  const double unix = std::floor(fecha.unix());
  if (!std::isfinite(unix)) throw FalloJSON(ErrorJSON::noFinito, "fecha no finita");
  const auto segundos = static_cast<std::int64_t>(unix);
  std::int64_t dias = segundos / 86400, resto = segundos % 86400;
  // Division rounds towards zero, so times before 1970 need a borrow: -1 gives day -1 and 86399
  // seconds, which is 1969-12-31T23:59:59Z.
  if (resto < 0) {
    resto += 86400;
    --dias;
  }
  std::int64_t y;
  unsigned m, d;
  civilDesdeDias(dias, y, m, d);
  // The reader takes exactly four year digits, so other years have no text form here.
  if (y < 0 || y > 9999) throw FalloJSON(ErrorJSON::valorNoValido, "año fuera de 0000-9999");
  char t[32];
  std::snprintf(t, sizeof t, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                static_cast<long long>(resto / 3600), static_cast<long long>(resto / 60 % 60),
                static_cast<long long>(resto % 60));
  return t;
}

std::optional<Fecha> fechaDesdeISO8601(std::string_view t) {
  int y, mo, d, h, mi, s;
  // Twenty characters is the shortest form, ending in Z; testing it first keeps the fixed
  // positions below inside the text.
  if (t.size() < 20 || !digitos(t, 0, 4, y) || t[4] != '-' || !digitos(t, 5, 2, mo) || t[7] != '-' ||
      !digitos(t, 8, 2, d) || (t[10] != 'T' && t[10] != 't') || !digitos(t, 11, 2, h) || t[13] != ':' ||
      !digitos(t, 14, 2, mi) || t[16] != ':' || !digitos(t, 17, 2, s))
    return std::nullopt;
  int desfase = 0;
  // The zone must follow the seconds at once, so a text with fractional seconds is refused.
  std::string_view zona = t.substr(19);
  if (zona == "Z" || zona == "z") {
    desfase = 0;
  } else if (zona.size() == 6 && (zona[0] == '+' || zona[0] == '-') && zona[3] == ':') {
    int zh, zm;
    if (!digitos(zona, 1, 2, zh) || !digitos(zona, 4, 2, zm) || zh > 23 || zm > 59) return std::nullopt;
    desfase = (zh * 3600 + zm * 60) * (zona[0] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  // February is given 29 days here; the leap-year test below then refuses the 29th in years such
  // as 1900 but not 2000.
  static const int diasDelMes[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > diasDelMes[mo - 1] || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !bisiesto) return std::nullopt;
  const std::int64_t dias = diasDesdeCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // The offset is subtracted to reach UTC: 02:00:00+02:00 is 00:00:00Z.
  const std::int64_t unix = dias * 86400 + h * 3600 + mi * 60 + s - desfase;
  return Fecha::desdeUnix(static_cast<double>(unix));
}

// Writes through `d` with no bounds check or terminator and returns the position after the last
// character; the caller provides four characters for every three bytes begun.
char* base64En(plataforma::VistaDeBytes b, char* d) {
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const unsigned v = (unsigned{b[i]} << 16) | (unsigned{b[i + 1]} << 8) | b[i + 2];
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = kAlfabeto[(v >> 6) & 63];
    *d++ = kAlfabeto[v & 63];
  }
  if (const std::size_t resto = b.size() - i; resto > 0) {
    // One or two leftover bytes are padded with zero bits: the single byte 0x4D gives indices 19
    // and 16, hence "TQ==".
    const unsigned v = (unsigned{b[i]} << 16) | (resto == 2 ? unsigned{b[i + 1]} << 8 : 0u);
    *d++ = kAlfabeto[v >> 18];
    *d++ = kAlfabeto[(v >> 12) & 63];
    *d++ = resto == 2 ? kAlfabeto[(v >> 6) & 63] : '=';
    *d++ = '=';
  }
  return d;
}

std::string base64(plataforma::VistaDeBytes b) {
  std::string s(largoBase64(b.size()), '\0');
  base64En(b, s.data());
  return s;
}

// Strict: the length must be a multiple of four and spaces or line breaks are refused. An empty
// text gives empty bytes, not a failure.
std::optional<Bytes> desdeBase64(std::string_view t) {
  static constexpr auto kValores = [] {
    std::array<std::int8_t, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlfabeto[i])] = static_cast<std::int8_t>(i);
    return v;
  }();
  if (t.size() % 4 != 0) return std::nullopt;
  std::size_t relleno = 0;
  if (!t.empty() && t.back() == '=') relleno = t[t.size() - 2] == '=' ? 2 : 1;
  // The exact size is known up front: "TQ==" gives 3 - 2 = 1 byte.
  Bytes b(t.size() / 4 * 3 - relleno);
  const auto valor = [&](std::size_t i) { return kValores[static_cast<unsigned char>(t[i])]; };
  std::size_t o = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    const bool ultimo = i + 4 == t.size();
    // '=' is only taken as the last one or two characters; anywhere else it is not Base64.
    const std::int32_t x[4] = {valor(i), valor(i + 1), ultimo && relleno == 2 ? 0 : valor(i + 2),
                               ultimo && relleno >= 1 ? 0 : valor(i + 3)};
    // Characters outside the alphabet map to -1, whose sign bit survives the or, so one test
    // covers all four.
    if ((x[0] | x[1] | x[2] | x[3]) < 0) return std::nullopt;
    const auto v = static_cast<std::uint32_t>((x[0] << 18) | (x[1] << 12) | (x[2] << 6) | x[3]);
    b[o++] = static_cast<std::uint8_t>(v >> 16);
    // The size test only stops writes in a padded last group, where the missing bytes came from
    // '='.
    if (o < b.size()) b[o++] = static_cast<std::uint8_t>(v >> 8);
    if (o < b.size()) b[o++] = static_cast<std::uint8_t>(v);
  }
  return b;
}

std::string texto(const Json& valor) {
  // Built in a local string, so a refusal halfway through the tree hands the caller no partial
  // text.
  std::string salida;
  Escritor(salida).valor(valor);
  return salida;
}

Json analizar(std::string_view textoJson) {
  return traducirFallos([&] { return Json::parse(textoJson.begin(), textoJson.end()); });
}

Json bytesComoJson(plataforma::VistaDeBytes bytes) { return base64(bytes); }

Bytes bytesDesdeJson(const Json& j, const char* clave) {
  if (!j.is_string()) fallarTipo(clave, "un texto Base64");
  auto b = desdeBase64(j.get_ref<const std::string&>());
  if (!b) throw FalloJSON(ErrorJSON::valorNoValido, std::string("\"") + clave + "\" no es Base64");
  return *b;
}

// Never returns; the callers rely on that when they read the value right after their type check.
void fallarTipo(const char* clave, const char* esperado) {
  throw FalloJSON(ErrorJSON::tipoEquivocado, std::string("\"") + clave + "\" debía ser " + esperado);
}

}  // namespace sirel::json

void nlohmann::adl_serializer<plataforma::Fecha>::to_json(sirel::json::Json& j, const plataforma::Fecha& f) {
  using namespace sirel::json;
  if (fechasEnCurso() == Fechas::iso8601) {
    j = fechaISO8601(f);
  } else {
    // Keeps the full double, fractions included. A date that is not finite passes here and is
    // refused when the tree is written, whereas the ISO form refuses it at once.
    j = f.desde2001;
  }
}

void nlohmann::adl_serializer<plataforma::Fecha>::from_json(const sirel::json::Json& j, plataforma::Fecha& f) {
  using namespace sirel::json;
  // Reading under the other mode fails with tipoEquivocado instead of misreading the date. `f` is
  // assigned only once the value has passed its checks.
  if (fechasEnCurso() == Fechas::iso8601) {
    if (!j.is_string()) fallarTipo("fecha", "un texto ISO 8601");
    auto leida = fechaDesdeISO8601(j.get_ref<const std::string&>());
    if (!leida) throw FalloJSON(ErrorJSON::valorNoValido, "fecha ISO 8601 no válida");
    f = *leida;
  } else {
    if (!j.is_number()) fallarTipo("fecha", "un número");
    f = plataforma::Fecha{j.get<double>()};
  }
}

void nlohmann::adl_serializer<plataforma::Uuid>::to_json(sirel::json::Json& j, const plataforma::Uuid& u) {
  j = u.texto();
}

void nlohmann::adl_serializer<plataforma::Uuid>::from_json(const sirel::json::Json& j, plataforma::Uuid& u) {
  using namespace sirel::json;
  if (!j.is_string()) fallarTipo("id", "un texto UUID");
  // `u` keeps its former value when the text is refused.
  auto leido = plataforma::Uuid::desdeTexto(j.get_ref<const std::string&>());
  if (!leido) throw FalloJSON(ErrorJSON::valorNoValido, "UUID no válido");
  u = *leido;
}
