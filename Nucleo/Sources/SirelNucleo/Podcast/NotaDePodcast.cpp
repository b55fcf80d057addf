/*
 * Turns the turns of a talk into notes, and draws titles and one-line previews from them. Both
 * note builders take their transcript from transcripcion: nota puts a summary above it and takes
 * the title from that summary, while charla takes the title from the person's first turn and keeps
 * the turns and settings beside the text. resumen starts from sinPresentacion, so a preview leaves
 * out the partner's greeting. Nothing is kept between calls.
 */
#include "SirelNucleo/Podcast/NotaDePodcast.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

namespace unicode = plataforma::texto;
using Quien = TurnoDePodcast::Quien;

constexpr std::size_t kLargoDeTitulo = 80;

// Without "#", "*", spaces and tabs at either end; line breaks stay.
std::string sinMarcasDeTitulo(std::string texto) {
  // Blanks and marks can be nested, so both trims repeat until a pass changes nothing: "##
  // **Plan** " becomes " **Plan" after the first pass, "Plan" after the second, and the third
  // returns it. Each pass that goes on has shortened the text, so the loop ends.
  for (;;) {
    const std::size_t antes = texto.size();
    texto = unicode::recortarBlancos(texto);
    const std::size_t desde = texto.find_first_not_of("#*");
    // Reached when the text is empty or holds nothing but marks; the substr below needs a kept
    // character.
    if (desde == std::string::npos) return {};
    texto = texto.substr(desde, texto.find_last_not_of("#*") + 1 - desde);
    if (texto.size() == antes) return texto;
  }
}

}  // namespace

std::string NotaDePodcast::transcripcion(const std::vector<TurnoDePodcast>& turnos) {
  std::string texto;
  for (std::size_t i = 0; i < turnos.size(); ++i) {
    const TurnoDePodcast& turno = turnos[i];
    if (i > 0) texto += '\n';
    texto += turno.quien == Quien::persona ? "\u2014 " : "\u00B7 ";
    texto += turno.texto;
  }
  return texto;
}

Nota NotaDePodcast::nota(std::string_view resumen, const std::vector<TurnoDePodcast>& turnos,
                         plataforma::tiempo::Fecha fecha) {
  Nota n;
  n.id = plataforma::base::Uuid::nuevo();
  n.fecha = fecha;
  n.texto = std::string(resumen) + "\n\n" + transcripcion(turnos);
  n.origen = Nota::Origen::conversacion;
  n.titulo = titulo(resumen);
  return n;
}

Nota NotaDePodcast::charla(const std::vector<TurnoDePodcast>& turnos, const AjusteDeCharla& ajuste,
                           const plataforma::base::Uuid& id, plataforma::tiempo::Fecha fecha) {
  Nota n;
  n.id = id;
  n.fecha = fecha;
  n.texto = transcripcion(turnos);
  n.origen = Nota::Origen::aparato;
  const auto primera =
      std::find_if(turnos.begin(), turnos.end(), [](const TurnoDePodcast& t) { return t.quien == Quien::persona; });
  // Only this first turn is considered: when its text is empty, a later turn of the person does
  // not supply the title.
  if (primera != turnos.end() && !primera->texto.empty())
    n.titulo = unicode::primerosCaracteres(primera->texto, kLargoDeTitulo);
  n.charla = CharlaGuardada{turnos, ajuste};
  return n;
}

std::optional<std::string> NotaDePodcast::titulo(std::string_view texto) {
  // A line feed on its own is a character that ends a line; "\r\n" is one character that does not.
  std::size_t desde = 0;
  std::optional<std::string_view> linea;
  const auto caracteres = unicode::caracteres(texto);
  // The extra round at i == size closes a last line that has no line feed. In "\nPlan\nfin" the
  // first feed gives an empty line and moves desde to 1, and the second gives "Plan" and stops the
  // loop.
  for (std::size_t i = 0; i <= caracteres.size() && !linea; ++i) {
    const bool fin = i == caracteres.size();
    if (!fin && caracteres[i].en(texto) != "\n") continue;
    const std::size_t hasta = fin ? texto.size() : caracteres[i].inicio;
    if (hasta > desde) linea = texto.substr(desde, hasta - desde);
    if (!fin) desde = caracteres[i].fin;
  }
  if (!linea) return std::nullopt;
  std::string limpio = sinMarcasDeTitulo(std::string(*linea));
  // A first line made up only of marks, such as "***", gives no title; the lines after it are not
  // tried.
  if (limpio.empty()) return std::nullopt;
  return unicode::primerosCaracteres(limpio, kLargoDeTitulo);
}

std::vector<TurnoDePodcast> NotaDePodcast::sinPresentacion(const std::vector<TurnoDePodcast>& turnos) {
  const auto primera =
      std::find_if(turnos.begin(), turnos.end(), [](const TurnoDePodcast& t) { return t.quien == Quien::persona; });
  return std::vector<TurnoDePodcast>(primera, turnos.end());
}

std::string NotaDePodcast::resumen(const std::vector<TurnoDePodcast>& turnos) {
  const auto desdeLaPersona = sinPresentacion(turnos);
  std::string texto;
  // Starts at 1 to leave out the person's first turn, which charla uses as the title.
  for (std::size_t i = 1; i < desdeLaPersona.size(); ++i) {
    if (i > 1) texto += " \u00B7 ";
    texto += desdeLaPersona[i].texto;
  }
  return texto;
}

}  // namespace sirel
