#include "SirelNucleo/Datos/VaciarContenidos.h"

#include <system_error>

#include "Plataforma/ficheros/Ficheros.h"

namespace sirel {
namespace {

using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloDeFichero;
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

[[noreturn]] void fallar(ErrorDeFichero caso, const char* que, const Ruta& ruta, const std::error_code& error) {
  throw FalloDeFichero(caso, std::string(que) + " " + ruta.string() + ": " + error.message(), error.value());
}

}  // namespace

std::int64_t VaciarContenidos::vaciar(const std::vector<Ruta>& carpetas, const std::set<std::string>& conservar) {
  std::int64_t quitadas = 0;
  std::set<std::string> vistas;
  for (const Ruta& carpeta : carpetas) {
    if (!vistas.insert(formaEstandar(carpeta)).second) continue;
    std::error_code error;
    if (!std::filesystem::exists(carpeta, error)) continue;
    // The whole listing first, so that removals cannot disturb the walk.
    std::vector<Ruta> entradas;
    std::filesystem::directory_iterator it(carpeta, error);
    if (error) fallar(ErrorDeFichero::noSeLee, "no se lista", carpeta, error);
    for (const std::filesystem::directory_iterator fin; it != fin; it.increment(error)) {
      if (error) break;
      entradas.push_back(it->path());
    }
    if (error) fallar(ErrorDeFichero::noSeLee, "no se lista", carpeta, error);
    for (const Ruta& entrada : entradas) {
      if (conservar.contains(entrada.filename().string())) continue;
      std::filesystem::remove_all(entrada, error);  // a link goes itself, never what it points to
      if (error) fallar(ErrorDeFichero::noSeBorra, "no se quita", entrada, error);
      ++quitadas;
    }
  }
  return quitadas;
}

}  // namespace sirel
