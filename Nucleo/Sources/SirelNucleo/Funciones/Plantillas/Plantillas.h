// The templates a dictation can name: the user's own, then the built-in ones that none of them
// replaces. A dictation names one by starting with a prefix ("modo", "plantilla de", "en
// modo", …) and one of its spoken names ("Modo correo. Hola Marta…"); names and prefixes are
// compared as folded words, so case, accents and punctuation between words do not matter.
//
// The user's own templates are kept by the caller as one JSON array in the sealed file
// "plantillas.sirel" (almacen). A value without cache: everything is worked out afresh on each
// call; pure functions of the set and their arguments, any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Funciones/Plantillas/Plantilla.h"
#include "SirelNucleo/IA/EncargoIA.h"

namespace sirel {

// A dictation rendered through a template.
struct ResultadoPlantilla {
  Plantilla plantilla;
  // What was dictated after the template's spoken name.
  std::string dictado;
  // The rendered text, the note's text.
  std::string texto;
  // EncargoIA::propio with the template's instruction, when it has one.
  std::optional<EncargoIA> encargo;

  friend bool operator==(const ResultadoPlantilla&, const ResultadoPlantilla&) = default;
};

// A template named at the start of a text, and the text after its name.
struct PlantillaDetectada {
  Plantilla plantilla;
  std::string resto;
  friend bool operator==(const PlantillaDetectada&, const PlantillaDetectada&) = default;
};

struct Plantillas {
  // One spoken name of a template, as folded words.
  struct Nombre {
    Plantilla plantilla;
    std::vector<std::string> palabras;
  };

  // The user's own templates, in the user's order (copies that replace a built-in among them).
  std::vector<Plantilla> propias;

  // The account of the key of the store's file in the key store.
  static constexpr const char* nombreDeLlave = "plantillas";

  // The words that announce a template, in the order tried: "modo de", "plantilla de", "en
  // modo", "modo", "plantilla".
  static const std::vector<std::vector<std::string_view>>& prefijos();

  // `propias`, then the built-in templates that none of them replaces.
  std::vector<Plantilla> todas() const;

  // Every spoken name of every template (nombre, then otrosNombres), as folded words, those
  // without words dropped, the longest first (in template order among equals).
  std::vector<Nombre> nombres() const;

  // The template named at the very start of `texto` (a prefix right at the start, a name right
  // after it), with the rest of the text after the name without its leading white space and
  // punctuation; nothing when no template is named.
  std::optional<PlantillaDetectada> detectar(std::string_view texto) const;

  // The dictation rendered through the template it names, dated with the day of `ahora` in
  // `zona`; nothing when it names none.
  std::optional<ResultadoPlantilla> aplicar(std::string_view texto, plataforma::tiempo::Fecha ahora,
                                            const plataforma::tiempo::Zona& zona) const;

  // The first template with a spoken name equal to `nombre` (without one leading prefix), word
  // for word; nothing otherwise.
  std::optional<Plantilla> buscar(std::string_view nombre) const;

  // One `nombre` per distinct spoken name, as written, in template order.
  std::vector<std::string> nombresPedibles() const;

  // `texto` from its first character that is neither white space (line breaks included) nor
  // punctuation; symbols such as "$" or emoji stop the skipping.
  static std::string sinSignosDelante(std::string_view texto);

  // The sealed file of the user's own templates: "plantillas.sirel" in `carpeta`. Reading and
  // writing fail as FicheroCifrado says; an absent file reads as nothing.
  static FicheroCifrado<std::vector<Plantilla>> almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado);
  // The same under the key kept in `llaves` under nombreDeLlave, made and stored on first use.
  // Throws what the key store throws, and Fallo<ErrorCifrado> for a stored key that is not 32
  // bytes.
  static FicheroCifrado<std::vector<Plantilla>> almacen(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);
};

}  // namespace sirel
