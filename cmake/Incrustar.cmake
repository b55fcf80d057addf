# Writes SALIDA, a C++ source that holds the bytes of CARPETA/<name>.json for each name of
# NOMBRES (separated by commas) and defines, in namespace ESPACIO,
#   std::optional<std::string_view> incrustado(std::string_view nombre);
# Run by sirel_recursos (Sirel.cmake) at build time:
#   cmake -DCARPETA=… -DNOMBRES=a,b -DESPACIO=sirel::recursos -DSALIDA=….cpp -P Incrustar.cmake
# Fails, writing nothing, when a file is missing.
foreach(variable CARPETA ESPACIO SALIDA)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Incrustar.cmake: ${variable} is not set")
  endif()
endforeach()
string(REPLACE "," ";" nombres "${NOMBRES}")

set(datos "")
set(casos "")
set(i 0)
foreach(nombre IN LISTS nombres)
  set(fichero "${CARPETA}/${nombre}.json")
  if(NOT EXISTS "${fichero}")
    message(FATAL_ERROR "Incrustar.cmake: the resource ${fichero} is missing")
  endif()
  file(READ "${fichero}" hex HEX)
  # Every byte as its own escape: nothing in the file can end the literal or be read as more
  # than one byte, and a following escape ends each \x's digits.
  string(REGEX REPLACE "(..)" "\\\\x\\1" escapado "${hex}")
  string(APPEND datos "const char k${i}[] = \"${escapado}\";\n")
  string(APPEND casos "  if (nombre == \"${nombre}\") return std::string_view(k${i}, sizeof k${i} - 1);\n")
  math(EXPR i "${i} + 1")
endforeach()

set(texto "// Generated from ${CARPETA} by cmake/Incrustar.cmake: do not edit.
#include <optional>
#include <string_view>

#pragma GCC diagnostic ignored \"-Woverlength-strings\"

namespace ${ESPACIO} {

std::optional<std::string_view> incrustado(std::string_view nombre);

namespace {
${datos}}  // namespace

std::optional<std::string_view> incrustado(std::string_view nombre) {
${casos}  (void)nombre;
  return std::nullopt;
}

}  // namespace ${ESPACIO}
")
# Written through a temporary name, so that a failed run leaves no half-written source.
file(WRITE "${SALIDA}.parcial" "${texto}")
file(RENAME "${SALIDA}.parcial" "${SALIDA}")
