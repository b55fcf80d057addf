// The text of a dictation under construction, received one sentence at a time: each sentence
// is either a spoken edit command carried out on the text (delete the last sentence or word,
// undo, "cambia … por …") or new text, written with spoken punctuation and glued to what stands
// before it. The last 50 changes can be undone. A plain value owned by one caller; the command
// tables are built once, safely from any thread.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Texto/Signos.h"

namespace sirel {

enum class AccionDeEdicion { borrarFrase, borrarPalabra, deshacer };

// One command phrase: its folded words and what it does.
struct OrdenDeEdicion {
  std::vector<std::string> dicho;
  AccionDeEdicion accion;
};

namespace OrdenesDeEdicion {

// "borra", "borrar", "quita", "quitar", "elimina", "eliminar", in this order.
const std::vector<std::string>& verbosDeBorrar();
// "cambia", "cambiar", "sustituye", "sustituir", "reemplaza", "reemplazar".
const std::set<std::string, std::less<>>& verbosDeCambiar();
// The 28 command phrases: the delete phrases for "frase", then for "palabra", then the four
// undo phrases.
const std::vector<OrdenDeEdicion>& todas();

// For each delete verb in order, the phrases verb "la" "ultima" `objeto` and verb "ultima"
// `objeto`, all with `accion`.
std::vector<OrdenDeEdicion> borrar(std::string_view objeto, AccionDeEdicion accion);

// The action of the first phrase equal, word by word, to the whole sentence; or nothing.
std::optional<AccionDeEdicion> buscar(const std::vector<std::string>& normales);

// One way to read a replacement command: the folded words to find and the dictated words to put.
struct Sustitucion {
  std::vector<std::string> viejo;
  std::vector<std::string> nuevo;
  friend bool operator==(const Sustitucion&, const Sustitucion&) = default;
};

// When the sentence starts with a verb of changing, one reading for every "por" that leaves
// words on both sides, from the last "por" to the first; otherwise none.
std::vector<Sustitucion> cambios(const std::vector<std::string>& palabras, const std::vector<std::string>& normales);

}  // namespace OrdenesDeEdicion

class EditorPorVoz {
 public:
  // What one received sentence did.
  enum class Resultado { escrito, borradaFrase, borradaPalabra, cambiado, deshecho, nadaQueHacer };

  EditorPorVoz(std::string texto, Signos signos) : texto_(std::move(texto)), signos_(signos) {}

  const std::string& texto() const { return texto_; }

  // Carries out `frase` as a command when it is one, otherwise writes it. A command with
  // nothing to act on, or a sentence that gives no text, changes nothing (nadaQueHacer).
  Resultado recibir(std::string_view frase);

 private:
  // How many earlier texts can be brought back.
  static constexpr std::size_t maximoDeshacer = 50;

  Resultado aplicar(AccionDeEdicion accion);
  bool cambiar(const std::vector<std::string>& viejo, const std::vector<std::string>& nuevo);
  Resultado escribir(std::string_view frase);
  void cambiarTexto(std::string nuevo);

  // An earlier text: kept whole, or, after text was only added at the end, as the length of
  // the text that followed it (undo runs newest first, so that text is the current one again).
  struct Anterior {
    std::string texto;
    std::size_t largo = 0;
    bool esPrefijo = false;
  };
  void guardar(Anterior anterior);

  std::string texto_;
  std::deque<Anterior> anteriores_;  // oldest first
  Signos signos_;
};

}  // namespace sirel
