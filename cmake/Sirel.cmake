# One library per layer, made of every source under its folder. Headers sit beside their
# sources and are included from the repository root ("Plataforma/cripto/Cripto.h").
# Files named after EXCEPTO (paths from the repository root, without extension) are left to
# another library.
function(sirel_biblioteca nombre carpeta)
  cmake_parse_arguments(PARSE_ARGV 2 BIBLIOTECA "" "" "EXCEPTO")
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${carpeta}/*.cpp")
  file(GLOB_RECURSE cabeceras CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${carpeta}/*.h")
  foreach(fuera IN LISTS BIBLIOTECA_EXCEPTO)
    list(REMOVE_ITEM fuentes "${CMAKE_SOURCE_DIR}/${fuera}.cpp")
    list(REMOVE_ITEM cabeceras "${CMAKE_SOURCE_DIR}/${fuera}.h")
  endforeach()
  if(fuentes)
    add_library(${nombre} STATIC ${fuentes} ${cabeceras})
    target_include_directories(${nombre} PUBLIC "${CMAKE_SOURCE_DIR}")
  else()  # a layer with nothing in it yet
    add_library(${nombre} INTERFACE)
    target_include_directories(${nombre} INTERFACE "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# One test executable per layer, made of every *_test.cpp under its mirror folder in tests/.
function(sirel_pruebas nombre carpeta)
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${carpeta}/*.cpp")
  if(NOT fuentes)
    return()
  endif()
  add_executable(${nombre} ${fuentes})
  target_link_libraries(${nombre} PRIVATE ${ARGN} soporte_pruebas GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${nombre} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SIREL_PRUEBAS_DATOS=${CMAKE_CURRENT_SOURCE_DIR}/datos")
endfunction()

# Links a layer to what it stands on, whether it has sources yet or not.
function(sirel_enlazar nombre)
  get_target_property(tipo ${nombre} TYPE)
  if(tipo STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${nombre} INTERFACE ${ARGN})
  else()
    target_link_libraries(${nombre} PUBLIC ${ARGN})
  endif()
endfunction()

# The platform layer: one library per folder of Plataforma/ (plataforma_base, plataforma_texto,
# ...), each made of every source under its folder and standing on plataforma_base. A folder says
# what else it needs in its own CMakeLists.txt, through sirel_carpeta_enlazar. `Plataforma` is
# every folder at once, for the layers above. A new folder is picked up by the next cmake run.
function(sirel_plataforma)
  set(raiz "${CMAKE_SOURCE_DIR}/Plataforma")
  file(GLOB sueltos LIST_DIRECTORIES false "${raiz}/*.h" "${raiz}/*.cpp")
  if(sueltos)
    message(FATAL_ERROR "Plataforma/ holds files outside any folder (run /work/coord/adaptar and "
                        "move them into Plataforma/<carpeta>/): ${sueltos}")
  endif()
  file(GLOB entradas LIST_DIRECTORIES true CONFIGURE_DEPENDS "${raiz}/*")
  add_library(Plataforma INTERFACE)
  foreach(entrada IN LISTS entradas)
    if(NOT IS_DIRECTORY "${entrada}")
      continue()
    endif()
    get_filename_component(carpeta "${entrada}" NAME)
    sirel_biblioteca(plataforma_${carpeta} Plataforma/${carpeta})
    if(NOT carpeta STREQUAL "base")
      sirel_enlazar(plataforma_${carpeta} plataforma_base)
    endif()
    target_link_libraries(Plataforma INTERFACE plataforma_${carpeta})
    if(EXISTS "${entrada}/CMakeLists.txt")
      add_subdirectory("${entrada}" "${CMAKE_BINARY_DIR}/Plataforma/${carpeta}")
    endif()
  endforeach()
endfunction()

# What a platform folder stands on besides plataforma_base, from its own CMakeLists.txt:
#   sirel_carpeta_enlazar(tiempo PUBLIC ... PRIVATE plataforma_texto ICU::i18n)
# PUBLIC for what its headers expose, PRIVATE for what only its sources use. A folder of headers
# only passes both on to whoever includes them.
function(sirel_carpeta_enlazar carpeta)
  cmake_parse_arguments(PARSE_ARGV 1 ENLACE "" "" "PUBLIC;PRIVATE")
  set(objetivo plataforma_${carpeta})
  get_target_property(tipo ${objetivo} TYPE)
  if(tipo STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${objetivo} INTERFACE ${ENLACE_PUBLIC} ${ENLACE_PRIVATE})
  else()
    if(ENLACE_PUBLIC)
      target_link_libraries(${objetivo} PUBLIC ${ENLACE_PUBLIC})
    endif()
    if(ENLACE_PRIVATE)
      target_link_libraries(${objetivo} PRIVATE ${ENLACE_PRIVATE})
    endif()
  endif()
endfunction()

# Embeds resource files in `objetivo`: each NAME after `espacio` is `carpeta`/NAME.json, and
# the generated source defines, in namespace `espacio`,
#   std::optional<std::string_view> incrustado(std::string_view nombre);
# which gives those bytes, exactly, for NAME and nothing for any other name. A listed file that
# is missing stops the configuration, and the build when it goes missing later; a changed file
# is embedded again by the next build. See SirelNucleo/Viaje/Recursos.h.
function(sirel_recursos objetivo carpeta espacio)
  if(NOT IS_ABSOLUTE "${carpeta}")
    set(carpeta "${CMAKE_SOURCE_DIR}/${carpeta}")
  endif()
  set(ficheros)
  foreach(nombre IN LISTS ARGN)
    if(NOT nombre MATCHES "^[A-Za-z0-9_-]+$")
      message(FATAL_ERROR "sirel_recursos: \"${nombre}\" is no resource name")
    endif()
    if(NOT EXISTS "${carpeta}/${nombre}.json")
      message(FATAL_ERROR "sirel_recursos: the resource ${carpeta}/${nombre}.json is missing")
    endif()
    list(APPEND ficheros "${carpeta}/${nombre}.json")
  endforeach()
  string(MAKE_C_IDENTIFIER "${espacio}" sufijo)
  set(salida "${CMAKE_CURRENT_BINARY_DIR}/recursos/${objetivo}_${sufijo}.cpp")
  string(REPLACE ";" "," nombres "${ARGN}")
  add_custom_command(
    OUTPUT "${salida}"
    COMMAND "${CMAKE_COMMAND}" "-DCARPETA=${carpeta}" "-DNOMBRES=${nombres}" "-DESPACIO=${espacio}"
            "-DSALIDA=${salida}" -P "${CMAKE_SOURCE_DIR}/cmake/Incrustar.cmake"
    DEPENDS ${ficheros} "${CMAKE_SOURCE_DIR}/cmake/Incrustar.cmake"
    COMMENT "Embedding the resources of ${objetivo}"
    VERBATIM)
  target_sources(${objetivo} PRIVATE "${salida}")
endfunction()
