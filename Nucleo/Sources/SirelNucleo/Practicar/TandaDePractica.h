// A batch of sentences to read aloud, one at a time: the current position and the best score of
// each sentence, from which the average, the sentences said well and those still to work on
// follow. A plain value the caller keeps and mutates; no thread of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sirel {

struct TandaDePractica {
  // The score from which a sentence counts as said well, as in Pronunciacion::veredicto.
  static constexpr int bien = 90;

  std::vector<std::string> frases;        // in order
  std::int64_t actual = 0;                // the current sentence, from 0
  std::vector<std::optional<int>> notas;  // best score of each sentence; nothing while unscored

  TandaDePractica() = default;
  // At the first sentence, none scored.
  explicit TandaDePractica(std::vector<std::string> frases);

  // The current sentence; nothing when `actual` is outside the list.
  std::optional<std::string> frase() const;
  // `actual` is at or past the last sentence (so an empty batch is at its last).
  bool esLaUltima() const;
  // The batch has sentences and every one of them has a score.
  bool terminada() const;

  // Records `puntos`, clamped to 0…100, for the current sentence unless it holds a higher score
  // already; nothing when `actual` is not a position of `notas`.
  void apuntar(std::int64_t puntos);
  // Move within 0…last sentence (0 for an empty batch), never wrapping around.
  void siguiente();
  void anterior();
  void ir(std::int64_t posicion);

  // The recorded scores' average, truncated; nothing when none is recorded.
  std::optional<int> media() const;
  // The sentences scored `bien` or more.
  std::int64_t dichasBien() const;
  // The sentences still to work on, in order: unscored or scored below `bien`.
  std::vector<std::string> dificiles() const;

  friend bool operator==(const TandaDePractica&, const TandaDePractica&) = default;
};

}  // namespace sirel
