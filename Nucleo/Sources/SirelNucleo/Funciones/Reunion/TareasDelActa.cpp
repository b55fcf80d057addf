/*
 * Recognises bullet items and headings in a line of minutes and cleans a task's text. The
 * functions keep no state and leave the order of calls to the caller. That order matters: titulo
 * does not rule out bullets and takes "* Tareas" as the heading "tareas", so vineta has to be
 * tried first.
 */
#include "SirelNucleo/Funciones/Reunion/TareasDelActa.h"

#include <algorithm>
#include <cstddef>

#include "Plataforma/texto/Unicode.h"

namespace sirel::TareasDelActa {
namespace {

namespace unicode = plataforma::texto;

bool esAsciiDigito(char c) { return c >= '0' && c <= '9'; }

bool esMarcaDeTitulo(char32_t c) { return c == '#' || c == '*' || c == ':' || unicode::esBlanco(c); }

// The pieces of `texto` between spaces, empty ones left out.
std::size_t piezas(std::string_view texto) {
  std::size_t cuantas = 0;
  bool dentro = false;
  for (char c : texto) {
    if (c == ' ') {
      dentro = false;
    } else if (!dentro) {
      dentro = true;
      ++cuantas;
    }
  }
  return cuantas;
}

}  // namespace

// Each mark includes its space, so "**Tareas**" is no bullet. In "12) Llamar" two digits are
// skipped, ") " matches and "Llamar" is returned; "2.5 horas" has no space after the dot and gives
// nothing.
std::optional<std::string> vineta(std::string_view linea) {
  static constexpr std::string_view kMarcas[] = {"- ", "* ", "\u2022 ", "\u2013 ", "\u2014 "};
  for (std::string_view marca : kMarcas) {
    if (linea.starts_with(marca)) return std::string(linea.substr(marca.size()));
  }
  const std::size_t cifras =
      static_cast<std::size_t>(std::find_if_not(linea.begin(), linea.end(), esAsciiDigito) - linea.begin());
  if (cifras == 0) return std::nullopt;
  const std::string_view resto = linea.substr(cifras);
  if (!resto.starts_with(". ") && !resto.starts_with(") ")) return std::nullopt;
  return std::string(resto.substr(2));
}

std::optional<std::string> titulo(std::string_view linea) {
  const bool marcado =
      linea.starts_with('#') || linea.ends_with(':') || linea.ends_with(":**") || linea.starts_with("**");
  const std::string t = unicode::recortarSi(linea, esMarcaDeTitulo);
  const bool corto = !t.empty() && piezas(t) <= 4;
  std::string plegado = unicode::plegar(t);
  // The entries of sueltos must be folded already, because they are compared with the folded text.
  if ((marcado && corto) || std::find(sueltos.begin(), sueltos.end(), plegado) != sueltos.end()) return plegado;
  return std::nullopt;
}

std::string limpiar(std::string_view texto) {
  std::string sinNegritas;
  sinNegritas.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto.substr(i, 2) == "**") {
      ++i;
      continue;
    }
    sinNegritas += texto[i];
  }
  std::string limpio = unicode::recortarBlancos(sinNegritas);
  while (limpio.ends_with('.')) limpio.pop_back();
  // Trimmed again because dropping the dots can uncover a blank: "Enviar acta ..." is "Enviar acta
  // " by now.
  return unicode::recortarBlancos(limpio);
}

}  // namespace sirel::TareasDelActa
