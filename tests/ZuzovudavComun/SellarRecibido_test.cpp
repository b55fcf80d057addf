/*
 * Tests sealing a received file into the group's inbox, and the run that does so for every
 * attachment of a share. `Buzon` builds a container with its public key and keeps the private
 * half, so a test can open an envelope and compare it with the bytes that went in. The first tests
 * call `sellar` directly and look at names, sizes, errors and leftovers. The later ones go through
 * `guardar`, which needs the main run loop to be driven and reports a count at the end and each
 * failure through `alNoSellar`.
 */
#include "ZuzovudavComun/SellarRecibido.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/hilos/BuclePrincipal.h"
#include "SirelNucleo/Datos/SobreSellado.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using plataforma::base::Bytes;
using plataforma::cripto::ErrorCripto;
using plataforma::cripto::LlavePrivadaX25519;
using plataforma::extension::ElementoDeExtension;
using plataforma::extension::Paquete;
using plataforma::extension::ProveedorDeElementos;
using plataforma::extension::TipoUniforme;
using plataforma::ficheros::ErrorDeFichero;
using sirel::SellarRecibido;
using sirel::SobreSellado;

constexpr const char* kGrupo = "group.es.velmoria.pruebas";

Bytes muestra(std::size_t largo, unsigned semilla = 1) {
  Bytes b(largo);
  // Repeatable bytes: with seed 1, byte 0 is 17, byte 1 is 148 and byte 7 is 935 & 0xFF = 167. The
  // `i / 7` term keeps the pattern from repeating every 256 bytes, which could hide pieces that
  // were swapped or lost. Seeds 1, 2 and 3 give different contents.
  for (std::size_t i = 0; i < largo; ++i) b[i] = static_cast<std::uint8_t>((i * 131 + semilla * 17 + i / 7) & 0xFF);
  return b;
}

// A containers root with the group's container, its inbox and the application's public key,
// and a folder of received files outside it.
struct Buzon {
  pruebas::CarpetaTemporal raiz;
  pruebas::CarpetaTemporal fuera;
  LlavePrivadaX25519 privada = LlavePrivadaX25519::nueva();
  // Built from `raiz`, which must therefore be declared before it. The two callbacks start out
  // null, so sealing has to work without them; some tests set `nombreNuevo` or `alNoSellar`.
  SellarRecibido::Entorno entorno{Paquete({{"SirelGrupoApp", std::string(kGrupo)}}),
                                  plataforma::ficheros::ContenedoresDeGrupo(raiz.ruta()), nullptr, nullptr};

  Buzon() {
    fs::create_directories(buzon());
    const auto publica = privada.publica();
    pruebas::escribir(llave(), Bytes(publica.bytes().begin(), publica.bytes().end()));
  }
  fs::path buzon() const { return raiz / kGrupo / "Recibidos"; }
  fs::path llave() const { return buzon() / "llave.publica"; }

  fs::path recibido(const std::string& nombre, const Bytes& bytes) const {
    pruebas::escribir(fuera / nombre, bytes);
    return fuera / nombre;
  }

  // Every name in the inbox but the key, sorted.
  std::vector<std::string> restos() const {
    std::vector<std::string> nombres;
    // Takes in every name, not just envelopes, so an unfinished file left behind is noticed too.
    // Sorting is needed because directory order is unspecified.
    for (const auto& e : fs::directory_iterator(buzon()))
      if (e.path().filename() != "llave.publica") nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  }

  Bytes abrir(const std::string& nombre) const {
    // Each call writes to the same `abierto`, outside the inbox, so opening an envelope does not
    // change what `restos` gives.
    SobreSellado::abrir(buzon() / nombre, fuera / "abierto", privada);
    return pruebas::leer(fuera / "abierto");
  }
};

// A version 4 UUID in capitals: the third group starts with 4 and the fourth with 8, 9, A or B.
// The one captured group is the extension of the received file.
const std::regex kNombreDeSobre("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.([a-z0-9]+)\\.sellado");

