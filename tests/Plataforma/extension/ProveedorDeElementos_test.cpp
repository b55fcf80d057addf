#include "Plataforma/extension/ProveedorDeElementos.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "soporte/Soporte.h"

namespace {

using plataforma::extension::ProveedorDeElementos;
using plataforma::extension::TipoUniforme;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloDeFichero;
namespace fs = std::filesystem;

// What one completion handler saw, waited for from the test's thread. The handler holds it, so
// it outlives the provider's thread.
struct Entrega : std::enable_shared_from_this<Entrega> {
  std::mutex cerrojo;
  std::condition_variable aviso;
  bool hecha = false;
  std::optional<fs::path> ruta;
  bool abiertoEnSitio = true;
  std::exception_ptr error;
  bool existiaDurante = false;
  plataforma::base::Bytes contenido;
  std::thread::id hilo;

  ProveedorDeElementos::Manejador manejador() {
    return [yo = shared_from_this()](const std::optional<fs::path>& r, bool enSitio, std::exception_ptr e) {
      yo->anotar(r, enSitio, e);
    };
  }
  void anotar(const std::optional<fs::path>& r, bool enSitio, std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> guarda(cerrojo);
      ruta = r;
      abiertoEnSitio = enSitio;
      error = e;
      hilo = std::this_thread::get_id();
      if (r && fs::exists(*r)) {
        existiaDurante = true;
        contenido = pruebas::leer(*r);
      }
      hecha = true;
    }
    aviso.notify_all();
  }
  void esperar() {
    std::unique_lock<std::mutex> l(cerrojo);
    aviso.wait(l, [this] { return hecha; });
  }
};

ErrorDeFichero casoDe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const FalloDeFichero& f) {
    return f.caso();
  }
}

TEST(ProveedorDeElementos, ConformsToTheTypesOfItsFileName) {
  EXPECT_TRUE(ProveedorDeElementos("/x/voz.M4A").tieneElementoDeTipo("public.audio"));
  EXPECT_FALSE(ProveedorDeElementos("/x/voz.m4a").tieneElementoDeTipo("public.movie"));
  EXPECT_TRUE(ProveedorDeElementos("/x/clip.mov").tieneElementoDeTipo("public.movie"));
  EXPECT_FALSE(ProveedorDeElementos("/x/factura.pdf").tieneElementoDeTipo("public.audio"));
  const ProveedorDeElementos ambos("/x/raro.bin", {TipoUniforme::pelicula(), TipoUniforme::audio()});
  EXPECT_TRUE(ambos.tieneElementoDeTipo("public.movie"));
  EXPECT_TRUE(ambos.tieneElementoDeTipo("public.audio"));
}

TEST(ProveedorDeElementos, DeliversATemporaryCopyOnAThreadOfItsOwnAndDeletesItAfter) {
  pruebas::CarpetaTemporal carpeta;
  const plataforma::base::Bytes bytes = pruebas::hex("00 01 02 fe ff");
  pruebas::escribir(carpeta / "Voz Nueva.m4a", bytes);
  auto entregada = std::make_shared<Entrega>();
  Entrega& entrega = *entregada;
  {
    ProveedorDeElementos proveedor(carpeta / "Voz Nueva.m4a");
    proveedor.cargarRepresentacionDeFichero("public.audio", entrega.manejador());
    entrega.esperar();
    EXPECT_EQ(proveedor.cargasPedidas(), std::vector<std::string>{"public.audio"});
  }  // waits for the load's thread, and so for the copy's removal
  ASSERT_TRUE(entrega.ruta);
  EXPECT_NE(entrega.hilo, std::this_thread::get_id());
  EXPECT_FALSE(entrega.abiertoEnSitio);
  EXPECT_FALSE(entrega.error);
  EXPECT_EQ(entrega.ruta->filename(), "Voz Nueva.m4a");
  EXPECT_NE(entrega.ruta->parent_path(), carpeta.ruta());
  EXPECT_TRUE(entrega.existiaDurante);
  EXPECT_EQ(entrega.contenido, bytes);
  EXPECT_FALSE(fs::exists(*entrega.ruta));
  EXPECT_FALSE(fs::exists(entrega.ruta->parent_path()));
  EXPECT_EQ(pruebas::leer(carpeta / "Voz Nueva.m4a"), bytes);  // the original stays
}

TEST(ProveedorDeElementos, NoFileComesWithAnError) {
  pruebas::CarpetaTemporal carpeta;
  struct Caso {
    const char* que;
    std::shared_ptr<ProveedorDeElementos> proveedor;
    const char* tipo;
    ErrorDeFichero error;
  };
  pruebas::escribir(carpeta / "voz.m4a", "audio");
  const Caso casos[] = {
      {"made to deliver none", ProveedorDeElementos::sinFichero({TipoUniforme::audio()}), "public.audio",
       ErrorDeFichero::noExiste},
      {"file gone", std::make_shared<ProveedorDeElementos>(carpeta / "no-esta.m4a"), "public.audio",
       ErrorDeFichero::noExiste},
      {"a folder", std::make_shared<ProveedorDeElementos>(carpeta.ruta(), std::vector{TipoUniforme::audio()}),
       "public.audio", ErrorDeFichero::noSeLee},
      {"type not held", std::make_shared<ProveedorDeElementos>(carpeta / "voz.m4a"), "public.movie",
       ErrorDeFichero::formatoNoAdmitido},
  };
  for (const auto& caso : casos) {
    auto entregada = std::make_shared<Entrega>();
    Entrega& entrega = *entregada;
    caso.proveedor->cargarRepresentacionDeFichero(caso.tipo, entrega.manejador());
    entrega.esperar();
    EXPECT_FALSE(entrega.ruta) << caso.que;
    ASSERT_TRUE(entrega.error) << caso.que;
    EXPECT_EQ(casoDe(entrega.error), caso.error) << caso.que;
  }
}

TEST(ProveedorDeElementos, AHandlerMayDropTheLastReference) {
  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "voz.wav", "audio");
  auto proveedor = std::make_shared<ProveedorDeElementos>(carpeta / "voz.wav");
  auto entrega = std::make_shared<Entrega>();
  auto soltado = std::make_shared<std::mutex>();
  soltado->lock();
  proveedor->cargarRepresentacionDeFichero(
      "public.audio", [soltado, ultima = proveedor, manejador = entrega->manejador()](
                          const std::optional<fs::path>& r, bool s, std::exception_ptr e) mutable {
        { std::lock_guard<std::mutex> espera(*soltado); }  // until the test has let go of it
        ultima.reset();  // the provider goes, on its own thread
        manejador(r, s, e);
      });
  proveedor.reset();
  soltado->unlock();
  entrega->esperar();
  EXPECT_TRUE(entrega->ruta);
  EXPECT_TRUE(entrega->existiaDurante);
}

}  // namespace
