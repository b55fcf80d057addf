/*
 * Checks a key store that sits on the desktop's Secret Service, and the error it throws when the
 * service answers with a failing status. Wording and attributes are tested without a service,
 * through a spy that records requests. The remaining tests talk to a real keyring, some with the
 * spy in between to make a single step of guardar fail. They pin down that stores do not mix, that
 * a failed save keeps the old key, that two processes agree on a first key, and how a locked
 * keyring is reported.
 */
#include "SirelNucleo/Datos/LlaveroDelSistema.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace sirel {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of the
// error; failed comparisons then print the status.
void PrintTo(const ErrorLlavero& error, std::ostream* os) { *os << "ErrorLlavero(" << error.estado() << ")"; }
}  // namespace sirel

namespace {

namespace secretos = plataforma::secretos;
using plataforma::base::Bytes;
using sirel::ErrorLlavero;
using sirel::LlaveroDelSistema;

// Stands between a store and the Secret Service: records what is asked and fails the
// operations it is told to. Without a service behind it, nothing is ever found.
class Espia final : public secretos::Secretos {
 public:
  explicit Espia(std::shared_ptr<secretos::Secretos> real = nullptr) : real_(std::move(real)) {}

  std::int32_t buscar(const secretos::Atributos& a, plataforma::base::BytesSecretos& secreto) override {
    pedidos.push_back({"buscar", a});
    return real_ ? real_->buscar(a, secreto) : secretos::kNoEncontrado;
  }
  // The counter drops with each refused add, so a value of 1 refuses the next add and lets the one
  // after it reach the service. The request is recorded before it is refused.
  std::int32_t anadir(const secretos::Atributos& a, const std::string& etiqueta,
                      plataforma::base::VistaDeBytes s) override {
    pedidos.push_back({"anadir", a});
    if (anadidosQueFallan > 0) {
      --anadidosQueFallan;
      return estadoDelFallo;
    }
    return real_ ? real_->anadir(a, etiqueta, s) : secretos::kBien;
  }
  // Unlike the adds, deletes keep failing while the flag is set. The service is not reached, so
  // the stored item stays in place.
  std::int32_t borrar(const secretos::Atributos& a) override {
    pedidos.push_back({"borrar", a});
    if (borradoFalla) return estadoDelFallo;
    return real_ ? real_->borrar(a) : secretos::kNoEncontrado;
  }

  // The label and the secret are not kept, just the operation and the attributes it was asked
  // with.
  struct Pedido {
    std::string operacion;
    secretos::Atributos atributos;
  };
  std::vector<Pedido> pedidos;
  int anadidosQueFallan = 0;
  bool borradoFalla = false;
  // The tests compare the thrown error with this value to show that the status reaches the caller
  // unchanged.
  std::int32_t estadoDelFallo = -67671;

