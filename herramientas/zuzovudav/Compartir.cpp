// The share sheet and the extension host: the files go into one extension item, one attachment
// each, and ZuzovudavViewController lives its whole life on the main run loop.
#include <exception>
#include <iostream>

#include "Lugares.h"
#include "Ordenes.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/extension/ContextoDeExtension.h"
#include "Plataforma/extension/ElementoDeExtension.h"
#include "Plataforma/hilos/BuclePrincipal.h"
#include "Plataforma/interfaz/Etiqueta.h"
#include "Plataforma/texto/Textos.h"
#include "SirelZuzovudavMac/ZuzovudavViewController.h"
#include "ZuzovudavComun/SellarRecibido.h"

namespace zuzovudav {
namespace {

namespace ficheros = plataforma::ficheros;

constexpr const char* kAyuda = R"(uso: zuzovudav compartir [--grupo GRUPO] FICHERO...

Comparte los ficheros con la extensión, como lo haría la hoja de compartir: un elemento con un
adjunto por fichero. La extensión sella cada audio o vídeo en el buzón del grupo para la llave
pública de la aplicación y se salta lo demás (un PDF, por ejemplo). Escribe el texto de la
extensión cada vez que cambia, y en la salida de errores, una línea por cada audio o vídeo
que no se selló, con el motivo. Sale con 0 cuando se selló al menos un fichero.
Antes hace falta «zuzovudav preparar».
)";

// Why a file was not sealed, in a few words.
std::string motivo(const std::exception_ptr& error) {
  namespace cripto = plataforma::cripto;
  // Rethrowing is how the stored exception gets its type back, so `error` must not be null. The
  // crypto handler stands first because it words some cases itself; the others fall back on
  // what().
  try {
    std::rethrow_exception(error);
  } catch (const cripto::FalloCripto& f) {
    switch (f.caso()) {
      case cripto::ErrorCripto::tamanoDeLlave: return "la llave pública del buzón no tiene 32 bytes";
      // A key of the right length can still be refused, or lead to a null agreement; the user is
      // told the same for both.
      case cripto::ErrorCripto::llaveRechazada:
      case cripto::ErrorCripto::acuerdoNulo: return "la llave pública del buzón no vale";
      default: return f.what();
    }
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "fallo desconocido";
  }
}

}  // namespace

int compartir(const std::vector<std::string>& argumentos) {
  const Opciones opciones = Opciones::leer(argumentos);
  if (opciones.ayuda) {
    std::cout << kAyuda;
    return 0;
  }
  if (opciones.operandos.empty()) throw Error("compartir necesita al menos un fichero (prueba --help)", 2);
  const Lugares lugares = Lugares::resolver(opciones.grupo);

  std::vector<std::shared_ptr<plataforma::extension::ProveedorDeElementos>> adjuntos;
  for (const auto& nombre : opciones.operandos) {
    // The provider gets an absolute path, while messages keep the name as it was typed. One
    // operand that is not a regular file ends the whole command here, before anything is shared.
    const Ruta ruta = std::filesystem::absolute(nombre);
    if (!ficheros::esFicheroNormal(ruta)) throw Error("no hay ningún fichero «" + nombre + "»");
    adjuntos.push_back(std::make_shared<plataforma::extension::ProveedorDeElementos>(ruta));
  }
  // Inbox and public key are checked before the controller exists, so a missing «preparar» is
  // reported as such and not as a failed save for each file.
  lugares.exigirBuzon();
  if (!ficheros::esFicheroNormal(lugares.llavePublica()))
    throw Error("no hay llave pública en «" + lugares.llavePublica().string() +
                "»: ejecuta antes «zuzovudav preparar»");

  // The context stays shared with this function because its completed requests are read after the
  // run loop ends. `adjuntos` is moved from here on.
  auto contexto = std::make_shared<plataforma::extension::ContextoDeExtension>(
      std::vector<std::shared_ptr<plataforma::extension::Objeto>>{
          std::make_shared<plataforma::extension::ElementoDeExtension>(std::move(adjuntos))});
  const plataforma::extension::Paquete paquete({{sirel::SellarRecibido::kClaveDelGrupo, lugares.grupo}});

  std::string ultimo;
  {
    auto controlador = std::make_shared<sirel::ZuzovudavViewController>(std::nullopt, paquete, lugares.contenedores);
    // Context and failure callback are both set before the first vista(), since that call starts
    // the task that needs them.
    controlador->ponerContextoDeExtension(contexto);
    // The label only says that saving failed; the command says why, file by file.
    controlador->ponerAlNoSellar([&opciones](std::size_t adjunto, std::exception_ptr error) {
      // `adjunto` indexes the operands directly: attachments were added one per operand, in the
      // same order. Skipping an operand in that earlier loop would make this name the wrong file.
      std::cerr << "zuzovudav: " << opciones.operandos.at(adjunto) << ": no se selló: " << motivo(error) << std::endl;
    });
    const auto& vista = controlador->vista();  // loadView, then viewDidLoad starts the task
    auto etiqueta = vista->subvistas().empty()
                        ? nullptr
                        : std::dynamic_pointer_cast<plataforma::interfaz::Etiqueta>(vista->subvistas().front());
    if (!etiqueta) throw Error("la extensión no muestra ningún texto");
    // The first text is read by hand, as the callback below is set only afterwards and reports
    // changes.
    ultimo = etiqueta->texto();
    std::cout << ultimo << std::endl;
    // `ultimo` is captured by reference and so is declared outside this block: the label can
    // change while the loop runs, after the block has ended.
    etiqueta->alCambiarTexto([&ultimo](const std::string& texto) {
      ultimo = texto;
      std::cout << texto << std::endl;
    });
  }  // from here on the task alone keeps the controller
  plataforma::hilos::BuclePrincipal::principal().correrHastaVaciarse();

  // The loop can run dry without the request having been completed, and then the last text says
  // nothing reliable about the outcome.
  if (contexto->completados().empty()) throw Error("la extensión no terminó su petición");
  const std::string listo =
      plataforma::texto::traducir(plataforma::texto::kDominioExtension, sirel::ZuzovudavViewController::kListo);
  // The outcome is read from the label: status 0 needs its last text to equal kListo as translated
  // here, so both sides must come from the same text domain.
  return ultimo == listo ? 0 : 1;
}

}  // namespace zuzovudav
