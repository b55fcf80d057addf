// The sealed stores killed at random moments while they save and delete.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Viaje/Documentos.h"
#include "SirelNucleo/Viaje/Planos.h"
#include "soporte/Matar.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;

// Version `n` of a photo: its number, then `largo` bytes of padding.
Bytes version(int n, std::size_t largo) {
  Bytes b = plataforma::base::bytesDe(std::to_string(n) + " ");
  b.resize(largo, static_cast<std::uint8_t>(n));
  return b;
}
int versionDe(const Bytes& b) { return std::stoi(plataforma::base::textoDe(b)); }

TEST(AlmacenesSellados, AKilledSaverLeavesWholeFilesAndOnlyTheLeftoversTheOrderAllows) {
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;  // copied into each child: the key must exist before the first one
  const AlmacenDeDocumentos documentos(t.ruta(), llaves);
  const AlmacenDePlanos planos(t.ruta(), llaves);
  documentos.lista();
  planos.lista();
  const std::vector<Uuid> ids = {Uuid::nuevo(), Uuid::nuevo(), Uuid::nuevo()};
  constexpr std::size_t kMega = 1'000'000;

  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> espera(0, 60'000);  // microseconds
  int vistos = 0;
  std::error_code ignorado;
  for (int vuelta = 0; vuelta < 30; ++vuelta) {
    SCOPED_TRACE("round " + std::to_string(vuelta));
    const int desde = (vuelta + 1) * 1'000'000;
    ASSERT_TRUE(pruebas::matarAlRato(std::chrono::microseconds(espera(azar)), [&] {
      for (int n = desde;; ++n) {
        const Uuid& id = ids[static_cast<std::size_t>(n % 3)];
        documentos.guardar({id, TipoDeDocumento::pasaporte, std::to_string(n), std::nullopt, std::nullopt},
                           version(n, kMega));
        planos.guardar(std::to_string(n), std::nullopt, version(n, 20'000), Fecha{double(n)});
        if (n % 4 == 3) documentos.borrar(id);
        const auto lista = planos.lista();
        if (lista.size() > 4) planos.borrar(lista.back().id);
      }
    }));

    // A listed document always has its photo, of its version or a later one (the photo goes
    // first on a save, last on a deletion); a photo may be left without its document.
    for (const DocumentoPersonal& d : documentos.lista()) {
      ++vistos;
      const auto foto = documentos.foto(d.id);
      ASSERT_TRUE(foto) << d.nombre << " has no photo";
      ASSERT_EQ(foto->size(), kMega);
      EXPECT_GE(versionDe(*foto), std::stoi(d.nombre));
      EXPECT_EQ(*foto, version(versionDe(*foto), kMega));
    }
    // A listed plan's image opens as its own or is gone (removed before the index); every
    // image file opens whole.
    for (const PlanoGuardado& p : planos.lista()) {
      if (const auto imagen = planos.imagen(p)) {
        EXPECT_EQ(*imagen, version(std::stoi(p.nombre), 20'000));
      }
    }
    // A child killed early may not have made the folder yet.
    for (const auto& e : fs::directory_iterator(t / "planos", ignorado)) {
      const std::string nombre = e.path().filename().string();
      if (nombre.starts_with(".") || !nombre.ends_with(".plano")) continue;
      const auto imagen = planos.imagen({*Uuid::desdeTexto(nombre.substr(0, 36)), "", Fecha{0}, std::nullopt});
      ASSERT_TRUE(imagen) << nombre;
      EXPECT_EQ(*imagen, version(versionDe(*imagen), 20'000));
    }
  }
  EXPECT_GT(vistos, 0);  // not a vacuous run

  // The next write of each file takes the temporaries a killed writer left of it.
  for (const Uuid& id : ids) documentos.guardar({id, TipoDeDocumento::dni, "final", std::nullopt, std::nullopt}, Bytes{1});
  planos.guardar("final", std::nullopt, Bytes{1}, Fecha{0});
  for (const auto& e : fs::directory_iterator(t / "documentos")) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
  }
  for (const auto& e : fs::directory_iterator(t / "planos")) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".planos.sirel.")) << e.path();
  }
}

}  // namespace
