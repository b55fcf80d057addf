/*
 * Runs a share extension's view controller as its host would, on the real main run loop and with
 * temporary folders in place of the group's container. Asking for the view loads it and starts the
 * work: shared audio is sealed into the inbox, the label changes from its first text to the
 * outcome, and after a wait the context is completed. `vivir` plays that whole life and gives back
 * the texts and times that the tests compare. The context has to be set before the view is first
 * asked for.
 */
#include "SirelZuzovudavMac/ZuzovudavViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/extension/ElementoDeExtension.h"
#include "Plataforma/hilos/BuclePrincipal.h"
#include "Plataforma/interfaz/Etiqueta.h"
#include "Plataforma/tiempo/RelojContinuo.h"
#include "soporte/Soporte.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using plataforma::extension::ContextoDeExtension;
using plataforma::extension::ElementoDeExtension;
using plataforma::extension::Objeto;
using plataforma::extension::ProveedorDeElementos;
using plataforma::hilos::BuclePrincipal;
using plataforma::interfaz::Atributo;
using plataforma::interfaz::Etiqueta;
using plataforma::interfaz::Restriccion;
using plataforma::interfaz::Vista;
using plataforma::tiempo::RelojContinuo;
using sirel::ZuzovudavViewController;

constexpr const char* kGrupo = "group.es.velmoria.pruebas";
// These are compared whole with the label's text, so a change of wording in the controller must be
// made here too.
const std::string kGuardando = "Guardando para pasarlo a texto…";
const std::string kListo = "Listo. Abre Velmoria y se pasará a texto.";
const std::string kNoSePudo = "No se pudo guardar. Abre Velmoria una vez y vuelve a intentarlo.";

// Something shared that is not an extension item.
class Cosa : public Objeto {};

// The group's inbox with the application's key, shared files outside it, and the host's part:
// it makes the controller, gives it the context, loads its view and drives the main run loop.
class Anfitrion : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal raiz;
  pruebas::CarpetaTemporal fuera;

  void SetUp() override {
    fs::create_directories(buzon());
    // The private half is dropped at once: these tests count envelopes by name and do not open
    // them.
    const auto publica = plataforma::cripto::LlavePrivadaX25519::nueva().publica();
    pruebas::escribir(buzon() / "llave.publica",
                      plataforma::base::Bytes(publica.bytes().begin(), publica.bytes().end()));
  }

  fs::path buzon() const { return raiz / kGrupo / "Recibidos"; }

  // The files hold plain text whatever their extension, so a success here rests on the name and
  // type, not on real audio. An empty list gives an item without attachments.
  std::shared_ptr<ElementoDeExtension> compartido(std::vector<std::string> nombres) {
    std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos;
    for (const auto& nombre : nombres) {
      pruebas::escribir(fuera / nombre, "contenido de " + nombre);
      adjuntos.push_back(std::make_shared<ProveedorDeElementos>(fuera / nombre));
    }
    return std::make_shared<ElementoDeExtension>(std::move(adjuntos));
  }

  std::shared_ptr<ZuzovudavViewController> crear() {
    return std::make_shared<ZuzovudavViewController>(
        std::nullopt, plataforma::extension::Paquete({{"SirelGrupoApp", std::string(kGrupo)}}),
        plataforma::ficheros::ContenedoresDeGrupo(raiz.ruta()));
  }

  // `vista()` loads the view on first use, so this call also sets the controller's work going. The
  // cast gives null if the first subview is not a label.
  static std::shared_ptr<Etiqueta> etiquetaDe(ZuzovudavViewController& c) {
    return std::dynamic_pointer_cast<Etiqueta>(c.vista()->subvistas().at(0));
  }

  // What the host saw of one whole life of the controller.
  struct Vida {
    std::vector<std::string> textos;  // the label's, the first one and every change
    std::optional<RelojContinuo::duration> hastaCompletar;  // from the outcome to the completion
    RelojContinuo::duration total{};
  };

  // Gives the controller `contexto` (none when null), loads its view and runs the main loop
  // until it is idle. `mientras` runs once the outcome shows.
  Vida vivir(std::shared_ptr<ContextoDeExtension> contexto, std::function<void()> mientras = nullptr) {
    Vida vida;
    const auto inicio = RelojContinuo::now();
    auto controlador = crear();
    if (contexto) controlador->ponerContextoDeExtension(contexto);
    auto etiqueta = etiquetaDe(*controlador);
    // Read by hand, because the callback registered next is told only of later changes.
    vida.textos.push_back(etiqueta->texto());
    std::optional<RelojContinuo::time_point> desenlace;
    etiqueta->alCambiarTexto([&](const std::string& t) {
      vida.textos.push_back(t);
      desenlace = RelojContinuo::now();
    });
    controlador.reset();  // the task keeps it alive
    bool hecho = false;
    // The condition serves as a probe and always gives false, so the loop ends only when it has no
    // work left. `hecho` is set before `mientras` is called, which keeps it to one run, and
    // `hastaCompletar` is fixed by the first probe that finds the context completed.
    BuclePrincipal::principal().correrHasta([&] {
      if (desenlace && mientras && !hecho) {
        hecho = true;
        mientras();
      }
      if (contexto && !contexto->completados().empty() && desenlace && !vida.hastaCompletar)
        vida.hastaCompletar = RelojContinuo::now() - *desenlace;
      return false;
    });
    vida.total = RelojContinuo::now() - inicio;
    return vida;
  }

  std::vector<std::string> sobres() const {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(buzon()))
      if (e.path().filename().string().ends_with(".sellado")) nombres.push_back(e.path().filename().string());
    return nombres;
  }
};

