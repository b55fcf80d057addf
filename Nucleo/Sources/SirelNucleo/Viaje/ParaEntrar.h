// What a Spanish traveller needs to enter each country: the identity document, whether a visa
// or an electronic authorisation is needed, the official procedures with their links, the
// required and recommended vaccines, and the texts and links that apply to every country.
//
// The table is the resource "entrada" (Viaje/Recursos/entrada.json), decoded once, on the first
// use of any member of ParaEntrar, under the language's one-time initialisation; afterwards it
// is read-only and every member may be called from any thread at once. A resource that is
// missing or does not decode stops the program with "Falta o está mal
// Viaje/Recursos/entrada.json". Lookups never fail.
//
// JSON: keys are the field names, read strictly: a required key missing, a value of the wrong
// kind or a document or visa text outside the cases fails with Fallo<ErrorJSON>; an optional
// key that is missing or null reads as absent; unknown keys are ignored. Absent and empty lists
// are different values ("not stated" against "none") and are written so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

// The identity document needed, coded as the case name.
enum class DocumentoDeEntrada { dniOPasaporte, pasaporte, segunNacionalidad };

inline constexpr auto kCasosDeDocumentoDeEntrada = plataforma::json::casos<DocumentoDeEntrada>(
    {{DocumentoDeEntrada::dniOPasaporte, "dniOPasaporte"},
     {DocumentoDeEntrada::pasaporte, "pasaporte"},
     {DocumentoDeEntrada::segunNacionalidad, "segunNacionalidad"}});
constexpr const auto& casosDe(DocumentoDeEntrada) { return kCasosDeDocumentoDeEntrada; }

// Whether a visa or an electronic travel authorisation is needed, coded as the case name.
enum class VisadoDeEntrada { no, visado, autorizacion, segunNacionalidad };

inline constexpr auto kCasosDeVisadoDeEntrada = plataforma::json::casos<VisadoDeEntrada>(
    {{VisadoDeEntrada::no, "no"},
     {VisadoDeEntrada::visado, "visado"},
     {VisadoDeEntrada::autorizacion, "autorizacion"},
     {VisadoDeEntrada::segunNacionalidad, "segunNacionalidad"}});
constexpr const auto& casosDe(VisadoDeEntrada) { return kCasosDeVisadoDeEntrada; }

// One procedure and its web address.
struct Tramite {
  std::string nombre;
  std::string url;

  friend bool operator==(const Tramite&, const Tramite&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("tramite", campo("nombre", &Tramite::nombre), campo("url", &Tramite::url));
  }
};

// A required vaccine: its key (normally one of ParaEntrar::vacunas()) and the condition under
// which it is required, both carried as written.
struct VacunaPedida {
  std::string vacuna;
  std::optional<std::string> soloSi;

  friend bool operator==(const VacunaPedida&, const VacunaPedida&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("vacunaPedida", campo("vacuna", &VacunaPedida::vacuna),
                                      campo("soloSi", &VacunaPedida::soloSi));
  }
};

// A vaccine key of the rows and its display name.
struct VacunaConocida {
  std::string clave;
  std::string nombre;

  const std::string& id() const { return clave; }

  friend bool operator==(const VacunaConocida&, const VacunaConocida&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("vacunaConocida", campo("clave", &VacunaConocida::clave),
                                      campo("nombre", &VacunaConocida::nombre));
  }
};

// Where to book a travel-vaccination appointment.
struct CitaDeVacunacion {
  std::string nombre;
  std::string url;
  std::string fuente;

  friend bool operator==(const CitaDeVacunacion&, const CitaDeVacunacion&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("cita", campo("nombre", &CitaDeVacunacion::nombre),
                                      campo("url", &CitaDeVacunacion::url),
                                      campo("fuente", &CitaDeVacunacion::fuente));
  }
};

// The entry requirements of one country; its identity is `codigo`.
struct EntradaDePais {
  // Each member initialised, so that rows may name only the fields they have.
  std::string codigo{};  // upper-case ISO 3166-1 alpha-2
  std::string fuente{};  // where the row's data comes from, a text or a link
  std::string actualizada{};
  std::optional<DocumentoDeEntrada> documento{};
  std::optional<std::string> documentoNota{};
  std::optional<VisadoDeEntrada> visado{};
  std::optional<std::string> visadoNota{};
  std::vector<Tramite> tramites{};  // required, may be empty
  std::optional<std::vector<VacunaPedida>> obligatorias{};
  std::optional<std::vector<std::string>> recomendadas{};  // vaccine keys
  std::optional<std::string> notaVacunas{};

