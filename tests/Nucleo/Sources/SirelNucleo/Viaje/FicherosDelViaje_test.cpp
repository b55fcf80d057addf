// The sealed documents of a trip's folder, each read and written through FicheroCifrado under
// the caller's Cifrado: one typed test for all of them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "Plataforma/ficheros/Fallos.h"
#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Operacion;

// The three structs here give the typed tests the same static members: the file name expected on
// disk, a way to build the sealed file for a folder and a key, and two sample values. A further
// document joins the suite with one more such struct and its entry in Documentos. The values of
// uno and otro must differ, or the tests for replacing a file and for keeping the old one would
// prove nothing.
struct DelViaje {
  static constexpr const char* nombre = "viaje.sirel";
  static FicheroCifrado<MiViaje> fichero(const std::filesystem::path& carpeta, const Cifrado& c) {
    return MiViaje::fichero(carpeta, c);
  }
  static MiViaje uno() { return MiViaje{"Lisboa", {Reserva(*Uuid::desdeTexto("5C1A4E3B-9F2D-4C7E-8A6B-1D0E2F3A4B5C"), TipoDeReserva::hotel, "Hotel")}}; }
  static MiViaje otro() { return MiViaje{"Oporto", {}}; }
};

struct DeDestinos {
  static constexpr const char* nombre = "destinos.sirel";
  static FicheroCifrado<MisDestinos> fichero(const std::filesystem::path& carpeta, const Cifrado& c) {
    return MisDestinos::fichero(carpeta, c);
  }
  static MisDestinos uno() {
    const Uuid id = *Uuid::desdeTexto("0C1A4E3B-9F2D-4C7E-8A6B-1D0E2F3A4B5C");
    return MisDestinos{{Destino(id, "Roma", {Sitio(id, TipoDeSitio::museo, "Vaticanos")}, "Ana")}};
  }
  static MisDestinos otro() { return MisDestinos{}; }
};

struct DelCuaderno {
  static constexpr const char* nombre = "cuaderno.sirel";
  static FicheroCifrado<CuadernoDeViaje> fichero(const std::filesystem::path& carpeta, const Cifrado& c) {
    return CuadernoDeViaje::fichero(carpeta, c);
  }
  // Fills three different parts of the notebook, so that a part lost in writing or reading makes
  // the comparison with uno fail; otro stays as constructed.
  static CuadernoDeViaje uno() {
    CuadernoDeViaje c;
    const Uuid id = *Uuid::desdeTexto("1C1A4E3B-9F2D-4C7E-8A6B-1D0E2F3A4B5C");
    c.gastos = {Gasto(id, "Taxi", plataforma::decimal::Decimal::desdeTexto("23.40"), "eur", plataforma::tiempo::Fecha{1}, std::nullopt)};
    c.antesDeSalir = {TareaAntesDeSalir{id, "Seguro", false}};
    c.elegirPais("pt", PuestoPor::viaje);
    return c;
  }
  static CuadernoDeViaje otro() { return CuadernoDeViaje(); }
};

// Members are initialised in the order they are declared, so t must stay above carpeta, which is
// built from it. The folder lies two levels below the temporary one and is not created here,
// because the first test checks that guardar makes both levels.
template <typename Documento>
struct FicherosDelViaje : ::testing::Test {
  pruebas::CarpetaTemporal t;
  Cifrado cifrado = Cifrado::desdeBytes(Bytes(32, 7));
  std::filesystem::path carpeta = t / "viajes" / "uno";
};

using Documentos = ::testing::Types<DelViaje, DeDestinos, DelCuaderno>;
TYPED_TEST_SUITE(FicherosDelViaje, Documentos);

// Follows one file through its life: absent, written, replaced, then opened under another key. A
// missing file reads as nothing and is no error, and neither building the object nor reading
// creates a folder.
TYPED_TEST(FicherosDelViaje, NamedInTheFolderAndTouchingNothingUntilWritten) {
  const auto f = TypeParam::fichero(this->carpeta, this->cifrado);
  EXPECT_EQ(f.fichero(), this->carpeta / TypeParam::nombre);
  EXPECT_EQ(f.leer(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(this->t / "viajes"));

  const auto valor = TypeParam::uno();
  f.guardar(valor);  // creates the folders on the way
  EXPECT_EQ(f.leer(), valor);
  // Reads the raw bytes and opens them by hand, to show that the file holds exactly the sealed
  // JSON of the value. A round trip through leer alone would also pass if the text were stored
  // unsealed.
  const Bytes sellado = pruebas::leer(f.fichero());
  EXPECT_EQ(plataforma::base::textoDe(this->cifrado.abrir(sellado)), plataforma::json::codificar(valor));
  f.guardar(TypeParam::otro());
  EXPECT_EQ(f.leer(), TypeParam::otro());

  // Under another key the file does not open, and nothing of it is given.
  const auto ajeno = TypeParam::fichero(this->carpeta, Cifrado::desdeBytes(Bytes(32, 8)));
  EXPECT_FALLO(ajeno.leer(), ErrorCifrado::noSeAbre);
}

TYPED_TEST(FicherosDelViaje, AFailedWriteLeavesTheOldFileWhole) {
  const auto f = TypeParam::fichero(this->carpeta, this->cifrado);
  f.guardar(TypeParam::uno());
  const Bytes antes = pruebas::leer(f.fichero());
  // The fault is set up inside the loop body, so each operation gets its own and none is left
  // active for the reads that follow.
  for (const Operacion operacion : {Operacion::renombrar, Operacion::escribir}) {
    FalloEnLaVez fallo(operacion, 1, ENOSPC);
    ConFallos con(fallo);
    EXPECT_FALLO(f.guardar(TypeParam::otro()), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(pruebas::leer(f.fichero()), antes);
  EXPECT_EQ(f.leer(), TypeParam::uno());
  // The old document must be the only entry in the folder: a failed write may leave no
  // half-written file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(this->carpeta), std::filesystem::directory_iterator()), 1);
}

TYPED_TEST(FicherosDelViaje, ADocumentThatDoesNotDecodeIsAnErrorNotAnEmptyValue) {
  const auto f = TypeParam::fichero(this->carpeta, this->cifrado);
  std::filesystem::create_directories(this->carpeta);
  // An empty JSON object sealed under the right key opens, so the failure comes from decoding. The
  // same text unsealed, written further down, is refused before any decoding, hence the different
  // error.
  pruebas::escribir(f.fichero(), this->cifrado.cerrar(plataforma::base::bytesDe("{}")));
  EXPECT_FALLO(f.leer(), plataforma::json::ErrorJSON::faltaClave);
  pruebas::escribir(f.fichero(), plataforma::base::bytesDe("{}"));
  EXPECT_FALLO(f.leer(), ErrorCifrado::formatoDesconocido);
}

}  // namespace
