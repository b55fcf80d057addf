#include "Plataforma/json/JsonOrdenado.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace plataforma::json {
namespace {

// Sorts the members of every object; with `reemplazar`, also replaces ill-formed UTF-8.
void ordenar(Json& valor, bool reemplazar) {
  if (valor.is_string()) {
    if (reemplazar) {
      std::string& texto = valor.get_ref<std::string&>();
      texto = plataforma::texto::conReemplazos(texto);
    }
  } else if (valor.is_array()) {
    for (Json& elemento : valor) ordenar(elemento, reemplazar);
  } else if (valor.is_object()) {
    std::vector<std::pair<std::string, Json>> miembros;
    miembros.reserve(valor.size());
    for (auto it = valor.begin(); it != valor.end(); ++it) {
      miembros.emplace_back(reemplazar ? plataforma::texto::conReemplazos(it.key()) : it.key(),
                            std::move(it.value()));
    }
    std::stable_sort(miembros.begin(), miembros.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    valor = Json::object();
    for (auto& [clave, miembro] : miembros) {
      ordenar(miembro, reemplazar);
      valor[clave] = std::move(miembro);
    }
  }
}

}  // namespace

std::string textoOrdenado(Json valor) {
  ordenar(valor, false);
  try {
    return texto(valor);
  } catch (const FalloJSON& fallo) {
    // The writer checks UTF-8 as it goes: the replacing pass is paid only by text that needs it.
    if (fallo.caso() != ErrorJSON::valorNoValido) throw;
  }
  ordenar(valor, true);
  return texto(valor);
}

}  // namespace plataforma::json
