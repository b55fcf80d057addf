// Writes the country money table (the resource Viaje/Recursos/dinero.json) from ICU's data,
// on standard output: every ISO 3166 region ICU lists, with its Spanish name, its English name
// and its name in its own likely language (when ICU has them and they differ), the currencies
// in use there on the reference day (ICU's order: the main one first), each currency's Spanish
// name (its English one where ICU has no Spanish one), and the flag of each currency with one home country. Run through ./generar, which
// checks the ICU version; the output is committed, never generated at build time.
#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fallar(const char* que, UErrorCode e) {
  std::fprintf(stderr, "dinero: %s: %s\n", que, u_errorName(e));
  std::exit(1);
}

std::string utf8(const UChar* texto, int32_t largo) {
  UErrorCode e = U_ZERO_ERROR;
  int32_t necesario = 0;
  u_strToUTF8(nullptr, 0, &necesario, texto, largo, &e);
  if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) fallar("u_strToUTF8", e);
  std::string s(static_cast<std::size_t>(necesario), '\0');
  e = U_ZERO_ERROR;
  u_strToUTF8(s.data(), necesario, nullptr, texto, largo, &e);
  if (U_FAILURE(e)) fallar("u_strToUTF8", e);
  return s;
}

// The name ICU's data of `idioma` itself gives the region; nothing when only the root data
// (the code) or another locale's data would answer.
std::optional<std::string> nombreDeRegion(const std::string& region, const char* idioma) {
  const std::string loc = "und_" + region;
  UChar buf[256];
  UErrorCode e = U_ZERO_ERROR;
  const int32_t n = uloc_getDisplayCountry(loc.c_str(), idioma, buf, 256, &e);
  if (U_FAILURE(e) || e == U_USING_DEFAULT_WARNING || n <= 0) return std::nullopt;
  std::string s = utf8(buf, n);
  if (s == region) return std::nullopt;
  return s;
}

std::optional<std::string> nombreDeMoneda(const std::string& codigo, const char* idioma) {
  UChar iso[4];
  u_charsToUChars(codigo.c_str(), iso, 4);
  UErrorCode e = U_ZERO_ERROR;
  UBool esSimbolo = false;
  int32_t n = 0;
  const UChar* nombre = ucurr_getName(iso, idioma, UCURR_LONG_NAME, &esSimbolo, &n, &e);
  if (U_FAILURE(e) || e == U_USING_DEFAULT_WARNING || nombre == nullptr) return std::nullopt;
  std::string s = utf8(nombre, n);
  if (s == codigo) return std::nullopt;
  return s;
}

// The language ICU takes as likely for the region ("ja" for JP, "zh_Hans" for CN).
std::optional<std::string> idiomaDe(const std::string& region) {
  const std::string loc = "und_" + region;
  char max[128];
  UErrorCode e = U_ZERO_ERROR;
  uloc_addLikelySubtags(loc.c_str(), max, 128, &e);
  if (U_FAILURE(e)) return std::nullopt;
  char lengua[32];
  e = U_ZERO_ERROR;
  uloc_getLanguage(max, lengua, 32, &e);
  if (U_FAILURE(e) || std::string(lengua).empty() || std::string(lengua) == "und") return std::nullopt;
  char escritura[32];
  e = U_ZERO_ERROR;
  uloc_getScript(max, escritura, 32, &e);
  std::string r = lengua;
  if (U_SUCCESS(e) && escritura[0] != '\0') r += std::string("_") + escritura;
  return r;
}

// The region's entries of ICU's currency map, in its order (the main currency first), that
// are legal tender on `dia`. Read from the map itself: ICU 72's ucurr_countCurrencies crashes
// on a region whose entries are all outside legal tender (AQ).
std::vector<std::string> monedasDe(const std::string& region, UDate dia) {
  UErrorCode e = U_ZERO_ERROR;
  UResourceBundle* datos = ures_openDirect(U_ICUDATA_NAME "-curr", "supplementalData", &e);
  UResourceBundle* mapa = ures_getByKey(datos, "CurrencyMap", nullptr, &e);
  UResourceBundle* suya = ures_getByKey(mapa, region.c_str(), nullptr, &e);
  std::vector<std::string> r;
  if (U_FAILURE(e)) {
    ures_close(suya);
    ures_close(mapa);
    ures_close(datos);
    return r;
  }
  const auto instante = [](UResourceBundle* entrada, const char* clave, double porDefecto) {
    UErrorCode f = U_ZERO_ERROR;
    UResourceBundle* v = ures_getByKey(entrada, clave, nullptr, &f);
    int32_t n = 0;
    const int32_t* dos = U_SUCCESS(f) ? ures_getIntVector(v, &n, &f) : nullptr;
    double t = porDefecto;
    if (U_SUCCESS(f) && dos != nullptr && n == 2) {
      const auto alto = static_cast<std::int64_t>(dos[0]);
      const auto bajo = static_cast<std::int64_t>(static_cast<std::uint32_t>(dos[1]));
      t = static_cast<double>((alto << 32) | bajo);
    }
    ures_close(v);
    return t;
  };
  const int32_t n = ures_getSize(suya);
  for (int32_t i = 0; i < n; ++i) {
    UErrorCode f = U_ZERO_ERROR;
    UResourceBundle* entrada = ures_getByIndex(suya, i, nullptr, &f);
    if (U_FAILURE(f)) fallar("ures_getByIndex", f);
    int32_t largo = 0;
    const UChar* id = ures_getStringByKey(entrada, "id", &largo, &f);
    if (U_FAILURE(f)) fallar("currency id", f);
    const std::string codigo = utf8(id, largo);
    f = U_ZERO_ERROR;
    const UChar* tender = ures_getStringByKey(entrada, "tender", &largo, &f);
    const bool curso = U_FAILURE(f) || utf8(tender, largo) != "false";
    const double desde = instante(entrada, "from", -1e300);
    const double hasta = instante(entrada, "to", 1e300);
    ures_close(entrada);
    if (!curso || dia < desde || dia >= hasta) continue;
    bool ya = false;
    for (const auto& x : r) ya = ya || x == codigo;
    if (!ya) r.push_back(codigo);
  }
  ures_close(suya);
  ures_close(mapa);
  ures_close(datos);
  return r;
}

