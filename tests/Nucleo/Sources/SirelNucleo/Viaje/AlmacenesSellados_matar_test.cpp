// The sealed stores, the money photos and the trips' folders killed at random moments while
// they save and delete.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Documentos.h"
#include "SirelNucleo/Viaje/FotosPropiasDeDinero.h"
#include "SirelNucleo/Viaje/MisVacunas.h"
#include "SirelNucleo/Viaje/Planos.h"
#include "SirelNucleo/Viaje/Viajes.h"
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
  const AlmacenDeVacunas vacunas(t.ruta(), llaves);
  const Cifrado deDinero = Cifrado::desdeBytes(Bytes(32, 5));
  const AlmacenDeFotosDeDinero dinero(t.ruta(), deDinero);
  const CarpetasDeViajes viajes{t / "nube", t / "aparato", Cifrado::desdeBytes(Bytes(32, 6))};
  documentos.lista();
  planos.lista();
  vacunas.lista();
  viajes.lista("antes", Fecha{0});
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
        vacunas.guardar({id, "fiebreAmarilla", Fecha{double(n)}, std::nullopt, std::nullopt, false},
                        n % 4 == 3 ? std::nullopt : std::optional<plataforma::base::VistaDeBytes>(version(n, 20'000)));
        if (n % 5 == 4) vacunas.borrar(id);
        const FotosPropiasDeDinero indice = dinero.anadir(version(n, 20'000), "EUR", TipoDePieza::billete, "20");
        if (n % 2 == 1)
          dinero.quitar(std::string(FotosPropiasDeDinero::prefijo) + indice.propias.begin()->second.front(), "EUR",
                        TipoDePieza::billete, "20");
        MisViajes misViajes = viajes.lista("antes", Fecha{0});
        viajes.nuevo(std::to_string(n), misViajes, Fecha{double(n)});
        if (misViajes.viajes.size() > 4) viajes.borrar(misViajes.viajes[1].id, misViajes);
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
    // The other lists open.
    vacunas.lista();
    FicheroCifrado<FotosPropiasDeDinero>(t / "fotos-dinero" / "indice.sirel", deDinero).leer();
    viajes.lista("antes", Fecha{0});
  }
  EXPECT_GT(vistos, 0);  // not a vacuous run

  // One more save of each store leaves no temporary and no file that no record names.
  for (const Uuid& id : ids) documentos.guardar({id, TipoDeDocumento::dni, "final", std::nullopt, std::nullopt}, Bytes{1});
  planos.guardar("final", std::nullopt, Bytes{1}, Fecha{0});
  vacunas.guardar({ids[0], "rabia", Fecha{0}, std::nullopt, std::nullopt, false}, Bytes{1});
  const FotosPropiasDeDinero indice = dinero.anadir(Bytes{1}, "EUR", TipoDePieza::moneda, "1");
  MisViajes misViajes = viajes.lista("antes", Fecha{0});
  viajes.nuevo("final", misViajes, Fecha{0});

  std::set<std::string> nombrados{"lista.sirel"};
  for (const DocumentoPersonal& d : documentos.lista()) nombrados.insert(d.id.texto() + ".foto");
  pruebas::soloLoNombrado(t / "documentos", nombrados);
  nombrados = {"planos.sirel"};
  for (const PlanoGuardado& p : planos.lista()) nombrados.insert(p.id.texto() + ".plano");
  pruebas::soloLoNombrado(t / "planos", nombrados);
  nombrados = {"lista.sirel"};
  for (const MiVacuna& v : vacunas.lista()) nombrados.insert(v.id.texto() + ".foto");
  pruebas::soloLoNombrado(t / "vacunas", nombrados);
  nombrados = {"indice.sirel"};
  for (const auto& [clave, suyas] : indice.propias)
    for (const std::string& id : suyas) nombrados.insert(id + ".foto");
  pruebas::soloLoNombrado(t / "fotos-dinero", nombrados);
  nombrados = {};
  for (const ViajeGuardado& v : misViajes.viajes)
    if (!v.enLaRaiz) nombrados.insert(v.id.texto());
  pruebas::soloLoNombrado(t / "nube" / "viajes", nombrados);
  pruebas::soloLoNombrado(t / "nube", {"viajes.sirel", "viajes"});
}

}  // namespace
