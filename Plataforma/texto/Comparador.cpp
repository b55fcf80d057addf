/*
 * Orders texts with an ICU collator, either pair by pair or through sort keys compared as bytes.
 * The constructor takes a configured collator from a process-wide table keyed by locale and
 * options, and the const methods then only read it. A sort first appends the key of each text to
 * one buffer in Claves and then sorts positions by those keys, so ICU works once per text and not
 * once per comparison. ICU failures go to roto, which ends the program, so no method here returns
 * an error.
 */
#include "Plataforma/texto/Comparador.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <tuple>

#include "Plataforma/texto/IcuInterno.h"
#include "Plataforma/texto/Locales.h"

namespace plataforma::texto {

// Defined here so that the header needs no ICU type. The collator is set up through the non-const
// Datos in datosPara and is reachable only as const once it has been handed out.
struct Comparador::Datos {
  std::unique_ptr<icu::Collator> collator;
};

namespace {

using interno::roto;

// ICU takes lengths as int32_t, and a larger size would narrow to a wrong or negative one; ICU
// reads -1 as "ends at a zero byte", which a string_view does not promise.
int32_t largo32(std::string_view texto) {
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    roto("collating a text of 2 GiB or more", U_INDEX_OUTOFBOUNDS_ERROR);
  }
  return static_cast<int32_t>(texto.size());
}

icu::Locale localeDe(const std::string& id) {
  // A language tag ("en-US", "de-u-co-phonebk") reads as BCP 47; anything else as ICU's form.
  if (id.find('-') != std::string::npos && id.find('@') == std::string::npos) {
    UErrorCode error = U_ZERO_ERROR;
    icu::Locale l = icu::Locale::forLanguageTag(id, error);
    if (U_SUCCESS(error) && !l.isBogus()) return l;
  }
  // "es_ES" and "de@collation=phonebook" arrive here, and so does a hyphenated id that ICU rejects
  // as a language tag.
  return icu::Locale(id.c_str());
}

std::unique_ptr<icu::Collator> crear(const std::string& locale, const OpcionesDeOrden& opciones) {
  UErrorCode error = U_ZERO_ERROR;
  // A locale without collation data gets the root collator (and a warning, not a failure).
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(localeDe(locale), error));
  if (U_FAILURE(error) || !collator) roto("collator", error);
  switch (opciones.fuerza) {
    case Fuerza::primaria: collator->setStrength(icu::Collator::PRIMARY); break;
    case Fuerza::secundaria: collator->setStrength(icu::Collator::SECONDARY); break;
    case Fuerza::terciaria: collator->setStrength(icu::Collator::TERTIARY); break;
  }
  // setStrength reports no error but setAttribute does, hence the second check of `error`. Both
  // settings must be made before the collator is shared, because other threads may then be reading
  // it.
  collator->setAttribute(UCOL_NUMERIC_COLLATION, opciones.numerico ? UCOL_ON : UCOL_OFF, error);
  if (U_FAILURE(error)) roto("collator options", error);
  return collator;
}

// Collators already built, by locale and options. Callers name a handful of locales, so the
// table stays small; past kMaximo entries new collators are simply not kept.
constexpr std::size_t kMaximo = 64;

}  // namespace

// Looks up, builds without the lock, then locks again to store. Two threads that miss the same key
// at once may both build a collator.
std::shared_ptr<const Comparador::Datos> Comparador::datosPara(const std::string& locale,
                                                               const OpcionesDeOrden& opciones) {
  using Llave = std::tuple<std::string, Fuerza, bool>;
  static std::mutex cerrojo;
  static std::map<Llave, std::shared_ptr<const Datos>> hechos;
  // Every option that changes the collator has to be part of the key, or callers with different
  // options would receive the same collator.
  Llave llave{locale, opciones.fuerza, opciones.numerico};
  {
    std::lock_guard<std::mutex> bloqueo(cerrojo);
    if (auto h = hechos.find(llave); h != hechos.end()) return h->second;
  }
  auto datos = std::make_shared<Datos>();
  datos->collator = crear(locale, opciones);  // outside the lock: building takes a while
  std::lock_guard<std::mutex> bloqueo(cerrojo);
  if (hechos.size() >= kMaximo) return datos;
  // If another thread stored this key in the meantime, emplace leaves its entry in place and
  // returns it; the collator built here is dropped and both callers share one.
  return hechos.emplace(std::move(llave), std::move(datos)).first->second;
}

// datosPara reads locale_ and opciones_, which works because the class declares them before
// datos_: members are initialised in order of declaration, not in the order of this list.
Comparador::Comparador(std::string_view locale, OpcionesDeOrden opciones)
    : locale_(locale), opciones_(opciones), datos_(datosPara(locale_, opciones_)) {}

