/*
 * Checks the store that keeps one practice profile in an encrypted file, with the key held apart
 * in a key store. What a read gives depends on which of the two exist: neither means a new
 * installation with the open profile, one alone gives the restrictive profile, and both mean the
 * file is opened or an error is thrown. Saving makes the key if there is none and reuses it
 * afterwards. The tests use a temporary folder and keys in memory, and often change the file or
 * key directly to reach a state the store itself would not leave.
 */
#include "SirelNucleo/Practicar/AlmacenDePractica.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::ErrorJSON;
using plataforma::base::Bytes;
using plataforma::tiempo::Fecha;
using plataforma::ficheros::ErrorDeFichero;

// The minutes are added at a fixed instant, so separate calls give equal profiles. The tests rely
// on that when they save one and compare with another.
PerfilDePractica deMuestra() {
  PerfilDePractica p;
  p.idioma = Idioma{"it-IT", "Italiano"};
  p.nivel = NivelMCER::c1;
  p.franja = FranjaDeEdad::de10a13;
  p.elegido = true;
  p.adultoPermiteIAExterna = true;
  p.sumar(25, Fecha::desdeUnix(1'773'136'800));
  return p;
}

// The order of the members matters: almacen is built from the folder and the key store, so both
// must be declared before it.
struct AlmacenDePracticaTest : ::testing::Test {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDePractica almacen{t.ruta(), llaves};

  std::filesystem::path fichero() const { return t / "practica" / "practica.sirel"; }
};

// Each branch of the read rule, from a store that did hold a profile.
TEST_F(AlmacenDePracticaTest, ReadRuleByKeyAndFile) {
  struct Caso {
    const char* que;
    bool conLlave;
    bool conFichero;
    PerfilDePractica esperado;
  } casos[] = {
      {"neither: a new installation", false, false, PerfilDePractica{}},
      {"file without its key", false, true, PerfilDePractica::restrictivo()},
      {"key without its file", true, false, PerfilDePractica::restrictivo()},
      {"both", true, true, deMuestra()},
  };
  for (const auto& c : casos) {
    pruebas::CarpetaTemporal carpeta;
    AlmacenDeLlavesEnMemoria suyas;
    const AlmacenDePractica a(carpeta.ruta(), suyas);
    // A real save makes both halves, and the next lines take away what the case lacks, so the
    // cases differ only in what is left.
    a.guardar(deMuestra());
    if (!c.conLlave) suyas.borrar("practica");
    if (!c.conFichero) std::filesystem::remove(carpeta / "practica" / "practica.sirel");
    EXPECT_EQ(a.leer(), c.esperado) << c.que;
    // Reading never makes a key or a file.
    EXPECT_EQ(suyas.leer("practica").has_value(), c.conLlave) << c.que;
    EXPECT_EQ(std::filesystem::exists(carpeta / "practica" / "practica.sirel"), c.conFichero) << c.que;
  }
}

TEST_F(AlmacenDePracticaTest, FreshStoreGivesTheOpenProfileAndCreatesNothing) {
  EXPECT_EQ(almacen.carpeta(), t / "practica");
  const PerfilDePractica p = almacen.leer();
  EXPECT_EQ(p.franja, FranjaDeEdad::adulto);
  EXPECT_FALSE(p.elegido);
  // A read that made a key would leave a key without a file, and the next read would then give the
  // restrictive profile to a new user.
  EXPECT_EQ(llaves.cuantas(), 0u);
  EXPECT_FALSE(std::filesystem::exists(t / "practica"));
}

TEST_F(AlmacenDePracticaTest, SaveCreatesKeyAndFolderAndReadsBackEqual) {
  almacen.guardar(deMuestra());
  const auto llave = llaves.leer("practica");
  ASSERT_TRUE(llave);
  EXPECT_EQ(llave->size(), 32u);
  EXPECT_EQ(almacen.leer(), deMuestra());
  const Bytes sellado = pruebas::leer(fichero());
  // Opening the file by hand with the stored key shows that it holds the profile's JSON and
  // nothing else.
  EXPECT_EQ(plataforma::base::textoDe(Cifrado::desdeBytes(*llave).abrir(sellado)), plataforma::json::codificar(deMuestra()));

  PerfilDePractica otro = deMuestra();
  otro.nivel = NivelMCER::a2;
  almacen.guardar(otro);
  EXPECT_EQ(almacen.leer(), otro);
  // A second save must keep the key; a new one on each save would have to replace file and key
  // together.
  EXPECT_EQ(llaves.leer("practica"), llave);
}

TEST_F(AlmacenDePracticaTest, AnUnreadableFileIsAnErrorNotADefault) {
  almacen.guardar(deMuestra());
  // Kept so that a later step can seal faulty JSON correctly and get past decryption.
  const Cifrado cifrado = Cifrado::desdeBytes(*llaves.leer("practica"));

  // Sealed under another key.
  FicheroCifrado<PerfilDePractica>(fichero(), Cifrado::desdeBytes(Cifrado::llaveNueva())).guardar(deMuestra());
  EXPECT_FALLO(almacen.leer(), ErrorCifrado::noSeAbre);

  // Plain JSON lacks the sealed format, so it is refused before any attempt to decrypt it.
  pruebas::escribir(fichero(), plataforma::json::codificar(deMuestra()));
  EXPECT_FALLO(almacen.leer(), ErrorCifrado::formatoDesconocido);

  // This file opens with the right key, so the error comes from the JSON reader.
  pruebas::escribir(fichero(), cifrado.cerrar(plataforma::base::bytesDe(R"({"nivel":"a1"})")));
  EXPECT_FALLO(almacen.leer(), ErrorJSON::faltaClave);

  std::filesystem::remove(fichero());
  // A folder in the file's place exists but cannot be read, which must not be taken for a missing
  // file.
  std::filesystem::create_directory(fichero());
  EXPECT_FALLO(almacen.leer(), ErrorDeFichero::noSeLee);

  std::filesystem::remove(fichero());
  // Puts a good file back, so that the 16-byte key set next is the only thing wrong. Such a key is
  // refused for saving as well as for reading.
  almacen.guardar(deMuestra());
  llaves.guardar(Bytes(16, 1), "practica");
  EXPECT_FALLO(almacen.leer(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar(deMuestra()), ErrorCifrado::formatoDesconocido);
}

TEST_F(AlmacenDePracticaTest, KeyStoreFailuresReachTheCaller) {
  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  EXPECT_THROW(almacen.leer(), std::runtime_error);
  EXPECT_THROW(almacen.guardar(deMuestra()), std::runtime_error);
  EXPECT_THROW(almacen.borrarTodo(), std::runtime_error);
  // The failed save left no folder behind, so the key is asked for before the disk is touched.
  EXPECT_FALSE(std::filesystem::exists(t / "practica"));
}

TEST_F(AlmacenDePracticaTest, BorrarTodoGoesBackToANewInstallation) {
  almacen.borrarTodo();  // an empty store
  almacen.guardar(deMuestra());
  almacen.borrarTodo();
  EXPECT_EQ(llaves.cuantas(), 0u);
  EXPECT_FALSE(std::filesystem::exists(fichero()));
  // The open profile returns only because both halves are gone; a key left behind would give the
  // restrictive one.
  EXPECT_EQ(almacen.leer(), PerfilDePractica{});
}

TEST_F(AlmacenDePracticaTest, BorrarTodoKeepsTheKeyWhenTheFileStays) {
  almacen.guardar(deMuestra());
  std::filesystem::remove(fichero());
  // A folder with something in it cannot be removed like a file, which makes the deletion fail.
  std::filesystem::create_directories(fichero() / "dentro");
  EXPECT_FALLO(almacen.borrarTodo(), ErrorDeFichero::noSeBorra);
  // The file has to go before the key. In the other order, a failure here would leave a file that
  // nothing can open.
  EXPECT_TRUE(llaves.leer("practica"));
}

// The caller's read-add-write of a practice minute, from two processes at once: every minute
// stays. The key exists before the fork, so both copies of the key store hold it.
TEST_F(AlmacenDePracticaTest, TwoProcessesAddingMinutesAtOnceKeepEveryOne) {
  // One fixed instant puts the minutes of both processes on the same day, so they add up in one
  // total.
  const Fecha ahora = Fecha::desdeUnix(1'773'136'800);
  almacen.guardar(PerfilDePractica{});
  constexpr int kVeces = 150;
  const auto sumar = [&] {
    // cambiar covers reading, changing and writing as one step. With separate leer and guardar
    // calls, both processes could read the same total and one minute would be lost.
    for (int i = 0; i < kVeces; ++i) almacen.cambiar([&](PerfilDePractica& p) { p.sumar(1, ahora); });
  };
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  // The child reports through its exit status, since its checks would not reach the parent's test
  // run. It leaves with _exit so that it neither goes on to other tests nor runs the parent's
  // cleanup.
  if (hijo == 0) {
    int salida = 0;
    try {
      sumar();
    } catch (...) {
      salida = 1;
    }
    ::_exit(salida);
  }
  // The parent adds its minutes before waiting, so that the two loops overlap.
  sumar();
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  ASSERT_EQ(WEXITSTATUS(estado), 0);
  // Two processes with 150 additions of one minute each must give 300.
  EXPECT_EQ(almacen.leer().minutosHoy(ahora), 2 * kVeces);
}

TEST_F(AlmacenDePracticaTest, AChangeThatThrowsSavesNothing) {
  const Fecha ahora = Fecha::desdeUnix(1'773'136'800);
  almacen.guardar(deMuestra());
  // The profile is already changed in memory when the exception comes, so this shows that the
  // write happens only after the function returns normally.
  EXPECT_THROW(almacen.cambiar([&](PerfilDePractica& p) {
    p.sumar(5, ahora);
    throw std::runtime_error("a medias");
  }),
               std::runtime_error);
  EXPECT_EQ(almacen.leer(), deMuestra());
  // A fresh store: the change starts from the open profile and the first change makes the key.
  AlmacenDeLlavesEnMemoria otras;
  pruebas::CarpetaTemporal u;
  const AlmacenDePractica nuevo(u.ruta(), otras);
  // cambiar returns the profile it saved, and the open profile starts with no minutes, so adding 3
  // gives 3.
  const PerfilDePractica dado = nuevo.cambiar([&](PerfilDePractica& p) { p.sumar(3, ahora); });
  EXPECT_EQ(dado.minutosHoy(ahora), 3);
  EXPECT_EQ(nuevo.leer(), dado);
  EXPECT_TRUE(otras.leer("practica"));
}

}  // namespace
