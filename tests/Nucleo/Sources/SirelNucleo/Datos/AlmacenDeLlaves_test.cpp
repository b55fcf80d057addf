// What every key store must do, run against each implementation: the one in memory and the
// system's (in a few of its kinds).
#include "SirelNucleo/Datos/AlmacenDeLlaves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Datos/LlaveroDelSistema.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::base::Bytes;
using sirel::AlmacenDeLlaves;

// One row of the table below. It carries factories, not stores, so that each test starts from a
// store of its own: nuevo runs in SetUp, averiado only in the test about failing stores.
struct Implementacion {
  // Also becomes the end of each test's name, so it has to be unique in the table and made of
  // letters, digits or underscores, as GoogleTest demands.
  const char* nombre;
  bool real;  // needs the Secret Service
  // A new, empty store.
  std::function<std::unique_ptr<AlmacenDeLlaves>()> nuevo;
  // A store whose every operation fails.
  std::function<std::unique_ptr<AlmacenDeLlaves>()> averiado;
};

// Test names carry the implementation's name only.
void PrintTo(const Implementacion& implementacion, std::ostream* os) { *os << implementacion.nombre; }

// The two arguments are what sets the Secret Service rows apart: no group and false for the first,
// a group and true for the second.
std::unique_ptr<AlmacenDeLlaves> llavero(std::optional<std::string> grupo, bool sincronizada) {
  return std::make_unique<sirel::LlaveroDelSistema>(pruebas::nombreUnico("es.velmoria.prueba"), std::move(grupo),
                                                    sincronizada);
}

// The rows break their stores in different ways: the one in memory through a hook that throws, the
// Secret Service ones by pointing them at a collection path that does not exist.
const Implementacion kImplementaciones[] = {
    {"EnMemoria", false, [] { return std::make_unique<sirel::AlmacenDeLlavesEnMemoria>(); },
     [] {
       auto almacen = std::make_unique<sirel::AlmacenDeLlavesEnMemoria>();
       // The hook receives two strings, the first being the operation's name; this one ignores
       // both and throws whatever is asked.
       almacen->averiar([](const std::string&, const std::string&) { throw std::runtime_error("averiado"); });
       return almacen;
     }},
    {"Llavero", true, [] { return llavero(std::nullopt, false); },
     [] {
       // A collection that is not there: every operation fails with a status.
       return std::make_unique<sirel::LlaveroDelSistema>(
           pruebas::nombreUnico("es.velmoria.prueba"), std::nullopt, false,
           std::make_shared<plataforma::secretos::ServicioDeSecretos>("/org/freedesktop/secrets/collection/no_existe"));
     }},
    {"LlaveroConGrupoSincronizado", true, [] { return llavero("es.velmoria.grupo", true); },
     [] {
       return std::make_unique<sirel::LlaveroDelSistema>(
           pruebas::nombreUnico("es.velmoria.prueba"), "es.velmoria.grupo", true,
           std::make_shared<plataforma::secretos::ServicioDeSecretos>("/org/freedesktop/secrets/collection/no_existe"));
     }},
};

class ContratoDeAlmacen : public ::testing::TestWithParam<Implementacion> {
 protected:
  // GoogleTest does not run the body when SetUp fails or skips, so the tests below can use almacen
  // without checking it for null.
  void SetUp() override {
    if (GetParam().real) {
      SALTAR_SIN_LLAVERO_REAL();
    }
    almacen = GetParam().nuevo();
    // The value read does not matter, only that an answer comes: an account never written gives
    // nullopt, not an exception.
    if (GetParam().real) {
      // Under scripts/con-llavero the service must answer: a missing one fails here, loudly.
      try {
        (void)almacen->leer("sonda");
      } catch (const sirel::ErrorLlavero& e) {
        FAIL() << "SIREL_LLAVERO_REAL=1 but the Secret Service answers status " << e.estado();
      }
    }
  }

  std::unique_ptr<AlmacenDeLlaves> almacen;
};

// The second read shows that deleting a missing account does not leave an entry behind.
TEST_P(ContratoDeAlmacen, AnAccountNeverWrittenReadsAsNothingAndDeletesFine) {
  EXPECT_EQ(almacen->leer("nunca"), std::nullopt);
  EXPECT_NO_THROW(almacen->borrar("nunca"));
  EXPECT_EQ(almacen->leer("nunca"), std::nullopt);
}

