# One library per layer, made of every source under its folder. Headers sit beside their
# sources and are included from the repository root ("Plataforma/Cripto.h").
function(sirel_biblioteca nombre carpeta)
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${carpeta}/*.cpp")
  file(GLOB_RECURSE cabeceras CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${carpeta}/*.h")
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
