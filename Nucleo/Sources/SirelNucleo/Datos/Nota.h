// One note of the notes store: the text a dictation, recording, conversation or reading gave,
// with everything kept beside it. The store finds notes by `id` alone; equality and hashing read
// all sixteen fields in order, so two copies of one note that differ in any field are different
// values.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Reunion/Turno.h"
#include "SirelNucleo/Funciones/Segmento.h"
#include "SirelNucleo/Podcast/Charla.h"

namespace sirel {

struct Nota {
  // Where the note came from; coded as its raw value.
  enum class Origen { aparato, reloj, conversacion, lectura };

  plataforma::base::Uuid id;
  plataforma::tiempo::Fecha fecha;
  std::string texto;
  std::optional<std::string> mejorado;
  std::optional<std::string> traduccion;
  std::optional<std::string> idiomaTraduccion;  // as the caller names the language
  std::optional<std::string> audio;             // file name, no folder
  Origen origen = Origen::aparato;
  std::optional<std::vector<Segmento>> segmentos;
  std::optional<std::vector<double>> marcas;  // seconds from the start of the recording
  std::optional<std::vector<Turno>> turnos;
  std::optional<std::map<std::string, std::string>> personas;  // speaker number ("1", "2"…) to name
  std::optional<plataforma::base::Uuid> libreta;
  std::optional<plataforma::base::Uuid> seccion;
  std::optional<std::string> titulo;
  std::optional<CharlaGuardada> charla;

  Nota() = default;
  // The first nine fields; the rest start absent.
  Nota(plataforma::base::Uuid id_, plataforma::tiempo::Fecha fecha_, std::string texto_,
       std::optional<std::string> mejorado_, std::optional<std::string> traduccion_,
       std::optional<std::string> idiomaTraduccion_, std::optional<std::string> audio_, Origen origen_,
       std::optional<std::vector<Segmento>> segmentos_);

  // A saved talk with the AI talk partner, even one without turns.
  bool esPodcast() const { return charla.has_value(); }
  // Has an audio file name (even an empty one) or is a recorded conversation.
  bool esGrabacion() const { return audio.has_value() || origen == Origen::conversacion; }

  friend bool operator==(const Nota&, const Nota&) = default;

  // One object keyed by the field names; "id", "fecha", "texto" and "origen" required, absent
  // fields left out (a null member reads as absent), unknown members ignored. "fecha" takes the
  // date form of the document being coded; in either form, a date the notes file cannot hold
  // fails the note (comprobarLeido, below), wherever it is read.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "nota", campo("id", &Nota::id), campo("fecha", &Nota::fecha), campo("texto", &Nota::texto),
        campo("mejorado", &Nota::mejorado), campo("traduccion", &Nota::traduccion),
        campo("idiomaTraduccion", &Nota::idiomaTraduccion), campo("audio", &Nota::audio),
        campo("origen", &Nota::origen), campo("segmentos", &Nota::segmentos), campo("marcas", &Nota::marcas),
        campo("turnos", &Nota::turnos), campo("personas", &Nota::personas), campo("libreta", &Nota::libreta),
        campo("seccion", &Nota::seccion), campo("titulo", &Nota::titulo), campo("charla", &Nota::charla));
  }
};

inline constexpr auto kOrigenesDeNota = plataforma::json::casos<Nota::Origen>({{Nota::Origen::aparato, "aparato"},
                                                                              {Nota::Origen::reloj, "reloj"},
                                                                              {Nota::Origen::conversacion, "conversacion"},
                                                                              {Nota::Origen::lectura, "lectura"}});
constexpr const auto& casosDe(Nota::Origen) { return kOrigenesDeNota; }

inline std::string_view valorCrudo(Nota::Origen origen) { return kOrigenesDeNota.crudo(origen); }
// Nothing for any text but the four raw values.
inline std::optional<Nota::Origen> origenDeNota(std::string_view crudo) { return kOrigenesDeNota.caso(crudo); }

// Throws FalloJSON(valorNoValido) unless the notes file can hold the note's date (its years
// are 0000 to 9999): such a note would make every later write of the store fail. Run on every
// note read, in either date form.
void exigirFechaGuardable(const Nota& nota);
inline void comprobarLeido(const Nota& nota) { exigirFechaGuardable(nota); }

}  // namespace sirel

template <>
struct std::hash<sirel::Nota> : plataforma::json::HashPorCampos<sirel::Nota> {};
