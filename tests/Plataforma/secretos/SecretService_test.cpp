#include "Plataforma/secretos/SecretService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "soporte/Soporte.h"

namespace {

namespace secretos = plataforma::secretos;
using plataforma::base::Bytes;
using plataforma::base::BytesSecretos;
using secretos::Atributos;

// Items of one test, under a service name of its own so that tests can run side by side in
// the one keyring.
class Secretos : public ::testing::Test {
 protected:
  void SetUp() override {
    SALTAR_SIN_LLAVERO_REAL();
    servicio_ = pruebas::nombreUnico("es.velmoria.prueba");
  }

  Atributos atributos(const std::string& cuenta, std::optional<std::string> grupo = std::nullopt) const {
    Atributos a{{"servicio", servicio_}, {"cuenta", cuenta}, {"sincronizada", "false"}};
    if (grupo) a.emplace("grupo", *grupo);
    return a;
  }

  secretos::ServicioDeSecretos servicio;
  std::string servicio_;
};

TEST_F(Secretos, KeepsAnySecretBytesExactly) {
  Bytes todos(256);
  for (std::size_t i = 0; i < todos.size(); ++i) todos[i] = static_cast<std::uint8_t>(i);
  const Bytes casos[] = {{}, {0x00}, pruebas::hex("00ff00fe80"), todos};
  int n = 0;
  for (const Bytes& secreto : casos) {
    SCOPED_TRACE(pruebas::aHex(secreto));
    const auto a = atributos("cuenta" + std::to_string(n++));
    ASSERT_EQ(servicio.anadir(a, "prueba", secreto), secretos::kBien);
    BytesSecretos leido{0x42};
    ASSERT_EQ(servicio.buscar(a, leido), secretos::kBien);
    EXPECT_EQ(leido, secreto);
  }
}

TEST_F(Secretos, MatchesOnlyItemsWithExactlyTheAttributesGiven) {
  ASSERT_EQ(servicio.anadir(atributos("c"), "sin grupo", pruebas::hex("01")), secretos::kBien);
  ASSERT_EQ(servicio.anadir(atributos("c", "grupo.uno"), "con grupo", pruebas::hex("02")), secretos::kBien);

  BytesSecretos leido;
  ASSERT_EQ(servicio.buscar(atributos("c"), leido), secretos::kBien);
  EXPECT_EQ(leido, pruebas::hex("01"));
  ASSERT_EQ(servicio.buscar(atributos("c", "grupo.uno"), leido), secretos::kBien);
  EXPECT_EQ(leido, pruebas::hex("02"));
  EXPECT_EQ(servicio.buscar(atributos("c", "grupo.dos"), leido), secretos::kNoEncontrado);
  // Fewer attributes than an item carries do not match it either.
  EXPECT_EQ(servicio.buscar({{"servicio", servicio_}, {"cuenta", "c"}}, leido), secretos::kNoEncontrado);

  // Deleting the item without a group leaves the grouped one alone.
  EXPECT_EQ(servicio.borrar(atributos("c")), secretos::kBien);
  EXPECT_EQ(servicio.buscar(atributos("c"), leido), secretos::kNoEncontrado);
  ASSERT_EQ(servicio.buscar(atributos("c", "grupo.uno"), leido), secretos::kBien);
  EXPECT_EQ(leido, pruebas::hex("02"));
}

TEST_F(Secretos, DeletesEveryMatchAndSaysWhenThereWasNone) {
  EXPECT_EQ(servicio.borrar(atributos("c")), secretos::kNoEncontrado);
  ASSERT_EQ(servicio.anadir(atributos("c"), "una", pruebas::hex("01")), secretos::kBien);
  ASSERT_EQ(servicio.anadir(atributos("c"), "otra", pruebas::hex("02")), secretos::kBien);
  EXPECT_EQ(servicio.borrar(atributos("c")), secretos::kBien);
  BytesSecretos leido;
  EXPECT_EQ(servicio.buscar(atributos("c"), leido), secretos::kNoEncontrado);
  EXPECT_EQ(servicio.borrar(atributos("c")), secretos::kNoEncontrado);
}

TEST(SecretosSinServicio, RefusesAttributesOutsideTheSchemaBeforeAskingTheService) {
  secretos::ServicioDeSecretos servicio;
  const Atributos a{{"servicio", "es.velmoria.prueba"}, {"cuenta", "c"}, {"otro", "x"}};
  BytesSecretos leido;
  EXPECT_EQ(servicio.buscar(a, leido), secretos::kParametro);
  EXPECT_EQ(servicio.anadir(a, "prueba", pruebas::hex("01")), secretos::kParametro);
  EXPECT_EQ(servicio.borrar(a), secretos::kParametro);
}

// Every operation against a place that holds no secrets gives the same status, and soon: a
// locked collection answers without waiting for a prompt.
void esperarEstado(secretos::ServicioDeSecretos& servicio, const Atributos& a, std::int32_t estado) {
  const auto antes = std::chrono::steady_clock::now();
  BytesSecretos leido;
  EXPECT_EQ(servicio.buscar(a, leido), estado);
  EXPECT_EQ(servicio.anadir(a, "prueba", pruebas::hex("01")), estado);
  EXPECT_EQ(servicio.borrar(a), estado);
  // A prompt would wait for ever; the bound leaves room for a busy machine and bus.
  EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(60));
}

TEST_F(Secretos, ALockedCollectionIsRefusedWithoutAPrompt) {
  const char* cerrado = std::getenv("SIREL_LLAVERO_CERRADO");
  ASSERT_NE(cerrado, nullptr) << "scripts/con-llavero names a locked collection";
  secretos::ServicioDeSecretos enCerrado(cerrado);
  esperarEstado(enCerrado, atributos("c"), secretos::kBloqueado);
  // Nothing went to the default collection instead.
  BytesSecretos leido;
  EXPECT_EQ(servicio.buscar(atributos("c"), leido), secretos::kNoEncontrado);
}

TEST_F(Secretos, ACollectionThatIsNotThereMeansNoService) {
  secretos::ServicioDeSecretos enNinguna("/org/freedesktop/secrets/collection/no_existe");
  esperarEstado(enNinguna, atributos("c"), secretos::kSinServicio);
}

// The session bus and the service's name are found once per process, so these run in a new
// process each, with the environment changed before anything reaches the bus.
int estadosSin(const char* variable, const char* valor) {
  ::setenv(variable, valor, 1);
  ::unsetenv("DISPLAY");  // nor may a bus be started for a desktop
  secretos::ServicioDeSecretos servicio;
  const Atributos a{{"servicio", "es.velmoria.prueba"}, {"cuenta", "c"}, {"sincronizada", "false"}};
  BytesSecretos leido;
  const bool bien = servicio.buscar(a, leido) == secretos::kSinServicio &&
                    servicio.anadir(a, "prueba", pruebas::hex("01")) == secretos::kSinServicio &&
                    servicio.borrar(a) == secretos::kSinServicio;
  return bien ? 0 : 1;
}

TEST(SecretosSinServicio, NoSessionBusMeansNoService) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(estadosSin("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sirel-bus")),
              ::testing::ExitedWithCode(0), "");
}

TEST(SecretosSinServicio, NobodyOnTheServicesNameMeansNoService) {
  SALTAR_SIN_LLAVERO_REAL();  // asks the session bus for a name that nobody owns
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(estadosSin("SECRET_SERVICE_BUS_NAME", "es.velmoria.NadieSirveEsto")),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
