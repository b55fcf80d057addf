#include <gtest/gtest.h>

#include "SirelNucleo/Datos/CopiaDeSeguridad.h"
#include "SirelNucleo/Datos/Historial.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;

Cifrado cifrado() { return Cifrado::desdeBytes(Bytes(32, 3)); }

Uuid id(int n) {
  char t[37];
  std::snprintf(t, sizeof t, "00000000-0000-4000-8000-%012d", n);
  return *Uuid::desdeTexto(t);
}

Nota nota(int n, std::string texto, double fecha) {
  Nota x;
  x.id = id(n);
  x.fecha = Fecha{fecha};
  x.texto = std::move(texto);
  x.titulo = "Título " + std::to_string(n);
  return x;
}

Libreta libreta(int n, std::string nombre) { return Libreta{id(n), std::move(nombre), "verde", {}}; }

std::vector<Uuid> idsDe(const std::vector<Nota>& notas) {
  std::vector<Uuid> ids;
  for (const Nota& n : notas) ids.push_back(n.id);
  return ids;
}

TEST(HistorialCopia, HandsOutMemoryAsItIsWithoutReadingTheDisk) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "historial.sirel", cifrado());
  h.guardar(nota(1, "uno", 10));
  h.guardar(nota(2, "dos", 5));
  h.guardarLibreta(libreta(50, "Casa"));

  Historial otro(t / "historial.sirel", cifrado());
  otro.cargar();
  otro.guardar(nota(3, "tres", 20));  // another writer: not seen until the store reads the file

  const PaqueteDeCopia p = h.paraCopia();
  EXPECT_EQ(p.notas, h.notas());
  EXPECT_EQ(idsDe(p.notas), (std::vector<Uuid>{id(2), id(1)}));
  EXPECT_EQ(p.libretas, std::vector<Libreta>{libreta(50, "Casa")});
  EXPECT_TRUE(p.audios.empty());
}

TEST(HistorialCopia, RestoringKeepsTheStoresCopiesAndBringsBackDeletedNotes) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "historial.sirel", cifrado());
  h.guardar(nota(1, "uno", 10));
  h.guardar(nota(2, "dos", 20));
  h.guardarLibreta(libreta(50, "Casa"));
  const PaqueteDeCopia copia = CopiaDeSeguridad::abrir(
      CopiaDeSeguridad::cerrar(h.paraCopia(), "contraseña larga", 1000), "contraseña larga");

  // After the backup: note 1 is edited, note 2 deleted, the notebook deleted with everything.
  Nota editada = nota(1, "uno cambiado", 10);
  h.guardar(editada);
  h.borrar(id(2));
  h.guardar(nota(3, "tres", 15));
  h.guardarLibreta(libreta(51, "Trabajo"));

  h.recuperar(copia);
  const auto notas = h.notas();
  EXPECT_EQ(idsDe(notas), (std::vector<Uuid>{id(2), id(3), id(1)}));  // the merge's order: newest first
  EXPECT_EQ(notas[2].texto, "uno cambiado");
  EXPECT_EQ(notas[0].texto, "dos");
  EXPECT_EQ(h.libretas(), (std::vector<Libreta>{libreta(50, "Casa"), libreta(51, "Trabajo")}));
  EXPECT_TRUE(h.borradas().empty());

  // Written: another store over the file reads the same.
  Historial releido(t / "historial.sirel", cifrado());
  releido.cargar();
  EXPECT_EQ(releido.notas(), notas);
  EXPECT_EQ(releido.libretas(), h.libretas());
}

TEST(HistorialCopia, RestoringClearsTombstonesOfNotebooksToo) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "historial.sirel", cifrado());
  h.guardar(nota(1, "uno", 10));
  h.guardarLibreta(libreta(50, "Casa"));
  const PaqueteDeCopia copia = h.paraCopia();
  h.borrarTodo();
  ASSERT_EQ(h.borradas(), (std::vector<Uuid>{id(1), id(50)}));

  h.guardar(nota(7, "otra", 1));
  h.borrar(id(7));
  h.recuperar(copia);
  EXPECT_EQ(idsDe(h.notas()), std::vector<Uuid>{id(1)});
  EXPECT_EQ(h.libretas(), std::vector<Libreta>{libreta(50, "Casa")});
  EXPECT_EQ(h.borradas(), std::vector<Uuid>{id(7)});  // ids the backup does not hold stay deleted
}

// A backup note dated where the notes file cannot write would, once restored, make every later
// save of the store fail: opening the backup refuses it, and a package built in memory with one
// is refused before it changes anything.
TEST(HistorialCopia, ADateTheNotesFileCannotHoldNeverEntersTheStore) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "historial.sirel", cifrado());
  h.guardar(nota(1, "uno", 10));
  for (const double fecha : {1e17, -1e11}) {
    SCOPED_TRACE(fecha);
    PaqueteDeCopia copia;
    copia.notas = {nota(2, "dos", 20), nota(3, "tres", fecha)};
    const Bytes archivo = CopiaDeSeguridad::cerrar(copia, "contraseña larga", 1);
    EXPECT_FALLO(CopiaDeSeguridad::abrir(archivo, "contraseña larga"), plataforma::json::ErrorJSON::valorNoValido);
    EXPECT_FALLO(h.recuperar(copia), plataforma::json::ErrorJSON::valorNoValido);
    EXPECT_FALLO(h.guardar(nota(4, "cuatro", fecha)), plataforma::json::ErrorJSON::valorNoValido);
    EXPECT_EQ(idsDe(h.notas()), std::vector<Uuid>{id(1)});
  }
  h.guardar(nota(5, "cinco", 50));  // the store still writes
  Historial otro(t / "historial.sirel", cifrado());
  otro.cargar();
  EXPECT_EQ(idsDe(otro.notas()), (std::vector<Uuid>{id(5), id(1)}));
}

TEST(HistorialCopia, AFailedWriteKeepsTheRestoreInMemory) {
  pruebas::CarpetaTemporal t;
  Historial h(t / "historial.sirel", cifrado());
  h.guardar(nota(1, "uno", 10));
  PaqueteDeCopia copia;
  copia.notas.push_back(nota(2, "dos", 20));
  // Another writer leaves a file this store's key does not open: the write step refuses it.
  pruebas::escribir(t / "historial.sirel", "no es un historial");
  EXPECT_ANY_THROW(h.recuperar(copia));
  EXPECT_EQ(idsDe(h.notas()), (std::vector<Uuid>{id(2), id(1)}));
}

}  // namespace
