/*
 * Holds the built-in templates, decides which of them a user's copies replace, and reads and
 * writes the body as JSON. The link between a copy and its built-in is the name:
 * `copiaParaCambiar` records it, `cambiada` looks for it, and the filtering `deSerie` hides the
 * built-ins for which a match exists. `tituloCon` fills in the date both for the rendered text and
 * for the one-line `resumen`. The JSON functions share one table of case names, indexed by the
 * enum's value.
 */
#include "SirelNucleo/Funciones/Plantillas/Plantilla.h"

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

// Must keep the order of `Cuerpo::Caso`, because both JSON functions convert between index and
// case with a cast. The names are also the stored member names, so changing one makes existing
// documents unreadable.
constexpr const char* kCasos[] = {"parrafos", "lista", "campos"};

// Gives the template a fresh id; `reemplaza` stays absent, as a built-in replaces nothing.
Plantilla deSerieNueva(std::string nombre, std::vector<std::string> otrosNombres, std::optional<std::string> titulo,
                       std::optional<std::string> saludo, std::optional<std::string> despedida,
                       Plantilla::Cuerpo cuerpo, std::string encargoIA) {
  return Plantilla{plataforma::base::Uuid::nuevo(), std::move(nombre), std::move(otrosNombres), std::move(titulo),
                   std::move(saludo),        std::move(despedida), std::move(cuerpo),     std::move(encargoIA)};
}

}  // namespace

// The names here are what users' copies keep in `reemplaza`, so renaming a template detaches the
// copies already stored and the built-in shows up again beside them.
const std::vector<Plantilla>& Plantilla::deSerie() {
  static const std::vector<Plantilla> lista = {
      deSerieNueva("parte de trabajo", {"parte"}, "Parte de trabajo \u2014 {fecha}", std::nullopt, std::nullopt,
                   Cuerpo::campos({"Cliente", "Dirección", "Trabajo", "Material", "Horas"}),
                   "Ordénalo como un parte de trabajo con los campos Cliente, Dirección, Trabajo, Material y Horas."),
      deSerieNueva("correo", {"correo electronico", "email", "mail"}, std::nullopt, "Hola:", "Un saludo.",
                   Cuerpo::parrafos(), "Conviértelo en un correo electrónico educado, con saludo, cuerpo y despedida."),
      deSerieNueva("acta", {"reunion"}, "Acta \u2014 {fecha}", std::nullopt, std::nullopt,
                   Cuerpo::campos({"Asistentes", "Temas", "Acuerdos", "Tareas"}),
                   "Ordénalo como el acta de una reunión: asistentes, temas, acuerdos y tareas con responsable y fecha."),
      deSerieNueva("lista", {"lista de la compra"}, std::nullopt, std::nullopt, std::nullopt, Cuerpo::lista(),
                   "Conviértelo en una lista de puntos breves."),
  };
  return lista;
}

std::vector<Plantilla> Plantilla::deSerie(const std::vector<Plantilla>& propias) {
  std::vector<Plantilla> quedan;
  // The range calls the overload without arguments; the loop variable of the same name comes into
  // scope only in the body.
  for (const Plantilla& deSerie : deSerie()) {
    if (!cambiada(deSerie, propias)) quedan.push_back(deSerie);
  }
  return quedan;
}

Plantilla Plantilla::copiaParaCambiar(const Plantilla& plantilla) {
  Plantilla copia = plantilla;
  copia.id = plataforma::base::Uuid::nuevo();
  // Takes the name at the moment of copying, so the user can rename the copy and it still replaces
  // the original. A `reemplaza` that the argument already had is overwritten.
  copia.reemplaza = plantilla.nombre;
  return copia;
}

// Matches by name because a built-in's id does not outlast the run. When several copies replace
// the same one, the earliest in `propias` wins, and a copy of it is returned.
std::optional<Plantilla> Plantilla::cambiada(const Plantilla& deSerie, const std::vector<Plantilla>& propias) {
  for (const Plantilla& propia : propias) {
    if (propia.reemplaza && *propia.reemplaza == deSerie.nombre) return propia;
  }
  return std::nullopt;
}

