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
    return std::nullopt;  // a kept copy that does not read is as good as none, whatever the reason
  }
}

void aJson(plataforma::json::Json& j, const AjustesDeLaWeb& a, const plataforma::json::Forma& forma) {
  j = plataforma::json::Json::object();
  plataforma::json::escribir(j["version"], a.version, forma);
  plataforma::json::escribir(j["rotulos"], a.rotulos, forma);
}

void desdeJson(const plataforma::json::Json& j, AjustesDeLaWeb& a, const plataforma::json::Forma& forma) {
  if (!j.is_object()) plataforma::json::fallarTipo("ajustes", "un objeto");
  a.version = plataforma::json::requerido<std::int64_t>(j, "version", forma);
  a.rotulos.clear();
  const auto rotulos = j.find("rotulos");
  if (rotulos != j.end() && !rotulos->is_null())
    a.rotulos = plataforma::json::leer<ListaDeRotulos>(*rotulos, forma, "rotulos").lista;
}

}  // namespace sirel
