#include "SirelNucleo/Datos/VaciarContenidos.h"

#include <system_error>

#include "Plataforma/ficheros/Ficheros.h"

namespace sirel {
namespace {

namespace ficheros = plataforma::ficheros;
using Ruta = std::filesystem::path;

// The path in standard form: absolute, "." and ".." resolved, no trailing separator.
std::string formaEstandar(const Ruta& ruta) {
  std::error_code ignorado;
  Ruta absoluta = std::filesystem::absolute(ruta, ignorado);
  if (absoluta.empty()) absoluta = ruta;
  std::string texto = absoluta.lexically_normal().string();
  while (texto.size() > 1 && texto.back() == '/') texto.pop_back();
  return texto;
}

}  // namespace

std::int64_t VaciarContenidos::vaciar(const std::vector<Ruta>& carpetas, const std::set<std::string>& conservar) {
  std::int64_t quitadas = 0;
  std::set<std::string> vistas;
  for (const Ruta& carpeta : carpetas) {
    if (!vistas.insert(formaEstandar(carpeta)).second) continue;
    // The whole listing first, so that removals cannot disturb the walk.
    for (const std::string& nombre : ficheros::nombresEn(carpeta)) {
      if (conservar.contains(nombre)) continue;
      ficheros::quitarCarpeta(carpeta / nombre);  // a link goes itself, never what it points to
      ++quitadas;
    }
  }
  return quitadas;
}

}  // namespace sirel