TEST(SellarRecibido, SealsUnderANewUuidAndTheLowerCaseExtension) {
  Buzon b;
  struct Caso {
    const char* nombre;
    const char* extension;
  };
  // Only the last extension counts, so `doble.mp3.mov` gives `mov`. Nothing else of the received
  // name may show in the envelope's.
  for (const Caso caso : {Caso{"nota.m4a", "m4a"}, Caso{"GRABACIÓN.M4A", "m4a"}, Caso{"clip.Mp4", "mp4"},
                          Caso{"doble.mp3.mov", "mov"}}) {
    const Bytes bytes = muestra(1000, 3);
    const fs::path recibido = b.recibido(caso.nombre, bytes);
    SellarRecibido::sellar(recibido, b.entorno);
    const auto restos = b.restos();
    ASSERT_EQ(restos.size(), 1u) << caso.nombre;
    std::smatch partes;
    ASSERT_TRUE(std::regex_match(restos[0], partes, kNombreDeSobre)) << restos[0];
    EXPECT_EQ(partes[1], caso.extension);
    EXPECT_EQ(b.abrir(restos[0]), bytes);
    EXPECT_EQ(pruebas::leer(recibido), bytes) << "the received file is never changed";
    // Empties the inbox, so that the next round can again expect exactly one name.
    fs::remove(b.buzon() / restos[0]);
  }
}

TEST(SellarRecibido, SealsALargeFileInPieces) {
  Buzon b;
  const Bytes bytes = muestra(2 * SobreSellado::kTrozo + 5);
  SellarRecibido::sellar(b.recibido("larga.wav", bytes), b.entorno);
  const auto restos = b.restos();
  ASSERT_EQ(restos.size(), 1u);
  // Two full pieces and one of 5 bytes make three. Each piece adds 32 bytes and the envelope 36
  // more, so the result is 36 + 96 = 132 bytes longer than the received file.
  EXPECT_EQ(fs::file_size(b.buzon() / restos[0]), 36 + 3 * (4 + 28) + bytes.size());
  EXPECT_EQ(b.abrir(restos[0]), bytes);
}

// One way for sealing to fail, and the error it must fail with.
struct Fallida {
  const char* que;
  // Gets the inbox by mutable reference, so it can also damage the key, the container or the
  // settings before sealing starts.
  std::function<fs::path(Buzon&)> preparar;  // gives the received file to seal
  std::variant<ErrorDeFichero, ErrorCripto> error;
  std::vector<std::string> quedan;  // in the inbox besides the key, put there by preparar
};

