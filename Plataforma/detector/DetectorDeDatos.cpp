#include "Plataforma/detector/DetectorDeDatos.h"

#include <phonenumbers/logger.h>
#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Plataforma/texto/Unicode.h"

namespace i18n::phonenumbers {

// libphonenumber opens its matcher's steps to a class of this name. Through it the detector
// takes the matcher's own candidate pattern and its own test of one candidate, and walks the
// text itself (see telefonos below).
class PhoneNumberMatcherTest {
 public:
  // The pattern the matcher finds its candidates with, from the library's own pieces.
  static std::string patronDeCandidatos() {
    const std::string inicial = std::string("[(\\[\uFF08\uFF3B") + PhoneNumberUtil::kPlusChars + "]";
    const std::string puntuacion = std::string("[") + PhoneNumberUtil::kValidPunctuation + "]{0,4}";
    const std::string largo =
        std::to_string(PhoneNumberUtil::kMaxLengthForNsn + PhoneNumberUtil::kMaxLengthCountryCode);
    const std::string cifras = "\\p{Nd}{1," + largo + "}";
    return "((?:" + inicial + puntuacion + "){0,2}" + cifras + "(?:" + puntuacion + cifras + "){0," + largo +
           "}(?i)(?:" + PhoneNumberUtil::GetInstance()->GetExtnPatternsForMatching() + ")?)";
  }
  // What a candidate keeps before a second number: its first group.
  static std::string patronDeSegundoNumero() { return PhoneNumberUtil::kCaptureUpToSecondNumberStart; }
  // The matcher's test of a candidate that starts at byte `desde` of its text.
  static bool probar(PhoneNumberMatcher& buscador, const std::string& candidato, int desde, PhoneNumberMatch* hallado) {
    return buscador.ExtractMatch(candidato, desde, hallado);
  }
};

}  // namespace i18n::phonenumbers

