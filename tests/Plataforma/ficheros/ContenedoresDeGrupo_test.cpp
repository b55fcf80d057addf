/*
 * Checks how a group identifier becomes a folder under a root, and where that root comes from. The
 * first tests use a temporary root and tell the path of a group from its container, which needs
 * the folder to exist. The last one changes environment variables through a guard that restores
 * them at the end of each scope.
 */
#include "Plataforma/ficheros/ContenedoresDeGrupo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "soporte/Soporte.h"

namespace {

using plataforma::ficheros::ContenedoresDeGrupo;
namespace fs = std::filesystem;

TEST(ContenedoresDeGrupo, TheContainerIsTheGroupFolderWhenItExists) {
  pruebas::CarpetaTemporal raiz;
  const ContenedoresDeGrupo contenedores(raiz.ruta());
  EXPECT_EQ(contenedores.contenedor("group.es.velmoria"), std::nullopt);
  // ruta() gives the path without needing the folder, whereas contenedor() has just answered
  // nothing for the same group.
  EXPECT_EQ(contenedores.ruta("group.es.velmoria"), raiz / "group.es.velmoria");

  fs::create_directory(raiz / "group.es.velmoria");
  EXPECT_EQ(contenedores.contenedor("group.es.velmoria"), raiz / "group.es.velmoria");
  EXPECT_EQ(contenedores.contenedor("group.es.otro"), std::nullopt);

  pruebas::escribir(raiz / "fichero", "no es una carpeta");
  EXPECT_EQ(contenedores.contenedor("fichero"), std::nullopt);
}

TEST(ContenedoresDeGrupo, AnIdentifierThatWouldLeaveTheRootHasNoContainer) {
  pruebas::CarpetaTemporal base;
  fs::create_directories(base / "raiz" / "dentro");
  const ContenedoresDeGrupo contenedores(base / "raiz");
  // The last entry is built with its length so that the zero byte stays inside; from a plain
  // literal the string would end at "a" and be valid.
  for (const std::string& grupo : std::vector<std::string>{"", ".", "..", "../raiz", "dentro/..", "/tmp", "a/b",
                                                             std::string("a\0b", 3)}) {
    EXPECT_FALSE(ContenedoresDeGrupo::esIdentificadorValido(grupo)) << grupo;
    EXPECT_EQ(contenedores.contenedor(grupo), std::nullopt) << grupo;
    EXPECT_EQ(contenedores.ruta(grupo), std::nullopt) << grupo;
  }
  // Three dots or a leading dot make an ordinary name; only "." and ".." lead to another folder.
  for (const char* grupo : {"group.es.velmoria", "...", ".oculto", "con espacio"})
    EXPECT_TRUE(ContenedoresDeGrupo::esIdentificadorValido(grupo)) << grupo;
  // With an empty root there is no path even for a valid identifier, rather than one relative to
  // the working folder.
  EXPECT_EQ(ContenedoresDeGrupo(fs::path()).ruta("group.es.velmoria"), std::nullopt);
}

// Sets environment variables for one scope and puts the old values back.
class EntornoProvisional {
 public:
  explicit EntornoProvisional(std::map<std::string, std::optional<std::string>> valores) {
    for (const auto& [nombre, valor] : valores) {
      const char* antes = ::getenv(nombre.c_str());
      // An unset variable is kept as an empty optional, apart from one set to "", so that the
      // destructor can remove it again instead of leaving it empty.
      antes_[nombre] = antes ? std::optional<std::string>(antes) : std::nullopt;
      poner(nombre, valor);
    }
  }
  ~EntornoProvisional() {
    for (const auto& [nombre, valor] : antes_) poner(nombre, valor);
  }

 private:
  static void poner(const std::string& nombre, const std::optional<std::string>& valor) {
    if (valor) ::setenv(nombre.c_str(), valor->c_str(), 1);
    else ::unsetenv(nombre.c_str());
  }
  std::map<std::string, std::optional<std::string>> antes_;
};

TEST(ContenedoresDeGrupo, TheRootComesFromTheEnvironment) {
  {
    // With the three variables set, SIREL_CONTENEDORES wins and is used as it stands, without the
    // "Group Containers" folder added in the other cases.
    EntornoProvisional e({{"SIREL_CONTENEDORES", "/srv/contenedores"}, {"XDG_DATA_HOME", "/datos"}, {"HOME", "/casa"}});
    EXPECT_EQ(ContenedoresDeGrupo::delEntorno().raiz(), fs::path("/srv/contenedores"));
  }
  {
    EntornoProvisional e({{"SIREL_CONTENEDORES", std::nullopt}, {"XDG_DATA_HOME", "/datos"}, {"HOME", "/casa"}});
    EXPECT_EQ(ContenedoresDeGrupo::delEntorno().raiz(), fs::path("/datos/Group Containers"));
  }
  {
    // A relative XDG_DATA_HOME is ignored.
    EntornoProvisional e({{"SIREL_CONTENEDORES", ""}, {"XDG_DATA_HOME", "relativa"}, {"HOME", "/casa"}});
    // An empty SIREL_CONTENEDORES counts as not set, so the search goes on past the relative
    // XDG_DATA_HOME to the folder under HOME.
    EXPECT_EQ(ContenedoresDeGrupo::delEntorno().raiz(), fs::path("/casa/.local/share/Group Containers"));
  }
  for (const char* relativa : {"contenedores", "./contenedores", "../x"}) {
    // A relative SIREL_CONTENEDORES would depend on the folder each program starts in: no root,
    // so no container, rather than another folder than the one asked for.
    EntornoProvisional e({{"SIREL_CONTENEDORES", relativa}, {"XDG_DATA_HOME", "/datos"}, {"HOME", "/casa"}});
    const auto contenedores = ContenedoresDeGrupo::delEntorno();
    EXPECT_TRUE(contenedores.raiz().empty()) << relativa;
    EXPECT_FALSE(contenedores.ruta("group.es.velmoria")) << relativa;
  }
}

}  // namespace
