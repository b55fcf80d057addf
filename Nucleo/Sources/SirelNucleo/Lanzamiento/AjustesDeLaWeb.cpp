#include "SirelNucleo/Lanzamiento/AjustesDeLaWeb.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "SirelNucleo/Lanzamiento/ServidorDeLaApp.h"

namespace sirel {


const plataforma::red::Url& AjustesDeLaWeb::direccion() {
  static const plataforma::red::Url direccion = [] {
    auto url = plataforma::red::Url::analizar("https://" + std::string(kServidorDeLaApp) + "/api/app/ajustes.json");
    // The host must be the whole setting: no user, port, path or query smuggled in with it.
    if (!url || kServidorDeLaApp.empty() || url->anfitrion() != kServidorDeLaApp) {
      std::fprintf(stderr, "SIREL_SERVIDOR_DE_LA_APP is not a host name: \"%.*s\"\n",
                   static_cast<int>(kServidorDeLaApp.size()), kServidorDeLaApp.data());
      std::abort();
    }
    return *url;
  }();
  return direccion;
}

const AjustesDeLaWeb& AjustesDeLaWeb::porDefecto() {
  static const AjustesDeLaWeb ajustes{};
  return ajustes;
}

AjustesDeLaWeb AjustesDeLaWeb::leer(plataforma::base::VistaDeBytes bytes) {
  // The library parses and frees nesting of any depth without recursion, so length is the one
  // bound that memory needs: a parsed tree takes up to some twenty times its text.
  if (bytes.size() > kLargoMaximo)
    throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::malFormado, "documento de ajustes de más de 1 MiB");
  const std::string_view texto(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto ajustes = plataforma::json::decodificar<AjustesDeLaWeb>(texto, plataforma::json::Fechas::iso8601);
  if (ajustes.version != kVersion)
    throw FalloAjustes(ErrorAjustes::versionDesconocida, "versión de ajustes desconocida");
  return ajustes;
}

std::optional<AjustesDeLaWeb> AjustesDeLaWeb::guardados(plataforma::base::VistaDeBytes bytes) {
  try {
    return leer(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void to_json(plataforma::json::Json& j, const AjustesDeLaWeb& a) {
  j = plataforma::json::Json::object();
  j["version"] = a.version;
  j["rotulos"] = a.rotulos;
}

void from_json(const plataforma::json::Json& j, AjustesDeLaWeb& a) {
  if (!j.is_object()) plataforma::json::fallarTipo("ajustes", "un objeto");
  a.version = plataforma::json::requerido<std::int64_t>(j, "version");
  a.rotulos.clear();
  const auto rotulos = j.find("rotulos");
  if (rotulos != j.end() && !rotulos->is_null()) a.rotulos = rotulos->get<ListaDeRotulos>().lista;
}

}  // namespace sirel
