#include "SirelNucleo/Podcast/EncargoDePodcast.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Podcast/NotaDePodcast.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;
using Quien = TurnoDePodcast::Quien;

// Limits in characters, as primerosCaracteres counts them, not in bytes.
constexpr std::size_t kLargoDeInstrucciones = 2000;
constexpr std::size_t kLargoDeNombre = 40;

// An empty part still gets its separators, so callers leave out optional parts rather than pass
// them empty.
std::string unidas(const std::vector<std::string>& partes, std::string_view union_) {
  std::string texto;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (i > 0) texto += union_;
    texto += partes[i];
  }
  return texto;
}

// A person's text ready to stand inside a tag: compatibility form, cut, then no angle brackets.
std::string paraEtiqueta(std::string_view texto, std::size_t largo) {
  // The order matters. NFKC turns full-width angle brackets into plain ones, so removing brackets
  // first would let them back in; it can also lengthen a text (one "ﬁ" ligature becomes two
  // letters), so the cut has to follow it.
  return sinAngulos(unicode::primerosCaracteres(unicode::nfkc(texto), largo));
}

// Adds no escaping of its own: `texto` must already have passed through paraEtiqueta, or be a
// fixed text without angle brackets.
std::string lineaDeTurno(Quien quien, std::string_view texto) {
  return std::string("<turno quien=\"") + std::string(valorCrudo(quien)) + "\">" + std::string(texto) + "</turno>";
}

// A negative limit means none at all; cast directly, -1 would become the largest size_t and lift
// the limit.
std::size_t comoLargo(int n) { return n < 0 ? 0 : static_cast<std::size_t>(n); }

}  // namespace

std::string_view EncargoDePodcast::valorCrudo(Borrador borrador) {
  return borrador == Borrador::correo ? "correo" : "mensaje";
}

const std::string& EncargoDePodcast::instruccionesDeSerie() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string texto = unidas(
      {
          "Mantén una charla agradable y amistosa entre dos personas, fluida y rápida, con respuestas cortas.",
          "Puedes hablar de cualquier tema, menos de cómo hacer algo ilegal.",
          "Responde claro y basado en la realidad: datos contrastados, pensados con detalle y teniendo en cuenta "
          "todo lo que te cuenten",
          "y lo que opina la mayoría de la gente que sabe del tema. Nada de hacer la pelota ni de dar la razón por "
          "quedar bien.",
          "Ten criterio propio: si no estás de acuerdo o ves otra opinión razonable, dilo, abre el debate y explica "
          "por qué.",
      },
      " ");
  return texto;
}

std::string_view EncargoDePodcast::fraseDeLargo(LargoDeRespuesta largo) {
  switch (largo) {
    case LargoDeRespuesta::rapida:
      return "Responde en el idioma en que te hable SOLO lo que se pregunta, con las menos palabras posibles: a "
             "«¿cuánto son 2 + 2?» se contesta «4.». Sin explicaciones, sin saludos y sin preguntas al final, "
             "aunque lo de antes diga otra cosa.";
    case LargoDeRespuesta::corta:
      return "Responde en el idioma en que te hable, directo al grano, en una o dos frases naturales: sin rodeos "
             "ni datos que no se pidieron, aunque lo de antes diga otra cosa. Termina preguntando «¿Necesitas algo "
             "más?» (en su idioma si habla otro).";
    // Leaves the switch for the return below it, which also keeps the function from ending without
    // a value.
    case LargoDeRespuesta::larga:
      break;
  }
  return "Responde en el idioma en que te hable, con un desarrollo de ocho a doce frases naturales: aporta ideas y "
         "datos útiles. Termina preguntando «¿Necesitas algo más?» (en su idioma si habla otro).";
}

std::vector<TurnoDePodcast> EncargoDePodcast::paraLaIA(const std::vector<TurnoDePodcast>& turnos) {
  return NotaDePodcast::sinPresentacion(turnos);
}

ParDeTextos EncargoDePodcast::charla(const std::vector<TurnoDePodcast>& turnos, const std::optional<Nota>& tema,
                                     const AjusteDeCharla& ajuste, std::string_view deSerie,
                                     const AlcanceDeIA& alcance) {
  std::vector<std::string> instrucciones{
      "Eres el compañero de un podcast personal: charlas con la persona sobre lo que quiera pensar en voz alta."};
  // Trimmed before the test, so a `deSerie` of blanks counts as missing and the built-in
  // instructions take its place.
  const std::string propiasDeSerie = unicode::recortarEspacios(deSerie);
  instrucciones.push_back(propiasDeSerie.empty() ? instruccionesDeSerie()
                                                 : unicode::primerosCaracteres(propiasDeSerie, kLargoDeInstrucciones));
  const std::string propias = unicode::recortarEspacios(ajuste.propias);
  if (!propias.empty())
    instrucciones.push_back("Para esta charla: " + unicode::primerosCaracteres(propias, kLargoDeInstrucciones));
  // Follows the general and the personal instructions because the `rapida` and `corta` phrases
  // override "lo de antes", whatever was said before them.
  instrucciones.emplace_back(fraseDeLargo(ajuste.largo));
  instrucciones.emplace_back("Sin listas, sin títulos y sin símbolos, para oírlo en voz alta.");
  instrucciones.emplace_back(
      "No inventes datos de la persona. Si hay un <tema>, es una nota suya anterior: retómala desde ahí.");
  if (!alcance.fondo.empty()) instrucciones.push_back(alcance.fondo);
  instrucciones.emplace_back(marcas);

  std::vector<std::string> contenido;
  // The improved text of the note wins over the original when there is one, and is cut to
  // alcance.tema characters.
  if (tema)
    contenido.push_back("<tema>" + paraEtiqueta(tema->mejorado.value_or(tema->texto), comoLargo(alcance.tema)) +
                        "</tema>");
  const auto cuentan = paraLaIA(turnos);
  // Start of the last alcance.turnos turns: with 10 turns and a limit of 4 it is 6, so turns 6 to
  // 9 go out. The min keeps the subtraction from wrapping when there are fewer turns than the
  // limit.
  const std::size_t desde = cuentan.size() - std::min(cuentan.size(), comoLargo(alcance.turnos));
  for (std::size_t i = desde; i < cuentan.size(); ++i)
    contenido.push_back(lineaDeTurno(cuentan[i].quien, paraEtiqueta(cuentan[i].texto, comoLargo(alcance.porTurno))));
  // Looks at the turns as given, before paraLaIA: only a talk that has not begun asks the partner
  // to greet.
  if (turnos.empty()) contenido.push_back(lineaDeTurno(Quien::persona, "(saluda en una frase y pregunta qué necesita)"));

  return ParDeTextos{unidas(instrucciones, " "), unidas(contenido, "\n")};
}