TEST_F(Anfitrion, TheViewIsALabelCentredVerticallyWithSideMargins) {
  auto controlador = crear();
  EXPECT_FALSE(controlador->vistaCargada());
  const auto& vista = controlador->vista();
  EXPECT_EQ(vista->marco(), (plataforma::interfaz::Rectangulo{0, 0, 340, 120}));
  ASSERT_EQ(vista->subvistas().size(), 1u);
  auto etiqueta = etiquetaDe(*controlador);
  ASSERT_TRUE(etiqueta);
  EXPECT_EQ(etiqueta->texto(), kGuardando);
  EXPECT_TRUE(etiqueta->ajustaLineas());
  EXPECT_EQ(etiqueta->fuente(),
            plataforma::interfaz::Fuente::preferidaPara(plataforma::interfaz::EstiloDeTexto::titulo3));
  EXPECT_EQ(etiqueta->alineacion(), plataforma::interfaz::Alineacion::centrada);
  EXPECT_FALSE(etiqueta->traduceMascaraDeAutoajuste());
  // Long texts wrap within the 300 points between the margins; the label's own height decides.
  Vista* v = vista.get();
  Etiqueta* e = etiqueta.get();
  // An end edge lies at the view's end plus the constant, so the margin on that side is negative:
  // in a view 340 wide the label runs from 20 to 320.
  EXPECT_EQ(vista->restricciones(), (std::vector<Restriccion>{
                                        {e, Atributo::centroVertical, v, Atributo::centroVertical, 0, true},
                                        {e, Atributo::bordeInicial, v, Atributo::bordeInicial, 20, true},
                                        {e, Atributo::bordeFinal, v, Atributo::bordeFinal, -20, true},
                                    }));
  EXPECT_TRUE(etiqueta->restricciones().empty());
  // Loading the view left work on the main loop, which the tests share. It is run to its end here
  // so that it does not spill into the next test.
  BuclePrincipal::principal().correrHastaVaciarse();
}

TEST_F(Anfitrion, WithoutAContextItShowsTheFailureAndCompletesNothing) {
  const Vida vida = vivir(nullptr);
  EXPECT_EQ(vida.textos, (std::vector<std::string>{kGuardando, kNoSePudo}));
  // The failure stays readable for the full wait even when there is no context to complete.
  EXPECT_GE(vida.total, 1500ms);
  EXPECT_TRUE(sobres().empty());
}