namespace plataforma::detector {
namespace {

using tiempo::ComponentesDeFecha;
using tiempo::Fecha;

// A word (a run of letters, marks and numbers) or one other character that is not white space.
struct Ficha {
  std::size_t inicio = 0;  // bytes
  std::size_t fin = 0;
  std::string plegado;     // words only: folded for case and accents
  bool palabra = false;
  bool numero = false;     // ASCII digits only
  bool mayuscula = false;  // a word whose first code point is upper case
  bool espacioAntes = true;
  char32_t punto = 0;      // the character, for what is not a word
};

// One code point at `i` and its length in bytes; an ill-formed byte reads as U+FFFD, one byte.
std::pair<char32_t, std::size_t> punto(std::string_view t, std::size_t i) {
  const auto b = static_cast<unsigned char>(t[i]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > t.size()) return {0xFFFD, 1};
  if (n == 1) return {b, 1};
  char32_t c = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto s = static_cast<unsigned char>(t[i + k]);
    if ((s & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (s & 0x3F);
  }
  return {c, n};
}

std::vector<Ficha> fichas(std::string_view t) {
  std::vector<Ficha> lista;
  bool espacio = true;
  for (std::size_t i = 0; i < t.size();) {
    const auto [c, n] = punto(t, i);
    if (texto::esEspacio(c)) {
      espacio = true;
      i += n;
      continue;
    }
    Ficha f;
    f.inicio = i;
    f.espacioAntes = espacio;
    espacio = false;
    if (c < 0x80 ? std::isalnum(static_cast<int>(c)) != 0 : texto::esAlfanumerico(c)) {
      f.palabra = true;
      f.mayuscula = c < 0x80 ? (c >= 'A' && c <= 'Z') : texto::esMayuscula(c);
      bool ascii = true;
      bool digitos = true;
      std::size_t j = i;
      while (j < t.size()) {
        const auto [d, m] = punto(t, j);
        if (d < 0x80 ? std::isalnum(static_cast<int>(d)) == 0 : !texto::esAlfanumerico(d)) break;
        ascii = ascii && d < 0x80;
        digitos = digitos && d >= '0' && d <= '9';
        j += m;
      }
      f.fin = j;
      f.numero = digitos;
      const std::string_view palabra = t.substr(i, j - i);
      if (ascii) {
        f.plegado.assign(palabra);
        for (char& x : f.plegado) x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
      } else {
        f.plegado = texto::plegar(palabra);
      }
      i = j;
    } else {
      f.punto = c;
      f.fin = i + n;
      i += n;
    }
    lista.push_back(std::move(f));
  }
  return lista;
}

struct Hallazgo {
  TipoDeDato tipo;
  std::size_t inicio;  // bytes
  std::size_t fin;
  std::optional<Fecha> fecha;
};

int valor(const Ficha& f) {
  if (!f.numero || f.plegado.size() > 5) return -1;
  return std::stoi(f.plegado);
}

int diasDelMes(int anio, int mes) {
  using namespace std::chrono;
  return static_cast<int>(unsigned((year{anio} / month{static_cast<unsigned>(mes)} / last).day()));
}

class Lector {
 public:
  Lector(std::string_view texto, const std::vector<Ficha>& f, Fecha ahora, const tiempo::Calendario& calendario)
      : f_(f), calendario_(calendario) {
    (void)texto;
    hoy_ = calendario.componentes(ahora).value_or(ComponentesDeFecha{2001, 1, 1});
  }

  bool es(std::size_t i, std::string_view plegado) const {
    return i < f_.size() && f_[i].palabra && f_[i].plegado == plegado;
  }
  bool signo(std::size_t i, char32_t c, bool pegado) const {
    return i < f_.size() && !f_[i].palabra && f_[i].punto == c && (!pegado || !f_[i].espacioAntes);
  }
  bool pegadoNumero(std::size_t i) const { return i < f_.size() && f_[i].numero && !f_[i].espacioAntes; }

  struct Dia {
    std::size_t fin;  // next token
    ComponentesDeFecha c;
  };
  struct Hora {
    std::size_t fin;
    int hora;
    int minuto;
  };

  // A day at token i.
  std::optional<Dia> dia(std::size_t i) const {
    if (i >= f_.size()) return std::nullopt;
    const Ficha& x = f_[i];
    if (x.numero) return numerico(i);
    if (!x.palabra) return std::nullopt;
    if (x.plegado == "hoy") return relativo(i + 1, 0);
    if (x.plegado == "pasado" && es(i + 1, "manana")) return relativo(i + 2, 2);
    if (x.plegado == "manana") {
      // "por la mañana", "esta mañana", "cada mañana" are times of day.
      if (i > 0 && f_[i - 1].palabra) {
        static constexpr std::array<std::string_view, 7> antes{"la", "esta", "cada", "una", "toda", "por", "de"};
        if (std::find(antes.begin(), antes.end(), f_[i - 1].plegado) != antes.end()) return std::nullopt;
      }
      return relativo(i + 1, 1);
    }
    if (x.plegado == "el" || x.plegado == "este" || x.plegado == "proximo") {
      std::size_t j = i + 1;
      if (x.plegado == "el" && es(j, "proximo")) ++j;
      if (const std::optional<int> d = diaDeLaSemana(j)) return semana(j + 1, *d);
      if (x.plegado == "el" && j == i + 1 && j < f_.size() && f_[j].numero) return numerico(j);
    }
    return std::nullopt;
  }

  // A time at token i: "a las 10", "a las 10:30", "a la una", "a las 5 de la tarde", and after a
  // day also "10:30".
  std::optional<Hora> hora(std::size_t i, bool trasDia) const {
    if (signo(i, U',', true) && trasDia) ++i;
    if (es(i, "a") && es(i + 1, "la") && es(i + 2, "una")) return resto(i + 3, 1, 0);
    if (es(i, "a") && es(i + 1, "las") && i + 2 < f_.size() && f_[i + 2].numero) {
      const int h = valor(f_[i + 2]);
      if (h < 0 || h > 24 || f_[i + 2].plegado.size() > 2) return std::nullopt;
      int m = 0;
      std::size_t j = i + 3;
      if (signo(j, U':', true) && pegadoNumero(j + 1) && f_[j + 1].plegado.size() == 2) {
        m = valor(f_[j + 1]);
        if (m > 59) return std::nullopt;
        j += 2;
      }
      if (h == 24 && m > 0) return std::nullopt;
      return resto(j, h, m);
    }
    if (trasDia && i < f_.size() && f_[i].numero && f_[i].plegado.size() <= 2 && signo(i + 1, U':', true) &&
        pegadoNumero(i + 2) && f_[i + 2].plegado.size() == 2) {
      const int h = valor(f_[i]);
      const int m = valor(f_[i + 2]);
      if (h > 23 || m > 59 || signo(i + 3, U':', true)) return std::nullopt;
      return Hora{i + 3, h, m};
    }
    return std::nullopt;
  }

  std::optional<Fecha> instante(ComponentesDeFecha c, const std::optional<Hora>& h) const {
    c.hora = h ? h->hora : 9;
    c.minuto = h ? h->minuto : 0;
    c.segundo = 0;
    return calendario_.fecha(c);
  }

  const ComponentesDeFecha& hoy() const { return hoy_; }

 private:
  // "y media", "y cuarto", "de la tarde"… after the hour.
  std::optional<Hora> resto(std::size_t j, int h, int m) const {
    if (m == 0 && es(j, "y") && es(j + 1, "media")) { m = 30; j += 2; }
    else if (m == 0 && es(j, "y") && es(j + 1, "cuarto")) { m = 15; j += 2; }
    if (es(j, "de") && es(j + 1, "la")) {
      if (es(j + 2, "tarde") && h >= 1 && h <= 11) return Hora{j + 3, h + 12, m};
      if (es(j + 2, "noche") && h >= 7 && h <= 11) return Hora{j + 3, h + 12, m};
      if ((es(j + 2, "tarde") || es(j + 2, "noche")) && h == 12) return Hora{j + 3, h, m};
      if ((es(j + 2, "manana") || es(j + 2, "madrugada")) && h <= 12) return Hora{j + 3, h == 12 ? 0 : h, m};
    }
    return Hora{j, h, m};
  }

  std::optional<int> diaDeLaSemana(std::size_t i) const {
    static constexpr std::array<std::string_view, 7> dias{"lunes", "martes", "miercoles", "jueves",
                                                          "viernes", "sabado", "domingo"};
    if (i >= f_.size() || !f_[i].palabra) return std::nullopt;
    for (std::size_t k = 0; k < dias.size(); ++k) {
      if (f_[i].plegado == dias[k]) return static_cast<int>(k);
    }
    return std::nullopt;
  }

  std::optional<int> mes(std::size_t i) const {
    static constexpr std::array<std::string_view, 12> meses{"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                                            "julio", "agosto", "septiembre", "octubre",
                                                            "noviembre", "diciembre"};
    if (i >= f_.size() || !f_[i].palabra) return std::nullopt;
    if (f_[i].plegado == "setiembre") return 9;
    for (std::size_t k = 0; k < meses.size(); ++k) {
      if (f_[i].plegado == meses[k]) return static_cast<int>(k) + 1;
    }
    return std::nullopt;
  }

  std::optional<Dia> relativo(std::size_t fin, int dias) const {
    ComponentesDeFecha c = hoy_;
    c.dia += dias;
    // Carry into the next month through the calendar.
    const std::optional<Fecha> f = calendario_.fecha(c);
    if (!f) return std::nullopt;
    const std::optional<ComponentesDeFecha> d = calendario_.componentes(*f);
    if (!d) return std::nullopt;
    return Dia{fin, *d};
  }

  std::optional<Dia> semana(std::size_t fin, int objetivo) const {
    using namespace std::chrono;
    const weekday hoy{sys_days{year{hoy_.anio} / month{static_cast<unsigned>(hoy_.mes)} /
                               day{static_cast<unsigned>(hoy_.dia)}}};
    const int actual = static_cast<int>(hoy.iso_encoding()) - 1;  // Monday 0
    int dias = (objetivo - actual + 7) % 7;
    if (dias == 0) dias = 7;  // the next one, not today
    return relativo(fin, dias);
  }

  // "5 de mayo [de 2026]".
  std::optional<Dia> conMes(std::size_t i) const {
    const int d = valor(f_[i]);
    if (f_[i].plegado.size() > 2 || !es(i + 1, "de")) return std::nullopt;
    const std::optional<int> m = mes(i + 2);
    if (!m) return std::nullopt;
    int anio = hoy_.anio;
    std::size_t fin = i + 3;
    if (es(fin, "de") && fin + 1 < f_.size() && f_[fin + 1].numero && f_[fin + 1].plegado.size() == 4) {
      anio = valor(f_[fin + 1]);
      fin += 2;
    }
    if (d < 1 || d > diasDelMes(anio, *m)) return std::nullopt;
    return Dia{fin, {anio, *m, d}};
  }

  // "5/3", "05/03/2026", "05-03-2026", "5.3.2026", or a day with its month's name.
  std::optional<Dia> numerico(std::size_t i) const {
    if (std::optional<Dia> d = conMes(i)) return d;
    // Not a piece of a longer numeric run ("1.5/3", "978-84-…").
    if (i >= 2 && !f_[i].espacioAntes && !f_[i - 1].palabra && f_[i - 2].numero) return std::nullopt;
    if (f_[i].plegado.size() > 2 || i + 2 >= f_.size()) return std::nullopt;
    const Ficha& sep = f_[i + 1];
    if (sep.palabra || sep.espacioAntes || (sep.punto != U'/' && sep.punto != U'-' && sep.punto != U'.')) {
      return std::nullopt;
    }
    if (!pegadoNumero(i + 2) || f_[i + 2].plegado.size() > 2) return std::nullopt;
    const int d = valor(f_[i]);
    const int m = valor(f_[i + 2]);
    int anio = hoy_.anio;
    std::size_t fin = i + 3;
    if (signo(fin, sep.punto, true) && pegadoNumero(fin + 1)) {
      const std::string& y = f_[fin + 1].plegado;
      if (y.size() != 2 && y.size() != 4) return std::nullopt;
      anio = valor(f_[fin + 1]) + (y.size() == 2 ? 2000 : 0);
      fin += 2;
    } else if (sep.punto != U'/') {
      return std::nullopt;  // "5-3" and "5.3" are too often something else
    }
    // Nothing numeric may follow ("1/2/3/4", "12-05-2024-7").
    if (fin + 1 < f_.size() && !f_[fin].palabra && !f_[fin].espacioAntes && f_[fin].punto != U',' &&
        f_[fin].punto != U'.' && pegadoNumero(fin + 1)) {
      return std::nullopt;
    }
    if (fin + 1 < f_.size() && (f_[fin].punto == U'.' || f_[fin].punto == U',') && !f_[fin].espacioAntes &&
        pegadoNumero(fin + 1)) {
      return std::nullopt;
    }
    if (fin < f_.size() && f_[fin].palabra && !f_[fin].espacioAntes) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > diasDelMes(anio, m)) return std::nullopt;
    return Dia{fin, {anio, m, d}};
  }

  const std::vector<Ficha>& f_;
  const tiempo::Calendario& calendario_;
  ComponentesDeFecha hoy_;
};

void fechas(const std::vector<Ficha>& f, const Lector& lector, std::vector<Hallazgo>& salida) {
  for (std::size_t i = 0; i < f.size();) {
    if (i > 0 && f[i].palabra && !f[i].espacioAntes && f[i - 1].palabra) { ++i; continue; }
    if (const std::optional<Lector::Dia> d = lector.dia(i)) {
      const std::optional<Lector::Hora> h = lector.hora(d->fin, true);
      const std::size_t fin = h ? h->fin : d->fin;
      salida.push_back({TipoDeDato::fecha, f[i].inicio, f[fin - 1].fin, lector.instante(d->c, h)});
      i = fin;
      continue;
    }
    if (const std::optional<Lector::Hora> h = lector.hora(i, false)) {
      salida.push_back({TipoDeDato::fecha, f[i].inicio, f[h->fin - 1].fin, lector.instante(lector.hoy(), h)});
      i = h->fin;
      continue;
    }
    ++i;
  }
}

// --- Addresses --------------------------------------------------------------------------------

bool esConector(const Ficha& x) {
  static constexpr std::array<std::string_view, 8> conectores{"de", "del", "la", "las", "los", "el", "y", "d"};
  return x.palabra && !x.mayuscula && std::find(conectores.begin(), conectores.end(), x.plegado) != conectores.end();
}

bool esNombre(const Ficha& x) { return x.palabra && x.mayuscula && !x.numero; }

// The street word at i ("calle", "c/", "avda.", …): the token after it, or nothing.
std::optional<std::size_t> via(const std::vector<Ficha>& f, std::size_t i) {
  const Ficha& x = f[i];
  if (!x.palabra) return std::nullopt;
  static constexpr std::array<std::string_view, 13> largas{"calle", "avenida", "plaza", "paseo", "ronda",
                                                           "carretera", "camino", "travesia", "glorieta",
                                                           "pasaje", "rambla", "calleja", "callejon"};
  static constexpr std::array<std::string_view, 5> cortas{"avda", "av", "pza", "ctra", "pl"};
  const bool punto = i + 1 < f.size() && !f[i + 1].palabra && !f[i + 1].espacioAntes && f[i + 1].punto == U'.';
  if (std::find(largas.begin(), largas.end(), x.plegado) != largas.end()) return i + 1;
  if (std::find(cortas.begin(), cortas.end(), x.plegado) != cortas.end()) return punto ? i + 2 : i + 1;
  if (x.plegado == "c" && i + 1 < f.size() && !f[i + 1].palabra && !f[i + 1].espacioAntes && f[i + 1].punto == U'/') {
    return i + 2;
  }
  return std::nullopt;
}

// A run of capitalised words, connectors only between them; its end (the token after), or i.
std::size_t nombres(const std::vector<Ficha>& f, std::size_t i, std::size_t maximo) {
  std::size_t fin = i;
  std::size_t j = i;
  for (std::size_t n = 0; j < f.size() && n < maximo; ++n, ++j) {
    if (j > i && !f[j].espacioAntes) break;
    if (esNombre(f[j])) {
      fin = j + 1;
    } else if (!esConector(f[j])) {
      break;
    }
  }
  return fin;
}

bool esNumeroDePortal(const Ficha& x) {
  if (!x.palabra) return false;
  std::size_t digitos = 0;
  while (digitos < x.plegado.size() && std::isdigit(static_cast<unsigned char>(x.plegado[digitos]))) ++digitos;
  if (digitos == 0 || digitos > 4 || x.plegado.size() - digitos > 1) return false;
  return x.plegado.size() == digitos || std::isalpha(static_cast<unsigned char>(x.plegado.back()));
}

// Where a town may end an address: the text's end or a sign, not a word that carries on.
bool cierra(const std::vector<Ficha>& f, std::size_t j) { return j >= f.size() || !f[j].palabra; }

void direcciones(const std::vector<Ficha>& f, std::vector<Hallazgo>& salida) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::optional<std::size_t> tras = via(f, i);
    if (!tras) continue;
    const std::size_t finNombre = nombres(f, *tras, 6);
    if (finNombre == *tras) continue;
    std::size_t j = finNombre;
    if (j < f.size() && !f[j].palabra && f[j].punto == U',' && !f[j].espacioAntes) ++j;
    if (j < f.size() && f[j].palabra && f[j].plegado == "n\u00BA") ++j;
    if (j >= f.size() || !esNumeroDePortal(f[j])) continue;
    if (j + 1 < f.size() && !f[j + 1].espacioAntes && !f[j + 1].palabra && f[j + 1].punto != U',' &&
        f[j + 1].punto != U'.' && f[j + 1].punto != U';' && f[j + 1].punto != U')') {
      continue;  // "5/3", "5-7": not a house number
    }
    std::size_t fin = j + 1;
    // Optional postal code and town.
    std::size_t k = fin;
    if (k < f.size() && !f[k].palabra && f[k].punto == U',' && !f[k].espacioAntes) ++k;
    if (k < f.size() && f[k].numero && f[k].plegado.size() == 5) {
      const int cp = valor(f[k]);
      if (cp >= 1000 && cp <= 52999) {
        fin = k + 1;
        k = fin;
        if (k < f.size() && !f[k].palabra && f[k].punto == U',' && !f[k].espacioAntes) ++k;
      }
    }
    if (k < f.size() && esNombre(f[k])) {
      const std::size_t finPueblo = nombres(f, k, 5);
      if (finPueblo > k && cierra(f, finPueblo)) fin = finPueblo;
    }
    salida.push_back({TipoDeDato::direccion, f[i].inicio, f[fin - 1].fin, std::nullopt});
    i = fin - 1;
  }
}