Comparador Comparador::delLocaleActual(OpcionesDeOrden opciones) { return Comparador(localeActual(), opciones); }

int Comparador::comparar(std::string_view a, std::string_view b) const {
  UErrorCode error = U_ZERO_ERROR;
  const UCollationResult r = datos_->collator->compareUTF8(icu::StringPiece(a.data(), largo32(a)),
                                                           icu::StringPiece(b.data(), largo32(b)), error);
  if (U_FAILURE(error)) roto("collating", error);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void Comparador::anadirClave(std::string_view texto, std::u16string& utf16, std::string& destino) const {
  // UTF-16 for ICU, with U+FFFD for ill-formed bytes; never longer than the UTF-8 in units.
  utf16.resize(std::max<std::size_t>(texto.size(), 1));
  UErrorCode error = U_ZERO_ERROR;
  int32_t unidades = 0;
  u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &unidades, texto.data(), largo32(texto),
                       0xFFFD, nullptr, &error);
  // "abc" fills its three units and leaves no room for a terminator. ICU flags that with a
  // warning, which U_FAILURE lets through; the length is taken from `unidades`, never from a
  // closing zero.
  if (U_FAILURE(error)) roto("text for a sort key", error);

  const std::size_t antes = destino.size();
  // Keys run to a few bytes per character; the first guess is usually enough.
  std::size_t hueco = texto.size() * 3 + 16;
  for (;;) {
    destino.resize(antes + hueco);
    // getSortKey returns the full length the key needs, closing zero included, even when it does
    // not fit. A text of 10 bytes starts with room for 46; if ICU answers 60, the second round
    // offers exactly 60 and succeeds.
    const int32_t largo = datos_->collator->getSortKey(
        utf16.data(), unidades, reinterpret_cast<uint8_t*>(destino.data() + antes), static_cast<int32_t>(hueco));
    // A valid key has at least its closing zero, so a length of 0 can only mean failure.
    if (largo <= 0) roto("sort key", U_INTERNAL_PROGRAM_ERROR);
    if (static_cast<std::size_t>(largo) <= hueco) {
      // A key of 20 bytes leaves 19 here. The zero is not needed for the order, since a string
      // that is a prefix of another already compares as less.
      destino.resize(antes + static_cast<std::size_t>(largo) - 1);  // without ICU's closing 0
      return;
    }
    hueco = static_cast<std::size_t>(largo);
  }
}

std::string Comparador::clave(std::string_view texto) const {
  std::u16string utf16;
  std::string llave;
  anadirClave(texto, utf16, llave);
  return llave;
}

Comparador::Claves::Claves(const Comparador& comparador, std::size_t cuantas) : comparador_(comparador) {
  // Both reservations only save reallocations: 32 bytes per key is an estimate, and the buffer
  // grows past it when keys are longer.
  tramos_.reserve(cuantas);
  bytes_.reserve(cuantas * 32);
}

Comparador::Claves::~Claves() = default;

// Stores offsets and not views, because bytes_ may move as it grows. Keys of 12 and 9 bytes are
// recorded as (0, 12) and (12, 9).
void Comparador::Claves::anadir(std::string_view texto) {
  const std::size_t inicio = bytes_.size();
  comparador_.anadirClave(texto, utf16_, bytes_);
  tramos_.emplace_back(inicio, bytes_.size() - inicio);
}

// Element k of the result is the position of the text that goes in place k: texts "b", "a", "b"
// give 1, 0, 2.
std::vector<std::size_t> Comparador::Claves::ordenEstable() const {
  std::vector<std::size_t> orden(tramos_.size());
  std::iota(orden.begin(), orden.end(), std::size_t{0});
  const auto vista = [this](std::size_t i) {
    return std::string_view(bytes_).substr(tramos_[i].first, tramos_[i].second);
  };
  // Equal keys fall back to their positions: a total order, so a plain sort is stable here.
  std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    // string_view compares chars as unsigned bytes, which the keys require; a signed comparison
    // would put bytes from 0x80 on before the rest.
    const int c = vista(a).compare(vista(b));
    return c != 0 ? c < 0 : a < b;
  });
  return orden;
}

std::vector<std::size_t> Comparador::ordenEstable(std::span<const std::string_view> nombres) const {
  Claves claves(*this, nombres.size());
  // Texts are added in the order given, so position i in the keys is position i in `nombres`.
  for (std::string_view n : nombres) claves.anadir(n);
  return claves.ordenEstable();
}

void Comparador::ordenar(std::vector<std::string>& nombres) const {
  // The explicit return type makes the lambda give a view; a deduced one would copy each string.
  // The views are used only while keys are built, before any element is moved.
  ordenar(nombres, [](const std::string& n) -> std::string_view { return n; });
}

}  // namespace plataforma::texto
