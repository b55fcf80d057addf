/*
 * Writes an instant as localized text through ICU formatters that each thread keeps for reuse.
 * Both public functions reduce their arguments to a Receta and pass it to escribir, which gets a
 * matching formatter from the thread's Formatos and hands it the instant in milliseconds since
 * 1970. The zone is not part of the recipe, so one formatter serves several zones and is given a
 * new one when the zone asked for differs from the last. Failures come back as the empty text.
 */
#include "Plataforma/tiempo/FormatoDeFecha.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Plataforma/tiempo/ZonaIcu.h"

namespace plataforma::tiempo {
namespace {

// What a formatter is made from: a pattern, or the two styles, in a locale (calendar included).
struct Receta {
  std::string patron;  // empty for styles
  Estilo deFecha = Estilo::ninguno;
  Estilo deHora = Estilo::ninguno;
  std::string locale;
  friend bool operator==(const Receta&, const Receta&) = default;
};

icu::DateFormat::EStyle estiloIcu(Estilo e) {
  switch (e) {
    case Estilo::ninguno: break;
    case Estilo::corto: return icu::DateFormat::kShort;
    case Estilo::medio: return icu::DateFormat::kMedium;
    case Estilo::largo: return icu::DateFormat::kLong;
    case Estilo::completo: return icu::DateFormat::kFull;
  }
  // Reached by `ninguno`: kNone makes ICU leave that half out.
  return icu::DateFormat::kNone;
}

std::unique_ptr<icu::DateFormat> construir(const Receta& r) {
  const icu::Locale locale(r.locale.c_str());
  if (!r.patron.empty()) {
    UErrorCode estado = U_ZERO_ERROR;
    auto formato = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(r.patron.data(), static_cast<int32_t>(r.patron.size()))), locale,
        estado);
    if (U_FAILURE(estado)) return nullptr;
    return formato;
  }
  return std::unique_ptr<icu::DateFormat>(
      icu::DateFormat::createDateTimeInstance(estiloIcu(r.deFecha), estiloIcu(r.deHora), locale));
}

// A thread's formatters, the one used last first. ICU formatters change as they write (their
// calendar is set to each instant), so none is shared between threads.
struct Formatos {
  struct Uno {
    Receta receta;
    std::unique_ptr<icu::DateFormat> formato;  // null when ICU refused the recipe
    // Zones are compared by this pointer; holding it keeps the address from being reused by
    // another zone.
    std::shared_ptr<const void> zona;          // the zone last set on it, held
  };
  static constexpr std::size_t kCuantos = 8;
  std::vector<Uno> hechos;

  icu::DateFormat* para(const Receta& receta, const Zona& zona) {
    auto h = std::find_if(hechos.begin(), hechos.end(), [&](const Uno& u) { return u.receta == receta; });
    if (h == hechos.end()) {
      // The list runs from most to least recently used, so the last entry is the one to drop.
      if (hechos.size() == kCuantos) hechos.pop_back();
      hechos.insert(hechos.begin(), Uno{receta, construir(receta), nullptr});
    } else if (h != hechos.begin()) {
      // Moves the hit to the front and keeps the order of the rest: asking for C in A, B, C gives
      // C, A, B.
      std::rotate(hechos.begin(), h, h + 1);
    }
    Uno& uno = hechos.front();
    // A refused recipe stays in the list as null, so asking again does not build it again while it
    // is there.
    if (!uno.formato) return nullptr;
    std::shared_ptr<const void> retenida = interno::ZonaIcu::retenida(zona);
    // A new entry holds a null zone, so it gets its real one here before its first use.
    if (uno.zona != retenida) {
      uno.formato->setTimeZone(interno::ZonaIcu::de(zona));  // a copy: the zone stays immutable
      uno.zona = std::move(retenida);
    }
    return uno.formato.get();
  }
};

std::string escribir(Fecha fecha, const Zona& zona, const Receta& receta) {
  const double milisegundos = fecha.unix() * 1000.0;
  if (!std::isfinite(milisegundos)) return {};
  thread_local Formatos formatos;
  icu::DateFormat* formato = formatos.para(receta, zona);
  if (formato == nullptr) return {};
  icu::UnicodeString escrito;
  formato->format(milisegundos, escrito);
  std::string texto;
  escrito.toUTF8String(texto);
  return texto;
}

}  // namespace

std::string conPatron(Fecha fecha, const Zona& zona, std::string_view patron, std::string_view localizacion) {
  // An empty `patron` in a Receta means styles, so it must not reach construir from here.
  if (patron.empty()) return {};
  return escribir(fecha, zona, Receta{std::string(patron), Estilo::ninguno, Estilo::ninguno, std::string(localizacion)});
}

std::string conEstilos(Fecha fecha, const Zona& zona, Estilo deFecha, Estilo deHora, std::string_view localizacion,
                       std::string_view calendario) {
  if (deFecha == Estilo::ninguno && deHora == Estilo::ninguno) return {};
  std::string locale(localizacion);
  if (!calendario.empty()) {
    icu::Locale conCalendario(locale.c_str());
    UErrorCode estado = U_ZERO_ERROR;
    conCalendario.setKeywordValue("calendar", std::string(calendario).c_str(), estado);
    if (U_FAILURE(estado)) return {};
    // The full name carries the keyword ("es_ES@calendar=buddhist"), so each pinned calendar makes
    // a different recipe and gets its own formatter.
    locale = conCalendario.getName();
  }
  return escribir(fecha, zona, Receta{{}, deFecha, deHora, std::move(locale)});
}

}  // namespace plataforma::tiempo