// --- Phones -----------------------------------------------------------------------------------

// Every number holds a decimal digit: an ASCII one, or a byte of a wider code point.
bool puedeTenerNumero(std::string_view texto) {
  return std::any_of(texto.begin(), texto.end(), [](char c) {
    return (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
  });
}

std::unique_ptr<icu::RegexPattern> compilar(const std::string& expresion) {
  UErrorCode error = U_ZERO_ERROR;
  UParseError donde{};
  std::unique_ptr<icu::RegexPattern> patron(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(expresion), 0, donde, error));
  if (U_FAILURE(error)) return nullptr;
  return patron;
}

bool continuacion(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the code point before byte `i` starts (0 at the start).
std::size_t puntoAnterior(std::string_view t, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuacion(t[i])) --i;
  return i;
}

// Byte `i` moved on by `n` code points, or to the end.
std::size_t puntosDespues(std::string_view t, std::size_t i, std::size_t n) {
  for (; n > 0 && i < t.size(); --n) {
    ++i;
    while (i < t.size() && continuacion(t[i])) ++i;
  }
  return i;
}

// The candidates are tested by a matcher over a window of the text: a test reads the code
// point before its candidate and the three after it (":15" after a clock time), and copies the
// rest of the window once, so windows hold about this many bytes.
constexpr std::size_t kVentanaDeTelefonos = 1024;

