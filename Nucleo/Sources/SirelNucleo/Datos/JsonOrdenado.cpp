/*
 * Turns a JSON value into text with object keys in byte order and string values checked as UTF-8,
 * by rewriting its own copy of the tree before serialising it.
 */
#include "SirelNucleo/Datos/JsonOrdenado.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Plataforma/Unicode.h"

namespace sirel::json {
namespace {

void ordenar(Json& valor) {
  if (valor.is_string()) {
    std::string& texto = valor.get_ref<std::string&>();
    if (!plataforma::unicode::esUtf8(texto)) texto = plataforma::unicode::conReemplazos(texto);
  } else if (valor.is_array()) {
    for (Json& elemento : valor) ordenar(elemento);
  } else if (valor.is_object()) {
    std::vector<std::pair<std::string, Json>> miembros;
    miembros.reserve(valor.size());
    for (auto it = valor.begin(); it != valor.end(); ++it) {
      miembros.emplace_back(plataforma::unicode::conReemplazos(it.key()), std::move(it.value()));
    }
    // Keys that become equal after the replacement keep their original relative order, so the
    // assignment below leaves the value of the later one. Byte order puts "Z" before "a".
    std::stable_sort(miembros.begin(), miembros.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    valor = Json::object();
    for (auto& [clave, miembro] : miembros) {
      ordenar(miembro);
      valor[clave] = std::move(miembro);
    }
  }
}

}  // namespace

std::string textoOrdenado(Json valor) {
  ordenar(valor);
  return texto(valor);
}

}  // namespace sirel::json
