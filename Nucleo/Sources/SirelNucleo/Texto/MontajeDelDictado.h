// One dictation turned into a note's text: every recognised phrase goes through the user's
// vocabulary, is cut into sentences, and each sentence reaches the voice editor by itself (so a
// spoken edit command works when it forms a whole sentence, also inside a longer phrase). The
// finished text is offered to the templates and, when no template is named and the text is
// short, to the reminder interpreter. Pure apart from the clock; never fails. Every call starts
// from an empty editor: nothing carries from one call to the next.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/Avisos/Aviso.h"
#include "SirelNucleo/Funciones/Plantillas/Plantillas.h"
#include "SirelNucleo/Funciones/Segmento.h"
#include "SirelNucleo/Funciones/Vocabulario.h"
#include "SirelNucleo/Texto/EditorPorVoz.h"
#include "SirelNucleo/Texto/Signos.h"

namespace sirel {

// The result of one assembly: the note's text (the rendered template when one was named), and
// at most one of the template's result and a recognised reminder.
struct DictadoMontado {
  std::string texto;
  std::optional<ResultadoPlantilla> plantilla;
  std::optional<Aviso> aviso;

  friend bool operator==(const DictadoMontado&, const DictadoMontado&) = default;
};

class MontajeDelDictado {
 public:
  using Reloj = std::function<plataforma::tiempo::Fecha()>;

  // `reloj` may be called from any thread: once per montar, and as often as the reminder
  // interpreter needs.
  MontajeDelDictado(Vocabulario vocabulario, Plantillas plantillas, Signos signos, plataforma::tiempo::Zona zona,
                    Reloj reloj);

  const Vocabulario& vocabulario() const { return vocabulario_; }
  const Plantillas& plantillas() const { return plantillas_; }
  const Signos& signos() const { return signos_; }

  // The final phrases of one dictation, in the order spoken. The clock is read once, for the
  // date a template writes. A template named at the start of the whole text wins; otherwise a
  // short text (esCorto) is asked for a reminder. The text is the assembled one also then.
  DictadoMontado montar(const std::vector<std::string>& frases) const;
  // With `plantilla` the phrases are rendered through it (a template named in the speech is only
  // cut off the front, never used), and no reminder is looked for; without one, montar(frases).
  DictadoMontado montar(const std::vector<std::string>& frases, const std::optional<Plantilla>& plantilla) const;

  // The live text while the user speaks: the final phrases as montar assembles them, then the
  // provisional phrase (unless blank after trimming spaces and tabs) handed to the editor whole,
  // so a provisional edit command shows carried out. No template or reminder is looked for.
  std::string enVivo(const std::vector<std::string>& finales, std::string_view provisional) const;

  // The same segments, times untouched, each text with the vocabulary replaced and spoken
  // punctuation applied (no edit commands, no undo). A text may become empty.
  std::vector<Segmento> segmentos(const std::vector<Segmento>& segmentos) const;

  // At most 30 words and at most 2 sentences.
  static bool esCorto(std::string_view texto);

  // The editor after all phrases, each with the vocabulary replaced and handed in sentence by
  // sentence; untouched (empty) without phrases.
  EditorPorVoz editor(const std::vector<std::string>& frases) const;

 private:
  // `texto` with the vocabulary replaced, as Vocabulario::reemplazar with its map.
  std::string corregido(std::string_view texto) const;

  Vocabulario vocabulario_;
  // The vocabulary never changes, so its map is built once, with every start of a key: a word
  // that starts none starts no replacement.
  Vocabulario::Claves claves_;
  std::unordered_set<std::string> comienzosDeClave_;
  Plantillas plantillas_;
  Signos signos_;
  Reloj reloj_;
  plataforma::tiempo::Zona zona_;
};

// Captions: the tail of a text that fits one line.
namespace Subtitulos {

// `texto` trimmed of white space and line breaks; when longer than `maximo` characters, its
// longest tail that starts a word and has at most `maximo` characters; when none fits, the last
// word alone (however long); when there is no word, the trimmed text.
std::string cola(std::string_view texto, std::int64_t maximo);

// The indexes of the user-perceived characters that start a word: not white space, and first
// or after white space.
std::vector<std::size_t> comienzosDePalabra(std::string_view texto);

}  // namespace Subtitulos

}  // namespace sirel
