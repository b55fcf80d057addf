// The phone numbers, postal addresses and dates in a note's text, found by the platform's data
// detector, and the links made from them. The one finder of such data for the whole core.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Hash.h"
#include "Plataforma/detector/DetectorDeDatos.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Avisos/Aviso.h"

namespace sirel::DatosDeNota {

enum class Tipo { telefono, direccion, fecha };

inline constexpr auto kTipos = plataforma::json::casos<Tipo>(
    {{Tipo::telefono, "telefono"}, {Tipo::direccion, "direccion"}, {Tipo::fecha, "fecha"}});
constexpr const auto& casosDe(Tipo) { return kTipos; }
inline std::string_view valorCrudo(Tipo tipo) { return kTipos.crudo(tipo); }
// Nothing for any text but the three raw values.
inline std::optional<Tipo> tipo(std::string_view crudo) { return kTipos.caso(crudo); }

// One found item. Identified by `desde`; equal when all five fields are.
struct Dato {
  Tipo tipo = Tipo::fecha;
  std::string trozo;                               // the matched text, as it stands in the note
  std::size_t desde = 0;                           // UTF-16 code units from the start of the text
  std::optional<plataforma::tiempo::Fecha> fecha;  // for a date, when the detector read one
  bool conHora = false;                            // a date whose text names a time

  std::size_t id() const { return desde; }
  friend bool operator==(const Dato&, const Dato&) = default;
};

// The items `detector` finds in `texto`, in its order. A date names a time when its text, in
// small letters, holds "a las " (with the space), "a la una" or ":". Never throws: a match whose
// range does not fit the text is skipped.
std::vector<Dato> buscar(std::string_view texto, const plataforma::detector::DetectorDeDatos& detector);
// The same with the system's detector, relative dates read from `ahora` in `zona`.
std::vector<Dato> buscar(std::string_view texto, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona);

// The system's detector for callers that take no dates from it: phones and addresses do not
// depend on the instant, so one, built at a fixed instant in Madrid, serves every call and every
// thread (its search is const, its calendar is each thread's own, and libphonenumber's utility
// is a thread-safe singleton).
const plataforma::detector::DetectorDeDatos& detectorSinFechas();

// A phone's call link (Enlaces::telefono of its text), an address's Apple Maps link
// ("https://maps.apple.com/?q=<text>"), nothing for a date or where no link can be made.
std::optional<plataforma::red::Url> enlace(const Dato& dato);

// The appointment a date with an instant makes: an Aviso of kind cita at that instant, with its
// conHora, titled `titulo` trimmed of white space and line breaks, or "Nota" when that leaves
// nothing. Nothing for any other item.
std::optional<Aviso> cita(const Dato& dato, const std::optional<std::string>& titulo);

}  // namespace sirel::DatosDeNota

template <>
struct std::hash<sirel::DatosDeNota::Dato> {
  std::size_t operator()(const sirel::DatosDeNota::Dato& d) const noexcept {
    std::size_t semilla = 0;
    plataforma::base::mezclarHash(semilla, static_cast<int>(d.tipo));
    plataforma::base::mezclarHash(semilla, d.trozo);
    plataforma::base::mezclarHash(semilla, d.desde);
    plataforma::base::mezclarHashDeOpcional(semilla, d.fecha);
    plataforma::base::mezclarHash(semilla, d.conHora);
    return semilla;
  }
};
