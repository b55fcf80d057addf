#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

#include <gtest/gtest.h>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;

enum class ErrorDePrueba { averiado };

TEST(LlaveDelHistorial, CreatedOnceOnAnEmptyStoreThenTheSame) {
  AlmacenDeLlavesEnMemoria almacen;
  const Bytes primera = almacen.llaveDelHistorial();
  EXPECT_EQ(primera.size(), 32u);
  EXPECT_EQ(almacen.leer("historial"), primera);
  EXPECT_EQ(almacen.llaveDelHistorial(), primera);
  EXPECT_EQ(almacen.cuantas(), 1u);
  // A store whose key was created opens what was sealed under it.
  const Bytes sellado = Cifrado::desdeBytes(primera).cerrar(plataforma::bytesDe("nota"));
  EXPECT_EQ(Cifrado::desdeBytes(almacen.llaveDelHistorial()).abrir(sellado), plataforma::bytesDe("nota"));
}

TEST(LlaveDelHistorial, AStoredValueOfAnotherLengthIsGivenAsItIs) {
  AlmacenDeLlavesEnMemoria almacen;
  const Bytes dieciseis(16, 0xAB);
  almacen.guardar(dieciseis, "historial");
  EXPECT_EQ(almacen.llaveDelHistorial(), dieciseis);
  EXPECT_FALLO(Cifrado::desdeBytes(almacen.llaveDelHistorial()), ErrorCifrado::formatoDesconocido);
  EXPECT_EQ(almacen.leer("historial"), dieciseis);  // neither replaced nor removed
}

TEST(LlaveDelHistorial, AFailingStorePropagatesAndKeepsNoKey) {
  for (const std::string operacion : {"leer", "guardar"}) {
    SCOPED_TRACE(operacion);
    AlmacenDeLlavesEnMemoria almacen;
    almacen.averiar([&](const std::string& op, const std::string&) {
      if (op == operacion) throw plataforma::Fallo<ErrorDePrueba>(ErrorDePrueba::averiado);
    });
    EXPECT_FALLO(almacen.llaveDelHistorial(), ErrorDePrueba::averiado);
    almacen.averiar(nullptr);
    EXPECT_EQ(almacen.cuantas(), 0u);
  }
}

}  // namespace
