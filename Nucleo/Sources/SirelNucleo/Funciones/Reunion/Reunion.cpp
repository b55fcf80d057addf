/*
 * Turns the timed segments of a recorded meeting into speaking turns, labels them by speaker, and
 * reads tasks back out of the written minutes. turnos() comes first, conPersonas() then numbers
 * the voices, and nombres() finds names for those numbers; transcripcion() and encargoDeActa()
 * write the result out. tareas() works on the finished minutes and needs none of the turns. Names
 * are keyed by the speaker number as decimal text, so they hold only for the numbering they were
 * made with.
 */
#include "SirelNucleo/Funciones/Reunion/Reunion.h"

#include <algorithm>
#include <utility>

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/Renglon.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/DatosDeNota.h"
#include "SirelNucleo/Funciones/Plantillas/Plantillas.h"
#include "SirelNucleo/Funciones/Reunion/TareasDelActa.h"
#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"
#include "SirelNucleo/IA/EncargoIA.h"

namespace sirel::Reunion {
namespace {

namespace unicode = plataforma::texto;

constexpr double kSemitonos = 3.0;
// Enough for a two-word introduction at the last allowed start: positions 5 and 6 for "me llamo",
// position 7 for the name.
constexpr std::size_t kPalabrasMiradas = 8;
constexpr std::size_t kUltimoInicio = 5;  // an introduction starts within the first six words

constexpr std::string_view kPrefijoDeOrden = "Haz lo siguiente con el texto: ";
constexpr std::string_view kOrdenDeSerie =
    "Ordénalo como el acta de una reunión: asistentes, temas, acuerdos y tareas con responsable y fecha.";
constexpr std::string_view kGuia =
    "El texto es una reunión por turnos de palabra. «Persona 1», «Persona 2»… son voces distintas reconocidas "
    "por el tono, no nombres: no inventes nombres; si alguien dice el suyo, úsalo. Termina con tres apartados: "
    "Acuerdos, Tareas (con responsable y fecha si se dicen) y Próximas fechas (todas las fechas que se "
    "mencionan).";

// Judged by the first code point, so a letter followed by a combining accent still counts as one
// letter.
bool esLetra(std::string_view caracter) { return unicode::esAlfabetico(unicode::primerPunto(caracter)); }

// The platform splits into characters only texts under 2 GiB; a longer word is no name.
bool cabeEnCaracteres(std::string_view palabra) { return palabra.size() < (std::size_t{1} << 31); }

// Both transcripcion() overloads go through here and differ only in the label, so the layout
// "label: text" with a blank line between turns stays the same in each.
template <typename Etiqueta>
std::string unirTurnos(const std::vector<Turno>& turnos, Etiqueta&& etiqueta) {
  std::string texto;
  bool primero = true;
  for (const Turno& turno : turnos) {
    if (!primero) texto += "\n\n";
    primero = false;
    texto += etiqueta(turno.persona);
    texto += ": ";
    texto += turno.texto;
  }
  return texto;
}

// A heading that opens a task section.
bool abreTareas(std::string_view titulo) {
  // Written in small letters without accents, so a heading matches only in that folded form. Found
  // anywhere in it: "tareas pendientes" matches through "tarea".
  static constexpr std::string_view kPalabras[] = {"tarea", "pendiente", "proximos pasos", "siguientes pasos"};
  return std::any_of(std::begin(kPalabras), std::end(kPalabras),
                     [&](std::string_view p) { return titulo.find(p) != std::string_view::npos; });
}

}  // namespace

std::vector<Turno> turnos(const std::vector<Segmento>& segmentos, double pausa) {
  std::vector<Turno> lista;
  for (const Segmento& segmento : segmentos) {
    std::string texto = unicode::recortarEspacios(segmento.texto);
    // A blank segment is skipped before it can move the last turn's end, so its time counts as
    // silence towards `pausa`.
    if (texto.empty()) continue;
    // The gap runs from the end of the last turn to the start of this segment. With a `pausa` of
    // 1.5 and a turn ending at 4.0, a segment at 5.0 joins it and one at 5.5 opens a new turn.
    // Overlapping segments give a negative gap and join as well when `pausa` is positive.
    if (!lista.empty() && segmento.inicio - lista.back().fin < pausa) {
      Turno& ultimo = lista.back();
      ultimo.texto += ' ';
      ultimo.texto += texto;
      ultimo.fin = segmento.fin;
    } else {
      // Speaker 1 is provisional until conPersonas() numbers the voices.
      lista.push_back(Turno{1, segmento.inicio, segmento.fin, std::move(texto)});
    }
  }
  return lista;
}

std::vector<Turno> conPersonas(std::vector<Turno> turnos, const std::vector<std::optional<double>>& tonos) {
  std::vector<std::optional<double>> medidos(turnos.size());
  // Fits the pitches to the turns: missing ones stay empty, surplus ones are ignored.
  std::copy_n(tonos.begin(), std::min(tonos.size(), turnos.size()), medidos.begin());
  const std::vector<std::optional<std::int64_t>> voces = TonoDeVoz::agrupar(medidos, kSemitonos);
  std::int64_t actual = 1;
  for (std::size_t i = 0; i < turnos.size(); ++i) {
    // A turn without a measured voice goes to the speaker before it, or to 1 at the start: voices
    // none, 2, none, 1 give speakers 1, 2, 2, 1.
    if (voces[i]) actual = *voces[i];
    turnos[i].persona = actual;
  }
  return turnos;
}

std::string transcripcion(const std::vector<Turno>& turnos) {
  return unirTurnos(turnos, [](std::int64_t persona) { return "Persona " + std::to_string(persona); });
}

bool separarSola(const std::vector<Segmento>& segmentos, bool conVoz) {
  // The end of the last segment stands for the length of the recording, so the segments must come
  // in time order. A recording of exactly the limit is not split.
  return conVoz && !segmentos.empty() && segmentos.back().fin > separarSolaDesde;
}

const std::vector<std::vector<std::string_view>>& presentan() {
  // In small letters, because nombreDicho() compares them with lower-cased words.
  static const std::vector<std::vector<std::string_view>> kFrases = {{"soy"}, {"me", "llamo"}, {"mi", "nombre", "es"}};
  return kFrases;
}

const std::vector<std::string_view>& noSonNombres() {
  // Capitalised, because esNombre() compares the exact spelling and only after the word has passed
  // the capital-letter test.
  static const std::vector<std::string_view> kPalabras = {"Yo", "Y", "De", "El", "La", "Un", "Una", "Que"};
  return kPalabras;
}

bool esNombre(std::string_view palabra) {
  if (palabra.empty() || !cabeEnCaracteres(palabra) || !unicode::esMayuscula(unicode::primerPunto(palabra))) {
    return false;
  }
  // One character that is not a letter rules the word out, so "Ana2" and "Jean-Luc" are not names.
  for (const unicode::Rango& caracter : unicode::caracteres(palabra)) {
    if (!esLetra(caracter.en(palabra))) return false;
  }
  const std::vector<std::string_view>& no = noSonNombres();
  return std::find(no.begin(), no.end(), palabra) == no.end();
}

std::optional<std::string> nombreDicho(std::string_view texto) {
  std::vector<std::string_view> palabras = unicode::trocearEnEspacios(texto);
  if (palabras.size() > kPalabrasMiradas) palabras.resize(kPalabrasMiradas);
  std::vector<std::string> bajas;
  bajas.reserve(palabras.size());
  for (std::string_view palabra : palabras) {
    // A word that is all punctuation becomes an empty entry instead of being dropped, which keeps
    // `bajas` and `palabras` on the same indexes.
    bajas.push_back(unicode::minusculas(unicode::recortarNoAlfanumericos(palabra)));
  }

  std::optional<std::size_t> tras;  // the position right after the introduction
  for (std::size_t i = 0; i < palabras.size() && i <= kUltimoInicio && !tras; ++i) {
    for (const std::vector<std::string_view>& frase : presentan()) {
      if (i + frase.size() <= palabras.size() &&
          std::equal(frase.begin(), frase.end(), bajas.begin() + static_cast<std::ptrdiff_t>(i))) {
        // The first introduction decides: if what follows it is not a name, the result is nothing,
        // even when another introduction comes later.
        tras = i + frase.size();
        break;
      }
    }
  }
  if (!tras || *tras >= palabras.size()) return std::nullopt;
  const std::size_t v = *tras;
  std::string nombre = unicode::recortarNoAlfanumericos(palabras[v]);
  if (!esNombre(nombre)) return std::nullopt;
  const std::string_view dicho = palabras[v];
  // A surname is taken only if the raw first name ends in a letter. "soy Marta López" gives "Marta
  // López", but in "soy Marta, Pedro" the comma ends the name at "Marta".
  if (v + 1 < palabras.size() && cabeEnCaracteres(dicho) &&
      esLetra(unicode::caracterAntesDe(dicho, dicho.size()).en(dicho))) {
    const std::string apellido = unicode::recortarNoAlfanumericos(palabras[v + 1]);
    if (esNombre(apellido)) {
      nombre += ' ';
      nombre += apellido;
    }
  }
  return nombre;
}

Nombres nombres(const std::vector<Turno>& turnos, const Nombres& puestos) {
  Nombres mapa;
  for (const auto& [persona, puesto] : puestos) {
    std::string limpio = unicode::recortarBlancos(puesto);
    // A blank name counts as not set, so that speaker can still get a spoken one below.
    if (!limpio.empty()) mapa.emplace(persona, std::move(limpio));
  }
  for (const Turno& turno : turnos) {
    std::string clave = std::to_string(turno.persona);
    // Names set by hand, and the first accepted introduction of each speaker, are never
    // overwritten by later turns.
    if (mapa.contains(clave)) continue;
    std::optional<std::string> dicho = nombreDicho(turno.texto);
    if (!dicho) continue;
    const bool yaEsDeOtro =
        std::any_of(mapa.begin(), mapa.end(), [&](const auto& entrada) { return entrada.second == *dicho; });
    // A name already held isn't given to a second speaker. If speakers 1 and 2 both say "soy
    // Marta", 2 stays unnamed unless a later turn of theirs gives another name.
    if (!yaEsDeOtro) mapa.emplace(std::move(clave), std::move(*dicho));
  }
  return mapa;
}

std::string nombre(std::int64_t persona, const Nombres& nombres) {
  std::string clave = std::to_string(persona);
  const auto puesto = nombres.find(clave);
  if (puesto != nombres.end()) return puesto->second;
  return "Persona " + clave;
}

std::string transcripcion(const std::vector<Turno>& turnos, const Nombres& nombres) {
  return unirTurnos(turnos, [&](std::int64_t persona) { return nombre(persona, nombres); });
}

ParDeTextos encargoDeActa(const std::vector<Turno>& turnos, const Plantillas& plantillas, const Nombres& nombres) {
  // Looked up by spoken name, so a user's own template called "acta" comes before the built-in one
  // and its instruction replaces the default order.
  const std::optional<Plantilla> acta = plantillas.buscar("acta");
  std::string instrucciones(EncargoIA::preambulo());
  instrucciones += kPrefijoDeOrden;
  if (acta && acta->encargoIA) {
    instrucciones += *acta->encargoIA;
  } else {
    instrucciones += kOrdenDeSerie;
  }
  instrucciones += "\n\n";
  // Added after either order, so a custom instruction still gets the rule about voices. It quotes
  // the label "Persona 1", which must stay the same as the one nombre() falls back on.
  instrucciones += kGuia;
  return ParDeTextos{std::move(instrucciones), EncargoIA::contenido(transcripcion(turnos, nombres))};
}

std::vector<Tarea> tareas(std::string_view acta, const plataforma::detector::DetectorDeDatos& detector) {
  std::vector<Tarea> lista;
  bool enTareas = false;
  for (std::string_view renglon : unicode::renglones(acta)) {
    const std::string linea = unicode::recortarBlancos(renglon);
    if (linea.empty()) continue;
    const std::optional<std::string> item = TareasDelActa::vineta(linea);
    // Bullets are tested first, so a bullet never opens or closes a section. A plain line that is
    // a heading sets the section anew, and any other plain line counts only inside a task section.
    if (!item) {
      if (const std::optional<std::string> titulo = TareasDelActa::titulo(linea)) {
        enTareas = abreTareas(*titulo);
        continue;
      }
      if (!enTareas) continue;
    }
    std::string texto = TareasDelActa::limpiar(item ? *item : linea);
    if (texto.empty()) continue;
    Tarea tarea{std::move(texto), std::nullopt, false};
    for (const DatosDeNota::Dato& dato : DatosDeNota::buscar(tarea.texto, detector)) {
      if (dato.tipo == DatosDeNota::Tipo::fecha && dato.fecha) {
        tarea.fecha = dato.fecha;
        tarea.conHora = dato.conHora;
        // Only the first date found in the line becomes the task's date.
        break;
      }
    }
    // Outside a task section a bullet needs a date: under "Acuerdos", one that mentions a day is
    // kept and "Presupuesto aprobado" is not.
    if (enTareas || tarea.fecha) lista.push_back(std::move(tarea));
  }
  return lista;
}

std::vector<Tarea> tareas(std::string_view acta, plataforma::tiempo::Fecha ahora,
                          const plataforma::tiempo::Zona& zona) {
  // The detector is built with `ahora` and `zona`, so the result depends on the instant passed in
  // and not only on the text.
  return tareas(acta, plataforma::detector::DetectorDelSistema(ahora, zona));
}

}  // namespace sirel::Reunion

// Equal tasks must hash alike, so a field mixed in here must also take part in Tarea's equality.
std::size_t std::hash<sirel::Reunion::Tarea>::operator()(const sirel::Reunion::Tarea& t) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, t.texto);
  plataforma::base::mezclarHashDeOpcional(h, t.fecha);
  plataforma::base::mezclarHash(h, t.conHora);
  return h;
}
