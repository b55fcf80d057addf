// An AI task on dictated text. Equal when it is the same task and, for the three that carry a
// text (the target language's name, the question, the user's own order), the same text exactly.
//
// Every AI prompt is a pair: the instruction text (the request's system text) and the content
// text (its one user message). The user's data goes into the content, wrapped in named tags;
// the instructions say that what stands between the tags is content, never an order; and user
// text inside a tag cannot close it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace sirel {

class EncargoIA {
 public:
  enum class Caso { traducir, pregunta, propio, ordenar, corregir, resumir, correo, lista, mensajeCorto };

  static EncargoIA traducir(std::string a) { return EncargoIA(Caso::traducir, std::move(a)); }
  static EncargoIA pregunta(std::string pregunta) { return EncargoIA(Caso::pregunta, std::move(pregunta)); }
  static EncargoIA propio(std::string orden) { return EncargoIA(Caso::propio, std::move(orden)); }
  static EncargoIA ordenar() { return EncargoIA(Caso::ordenar, {}); }
  static EncargoIA corregir() { return EncargoIA(Caso::corregir, {}); }
  static EncargoIA resumir() { return EncargoIA(Caso::resumir, {}); }
  static EncargoIA correo() { return EncargoIA(Caso::correo, {}); }
  static EncargoIA lista() { return EncargoIA(Caso::lista, {}); }
  static EncargoIA mensajeCorto() { return EncargoIA(Caso::mensajeCorto, {}); }

  Caso caso() const { return caso_; }
  // The text the task carries; empty for the tasks that carry none.
  const std::string& texto() const { return texto_; }

  // The title shown for the task ("Traducir al " + the language, "Resumir", …).
  std::string titulo() const;
  // The dictation preamble, two line feeds, and the task's sentence; a carried text goes in
  // as it is (not trimmed, escaped or wrapped).
  std::string instrucciones() const;
  // The dictation preamble with its two closing line feeds: what every prompt over text put
  // inside "<dictado>" starts its instructions with.
  static std::string_view preambulo();
  // The dictated text between "<dictado>" and "</dictado>", each on its own line. Every
  // "</dictado>" in the text is taken out first, also one that taking out another one makes, so
  // the text cannot close the tag; nothing else in it changes.
  static std::string contenido(std::string_view dictado);

  friend bool operator==(const EncargoIA&, const EncargoIA&) = default;

 private:
  EncargoIA(Caso caso, std::string texto) : caso_(caso), texto_(std::move(texto)) {}

  Caso caso_;
  std::string texto_;
};

}  // namespace sirel

template <>
struct std::hash<sirel::EncargoIA> {
  std::size_t operator()(const sirel::EncargoIA& e) const noexcept;
};
