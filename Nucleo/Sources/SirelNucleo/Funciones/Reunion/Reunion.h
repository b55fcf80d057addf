// A recorded meeting, from its transcript to its minutes: the timed pieces of speech recognition
// joined into speaker turns, the speakers numbered by the pitch of their voices (TonoDeVoz) and
// named from the user's entries and their own introductions, the transcript as text, the prompt
// pair that asks an AI for the minutes, and the tasks read back from them.
//
// The road: turnos(segmentos, pausaEntreTurnos) gives turns all of speaker 1; the caller measures
// one pitch per turn from the audio; conPersonas numbers the speakers; nombres names them;
// encargoDeActa builds the prompt; tareas reads the reply. Pure functions of their arguments,
// nothing thrown; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/detector/DetectorDeDatos.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Avisos/Aviso.h"
#include "SirelNucleo/Funciones/Reunion/Turno.h"
#include "SirelNucleo/Funciones/Segmento.h"
#include "SirelNucleo/IA/ParDeTextos.h"

namespace sirel {
struct Plantillas;
}  // namespace sirel

namespace sirel::Reunion {

// --- Turns and speakers ---------------------------------------------------------------------

// Seconds: a silence shorter than this joins two pieces into one turn.
inline constexpr double pausaEntreTurnos = 1.5;
// Seconds: a transcript must run past this to be separated into speakers on its own.
inline constexpr double separarSolaDesde = 300;

// The turns of `segmentos`, walked in the order given (not sorted), all of speaker 1. Each text
// is trimmed of white space and line breaks, and a piece left blank is skipped. A piece that
// starts less than `pausa` seconds after the last turn's end (an overlap included) extends that
// turn: one space and its text are appended and the turn ends where the piece does.
std::vector<Turno> turnos(const std::vector<Segmento>& segmentos, double pausa);

// `turnos` with their speakers numbered from `tonos`, the pitch in hertz of each turn in the
// same order (missing entries count as no pitch, extra ones are ignored), grouped into voices
// within 3 semitones. A turn without a pitch keeps the speaker of the turn before it (1 at the
// start).
std::vector<Turno> conPersonas(std::vector<Turno> turnos, const std::vector<std::optional<double>>& tonos);

// One paragraph per turn, "Persona <n>: <texto>", joined by a blank line; empty for no turns.
std::string transcripcion(const std::vector<Turno>& turnos);

// True when the voice audio is there (`conVoz`) and the last piece ends strictly after
// separarSolaDesde seconds.
bool separarSola(const std::vector<Segmento>& segmentos, bool conVoz);

// --- Speaker names --------------------------------------------------------------------------

// Speaker number in decimal ("1", "2"…) to the name shown for it; what a note keeps as `personas`.
using Nombres = std::map<std::string, std::string>;

// The introductions, in the order tried, as lower-case words: "soy"; "me llamo"; "mi nombre es".
const std::vector<std::vector<std::string_view>>& presentan();
// Capitalised words that are never names, compared exactly.
const std::vector<std::string_view>& noSonNombres();

// The name a speaker gives in `texto`: an introduction that starts within its first six words,
// followed by a name (and a surname, when the name does not end in a comma, a dot or any other
// non-letter), all within its first eight words and each without punctuation at its ends;
// nothing otherwise. Words are cut at white space and matched in lower case without punctuation.
std::optional<std::string> nombreDicho(std::string_view texto);

// True when `palabra` is not empty, starts with a capital, holds nothing but letters, and is
// none of noSonNombres(). A word of 2 GiB or more is no name.
bool esNombre(std::string_view palabra);

// `puestos` (the names the user set, without spaces and tabs at their ends; those left empty
// dropped) and, for every speaker it does not name, the first name one of its turns gives that
// no speaker has already.
Nombres nombres(const std::vector<Turno>& turnos, const Nombres& puestos);

// The name of speaker `persona` in `nombres` as it stands there (even empty), else "Persona <n>".
std::string nombre(std::int64_t persona, const Nombres& nombres);

// One paragraph per turn, "<nombre>: <texto>", joined by a blank line.
std::string transcripcion(const std::vector<Turno>& turnos, const Nombres& nombres);

// --- Minutes --------------------------------------------------------------------------------

// The prompt that asks for the minutes of the meeting. The instructions are the dictation
// preamble, "Haz lo siguiente con el texto: " and the order of the template that
// plantillas.buscar("acta") finds (the built-in order when none is found or it carries none; an
// empty one stays empty), a blank line and the meeting guidance. The content is the named
// transcript inside "<dictado>" and "</dictado>" (EncargoIA::contenido: no "</dictado>" is left
// in it, not even one that taking out another makes).
ParDeTextos encargoDeActa(const std::vector<Turno>& turnos, const Plantillas& plantillas, const Nombres& nombres);

// One task of the minutes. Identified by its text.
struct Tarea {
  std::string texto;                               // the line, cleaned (TareasDelActa::limpiar)
  std::optional<plataforma::tiempo::Fecha> fecha;  // the first date found in it
  bool conHora = false;                            // that date names a time; false without one

  const std::string& id() const { return texto; }
  // A reminder titled with the text, at the task's date.
  Aviso aviso() const { return Aviso{Aviso::Tipo::recordatorio, texto, fecha, conHora}; }

  friend bool operator==(const Tarea&, const Tarea&) = default;
};

// The tasks of the minutes `acta`, in line order. Lines are cut at every line break and trimmed
// of spaces and tabs; blank ones change nothing. A heading (TareasDelActa::titulo; a bullet
// item never is one) opens a task section when it holds "tarea", "pendiente", "proximos pasos"
// or "siguientes pasos", and closes it otherwise. Inside a section every bullet item and every
// other line is a task; outside, only a bullet item in which `detector` finds a date with an
// instant. A line that cleans to nothing is skipped. The date is the first one found with an
// instant.
std::vector<Tarea> tareas(std::string_view acta, const plataforma::detector::DetectorDeDatos& detector);
// The same with the system's detector, relative dates read from `ahora` in `zona`.
std::vector<Tarea> tareas(std::string_view acta, plataforma::tiempo::Fecha ahora, const plataforma::tiempo::Zona& zona);

}  // namespace sirel::Reunion

template <>
struct std::hash<sirel::Reunion::Tarea> {
  std::size_t operator()(const sirel::Reunion::Tarea& t) const noexcept;
};