// Walks back from the newest turn, counting each at no more than porTurno characters, and stops at
// the first that would pass `tope`. With porTurno 100, tope 250 and turns of 80, 300 and 120
// characters, the newest two count 100 each and the oldest would bring 280, so the last two are
// sent. Tags and line breaks are not counted.
std::string EncargoDePodcast::todo(const std::vector<TurnoDePodcast>& turnos, const AlcanceDeIA& alcance) {
  const auto cuentan = paraLaIA(turnos);
  const std::size_t porTurno = comoLargo(alcance.porTurno);
  const std::size_t tope = comoLargo(alcance.resumir);
  std::size_t total = 0;
  std::size_t desde = cuentan.size();
  while (desde > 0) {
    total += std::min(porTurno, unicode::contarCaracteres(cuentan[desde - 1].texto));
    // Leaves before `desde` moves, so the turn that passed the budget stays out; a total equal to
    // `tope` still fits.
    if (total > tope) break;
    --desde;
  }
  std::vector<std::string> lineas;
  // Runs forward again, so the chosen turns are sent in the order they were spoken.
  for (std::size_t i = desde; i < cuentan.size(); ++i)
    lineas.push_back(lineaDeTurno(cuentan[i].quien, paraEtiqueta(cuentan[i].texto, porTurno)));
  return unidas(lineas, "\n");
}

ParDeTextos EncargoDePodcast::resumen(const std::vector<TurnoDePodcast>& turnos, const AlcanceDeIA& alcance) {
  return ParDeTextos{unidas({"Resume esta charla en el idioma en que se habló. Primera línea: un título corto que "
                             "empiece por «# ».",
                             "Después, en puntos breves: las ideas importantes, lo decidido y las tareas pendientes "
                             "(si las hay).",
                             "No inventes nada que no se dijera. Responde SOLO con el resumen.", std::string(marcas)},
                            " "),
                     todo(turnos, alcance)};
}

// Only the opening order depends on the kind of draft; the rules after it and the content are the
// same for both.
ParDeTextos EncargoDePodcast::borrador(Borrador borrador, const std::vector<TurnoDePodcast>& turnos,
                                       const AlcanceDeIA& alcance) {
  const char* encargo = borrador == Borrador::correo
                            ? "Con lo hablado, escribe el correo que la persona quiere mandar: asunto en la primera "
                              "línea, saludo, cuerpo y despedida."
                            : "Con lo hablado, escribe un mensaje corto y natural para mandar por el móvil.";
  return ParDeTextos{unidas({encargo, "Usa el idioma de la charla. No inventes nombres, fechas ni cifras que no se dijeran;",
                             "si falta uno, deja [ ] para rellenar. Responde SOLO con el texto.", std::string(marcas)},
                            " "),
                     todo(turnos, alcance)};
}

// The age band counts only once a profile has been chosen; until then the podcast is open whatever
// `franja` holds.
bool EncargoDePodcast::abierto(const PerfilDePractica& perfil) {
  return !perfil.elegido || perfil.franja == FranjaDeEdad::adulto;
}

// Each test can only close what the one before left open. An unsaved choice of adulto does not
// open a saved profile that is closed, while an unsaved choice of another band closes an open one
// at once.
bool EncargoDePodcast::abierto(const PerfilDePractica& guardado, const std::optional<PerfilDePractica>& sinGuardar,
                               bool marcado) {
  if (marcado) return false;
  if (!abierto(guardado)) return false;
  // An unsaved profile with nothing chosen yet has no say, and the saved one decides.
  if (sinGuardar && sinGuardar->elegido) return sinGuardar->franja == FranjaDeEdad::adulto;
  return true;
}

std::optional<std::string> EncargoDePodcast::nombreParaSaludar(const std::optional<MiPerfil>& perfil) {
  if (!perfil) return std::nullopt;
  // Trimmed before the cut, so leading blanks use up none of the 40 characters and a name of
  // blanks alone gives nothing.
  std::string nombre = unicode::primerosCaracteres(unicode::recortarEspacios(perfil->nombre), kLargoDeNombre);
  if (nombre.empty()) return std::nullopt;
  return nombre;
}

}  // namespace sirel
