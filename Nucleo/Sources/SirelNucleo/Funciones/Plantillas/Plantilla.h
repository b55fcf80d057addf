// A template: the fixed shape a dictation can be given (a title that may carry the day's date,
// a greeting, a body laid out as paragraphs, a bullet list or labelled fields, a closing, and
// maybe an instruction for an AI task), picked by one of its spoken names.
//
// Every user has the four built-in templates (deSerie). A user's edited copy of a built-in one
// names it in `reemplaza` and takes its place; the built-ins are never stored, and their ids are
// new in every run of the program, so nothing stored may refer to one by id.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"

namespace sirel {

struct Plantilla {
  // How the dictated text is laid out: as said (`parrafos`), one bullet line per piece
  // (`lista`), or one line per field name (`campos`, which carries the names in order).
  class Cuerpo {
   public:
    enum class Caso { parrafos, lista, campos };

    // `parrafos`.
    Cuerpo() : Cuerpo(Caso::parrafos, {}) {}

    static Cuerpo parrafos() { return Cuerpo(Caso::parrafos, {}); }
    static Cuerpo lista() { return Cuerpo(Caso::lista, {}); }
    static Cuerpo campos(std::vector<std::string> nombres) { return Cuerpo(Caso::campos, std::move(nombres)); }

    Caso caso() const { return caso_; }
    // The field names of `campos`; empty for the other cases.
    const std::vector<std::string>& nombres() const { return nombres_; }

    friend bool operator==(const Cuerpo&, const Cuerpo&) = default;

   private:
    Cuerpo(Caso caso, std::vector<std::string> nombres) : caso_(caso), nombres_(std::move(nombres)) {}
    Caso caso_;
    std::vector<std::string> nombres_;
  };

  // An empty `parrafos` template with a zero id, to be filled in.
  Plantilla() = default;
  // Every field but `reemplaza`, which starts absent.
  Plantilla(plataforma::base::Uuid id_, std::string nombre_, std::vector<std::string> otrosNombres_,
            std::optional<std::string> titulo_, std::optional<std::string> saludo_,
            std::optional<std::string> despedida_, Cuerpo cuerpo_, std::optional<std::string> encargoIA_)
      : id(id_),
        nombre(std::move(nombre_)),
        otrosNombres(std::move(otrosNombres_)),
        titulo(std::move(titulo_)),
        saludo(std::move(saludo_)),
        despedida(std::move(despedida_)),
        cuerpo(std::move(cuerpo_)),
        encargoIA(std::move(encargoIA_)) {}

  plataforma::base::Uuid id;
  // The spoken name that picks the template, and further spoken names (compared folded).
  std::string nombre;
  std::vector<std::string> otrosNombres;
  // The first block of the rendered text; every "{fecha}" in it becomes the day's date.
  std::optional<std::string> titulo;
  std::optional<std::string> saludo;
  std::optional<std::string> despedida;
  Cuerpo cuerpo = Cuerpo::parrafos();
  // An instruction for an AI task on the dictation.
  std::optional<std::string> encargoIA;
  // The `nombre` of the built-in template this one replaces, compared exactly.
  std::optional<std::string> reemplaza;

  friend bool operator==(const Plantilla&, const Plantilla&) = default;

  // The four built-in templates: "parte de trabajo", "correo", "acta", "lista". Built once per
  // run, safely under concurrent first use, each with a new random id.
  static const std::vector<Plantilla>& deSerie();
  // The built-in templates, in order, that none of `propias` replaces.
  static std::vector<Plantilla> deSerie(const std::vector<Plantilla>& propias);
  // An editable copy of `plantilla` that replaces it: every field copied, a new id, and
  // `reemplaza` set to its `nombre`.
  static Plantilla copiaParaCambiar(const Plantilla& plantilla);
  // The first of `propias` that replaces the built-in `deSerie`, or nothing.
  static std::optional<Plantilla> cambiada(const Plantilla& deSerie, const std::vector<Plantilla>& propias);

  // The title with every "{fecha}" replaced by `fecha`; nothing when there is no title.
  std::optional<std::string> tituloCon(std::string_view fecha) const;

  // One line for lists: «title» · and a description of the body ("Cliente · Dirección · …",
  // "Un punto por cosa", "Con saludo y despedida" or "Texto tal cual").
  std::string resumen() const;

  // {"id", "nombre", "otrosNombres", "titulo"?, "saludo"?, "despedida"?, "cuerpo",
  // "encargoIA"?, "reemplaza"?}, read strictly: a missing required member or a value of the
  // wrong type fails the whole document; unknown members are ignored.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "plantilla", campo("id", &Plantilla::id), campo("nombre", &Plantilla::nombre),
        campo("otrosNombres", &Plantilla::otrosNombres), campo("titulo", &Plantilla::titulo),
        campo("saludo", &Plantilla::saludo), campo("despedida", &Plantilla::despedida),
        campo("cuerpo", &Plantilla::cuerpo), campo("encargoIA", &Plantilla::encargoIA),
        campo("reemplaza", &Plantilla::reemplaza));
  }
};

// The body is an object with one member named after its case: {"parrafos": {}}, {"lista": {}}
// or {"campos": {"_0": [names]}}. Reading throws FalloJSON for none or several of the three
// members, a value that is not an object, or "campos" without a list of texts under "_0";
// other members are ignored.
void to_json(plataforma::json::Json& j, const Plantilla::Cuerpo& c);
void from_json(const plataforma::json::Json& j, Plantilla::Cuerpo& c);

}  // namespace sirel

template <>
struct std::hash<sirel::Plantilla::Cuerpo> {
  std::size_t operator()(const sirel::Plantilla::Cuerpo& c) const noexcept;
};

template <>
struct std::hash<sirel::Plantilla> : plataforma::json::HashPorCampos<sirel::Plantilla> {};