TEST_F(Anfitrion, ItemsThatAreNotExtensionItemsAreDropped) {
  auto contexto = std::make_shared<ContextoDeExtension>(
      std::vector<std::shared_ptr<Objeto>>{std::make_shared<Cosa>(), std::make_shared<Cosa>()});
  const Vida vida = vivir(contexto);
  EXPECT_EQ(vida.textos, (std::vector<std::string>{kGuardando, kNoSePudo}));
  // Dropping every item must still complete the context, once and with nothing returned.
  ASSERT_EQ(contexto->completados().size(), 1u);
  EXPECT_EQ(contexto->completados()[0].devueltos, 0u);
  EXPECT_FALSE(contexto->completados()[0].conManejador);
}

TEST_F(Anfitrion, OnlyAPdfShowsTheFailureThenCompletes) {
  auto contexto = std::make_shared<ContextoDeExtension>(std::vector<std::shared_ptr<Objeto>>{compartido({"factura.pdf"})});
  const Vida vida = vivir(contexto);
  EXPECT_EQ(vida.textos, (std::vector<std::string>{kGuardando, kNoSePudo}));
  ASSERT_EQ(contexto->completados().size(), 1u);
  ASSERT_TRUE(vida.hastaCompletar);
  EXPECT_GE(*vida.hastaCompletar, 1500ms);
  EXPECT_TRUE(sobres().empty());
}

TEST_F(Anfitrion, OneAudioAmongSeveralItemsIsASuccess) {
  // A PDF, an object of another class, an item with no attachments and a text file surround the
  // one audio file. A single sealed file is enough for the success text, and the others must add
  // no envelope.
  auto contexto = std::make_shared<ContextoDeExtension>(std::vector<std::shared_ptr<Objeto>>{
      compartido({"factura.pdf"}), std::make_shared<Cosa>(), compartido({}), compartido({"nota.txt", "voz.m4a"})});
  const Vida vida = vivir(contexto);
  EXPECT_EQ(vida.textos, (std::vector<std::string>{kGuardando, kListo}));
  ASSERT_TRUE(vida.hastaCompletar);
  EXPECT_GE(*vida.hastaCompletar, 1500ms);
  // The wait is at least 1.5 seconds; the wide upper bound leaves room for a slow machine.
  EXPECT_LT(*vida.hastaCompletar, 10s);
  ASSERT_EQ(contexto->completados().size(), 1u);
  EXPECT_EQ(contexto->completados()[0].devueltos, 0u);
  ASSERT_EQ(sobres().size(), 1u);
  EXPECT_TRUE(sobres()[0].ends_with(".m4a.sellado"));
}

TEST_F(Anfitrion, CancellingDuringTheWaitCompletesAtOnce) {
  auto contexto = std::make_shared<ContextoDeExtension>(std::vector<std::shared_ptr<Objeto>>{compartido({"voz.wav"})});
  std::size_t canceladas = 0;
  const Vida vida = vivir(contexto, [&] {
    // `vivir` calls this once the outcome shows, when the one task left should be the
    // controller's, in its wait. The count checked below confirms that nothing else was cancelled.
    for (const auto& tarea : BuclePrincipal::principal().tareas()) {
      tarea->cancelar();
      ++canceladas;
    }
  });
  EXPECT_EQ(canceladas, 1u);
  EXPECT_EQ(vida.textos, (std::vector<std::string>{kGuardando, kListo}));
  ASSERT_TRUE(vida.hastaCompletar);
  // Less than the 1500 ms of an undisturbed wait, so the cancellation did cut it short. The
  // context must still be completed, and not twice.
  EXPECT_LT(*vida.hastaCompletar, 1000ms);
  EXPECT_EQ(contexto->completados().size(), 1u);
}

}  // namespace