std::optional<std::string> Plantilla::tituloCon(std::string_view fecha) const {
  if (!titulo) return std::nullopt;
  constexpr std::string_view kMarca = "{fecha}";
  std::string texto = *titulo;
  // The search resumes after the inserted text, so a `fecha` that itself held the mark would not
  // be expanded again and the loop ends. In "Acta — {fecha}" the mark starts at byte 9; with a
  // 7-byte date the next search starts at 16.
  for (std::size_t i = texto.find(kMarca); i != std::string::npos; i = texto.find(kMarca, i + fecha.size())) {
    texto.replace(i, kMarca.size(), fecha);
  }
  return texto;
}

// The built-in "acta" reads "«Acta — (fecha)» · Asistentes · Temas · Acuerdos · Tareas"; "correo"
// has no title and gives only "Con saludo y despedida".
std::string Plantilla::resumen() const {
  std::string descripcion;
  switch (cuerpo.caso()) {
    case Cuerpo::Caso::campos:
      for (const std::string& campo : cuerpo.nombres()) {
        if (!descripcion.empty()) descripcion += " \u00B7 ";
        descripcion += campo;
      }
      break;
    case Cuerpo::Caso::lista: descripcion = "Un punto por cosa"; break;
    case Cuerpo::Caso::parrafos: descripcion = saludo ? "Con saludo y despedida" : "Texto tal cual"; break;
  }
  // "(fecha)" holds no blanks, so trimming before or after the replacement is the same.
  const std::string limpio = plataforma::texto::recortarBlancos(tituloCon("(fecha)").value_or(""));
  // A title made only of blanks is treated like a missing one, which avoids empty quotation marks.
  if (limpio.empty()) return descripcion;
  return "\u00AB" + limpio + "\u00BB \u00B7 " + descripcion;
}

void to_json(plataforma::json::Json& j, const Plantilla::Cuerpo& c) {
  j = plataforma::json::Json::object();
  plataforma::json::Json valor = plataforma::json::Json::object();
  // Only `campos` carries data; the other two write an empty object, so the member's name alone
  // tells the case.
  if (c.caso() == Plantilla::Cuerpo::Caso::campos) valor["_0"] = c.nombres();
  j[kCasos[static_cast<int>(c.caso())]] = std::move(valor);
}

// `c` is assigned only in the final switch, once the checks have passed, so a failed read leaves
// it as it was.
void from_json(const plataforma::json::Json& j, Plantilla::Cuerpo& c) {
  if (!j.is_object()) plataforma::json::fallarTipo("cuerpo", "un objeto");
  int hallados = 0;
  int caso = 0;
  // Counts the known members instead of stopping at the first, so that a body with both "lista"
  // and "campos" is refused and not read as one of them. The limit is the length of `kCasos`.
  for (int i = 0; i < 3; ++i) {
    if (j.contains(kCasos[i])) {
      ++hallados;
      caso = i;
    }
  }
  if (hallados != 1) {
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "el cuerpo debe tener uno solo de parrafos, lista y campos");
  }
  const plataforma::json::Json& valor = j.at(kCasos[caso]);
  if (!valor.is_object()) plataforma::json::fallarTipo(kCasos[caso], "un objeto");
  switch (static_cast<Plantilla::Cuerpo::Caso>(caso)) {
    case Plantilla::Cuerpo::Caso::parrafos: c = Plantilla::Cuerpo::parrafos(); break;
    case Plantilla::Cuerpo::Caso::lista: c = Plantilla::Cuerpo::lista(); break;
    case Plantilla::Cuerpo::Caso::campos:
      c = Plantilla::Cuerpo::campos(plataforma::json::requerido<std::vector<std::string>>(valor, "_0"));
      break;
  }
}

}  // namespace sirel

// Mixes the same two fields that `operator==` compares, so equal bodies hash alike; a field added
// to `Cuerpo` belongs here too if hashes are to tell it apart.
std::size_t std::hash<sirel::Plantilla::Cuerpo>::operator()(const sirel::Plantilla::Cuerpo& c) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, c.caso());
  plataforma::base::mezclarHashDeLista(h, c.nombres());
  return h;
}
