// A practice talk with an AI that plays a language teacher: the turns, when a talk must stop,
// the teacher's prompt and the helper prompt that suggests an answer (each a pair of
// instruction and content texts), and the split of a teacher reply into a correction and the
// reply proper. The talk goes into the content inside <turno> tags in compatibility form, with
// the learner's personal data replaced and "<" and ">" made "‹" and "›", so that it can neither
// leak the data nor close a tag. Pure functions over the caller's values; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/IA/ParDeTextos.h"
#include "SirelNucleo/Practicar/PerfilDePractica.h"

namespace sirel {

// One turn of a practice talk. Equal when speaker and text are, whatever the ids and
// corrections. The speaker and the text are not changed once the turn is made.
struct TurnoDePractica {
  // Coded as its raw value: "persona" (the learner), "profesor" (the AI teacher).
  enum class Quien { persona, profesor };

  plataforma::base::Uuid id;
  Quien quien = Quien::persona;
  std::string texto;
  // The learner's sentence said correctly, as split off a teacher reply; never sent to the AI.
  std::optional<std::string> correccion;

  TurnoDePractica() = default;
  // A turn with a new random id.
  TurnoDePractica(Quien quien_, std::string texto_, std::optional<std::string> correccion_ = std::nullopt);

  friend bool operator==(const TurnoDePractica& a, const TurnoDePractica& b) {
    return a.quien == b.quien && a.texto == b.texto;
  }

  // {"id", "quien", "texto", "correccion"}: the first three required, "correccion" left out
  // when absent.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("turno", campo("id", &TurnoDePractica::id),
                                      campo("quien", &TurnoDePractica::quien), campo("texto", &TurnoDePractica::texto),
                                      campo("correccion", &TurnoDePractica::correccion));
  }
};

inline constexpr auto kCasosDeQuienDePractica = plataforma::json::casos<TurnoDePractica::Quien>(
    {{TurnoDePractica::Quien::persona, "persona"}, {TurnoDePractica::Quien::profesor, "profesor"}});
constexpr const auto& casosDe(TurnoDePractica::Quien) { return kCasosDeQuienDePractica; }

inline std::string_view valorCrudo(TurnoDePractica::Quien quien) { return kCasosDeQuienDePractica.crudo(quien); }
// Nothing for any text but the two raw values.
inline std::optional<TurnoDePractica::Quien> quienDePractica(std::string_view crudo) {
  return kCasosDeQuienDePractica.caso(crudo);
}

// The topic of a talk; coded as its raw value, which is also its id: "libre", "presentarte",
// "restaurante", "viaje", "compras", "tuDia", "aficiones" (the order of kTemasDeCharla).
enum class TemaDeCharla { libre, presentarte, restaurante, viaje, compras, tuDia, aficiones };

inline constexpr auto kCasosDeTema = plataforma::json::casos<TemaDeCharla>({{TemaDeCharla::libre, "libre"},
                                                                            {TemaDeCharla::presentarte, "presentarte"},
                                                                            {TemaDeCharla::restaurante, "restaurante"},
                                                                            {TemaDeCharla::viaje, "viaje"},
                                                                            {TemaDeCharla::compras, "compras"},
                                                                            {TemaDeCharla::tuDia, "tuDia"},
                                                                            {TemaDeCharla::aficiones, "aficiones"}});
constexpr const auto& casosDe(TemaDeCharla) { return kCasosDeTema; }

inline constexpr std::array<TemaDeCharla, 7> kTemasDeCharla = kCasosDeTema.todos();

inline std::string_view valorCrudo(TemaDeCharla tema) { return kCasosDeTema.crudo(tema); }
inline std::optional<TemaDeCharla> temaDeCharla(std::string_view crudo) { return kCasosDeTema.caso(crudo); }
// The topic line of the teacher's instructions (a fixed Spanish text, not translated).
std::string_view pautaParaIA(TemaDeCharla tema);

namespace CharlaDePractica {

// Why a talk stops: the learner wrote as many messages as one talk allows, or the day's minutes
// are used up.
enum class Motivo { turnos, tiempo };

// Asked before each message of the learner: `tiempo` when `minutosHoy` reached the day's
// minutes, else `turnos` when the learner's turns reached those of a talk, else nothing.
std::optional<Motivo> motivoParaParar(const std::vector<TurnoDePractica>& turnos, const LimitesDePractica& limites,
                                      std::int64_t minutosHoy);

// The message for the learner, in the user's language.
std::string aviso(Motivo motivo);

}  // namespace CharlaDePractica

namespace EncargoDePractica {

// The turns that go into the content, the newest.
inline constexpr std::size_t turnosEnElContenido = 8;

// The teacher's prompt: instructions worded from the profile's language, level and age band
// (with the minors' safety rules) and the topic; the content is the last turns, each with the
// learner's `nombresPropios` and other personal data replaced, or a line that asks the teacher
// to open the talk when there is none.
ParDeTextos charla(const PerfilDePractica& perfil, const std::vector<TurnoDePractica>& turnos,
                   const std::vector<std::string>& nombresPropios, TemaDeCharla tema);

// The prompt that asks for one short answer the learner could give now; the content is that
// of `charla` on the topic `libre`.
ParDeTextos ayuda(const PerfilDePractica& perfil, const std::vector<TurnoDePractica>& turnos,
                  const std::vector<std::string>& nombresPropios);

}  // namespace EncargoDePractica

namespace RespuestaDelProfesor {

// The mark the teacher is told to put before a correction (U+2714 HEAVY CHECK MARK).
inline constexpr std::string_view senal = "\u2714";

struct Partida {
  std::optional<std::string> correccion;
  std::string texto;

  friend bool operator==(const Partida&, const Partida&) = default;
};

// A reply whose first non-blank line starts with "✔", "✓" or "✅" (bold stars ignored) gives
// that line without the mark as the correction and the lines after it as the text; the
// correction stands for the text when nothing follows. Any other reply is all text, trimmed.
Partida partir(std::string_view respuesta);

}  // namespace RespuestaDelProfesor

}  // namespace sirel