// libphonenumber's matcher over the whole text, step by step as it goes: its candidate pattern
// searched from where the last candidate ended (or the last number found ends), the candidate
// cut before a second number ("/ x"), and tested as the matcher tests it. The matcher's own
// walk copies the rest of its text at every candidate, the square of a text it reads at once;
// this one costs each candidate its own length and a window's.
void telefonos(std::string_view texto, std::vector<Hallazgo>& salida) {
  if (!puedeTenerNumero(texto) || !texto::esUtf8(texto) ||
      texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return;
  }
  using i18n::phonenumbers::PhoneNumberMatch;
  using i18n::phonenumbers::PhoneNumberMatcher;
  using i18n::phonenumbers::PhoneNumberMatcherTest;
  using i18n::phonenumbers::PhoneNumberUtil;
  static const PhoneNumberUtil* util = [] {
    PhoneNumberUtil* u = PhoneNumberUtil::GetInstance();
    u->SetLogger(new i18n::phonenumbers::NullLogger());
    return u;
  }();
  static const std::unique_ptr<icu::RegexPattern> candidatos = compilar(PhoneNumberMatcherTest::patronDeCandidatos());
  static const std::unique_ptr<icu::RegexPattern> segundo = compilar(PhoneNumberMatcherTest::patronDeSegundoNumero());
  if (!candidatos || !segundo) return;
  const icu::UnicodeString unidades =
      icu::UnicodeString::fromUTF8(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())));
  UErrorCode error = U_ZERO_ERROR;
  const std::unique_ptr<icu::RegexMatcher> buscador(candidatos->matcher(unidades, error));
  if (U_FAILURE(error) || !buscador) return;
  texto::BytesDeUtf16 bytes(texto);  // candidates start in rising order
  std::optional<PhoneNumberMatcher> ventana;
  std::size_t desdeVentana = 0;
  std::size_t hastaVentana = 0;
  int64_t desde = 0;  // UTF-16 units
  while (buscador->find(desde, error) && U_SUCCESS(error)) {
    const int32_t a = buscador->start(error);
    const int32_t b = buscador->end(error);
    const std::optional<std::size_t> inicio = bytes.byte(static_cast<std::size_t>(a));
    if (U_FAILURE(error) || !inicio) return;
    std::string candidato;
    unidades.tempSubStringBetween(a, b).toUTF8String(candidato);
    const std::size_t fin = *inicio + candidato.size();
    const icu::UnicodeString enUnidades = icu::UnicodeString::fromUTF8(candidato);
    const std::unique_ptr<icu::RegexMatcher> corte(segundo->matcher(enUnidades, error));
    if (U_FAILURE(error) || !corte) return;
    if (corte->find(error) && U_SUCCESS(error)) {
      std::string antes;
      corte->group(1, error).toUTF8String(antes);
      candidato = std::move(antes);
    }
    if (U_FAILURE(error)) return;
    const std::size_t conAntes = puntoAnterior(texto, *inicio);
    const std::size_t conDespues = puntosDespues(texto, fin, 3);
    // A window that shows what the whole text shows about the candidate; each has the budget of
    // failed tries the matcher had for a whole text.
    if (!ventana || conAntes < desdeVentana || conDespues > hastaVentana) {
      desdeVentana = conAntes;
      hastaVentana = std::max(conDespues, std::min(texto.size(), conAntes + kVentanaDeTelefonos));
      while (hastaVentana < texto.size() && continuacion(texto[hastaVentana])) ++hastaVentana;
      ventana.reset();
      ventana.emplace(*util, std::string(texto.substr(desdeVentana, hastaVentana - desdeVentana)), "ES",
                      PhoneNumberMatcher::VALID, 65535);
    }
    PhoneNumberMatch hallado;
    if (PhoneNumberMatcherTest::probar(*ventana, candidato, static_cast<int>(*inicio - desdeVentana), &hallado) &&
        !hallado.raw_string().empty()) {
      const std::size_t desdeHallado = desdeVentana + static_cast<std::size_t>(hallado.start());
      const std::size_t hastaHallado = desdeHallado + hallado.raw_string().size();
      salida.push_back({TipoDeDato::telefono, desdeHallado, hastaHallado, std::nullopt});
      // On from the end of the number found.
      desde = a + static_cast<int64_t>(texto::largoUtf16(texto.substr(*inicio, hastaHallado - *inicio)));
    } else {
      desde = b;
    }
  }
}

}  // namespace

