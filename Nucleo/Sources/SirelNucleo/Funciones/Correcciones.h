// Learning from the user's hand corrections of dictated text: the short replacements between
// the recognised and the corrected text (Correcciones), counted across corrections and proposed
// once seen twice (Aprendizaje); an accepted one becomes another heard form of the written word
// in the user's vocabulary, a rejected one is never proposed again. Also the project's one word
// diff (Correcciones::bloques). Pure value code; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Funciones/Vocabulario.h"

namespace sirel {

namespace Correcciones {

// The sightings at which a replacement is proposed.
inline constexpr std::int64_t veces = 2;
// The largest product of the two word counts that is diffed: it bounds the diff's table.
inline constexpr std::uint64_t maximoDePares = 4'000'000;

// One learnable replacement: the words as recognised and as the user wrote them, each joined
// by single spaces.
struct Cambio {
  std::string oido;
  std::string escrito;
  friend bool operator==(const Cambio&, const Cambio&) = default;

  // {"oido", "escrito"}, both required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("cambio", campo("oido", &Cambio::oido), campo("escrito", &Cambio::escrito));
  }
};

// One block of a word diff: at position `inicio` of the old list, `quitadas` (old words) give
// way to `puestas` (new words); either may be empty.
struct Bloque {
  std::size_t inicio = 0;
  std::vector<std::string> quitadas;
  std::vector<std::string> puestas;
};

// The learnable replacements from the recognised text `antes` to the corrected `despues`, in
// text order, repeats kept: blocks of one to three words on both sides, not a change of accents
// alone, nor of capitals alone at the start of the text or of a sentence, nor a replacement
// without letters. Texts whose word counts multiply to more than maximoDePares give none.
std::vector<Cambio> cambios(std::string_view antes, std::string_view despues);

// The longest-common-subsequence diff of `viejas` into `nuevas` on exact equality: one block
// after every matched word plus the one at the start, removals before insertions on a tie.
// Memory is one bit per pair of words; lists whose lengths multiply to more than
// maximoDePares are not searched for common words and give one block replacing all of
// `viejas` by all of `nuevas`.
std::vector<Bloque> bloques(const std::vector<std::string>& viejas, const std::vector<std::string>& nuevas);

// The learnable replacement of one block, judged with the untrimmed recognised words `oidas`.
std::optional<Cambio> cambio(const std::vector<std::string>& oidas, std::size_t inicio,
                             const std::vector<std::string>& quitadas, const std::vector<std::string>& puestas);

}  // namespace Correcciones

// How often each replacement was seen since it was last accepted or rejected, and the ones the
// user rejected. Kept in the caller's sealed file (almacen).
struct Aprendizaje {
  // By counting key (clave).
  std::map<std::string, std::int64_t> cuentas;
  // Counting keys in the order of rejection, without repeats.
  std::vector<std::string> rechazadas;

  // `oido` in small letters, U+0001, then `escrito` as it is.
  static std::string clave(const Correcciones::Cambio& cambio);

  // Counts every replacement of `vistos` and gives those to propose now, each once, in the
  // order first proposed: seen at least `veces` times, not rejected, and not already what the
  // vocabulary makes of the heard words.
  std::vector<Correcciones::Cambio> anotar(const std::vector<Correcciones::Cambio>& vistos,
                                           const Vocabulario& vocabulario);
  // Forgets the count and never proposes it again.
  void rechazar(const Correcciones::Cambio& cambio);
  // Forgets the count and teaches the vocabulary: the heard words join the first term written
  // exactly so (unless it has them already), or a new term is added.
  void aceptar(const Correcciones::Cambio& cambio, Vocabulario& vocabulario);

  // The sealed file "correcciones.sirel" in `carpeta`, under the caller's `cifrado`.
  static FicheroCifrado<Aprendizaje> almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado);

  friend bool operator==(const Aprendizaje&, const Aprendizaje&) = default;

  // {"cuentas", "rechazadas"}, both required.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("aprendizaje", campo("cuentas", &Aprendizaje::cuentas),
                                      campo("rechazadas", &Aprendizaje::rechazadas));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Correcciones::Cambio> : plataforma::json::HashPorCampos<sirel::Correcciones::Cambio> {};