  const std::string& id() const { return codigo; }

  // The procedures whose `url` passes ParaEntrar::esOficial, in their order. Loads the table.
  std::vector<Tramite> tramitesOficiales() const;

  friend bool operator==(const EntradaDePais&, const EntradaDePais&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "entradaDePais", campo("codigo", &EntradaDePais::codigo), campo("fuente", &EntradaDePais::fuente),
        campo("actualizada", &EntradaDePais::actualizada), campo("documento", &EntradaDePais::documento),
        campo("documentoNota", &EntradaDePais::documentoNota), campo("visado", &EntradaDePais::visado),
        campo("visadoNota", &EntradaDePais::visadoNota), campo("tramites", &EntradaDePais::tramites),
        campo("obligatorias", &EntradaDePais::obligatorias), campo("recomendadas", &EntradaDePais::recomendadas),
        campo("notaVacunas", &EntradaDePais::notaVacunas));
  }
};

struct ParaEntrar {
  // The whole resource, as decoded.
  struct Fichero {
    std::string comprobado;
    std::string aviso;
    std::vector<std::string> dominiosOficiales;  // bare host names, lower case
    CitaDeVacunacion cita;
    std::string centros;
    std::vector<VacunaConocida> vacunas;
    std::vector<EntradaDePais> paises;

    friend bool operator==(const Fichero&, const Fichero&) = default;

    // The table that `bytes` hold. Pure; throws FalloJSON for a document it refuses.
    static Fichero decodificar(std::string_view bytes);

    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro(
          "entrada", campo("comprobado", &Fichero::comprobado), campo("aviso", &Fichero::aviso),
          campo("dominiosOficiales", &Fichero::dominiosOficiales), campo("cita", &Fichero::cita),
          campo("centros", &Fichero::centros), campo("vacunas", &Fichero::vacunas),
          campo("paises", &Fichero::paises));
    }
  };

  // The stop message of a resource that is missing or does not decode.
  static constexpr const char* kMensajeDeFallo = "Falta o está mal Viaje/Recursos/entrada.json";

  // Every row, in file order.
  static const std::vector<EntradaDePais>& todos();
  // The texts and lists that apply to every country, as the file holds them.
  static const std::string& comprobado();
  static const std::string& aviso();
  static const std::vector<std::string>& dominiosOficiales();
  static const CitaDeVacunacion& cita();
  static const std::string& centros();
  static const std::vector<VacunaConocida>& vacunas();

  // The first row whose `codigo` equals `codigo` upper-cased (full Unicode upper-casing, no
  // trimming: "fr" finds "FR", " FR" nothing), or nullptr. The row lives as long as the program.
  static const EntradaDePais* pais(std::string_view codigo);

  // The `nombre` of the first vaccine whose `clave` equals `clave` exactly, else `clave` itself.
  static std::string nombreDeVacuna(std::string_view clave);

  // Whether `url` is an official link: an RFC 3986 URL whose scheme is exactly "https", with
  // no user information at all (any "@" in the authority, even with an empty user, refuses),
  // whose host, lower-cased, is made only of "a"-"z", "0"-"9", "." and "-" and equals one of
  // dominiosOficiales() or ends with "." and one of them. Port, path, query and fragment play
  // no part.
  static bool esOficial(std::string_view url);
  // The same test against `dominios`, compared as given. Pure; any thread.
  static bool esOficial(std::string_view url, const std::vector<std::string>& dominios);

  // The table `bytes` hold, or the program stopped with kMensajeDeFallo when they do not decode:
  // what the first use does with the embedded resource.
  static Fichero leerODetener(std::string_view bytes) noexcept;

 private:
  static const Fichero& fichero();
};

}  // namespace sirel

template <>
struct std::hash<sirel::Tramite> : plataforma::json::HashPorCampos<sirel::Tramite> {};
template <>
struct std::hash<sirel::VacunaPedida> : plataforma::json::HashPorCampos<sirel::VacunaPedida> {};
template <>
struct std::hash<sirel::VacunaConocida> : plataforma::json::HashPorCampos<sirel::VacunaConocida> {};
template <>
struct std::hash<sirel::CitaDeVacunacion> : plataforma::json::HashPorCampos<sirel::CitaDeVacunacion> {};
template <>
struct std::hash<sirel::EntradaDePais> : plataforma::json::HashPorCampos<sirel::EntradaDePais> {};