DetectorDelSistema::DetectorDelSistema(Fecha ahora, tiempo::Zona zona) : ahora_(ahora), calendario_(std::move(zona)) {}

std::vector<Coincidencia> DetectorDelSistema::buscar(std::string_view texto) const {
  std::vector<Hallazgo> hallados;
  if (texto.empty()) return {};
  try {
    const std::vector<Ficha> f = fichas(texto);
    const Lector lector(texto, f, ahora_, calendario_);
    direcciones(f, hallados);
    fechas(f, lector, hallados);
    telefonos(texto, hallados);
  } catch (...) {
    return {};  // the detector never fails its caller
  }
  // Text order; where two overlap, the earlier (and then the longer) stays.
  std::stable_sort(hallados.begin(), hallados.end(), [](const Hallazgo& a, const Hallazgo& b) {
    return a.inicio != b.inicio ? a.inicio < b.inicio : a.fin > b.fin;
  });
  std::vector<Coincidencia> resultado;
  std::size_t hasta = 0;
  std::size_t byte = 0;
  std::size_t unidad = 0;
  for (const Hallazgo& h : hallados) {
    if (h.inicio < hasta || h.fin <= h.inicio) continue;
    unidad += texto::largoUtf16(texto.substr(byte, h.inicio - byte));
    const std::size_t largo = texto::largoUtf16(texto.substr(h.inicio, h.fin - h.inicio));
    resultado.push_back({h.tipo, unidad, largo, h.fecha});
    unidad += largo;
    byte = h.fin;
    hasta = h.fin;
  }
  return resultado;
}

}  // namespace plataforma::detector
