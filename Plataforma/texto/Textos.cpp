/*
 * Looks up user texts with gettext and fills in their placeholders. A lookup first binds its
 * domain to a catalogue folder, once per process under a lock; filling works on the resulting text
 * alone and shares no state.
 */
#include "Plataforma/texto/Textos.h"

#include <libintl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

namespace plataforma::texto {
namespace {

void enlazar(const char* dominio) {
  static std::mutex cerrojo;
  static std::set<std::string, std::less<>> enlazados;
  std::lock_guard<std::mutex> guarda(cerrojo);
  // Looked for before inserting: the domains are bound once, and a lookup allocates nothing.
  const std::string_view nombre(dominio);
  if (enlazados.contains(nombre)) return;
  enlazados.emplace(nombre);
  // Read only when a domain is first bound, so a later change of the variable has no effect on it;
  // an empty value counts as unset.
  const char* carpeta = std::getenv("SIREL_TEXTOS");
  bindtextdomain(dominio, carpeta && *carpeta ? carpeta : SIREL_CARPETA_TEXTOS);
  // Without this, gettext would convert translations to the character set of the locale.
  bind_textdomain_codeset(dominio, "UTF-8");
}

}  // namespace

std::string traducir(const char* dominio, const std::string& espanol) {
  if (espanol.empty()) return espanol;  // gettext gives the catalogue header for ""
  enlazar(dominio);
  return dgettext(dominio, espanol.c_str());
}

std::string rellenar(std::string_view formato, std::initializer_list<Valor> valores) {
  const Valor* const cola = valores.begin();
  const std::size_t cuantos = valores.size();
  std::size_t siguiente = 0;
  std::string salida;
  salida.reserve(formato.size() + 32);
  for (std::size_t i = 0; i < formato.size();) {
    if (formato[i] != '%') {
      const std::size_t hasta = std::min(formato.find('%', i), formato.size());
      salida.append(formato, i, hasta - i);
      i = hasta;
      continue;
    }
    std::string_view resto = formato.substr(i);
    if (resto.starts_with("%%")) {
      salida += '%';
      i += 2;
    } else if (resto.starts_with("%@") && siguiente < cuantos &&
               std::holds_alternative<std::string>(cola[siguiente])) {
      // The value goes straight to the output and is not scanned again, so a "%d" inside it stays
      // literal.
      salida += std::get<std::string>(cola[siguiente++]);
      i += 2;
    } else if ((resto.starts_with("%lld") || resto.starts_with("%d")) && siguiente < cuantos &&
               std::holds_alternative<long long>(cola[siguiente])) {
      salida += std::to_string(std::get<long long>(cola[siguiente++]));
      i += resto.starts_with("%lld") ? 4 : 2;
    } else {
      // Only the percent sign is copied and no value is used up: "%@ %d" with the single value 5
      // gives "%@ 5", as the number waits for a placeholder of its kind.
      salida += formato[i++];
    }
  }
  return salida;
}

std::string traducirCon(const char* dominio, const std::string& espanol, std::initializer_list<Valor> valores) {
  return rellenar(traducir(dominio, espanol), valores);
}

}  // namespace plataforma::texto