TEST_P(ContratoDeAlmacen, WritingTwiceReadsTheSecondAndDeletingRemovesIt) {
  const Bytes primero = pruebas::hex("0102030405");
  // Six bytes after five, so neither a leftover of the first value nor a cut at the leading zero
  // byte would go unnoticed.
  const Bytes segundo = pruebas::hex("00ff00ff80 7f");  // raw bytes, not text
  almacen->guardar(primero, "cuenta");
  EXPECT_EQ(almacen->leer("cuenta"), primero);
  almacen->guardar(segundo, "cuenta");
  EXPECT_EQ(almacen->leer("cuenta"), segundo);
  almacen->borrar("cuenta");
  EXPECT_EQ(almacen->leer("cuenta"), std::nullopt);
}

TEST_P(ContratoDeAlmacen, AccountsAreIndependent) {
  almacen->guardar(pruebas::hex("01"), "archivos");
  almacen->guardar(pruebas::hex("02"), "diario");
  EXPECT_EQ(almacen->leer("archivos"), pruebas::hex("01"));
  EXPECT_EQ(almacen->leer("diario"), pruebas::hex("02"));
  almacen->borrar("archivos");
  EXPECT_EQ(almacen->leer("archivos"), std::nullopt);
  EXPECT_EQ(almacen->leer("diario"), pruebas::hex("02"));
}

// The first call finds nothing, makes 32 bytes and stores them under "historial"; the second call
// has to return those and not make others.
TEST_P(ContratoDeAlmacen, TheNotesKeyIsCreatedOnceAndKept) {
  const plataforma::base::BytesSecretos llave = almacen->llaveDelHistorial();
  EXPECT_EQ(llave.size(), 32u);
  EXPECT_EQ(almacen->leer("historial"), llave);
  EXPECT_EQ(almacen->llaveDelHistorial(), llave);
}

// guardarSiFalta returns what the account holds afterwards, not what it was given: offering 02
// when 01 is stored gives 01, and offering 04 after guardar has put 03 there gives 03.
TEST_P(ContratoDeAlmacen, CheckAndSetStoresOnlyIntoAnEmptyAccount) {
  EXPECT_EQ(almacen->guardarSiFalta(pruebas::hex("01"), "cuenta"), pruebas::hex("01"));
  EXPECT_EQ(almacen->guardarSiFalta(pruebas::hex("02"), "cuenta"), pruebas::hex("01"));
  EXPECT_EQ(almacen->leer("cuenta"), pruebas::hex("01"));
  almacen->guardar(pruebas::hex("03"), "cuenta");
  EXPECT_EQ(almacen->guardarSiFalta(pruebas::hex("04"), "cuenta"), pruebas::hex("03"));
  EXPECT_EQ(almacen->leer("cuenta"), pruebas::hex("03"));
}

TEST_P(ContratoDeAlmacen, EveryoneAskingForTheFirstKeyAtOnceGetsTheOneStored) {
  constexpr int kHilos = 8;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    SCOPED_TRACE(vuelta);
    // A new account each round, because the race exists only while the key is missing.
    const std::string cuenta = "carrera." + std::to_string(vuelta);
    // Sized before the threads start: each thread writes its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<plataforma::base::BytesSecretos> llaves(kHilos);
    std::atomic<int> listos{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < kHilos; ++i) {
      // i is captured by value because the loop goes on changing it; the rest can go by reference
      // since the threads are joined within the round.
      hilos.emplace_back([&, i] {
        // Each thread counts itself in and then waits for all eight, so that the calls begin as
        // close together as possible.
        ++listos;
        while (listos < kHilos) std::this_thread::yield();
        llaves[static_cast<std::size_t>(i)] = almacen->llaveCreadaSiFalta(cuenta);
      });
    }
    // llaves may be read only after every thread has been joined.
    for (auto& h : hilos) h.join();
    const auto guardada = almacen->leer(cuenta);
    ASSERT_TRUE(guardada);
    // A thread that lost the race and returned the key it had made itself would bring the count
    // below 8.
    EXPECT_EQ(std::count(llaves.begin(), llaves.end(), *guardada), kHilos) << "callers given a key not stored";
  }
}

// The store does not judge the length: these 16 bytes are neither refused nor replaced by a new
// key of 32.
TEST_P(ContratoDeAlmacen, AStoredNotesKeyIsGivenAsItIsWhateverItsLength) {
  const Bytes corta = pruebas::hex("000102030405060708090a0b0c0d0e0f");
  almacen->guardar(corta, "historial");
  EXPECT_EQ(almacen->llaveDelHistorial(), corta);
  EXPECT_EQ(almacen->leer("historial"), corta);
}

