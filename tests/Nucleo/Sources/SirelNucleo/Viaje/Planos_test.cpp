/*
 * Checks the frame drawn around a set of coordinates, the JSON form of a saved plan, and the store
 * that keeps plans on disk. The store holds one index file and one image file per plan under
 * viaje/planos, with its key in a separate key store. Saving writes the image before the index,
 * and deleting removes the image before rewriting the index; the fault tests fix that order by
 * failing chosen file operations. Listing reads the index, while opening an image needs only the
 * plan's record.
 */
#include "SirelNucleo/Viaje/Planos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/ficheros/Fallos.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::Uuid;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Operacion;
using plataforma::json::ErrorJSON;
using plataforma::tiempo::Fecha;
using pruebas::viaje::uuid;

TEST(EncuadreDelPlano, Rows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Fila {
    const char* que;
    std::vector<Coordenadas> posiciones;
    std::optional<EncuadreDelPlano> esperado;
  };
  const std::vector<Fila> filas = {
      {"no positions", {}, std::nullopt},
      {"only invalid ones", {{91, 0}, {0, -181}, {nan, 3}, {3, std::numeric_limits<double>::infinity()}}, std::nullopt},
      {"one position: the smallest spans", {{40.4, -3.7}}, EncuadreDelPlano{{40.4, -3.7}, 0.01, 0.01}},
      {"invalid ones among valid ones are ignored", {{91, 50}, {40, -3}, {nan, nan}, {41, -3}},
       EncuadreDelPlano{{40.5, -3}, 1.3, 0.01}},
      {"one degree of latitude on one meridian", {{10, 5}, {11, 5}}, EncuadreDelPlano{{10.5, 5}, 1.3, 0.01}},
      {"no wrap-around at the antimeridian", {{0, 179}, {0, -179}}, EncuadreDelPlano{{0, 0}, 0.01, 1.3 * 358}},
      {"the bounds themselves are valid", {{90, 180}, {-90, -180}}, EncuadreDelPlano{{0, 0}, 1.3 * 180, 1.3 * 360}},
      {"spans just under the smallest stay the smallest", {{0, 0}, {0.007, 0.0076}},
       EncuadreDelPlano{{0.0035, 0.0038}, 0.01, 0.01}},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.que);
    const auto e = EncuadreDelPlano::de(f.posiciones);
    // This has to be fatal: the lines below dereference both optionals, so a mismatch must end the
    // test before them.
    ASSERT_EQ(e.has_value(), f.esperado.has_value());
    if (!e) continue;
    // The results come from floating-point arithmetic, so they are compared within a few units in
    // the last place instead of bit for bit.
    EXPECT_DOUBLE_EQ(e->centro.latitud, f.esperado->centro.latitud);
    EXPECT_DOUBLE_EQ(e->centro.longitud, f.esperado->centro.longitud);
    EXPECT_DOUBLE_EQ(e->alto, f.esperado->alto);
    EXPECT_DOUBLE_EQ(e->ancho, f.esperado->ancho);
  }
}

TEST(PlanoGuardado, JsonKeysAndStrictReading) {
  const PlanoGuardado p{uuid(0xa), "Metro", Fecha{12.5}, uuid(0xb)};
  EXPECT_EQ(plataforma::json::codificar(p),
            R"({"id":"00000000-0000-4000-8000-00000000000A","nombre":"Metro","fecha":12.5,"destino":"00000000-0000-4000-8000-00000000000B"})");
  // An empty name is still written, whereas an absent destination drops its key. The whole number
  // 0 comes out as 0.0.
  EXPECT_EQ(plataforma::json::codificar(PlanoGuardado{uuid(1), "", Fecha{0}, std::nullopt}),
            R"({"id":"00000000-0000-4000-8000-000000000001","nombre":"","fecha":0.0})");
  // The date is the missing key here; a plan without one is refused instead of getting a default.
  EXPECT_FALLO(plataforma::json::decodificar<PlanoGuardado>(R"({"id":"00000000-0000-4000-8000-000000000001","nombre":""})"),
               ErrorJSON::faltaClave);
}

// Gives each test a fresh folder, key store and plan store. The member order matters: the plan
// store is built from the other two, so it must be declared after them, and it is destroyed before
// them.
class AlmacenDePlanosTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDePlanos almacen{t / "viaje", llaves};

  // Reads the index again on each call, so the checks see what is on disk and not what an earlier
  // call returned.
  std::vector<std::string> nombres() const {
    std::vector<std::string> r;
    for (const auto& p : almacen.lista()) r.push_back(p.nombre);
    return r;
  }
  fs::path imagen(const Uuid& id) const { return t / "viaje" / "planos" / (id.texto() + ".plano"); }
};

