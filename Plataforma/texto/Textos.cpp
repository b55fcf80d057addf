#include "Plataforma/texto/Textos.h"

#include <libintl.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

namespace plataforma::texto {
namespace {

void enlazar(const char* dominio) {
  static std::mutex cerrojo;
  static std::set<std::string> enlazados;
  std::lock_guard<std::mutex> guarda(cerrojo);
  if (!enlazados.insert(dominio).second) return;
  const char* carpeta = std::getenv("SIREL_TEXTOS");
  bindtextdomain(dominio, carpeta && *carpeta ? carpeta : SIREL_CARPETA_TEXTOS);
  bind_textdomain_codeset(dominio, "UTF-8");
}

}  // namespace

std::string traducir(const char* dominio, const std::string& espanol) {
  if (espanol.empty()) return espanol;  // gettext gives the catalogue header for ""
  enlazar(dominio);
  return dgettext(dominio, espanol.c_str());
}

std::string rellenar(std::string_view formato, std::initializer_list<Valor> valores) {
  std::vector<Valor> cola(valores);
  std::size_t siguiente = 0;
  std::string salida;
  salida.reserve(formato.size() + 32);
  for (std::size_t i = 0; i < formato.size();) {
    if (formato[i] != '%') {
      salida += formato[i++];
      continue;
    }
    std::string_view resto = formato.substr(i);
    if (resto.starts_with("%%")) {
      salida += '%';
      i += 2;
    } else if (resto.starts_with("%@") && siguiente < cola.size() &&
               std::holds_alternative<std::string>(cola[siguiente])) {
      salida += std::get<std::string>(cola[siguiente++]);
      i += 2;
    } else if ((resto.starts_with("%lld") || resto.starts_with("%d")) && siguiente < cola.size() &&
               std::holds_alternative<long long>(cola[siguiente])) {
      salida += std::to_string(std::get<long long>(cola[siguiente++]));
      i += resto.starts_with("%lld") ? 4 : 2;
    } else {
      salida += formato[i++];
    }
  }
  return salida;
}

std::string traducirCon(const char* dominio, const std::string& espanol, std::initializer_list<Valor> valores) {
  return rellenar(traducir(dominio, espanol), valores);
}

}  // namespace plataforma::texto