 private:
  std::shared_ptr<secretos::Secretos> real_;
};

// Gives the ErrorLlavero that the operation throws, or nullopt if it finishes. Exceptions of
// another type pass through and fail the test.
template <typename F>
std::optional<ErrorLlavero> errorDe(F&& operacion) {
  try {
    operacion();
  } catch (const ErrorLlavero& e) {
    return e;
  }
  return std::nullopt;
}

const std::string kSinPermiso =
    "Esta copia de Velmoria no tiene permiso para usar el Llavero. Instálala de nuevo desde la tienda.";
const std::string kBloqueado = "El aparato está bloqueado: desbloquéalo y vuelve a intentarlo.";

TEST(ErrorLlavero, WordsEachStatusForTheUser) {
  // The first two statuses share a text but keep different case names. Those without a wording of
  // their own get the general text with the code in it, and 7, which has no name, is reported as
  // "estado".
  const struct {
    std::int32_t estado;
    std::string texto;
    const char* caso;
  } casos[] = {
      {-34018, kSinPermiso, "sinPermiso"},
      {-25291, kSinPermiso, "sinServicio"},
      {-25308, kBloqueado, "bloqueado"},
      {-50, "El Llavero del aparato no respondió (código -50). Reinicia Velmoria y vuelve a intentarlo.", "parametro"},
      {-26276, "El Llavero del aparato no respondió (código -26276). Reinicia Velmoria y vuelve a intentarlo.",
       "falloDelServicio"},
      {7, "El Llavero del aparato no respondió (código 7). Reinicia Velmoria y vuelve a intentarlo.", "estado"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.estado);
    const ErrorLlavero error(caso.estado);
    EXPECT_EQ(error.estado(), caso.estado);
    EXPECT_EQ(error.errorDescription(), caso.texto);
    // Seen as any failure of the system: its area, case and status.
    const plataforma::base::FalloBase& fallo = error;
    EXPECT_EQ(fallo.area(), "sirel::ErrorLlavero");
    EXPECT_EQ(fallo.nombreDelCaso(), caso.caso);
    EXPECT_EQ(fallo.estado(), caso.estado);
  }
  EXPECT_EQ(ErrorLlavero(-50), ErrorLlavero(-50));
  EXPECT_NE(ErrorLlavero(-50), ErrorLlavero(-25300));
}

TEST(LlaveroDelSistema, NamesTheSynchronisationAlwaysAndTheGroupOnlyWhenThereIsOne) {
  const struct {
    std::optional<std::string> grupo;
    bool sincronizada;
    secretos::Atributos atributos;
  } casos[] = {
      {std::nullopt, false, {{"servicio", "es.velmoria"}, {"cuenta", "diario"}, {"sincronizada", "false"}}},
      {std::nullopt, true, {{"servicio", "es.velmoria"}, {"cuenta", "diario"}, {"sincronizada", "true"}}},
      {"ABCDE.es.velmoria",
       false,
       {{"servicio", "es.velmoria"}, {"cuenta", "diario"}, {"grupo", "ABCDE.es.velmoria"}, {"sincronizada", "false"}}},
  };
  for (const auto& caso : casos) {
    auto espia = std::make_shared<Espia>();
    LlaveroDelSistema llavero("es.velmoria", caso.grupo, caso.sincronizada, espia);
    (void)llavero.leer("diario");
    llavero.guardar(pruebas::hex("01"), "diario");
    llavero.borrar("diario");
    // Without this, a store that asked for nothing would pass, because the loop below would have
    // nothing to compare.
    ASSERT_FALSE(espia->pedidos.empty());
    for (const auto& pedido : espia->pedidos) {
      SCOPED_TRACE(pedido.operacion);
      EXPECT_EQ(pedido.atributos, caso.atributos);
    }
  }
}

// Stores of the real Secret Service, each test under a service name of its own.
class LlaveroReal : public ::testing::Test {
 protected:
  // No TearDown removes what a test leaves stored, so the unique service name is what keeps tests
  // and runs apart.
  void SetUp() override {
    SALTAR_SIN_LLAVERO_REAL();
    servicio = pruebas::nombreUnico("es.velmoria.prueba");
  }
  std::string servicio;
};

// The delicate pair is a store without a group and one with it: the attributes of the first are a
// subset of the second's, and a Secret Service search by attributes also matches items that carry
// more of them. The store without a group must still not take the other's item for its own.
TEST_F(LlaveroReal, StoresThatDifferInGroupOrSynchronisationNeverSeeEachOthersItems) {
  struct Variante {
    std::optional<std::string> grupo;
    bool sincronizada;
  };
  const Variante variantes[] = {
      {std::nullopt, false}, {std::nullopt, true}, {"grupo.uno", false}, {"grupo.uno", true}, {"grupo.dos", false}};
  std::vector<LlaveroDelSistema> llaveros;
  for (const auto& v : variantes) llaveros.emplace_back(servicio, v.grupo, v.sincronizada);

  // Each one alone first: what one writes, none of the others reads.
  for (std::size_t i = 0; i < llaveros.size(); ++i) {
    SCOPED_TRACE(i);
    // The value is the store's own index, so a wrong read tells whose item was returned.
    llaveros[i].guardar(Bytes{static_cast<std::uint8_t>(i)}, "archivos");
    for (std::size_t j = 0; j < llaveros.size(); ++j) {
      EXPECT_EQ(llaveros[j].leer("archivos"), i == j ? std::optional<Bytes>(Bytes{static_cast<std::uint8_t>(i)})
                                                     : std::nullopt)
          << "store " << j;
    }
    llaveros[i].borrar("archivos");
  }
  // Then all together: saving and deleting in one leaves the others' items as they were.
  for (std::size_t i = 0; i < llaveros.size(); ++i)
    llaveros[i].guardar(Bytes{static_cast<std::uint8_t>(i)}, "archivos");
  // Afterwards store 0 holds ff, store 2 holds nothing, and 1, 3 and 4 still hold their index.
  llaveros[0].guardar(pruebas::hex("ff"), "archivos");
  llaveros[2].borrar("archivos");
  for (std::size_t j = 0; j < llaveros.size(); ++j) {
    SCOPED_TRACE(j);
    std::optional<Bytes> esperado = Bytes{static_cast<std::uint8_t>(j)};
    if (j == 0) esperado = pruebas::hex("ff");
    if (j == 2) esperado = std::nullopt;
    EXPECT_EQ(llaveros[j].leer("archivos"), esperado);
  }
}

TEST_F(LlaveroReal, AFailedAddPutsTheOldKeyBack) {
  auto espia = std::make_shared<Espia>(secretos::delSistema());
  LlaveroDelSistema llavero(servicio, std::nullopt, false, espia);
  const Bytes vieja = pruebas::hex("11223344");
  llavero.guardar(vieja, "historial");

  // guardar deletes the old key before adding the new one. With a single failure armed, the add of
  // the new key is refused and the add that restores the old one gets through.
  espia->anadidosQueFallan = 1;
  const auto error = errorDe([&] { llavero.guardar(pruebas::hex("55667788"), "historial"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->estado(), espia->estadoDelFallo);
  EXPECT_EQ(llavero.leer("historial"), vieja);
  // Read through a second store without the spy, which shows that the old key is really in the
  // service.
  EXPECT_EQ(LlaveroDelSistema(servicio, std::nullopt, false).leer("historial"), vieja);

  // With nothing there before, a failed add leaves nothing.
  espia->anadidosQueFallan = 1;
  EXPECT_TRUE(errorDe([&] { llavero.guardar(pruebas::hex("01"), "diario"); }));
  EXPECT_EQ(llavero.leer("diario"), std::nullopt);
}

TEST_F(LlaveroReal, AFailedDeleteAddsNothingAndKeepsTheOldKey) {
  auto espia = std::make_shared<Espia>(secretos::delSistema());
  LlaveroDelSistema llavero(servicio, std::nullopt, false, espia);
  const Bytes vieja = pruebas::hex("11223344");
  llavero.guardar(vieja, "historial");

  espia->borradoFalla = true;
  // The first guardar has already recorded an "anadir", which the loop below would otherwise trip
  // over.
  espia->pedidos.clear();
  const auto error = errorDe([&] { llavero.guardar(pruebas::hex("55667788"), "historial"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, ErrorLlavero(espia->estadoDelFallo));
  for (const auto& pedido : espia->pedidos) EXPECT_NE(pedido.operacion, "anadir");
  EXPECT_TRUE(errorDe([&] { llavero.borrar("historial"); }));
  // The flag is lowered before the final read, which has to find the key untouched by both failed
  // deletes.
  espia->borradoFalla = false;
  EXPECT_EQ(llavero.leer("historial"), vieja);
}

// Two processes of the application making a store's first key at the same moment: both must
// seal with the key that stays stored. The child is forked before this process talks to the
// service, so that each has a connection of its own.
TEST_F(LlaveroReal, TwoProcessesMakingTheFirstKeyAtOnceGetTheOneStored) {
  constexpr int kVueltas = 12;
  // A new store object for each call and a new account for each round ("carrera.0", "carrera.1"
  // and so on), so each round is again a first creation.
  const auto crear = [&](int vuelta) {
    return LlaveroDelSistema(servicio, std::nullopt, false).llaveCreadaSiFalta("carrera." + std::to_string(vuelta));
  };
  int ir[2], vuelta[2];  // "go" to the child, its keys back
  ASSERT_EQ(::pipe(ir), 0);
  ASSERT_EQ(::pipe(vuelta), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ::close(ir[1]);
    ::close(vuelta[0]);
    // Becomes the child's exit code: 1 for an exception, 2 when the go byte did not arrive, 3 for
    // an incomplete write. The child leaves through _exit, which skips the exit handlers and
    // static destructors it inherited from the test process.
    int salida = 0;
    for (int i = 0; i < kVueltas && salida == 0; ++i) {
      char senal = 0;
      // Blocks until the parent's byte arrives, so that both processes start the round at nearly
      // the same moment.
      if (::read(ir[0], &senal, 1) != 1) salida = 2;
      try {
        const plataforma::base::BytesSecretos llave = crear(i);
        if (salida == 0 && ::write(vuelta[1], llave.data(), llave.size()) != static_cast<ssize_t>(llave.size()))
          salida = 3;
      } catch (...) {
        // An exception must not leave this block, or the child would carry on inside its copy of
        // the test runner.
        salida = 1;
      }
    }
    ::_exit(salida);
  }
  ::close(ir[0]);
  ::close(vuelta[1]);
  int distintas = 0;
  for (int i = 0; i < kVueltas; ++i) {
    // Releases the child for this round; the parent then goes straight on to make the same key.
    ASSERT_EQ(::write(ir[1], "x", 1), 1);
    const plataforma::base::BytesSecretos mia = crear(i);
    Bytes suya(mia.size());
    std::size_t leidos = 0;
    // A pipe may hand over a key in pieces, so reading goes on until it is complete. A result of 0
    // means that the child has ended, which can be seen because the parent closed its own copy of
    // the writing end.
    while (leidos < suya.size()) {
      const ssize_t n = ::read(vuelta[0], suya.data() + leidos, suya.size() - leidos);
      ASSERT_GT(n, 0) << "the child stopped at round " << i;
      leidos += static_cast<std::size_t>(n);
    }
    const auto guardada = LlaveroDelSistema(servicio, std::nullopt, false).leer("carrera." + std::to_string(i));
    // A round counts as good only if three values agree: the parent's key, the child's and the one
    // read back from the store.
    if (mia != suya || guardada != mia) ++distintas;
  }
  ::close(ir[1]);
  ::close(vuelta[0]);
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  // A child killed by a signal has no exit code, so this comes before the code is looked at.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0);
  EXPECT_EQ(distintas, 0) << "rounds in which the two processes or the store disagreed, of " << kVueltas;
}

TEST_F(LlaveroReal, ALockedKeyringFailsWithItsStatusAndTheAIKeyReadsAsNothing) {
  const char* cerrado = std::getenv("SIREL_LLAVERO_CERRADO");
  ASSERT_NE(cerrado, nullptr) << "scripts/con-llavero names a locked collection";
  LlaveroDelSistema llavero(servicio, std::nullopt, false, std::make_shared<secretos::ServicioDeSecretos>(cerrado));
  const ErrorLlavero bloqueado(-25308);

  // Reading, saving, deleting and asking for the history key each have to report the lock, so that
  // a locked keyring is not mistaken for an empty one.
  EXPECT_EQ(errorDe([&] { (void)llavero.leer("historial"); }), bloqueado);
  EXPECT_EQ(errorDe([&] { llavero.guardar(pruebas::hex("01"), "historial"); }), bloqueado);
  EXPECT_EQ(errorDe([&] { llavero.borrar("historial"); }), bloqueado);
  EXPECT_EQ(errorDe([&] { (void)llavero.llaveDelHistorial(); }), bloqueado);
  // The exception to the rule: llaveIA gives nullopt for a locked keyring instead of throwing, so
  // its callers cannot tell a lock from a key that was not stored.
  EXPECT_EQ(llavero.llaveIA("openai"), std::nullopt);
  EXPECT_EQ(bloqueado.errorDescription(), kBloqueado);
}

}  // namespace