TEST_F(AlmacenDePlanosTest, PlansAreListedNewestFirstAndStableAndTheirImagesOpen) {
  EXPECT_TRUE(almacen.lista().empty());
  EXPECT_TRUE(llaves.leer("planos"));  // the first listing makes the key
  // Listing an empty store may create the key but must leave the disk untouched; the folder
  // appears only with the first save.
  EXPECT_FALSE(fs::exists(t / "viaje"));

  const PlanoGuardado metro = almacen.guardar("Metro", uuid(7), bytesDe("png metro"), Fecha{100});
  EXPECT_TRUE(fs::exists(imagen(metro.id)));
  EXPECT_EQ(metro.nombre, "Metro");
  EXPECT_EQ(metro.destino, uuid(7));
  EXPECT_EQ(metro.fecha, Fecha{100});
  // A name made only of spaces is stored as given, neither trimmed nor refused. The dates are
  // saved out of order (100, 50, 200, 100) so that the expected list can only come from sorting.
  almacen.guardar("  ", std::nullopt, bytesDe("a"), Fecha{50});
  almacen.guardar("Bus", std::nullopt, bytesDe("b"), Fecha{200});
  // Has the same date as Metro. Ties keep the order of saving, so Metro must stay ahead of Tren.
  almacen.guardar("Tren", std::nullopt, bytesDe("c"), Fecha{100});
  EXPECT_EQ(nombres(), (std::vector<std::string>{"Bus", "Metro", "Tren", "  "}));
  EXPECT_EQ(almacen.lista()[1], metro);
  EXPECT_EQ(almacen.imagen(metro), bytesDe("png metro"));

  almacen.borrar(metro.id);
  EXPECT_EQ(nombres(), (std::vector<std::string>{"Bus", "Tren", "  "}));
  EXPECT_FALSE(fs::exists(imagen(metro.id)));
  // The caller still holds the deleted plan's record; asking for its image gives nothing instead
  // of an error.
  EXPECT_EQ(almacen.imagen(metro), std::nullopt);
}

TEST_F(AlmacenDePlanosTest, AMissingImageGivesNothingWithoutAKeyAndAStrayImageIsRemoved) {
  const PlanoGuardado fantasma{uuid(3), "x", Fecha{0}, std::nullopt};
  EXPECT_EQ(almacen.imagen(fantasma), std::nullopt);
  // Looking for a missing image must not create a key as a side effect, unlike listing.
  EXPECT_EQ(llaves.cuantas(), 0u);

  fs::create_directories(t / "viaje" / "planos");
  // Puts plain bytes under a plan's image name with no index entry. Deleting goes by id, so it
  // must remove the file without having to open it and without touching the other entries.
  pruebas::escribir(imagen(uuid(3)), "suelta");
  almacen.guardar("Uno", std::nullopt, bytesDe("1"), Fecha{1});
  almacen.borrar(uuid(3));
  EXPECT_FALSE(fs::exists(imagen(uuid(3))));
  EXPECT_EQ(nombres(), std::vector<std::string>{"Uno"});
}

// Image and index are two files and cannot change in one step. Each block breaks one operation and
// then checks what state the store is left in; the plan made here is carried from block to block,
// so their order matters.
TEST_F(AlmacenDePlanosTest, FileFaultsLeaveAnImageWithoutEntryOrAnEntryWithoutImage) {
  const PlanoGuardado uno = almacen.guardar("Uno", std::nullopt, bytesDe("1"), Fecha{1});
  {
    FalloEnLaVez fallo(Operacion::renombrar, 2, ENOSPC);  // the index, after the image
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.guardar("Dos", std::nullopt, bytesDe("2"), Fecha{2}), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(nombres(), std::vector<std::string>{"Uno"});
  std::size_t imagenes = 0;
  // Counting by extension leaves out the index, which sits in the same folder.
  for (const auto& e : fs::directory_iterator(t / "viaje" / "planos"))
    if (e.path().extension() == ".plano") ++imagenes;
  EXPECT_EQ(imagenes, 2u);  // the image of "Dos" stays without an entry

  {
    // The first removal is the image's. When it fails the index has not been touched yet, so the
    // plan stays whole and deleting can be tried again.
    FalloEnLaVez fallo(Operacion::quitar, 1);
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.borrar(uno.id), ErrorDeFichero::noSeBorra);
  }
  EXPECT_EQ(nombres(), std::vector<std::string>{"Uno"});
  EXPECT_EQ(almacen.imagen(uno), bytesDe("1"));

  {
    FalloEnLaVez fallo(Operacion::renombrar, 1);  // the index, after the image went
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.borrar(uno.id), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(nombres(), std::vector<std::string>{"Uno"});
  // The entry outlives its image: the plan is still listed, but opening its image gives nothing.
  EXPECT_EQ(almacen.imagen(uno), std::nullopt);

  // An index that does not open fails listing, saving and deleting alike.
  pruebas::escribir(t / "viaje" / "planos" / "planos.sirel", "no sellado");
  EXPECT_FALLO(almacen.lista(), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.guardar("Tres", std::nullopt, bytesDe("3"), Fecha{3}), ErrorCifrado::formatoDesconocido);
  EXPECT_FALLO(almacen.borrar(uno.id), ErrorCifrado::formatoDesconocido);
}

}  // namespace