TEST(SellarRecibido, EveryFailureLeavesNothingInTheInbox) {
  // An acceptable file, used where the failure must come from the inbox, the key or the settings
  // and not from what was received.
  const auto m4a = [](Buzon& b) { return b.recibido("voz.m4a", muestra(5000)); };
  const std::vector<Fallida> casos = {
      {"an audio extension that is not accepted", [](Buzon& b) { return b.recibido("voz.ogg", muestra(10)); },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"a PDF", [](Buzon& b) { return b.recibido("factura.pdf", muestra(10)); }, ErrorDeFichero::formatoNoAdmitido, {}},
      {"a name without extension", [](Buzon& b) { return b.recibido("m4a", muestra(10)); },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"no group key",
       [m4a](Buzon& b) {
         b.entorno.paquete = Paquete();
         return m4a(b);
       },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"a group key that is not a text",
       [m4a](Buzon& b) {
         b.entorno.paquete = Paquete({{"SirelGrupoApp", 7LL}});
         return m4a(b);
       },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"no container for the group",
       [m4a](Buzon& b) {
         b.entorno.paquete = Paquete({{"SirelGrupoApp", std::string("group.es.otro")}});
         return m4a(b);
       },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"a group that would leave the containers root",
       [m4a](Buzon& b) {
         b.entorno.paquete = Paquete({{"SirelGrupoApp", std::string("..")}});
         // With the inbox as the root, `..` would lead to the real group folder, which has an
         // inbox and a valid key. Sealing would then succeed, so the error shows that the name
         // itself is refused, not that a folder is absent.
         b.entorno.contenedores = plataforma::ficheros::ContenedoresDeGrupo(b.raiz / kGrupo / "Recibidos");
         return m4a(b);
       },
       ErrorDeFichero::formatoNoAdmitido, {}},
      {"no key file",
       [m4a](Buzon& b) {
         fs::remove(b.llave());
         return m4a(b);
       },
       ErrorDeFichero::noExiste, {}},
      {"a key that cannot be read",
       [m4a](Buzon& b) {
         fs::remove(b.llave());
         // A directory in the key's place exists but cannot be read as a file, which sets this
         // error apart from `noExiste`.
         fs::create_directory(b.llave());
         return m4a(b);
       },
       ErrorDeFichero::noSeLee, {}},
      {"a key of 33 bytes",
       [m4a](Buzon& b) {
         Bytes llave = pruebas::leer(b.llave());
         // An X25519 public key has 32 bytes. One more must be refused, not cut off.
         llave.push_back(0);
         pruebas::escribir(b.llave(), llave);
         return m4a(b);
       },
       ErrorCripto::tamanoDeLlave, {}},
      {"an empty key",
       [m4a](Buzon& b) {
         pruebas::escribir(b.llave(), Bytes());
         return m4a(b);
       },
       ErrorCripto::tamanoDeLlave, {}},
      {"the received file is gone", [](Buzon& b) { return b.fuera / "no-esta.m4a"; }, ErrorDeFichero::noExiste, {}},
      {"reading fails while sealing",
       [](Buzon& b) {
         fs::create_symlink("/proc/self/mem", b.fuera / "ilegible.m4a");  // opens, then every read fails
         return b.fuera / "ilegible.m4a";
       },
       ErrorDeFichero::noSeLee, {}},
      {"the final move fails",
       [m4a](Buzon& b) {
         // A fixed name makes the destination known beforehand: `FIJO.m4a.sellado`. A directory
         // already stands there, and a file cannot be moved over a directory. That directory is
         // expected to remain, but nothing else.
         b.entorno.nombreNuevo = [] { return std::string("FIJO"); };
         fs::create_directory(b.buzon() / "FIJO.m4a.sellado");
         pruebas::escribir(b.buzon() / "FIJO.m4a.sellado" / "dentro", "x");
         return m4a(b);
       },
       ErrorDeFichero::noSeMueve, {"FIJO.m4a.sellado"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    // A new inbox for each case, since `preparar` may have broken the last one.
    Buzon b;
    const fs::path recibido = caso.preparar(b);
    if (std::holds_alternative<ErrorDeFichero>(caso.error)) {
      ErrorDeFichero esperado = std::get<ErrorDeFichero>(caso.error);
      EXPECT_FALLO(SellarRecibido::sellar(recibido, b.entorno), esperado);
    } else {
      ErrorCripto esperado = std::get<ErrorCripto>(caso.error);
      EXPECT_FALLO(SellarRecibido::sellar(recibido, b.entorno), esperado);
    }
    EXPECT_EQ(b.restos(), caso.quedan);
  }
}

// Runs guardar on the main run loop until it is idle; gives the count, or nothing when
// guardar never finished.
std::optional<int> guardar(std::vector<std::shared_ptr<ElementoDeExtension>> elementos, const Buzon& b) {
  std::optional<int> cuenta;
  // Starts the work from inside the loop. The lambdas hold this function's locals by reference,
  // which is sound because the loop is run until it is empty before the function returns.
  plataforma::hilos::BuclePrincipal::principal().publicar([&] {
    SellarRecibido::guardar(std::move(elementos), b.entorno, [&](int n) {
      EXPECT_FALSE(cuenta) << "finished twice";
      cuenta = n;
    });
  });
  plataforma::hilos::BuclePrincipal::principal().correrHastaVaciarse();
  return cuenta;
}

// Records what alNoSellar is told: each attachment's position and the case of its error, told
// on the main run loop's thread (the test's own).
using Caso = std::variant<ErrorDeFichero, ErrorCripto, std::string>;
using Aviso = std::pair<std::size_t, Caso>;
struct Avisos {
  std::shared_ptr<std::vector<Aviso>> lista = std::make_shared<std::vector<Aviso>>();
  explicit Avisos(Buzon& b) {
    // The callback shares ownership of the list, so copies of it stay valid wherever they are
    // kept. The thread is noted here, when the test builds the object, and compared at each
    // notice.
    b.entorno.alNoSellar = [lista = lista, hilo = std::this_thread::get_id()](std::size_t adjunto,
                                                                              std::exception_ptr error) {
      EXPECT_EQ(std::this_thread::get_id(), hilo);
      try {
        // Rethrowing recovers the error's type from the `exception_ptr`. An error of any other
        // kind is kept as its text, so it shows up as a mismatch in the test's comparison instead
        // of being lost.
        std::rethrow_exception(error);
      } catch (const plataforma::ficheros::FalloDeFichero& f) {
        lista->emplace_back(adjunto, f.caso());
      } catch (const plataforma::cripto::FalloCripto& f) {
        lista->emplace_back(adjunto, f.caso());
      } catch (const std::exception& e) {
        lista->emplace_back(adjunto, e.what());
      }
    };
  }
};

std::shared_ptr<ElementoDeExtension> elemento(std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos) {
  return std::make_shared<ElementoDeExtension>(std::move(adjuntos));
}

std::shared_ptr<ProveedorDeElementos> adjunto(const fs::path& fichero) {
  return std::make_shared<ProveedorDeElementos>(fichero);
}

TEST(SellarRecibidoGuardar, NothingToSealCountsZero) {
  Buzon b;
  // The count must be 0, not empty: the end is reported even when there is nothing to do.
  EXPECT_EQ(guardar({}, b), 0);
  EXPECT_EQ(guardar({elemento({}), elemento({})}, b), 0);
  EXPECT_TRUE(b.restos().empty());
}

TEST(SellarRecibidoGuardar, SkipsThePdfAndSealsTheAudioAndTheVideo) {
  Buzon b;
  const auto pdf = adjunto(b.recibido("factura.pdf", muestra(300)));
  const auto wav = adjunto(b.recibido("voz.wav", muestra(400, 2)));
  const auto mov = adjunto(b.recibido("clip.mov", muestra(500, 3)));
  EXPECT_EQ(guardar({elemento({pdf, wav, mov})}, b), 2);
  // The PDF is passed over by its type, before its file is ever asked for.
  EXPECT_TRUE(pdf->cargasPedidas().empty());
  EXPECT_EQ(wav->cargasPedidas(), std::vector<std::string>{"public.audio"});
  EXPECT_EQ(mov->cargasPedidas(), std::vector<std::string>{"public.movie"});
  const auto restos = b.restos();
  ASSERT_EQ(restos.size(), 2u);
  std::vector<Bytes> abiertos;
  for (const auto& r : restos) abiertos.push_back(b.abrir(r));
  // Envelope names are random, so their sorted order says nothing about the order of sealing. The
  // extension tells which contents to expect in which place.
  const bool wavPrimero = restos[0].ends_with(".wav.sellado");
  EXPECT_EQ(abiertos[wavPrimero ? 0 : 1], muestra(400, 2));
  EXPECT_EQ(abiertos[wavPrimero ? 1 : 0], muestra(500, 3));
}

TEST(SellarRecibidoGuardar, AnAttachmentOfBothTypesIsLoadedOnceAsAMovie) {
  Buzon b;
  // Audio is listed first on purpose: the choice of movie must not depend on the order of the
  // types.
  const auto ambos = std::make_shared<ProveedorDeElementos>(b.recibido("clip.m4v", muestra(10)),
                                                            std::vector{TipoUniforme::audio(), TipoUniforme::pelicula()});
  EXPECT_EQ(guardar({elemento({ambos})}, b), 1);
  EXPECT_EQ(ambos->cargasPedidas(), std::vector<std::string>{"public.movie"});
}

TEST(SellarRecibidoGuardar, AFailedAttachmentDoesNotStopTheNextOnes) {
  Buzon b;
  const auto ogg = adjunto(b.recibido("voz.ogg", muestra(10)));  // conforms to audio, is not accepted
  const auto vacio = ProveedorDeElementos::sinFichero({TipoUniforme::audio()});
  const auto m4a = adjunto(b.recibido("voz.m4a", muestra(20)));
  const auto pdf = adjunto(b.recibido("factura.pdf", muestra(20)));  // skipped: not a failure
  const Avisos avisos(b);
  EXPECT_EQ(guardar({elemento({ogg}), elemento({vacio, nullptr}), elemento({pdf, m4a})}, b), 1);
  // Positions run on across items: `vacio` is the first attachment of its own item but is reported
  // as 1, after `ogg` at 0. The null attachment and the PDF bring no notice. The failed loads are
  // not tried again, as the counts below show.
  EXPECT_EQ(*avisos.lista, (std::vector<Aviso>{{0, ErrorDeFichero::formatoNoAdmitido}, {1, ErrorDeFichero::noExiste}}));
  EXPECT_EQ(ogg->cargasPedidas().size(), 1u);
  EXPECT_EQ(vacio->cargasPedidas().size(), 1u);
  const auto restos = b.restos();
  ASSERT_EQ(restos.size(), 1u);
  EXPECT_TRUE(restos[0].ends_with(".m4a.sellado"));
}

TEST(SellarRecibidoGuardar, WithoutAUsableKeyNothingIsSealed) {
  for (const bool quitar : {true, false}) {
    Buzon b;
    if (quitar) fs::remove(b.llave());
    else pruebas::escribir(b.llave(), muestra(33));
    const Avisos avisos(b);
    // Both attachments are tried and reported, each with the key's error, so a bad key does not
    // end the run after the first one.
    EXPECT_EQ(guardar({elemento({adjunto(b.recibido("a.m4a", muestra(10))), adjunto(b.recibido("b.mov", muestra(10)))})},
                      b),
              0);
    EXPECT_TRUE(b.restos().empty());
    const Caso caso = quitar ? Caso(ErrorDeFichero::noExiste) : Caso(ErrorCripto::tamanoDeLlave);
    EXPECT_EQ(*avisos.lista, (std::vector<Aviso>{{0, caso}, {1, caso}}));
  }
}

TEST(SellarRecibidoGuardar, LoadsOneAttachmentAtATime) {
  Buzon b;
  std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos;
  for (int i = 0; i < 4; ++i)
    adjuntos.push_back(adjunto(b.recibido("parte" + std::to_string(i) + ".m4a", muestra(3 * SobreSellado::kTrozo, i))));
  std::optional<int> cuenta;
  bool solapadas = false;
  auto& bucle = plataforma::hilos::BuclePrincipal::principal();
  bucle.publicar([&] { SellarRecibido::guardar({elemento(adjuntos)}, b.entorno, [&](int n) { cuenta = n; }); });
  // After every piece of work on the main loop: a load is asked for only once every earlier
  // attachment's envelope is finished.
  bucle.correrHasta([&] {
    // At most one load may be ahead of the finished envelopes. A second load with none finished
    // gives 2 > 0 + 1, an overlap; a third load with two finished gives 3 > 2 + 1, which is false.
    // Each file spans three pieces, so that sealing one takes some work.
    std::size_t pedidas = 0;
    for (const auto& a : adjuntos) pedidas += a->cargasPedidas().size();
    std::size_t sellados = 0;
    for (const auto& r : b.restos()) sellados += r.ends_with(".sellado");
    if (pedidas > sellados + 1) solapadas = true;
    return false;
  });
  // All four must have been sealed, or the absence of overlaps would prove little.
  EXPECT_EQ(cuenta, 4);
  EXPECT_FALSE(solapadas);
}

}  // namespace