// The key for a provider lives in the account "ia." plus its name. Trimming happens before
// storing, so "  sk-clave-123 \n" is kept as 12 bytes.
TEST_P(ContratoDeAlmacen, AIKeysAreStoredTrimmedAndABlankOneRemovesTheKey) {
  almacen->guardarLlaveIA("  sk-clave-123 \n", "openai");
  EXPECT_EQ(almacen->leer("ia.openai"), plataforma::base::bytesDe("sk-clave-123"));
  EXPECT_EQ(almacen->llaveIA("openai"), "sk-clave-123");

  for (const char* blanca : {"", "   ", " \n\t\r\n "}) {
    SCOPED_TRACE(testing::PrintToString(blanca));
    // Stored again in each round so that the blank value has something to remove.
    almacen->guardarLlaveIA("sk-otra", "openai");
    almacen->guardarLlaveIA(blanca, "openai");
    EXPECT_EQ(almacen->llaveIA("openai"), std::nullopt);
    EXPECT_EQ(almacen->leer("ia.openai"), std::nullopt);
  }
  EXPECT_EQ(almacen->llaveIA("nunca"), std::nullopt);
}

// Only guardarLlaveIA trims. A value written with guardar keeps its spaces when llaveIA reads it.
TEST_P(ContratoDeAlmacen, AnAIKeyIsGivenAsStoredAndOnlyWhenItIsText) {
  almacen->guardar(plataforma::base::bytesDe(" con espacios \n"), "ia.a");
  EXPECT_EQ(almacen->llaveIA("a"), " con espacios \n");
  // Not valid UTF-8: c3 needs a continuation byte after it and 28 is not one, so llaveIA answers
  // nullopt instead of broken text.
  almacen->guardar(pruebas::hex("c3 28 ff"), "ia.b");
  EXPECT_EQ(almacen->llaveIA("b"), std::nullopt);
  // Each provider has its own account.
  EXPECT_EQ(almacen->llaveIA("c"), std::nullopt);
}

TEST_P(ContratoDeAlmacen, AFailingStoreFailsEveryOperationButTheAIKeyReadsAsNothing) {
  auto averiado = GetParam().averiado();
  EXPECT_ANY_THROW((void)averiado->leer("historial"));
  EXPECT_ANY_THROW(averiado->guardar(pruebas::hex("01"), "historial"));
  EXPECT_ANY_THROW(averiado->borrar("historial"));
  EXPECT_ANY_THROW((void)averiado->guardarSiFalta(pruebas::hex("01"), "historial"));
  EXPECT_ANY_THROW((void)averiado->llaveDelHistorial());
  EXPECT_ANY_THROW(averiado->guardarLlaveIA("sk-clave", "openai"));
  // A blank key takes the path that removes the account, and a failure there has to come out too.
  EXPECT_ANY_THROW(averiado->guardarLlaveIA(" ", "openai"));
  EXPECT_EQ(averiado->llaveIA("openai"), std::nullopt);
}

// With the empty prefix the names read ContratoDeAlmacen.AccountsAreIndependent/EnMemoria.
INSTANTIATE_TEST_SUITE_P(, ContratoDeAlmacen, ::testing::ValuesIn(kImplementaciones),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

// An error type that only these tests throw: meeting it again shows that the store let the
// exception through unchanged.
enum class ErrorDePrueba { averiado };

TEST(LlaveDelHistorial, AStoredValueOfAnotherLengthIsGivenAsItIs) {
  sirel::AlmacenDeLlavesEnMemoria almacen;
  const Bytes dieciseis(16, 0xAB);
  almacen.guardar(dieciseis, "historial");
  EXPECT_EQ(almacen.llaveDelHistorial(), dieciseis);
  // The length is checked here, by Cifrado, and not by the store that hands over the key.
  EXPECT_FALLO(sirel::Cifrado::desdeBytes(almacen.llaveDelHistorial()), sirel::ErrorCifrado::formatoDesconocido);
  EXPECT_EQ(almacen.leer("historial"), dieciseis);  // neither replaced nor removed
}

// Fails first at the lookup and then at the write, when a new key has already been made. Neither
// may leave an entry in the store.
TEST(LlaveDelHistorial, AFailingStorePropagatesAndKeepsNoKey) {
  for (const std::string operacion : {"leer", "guardar"}) {
    SCOPED_TRACE(operacion);
    sirel::AlmacenDeLlavesEnMemoria almacen;
    almacen.averiar([&](const std::string& op, const std::string&) {
      if (op == operacion) throw plataforma::base::Fallo<ErrorDePrueba>(ErrorDePrueba::averiado);
    });
    EXPECT_FALLO(almacen.llaveDelHistorial(), ErrorDePrueba::averiado);
    almacen.averiar(nullptr);
    EXPECT_EQ(almacen.cuantas(), 0u);
  }
}

}  // namespace