std::string comillas(const std::string& s) {
  std::string r = "\"";
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

}  // namespace

int main() {
  // Stay off the machine's locale: a fallback must never answer in it.
  UErrorCode e = U_ZERO_ERROR;
  uloc_setDefault("und", &e);
  if (U_FAILURE(e)) fallar("uloc_setDefault", e);

  // The reference day: 2023-01-01 00:00 UTC, within ICU 72's data.
  UCalendar* cal = ucal_open(u"UTC", -1, "und", UCAL_GREGORIAN, &e);
  if (U_FAILURE(e)) fallar("ucal_open", e);
  ucal_setDateTime(cal, 2023, UCAL_JANUARY, 1, 0, 0, 0, &e);
  ucal_set(cal, UCAL_MILLISECOND, 0);
  const UDate dia = ucal_getMillis(cal, &e);
  ucal_close(cal);
  if (U_FAILURE(e)) fallar("ucal", e);

  struct Fila {
    std::string codigo, nombre;
    std::vector<std::string> otros, monedas;
  };
  std::vector<Fila> filas;
  std::map<std::string, std::set<std::string>> regionesDeMoneda;
  for (const char* const* r = uloc_getISOCountries(); *r != nullptr; ++r) {
    const std::string region = *r;
    const std::optional<std::string> es = nombreDeRegion(region, "es");
    if (!es) {
      std::fprintf(stderr, "dinero: no Spanish name for %s, left out\n", region.c_str());
      continue;
    }
    Fila f{region, *es, {}, monedasDe(region, dia)};
    std::vector<std::optional<std::string>> otros = {nombreDeRegion(region, "en")};
    if (const auto idioma = idiomaDe(region); idioma && *idioma != "es" && *idioma != "en")
      otros.push_back(nombreDeRegion(region, idioma->c_str()));
    for (const auto& o : otros) {
      if (!o || *o == f.nombre) continue;
      bool ya = false;
      for (const auto& x : f.otros) ya = ya || x == *o;
      if (!ya) f.otros.push_back(*o);
    }
    for (const auto& m : f.monedas) regionesDeMoneda[m].insert(region);
    filas.push_back(std::move(f));
  }

  std::printf("{\n  \"paises\": [\n");
  for (std::size_t i = 0; i < filas.size(); ++i) {
    const Fila& f = filas[i];
    std::printf("    {\"codigo\": %s, \"nombre\": %s, \"otrosNombres\": [", comillas(f.codigo).c_str(),
                comillas(f.nombre).c_str());
    for (std::size_t j = 0; j < f.otros.size(); ++j) std::printf("%s%s", j ? ", " : "", comillas(f.otros[j]).c_str());
    std::printf("], \"monedas\": [");
    for (std::size_t j = 0; j < f.monedas.size(); ++j)
      std::printf("%s%s", j ? ", " : "", comillas(f.monedas[j]).c_str());
    std::printf("]}%s\n", i + 1 < filas.size() ? "," : "");
  }
  std::printf("  ],\n  \"nombresDeMoneda\": {\n");
  std::size_t k = 0;
  for (const auto& [codigo, regiones] : regionesDeMoneda) {
    // A currency newer than ICU's Spanish names (SLE, VED in ICU 72) keeps its English name
    // rather than none: its code must still be a key.
    std::optional<std::string> nombre = nombreDeMoneda(codigo, "es");
    if (!nombre) {
      nombre = nombreDeMoneda(codigo, "en");
      std::fprintf(stderr, "dinero: no Spanish name for %s, English name taken\n", codigo.c_str());
    }
    if (!nombre) {
      std::fprintf(stderr, "dinero: no name for %s\n", codigo.c_str());
      return 1;
    }
    std::printf("    %s: %s%s\n", comillas(codigo).c_str(), comillas(*nombre).c_str(),
                ++k < regionesDeMoneda.size() ? "," : "");
  }
  // A currency's home country: the region its code begins with (ISO 4217 national codes),
  // when that region uses it; the euro's is the Union's.
  std::printf("  },\n  \"banderaDeMoneda\": {\n");
  k = 0;
  for (const auto& [codigo, regiones] : regionesDeMoneda) {
    const std::string region = codigo.substr(0, 2);
    std::string bandera = "null";
    if (codigo == "EUR") {
      bandera = "\"eu\"";
    } else if (regiones.contains(region)) {
      std::string l = region;
      for (char& c : l) c = static_cast<char>(c - 'A' + 'a');
      bandera = comillas(l);
    }
    std::printf("    %s: %s%s\n", comillas(codigo).c_str(), bandera.c_str(), ++k < regionesDeMoneda.size() ? "," : "");
  }
  std::printf("  }\n}\n");
  return 0;
}
