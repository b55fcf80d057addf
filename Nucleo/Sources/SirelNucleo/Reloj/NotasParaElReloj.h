// The notes and recordings exchanged with the watch: the packet of the newest notes the watch
// shows, and the description of a recording made on the watch, which travels as a dictionary
// of metadata and inside the name of its ".reloj" audio file. Dates travel as seconds since
// 1970; ids as UUID text (upper case when written). Nothing throws: readers give nothing, or
// skip entries, for what does not fit. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/propiedades/Propiedades.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Datos/Nota.h"

namespace sirel {

// A note as the watch shows it; identity is `id`.
struct NotaEnElReloj {
  plataforma::base::Uuid id;
  plataforma::tiempo::Fecha fecha;
  std::string texto;  // already chosen and cut by the sender

  friend bool operator==(const NotaEnElReloj&, const NotaEnElReloj&) = default;
};

struct NotasParaElReloj {
  static constexpr std::size_t cuantas = 10;         // most notes in one packet
  static constexpr std::size_t maximoLetras = 1500;  // most characters of a text before it is cut

  // {"notas": [{"id", "fecha", "texto"}, ...]}: the `cuantas` newest notes, newest first (equal
  // dates keep their order in `notas`), each with its improved text when it has one (even
  // empty), else its text, cut past `maximoLetras` user-perceived characters and ended by "…".
  static plataforma::propiedades::Diccionario empaquetar(const std::vector<Nota>& notas);
  // The notes of a packet in its order. Nothing when "notas" is missing or is not a list of
  // dictionaries; an entry without a UUID "id", a float "fecha" and a text "texto" is skipped.
  static std::vector<NotaEnElReloj> desempaquetar(const plataforma::propiedades::Diccionario& paquete);
};

// A recording made on the watch.
class GrabacionDelReloj {
 public:
  GrabacionDelReloj(plataforma::base::Uuid id, plataforma::tiempo::Fecha fecha, std::string idioma);
  // From {"id", "fecha", "idioma"}; nothing when one is missing, of another kind, the id is no
  // UUID, or the language is no usable name (see idiomaValido). Other keys are ignored.
  static std::optional<GrabacionDelReloj> desdeMetadatos(const plataforma::propiedades::Diccionario& metadatos);
  // From "<ID>_<seconds>_<language>.reloj"; nothing for a name outside that grammar (empty
  // pieces between "_" are dropped, and exactly three must remain) or with an unusable language.
  static std::optional<GrabacionDelReloj> desdeNombreDeFichero(std::string_view nombre);

  // A language the readers take: 1 to 35 of A-Z, a-z, 0-9, "-" and "_", so that a file name
  // made from it never holds a path separator or anything else.
  static bool idiomaValido(std::string_view idioma);

  const plataforma::base::Uuid& id() const { return id_; }
  plataforma::tiempo::Fecha fecha() const { return fecha_; }
  const std::string& idioma() const { return idioma_; }

  plataforma::propiedades::Diccionario metadatos() const;
  // "<ID>_<whole seconds since 1970, cut toward zero>_<idioma>.reloj"; a date whose seconds are
  // not finite or do not fit 64 bits is written 0.
  std::string nombreDeFichero() const;

  friend bool operator==(const GrabacionDelReloj&, const GrabacionDelReloj&) = default;

 private:
  plataforma::base::Uuid id_;
  plataforma::tiempo::Fecha fecha_;
  std::string idioma_;
};

}  // namespace sirel
