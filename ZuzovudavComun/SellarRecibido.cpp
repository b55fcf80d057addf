#include "ZuzovudavComun/SellarRecibido.h"

#include <optional>
#include <variant>

#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/extension/TipoUniforme.h"
#include "Plataforma/hilos/BuclePrincipal.h"
#include "SirelNucleo/Datos/FicheroDeFuera.h"
#include "SirelNucleo/Datos/SobreSellado.h"

namespace sirel {
namespace {

namespace ficheros = plataforma::ficheros;
using ficheros::ErrorDeFichero;
using ficheros::FalloDeFichero;
using ficheros::Ruta;
using plataforma::extension::ProveedorDeElementos;
using plataforma::extension::TipoUniforme;
using plataforma::hilos::BuclePrincipal;

[[noreturn]] void noAdmitido(const std::string& por) { throw FalloDeFichero(ErrorDeFichero::formatoNoAdmitido, por); }

std::string enMinusculas(std::string texto) {
  for (char& c : texto)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return texto;
}

// The state of one call of guardar, touched only on the main run loop.
struct Recorrido {
  std::vector<std::shared_ptr<ProveedorDeElementos>> adjuntos;
  std::size_t siguiente = 0;  // the next attachment to look at
  int sellados = 0;
  std::shared_ptr<const SellarRecibido::Entorno> entorno;  // read on the providers' threads too
  std::function<void(int)> alTerminar;
};

// The first of movie and audio that the attachment conforms to.
std::optional<TipoUniforme> tipoDe(const ProveedorDeElementos& adjunto) {
  for (const TipoUniforme* tipo : {&TipoUniforme::pelicula(), &TipoUniforme::audio()})
    if (adjunto.tieneElementoDeTipo(tipo->identificador)) return *tipo;
  return std::nullopt;
}

// Loads one attachment as a temporary copy and seals it on the provider's thread; the outcome
// comes back to the main run loop through `luego`, exactly once: no error when it was sealed.
void guardarUno(ProveedorDeElementos& adjunto, const TipoUniforme& tipo,
                std::shared_ptr<const SellarRecibido::Entorno> entorno,
                std::function<void(std::exception_ptr error)> luego) {
  const auto continuacion = BuclePrincipal::principal().reservar();
  adjunto.cargarRepresentacionDeFichero(
      tipo.identificador, [continuacion, entorno = std::move(entorno), luego = std::move(luego)](
                              const std::optional<Ruta>& ruta, bool, std::exception_ptr error) mutable {
        if (ruta) {
          try {
            SellarRecibido::sellar(*ruta, *entorno);  // the copy is gone once this handler returns
            error = nullptr;
          } catch (...) {
            // The rule of the share sheet: an attachment that fails is not sealed, and the next
            // one goes on; the outcome counts the sealed ones, and the error goes only to the
            // environment's observer.
            error = std::current_exception();
          }
        } else if (!error) {
          error = std::make_exception_ptr(FalloDeFichero(ErrorDeFichero::noExiste, "el adjunto no dio fichero"));
        }
        continuacion.reanudar([luego = std::move(luego), error] { luego(error); });
      });
}

void noSellado(const Recorrido& recorrido, std::size_t adjunto, std::exception_ptr error) {
  if (recorrido.entorno->alNoSellar) recorrido.entorno->alNoSellar(adjunto, std::move(error));
}

void seguir(const std::shared_ptr<Recorrido>& recorrido) {
  while (recorrido->siguiente < recorrido->adjuntos.size()) {
    const std::size_t indice = recorrido->siguiente++;
    if (!recorrido->adjuntos[indice]) continue;
    ProveedorDeElementos& adjunto = *recorrido->adjuntos[indice];
    const auto tipo = tipoDe(adjunto);
    if (!tipo) continue;
    try {
      guardarUno(adjunto, *tipo, recorrido->entorno, [recorrido, indice](std::exception_ptr error) {
        if (error) noSellado(*recorrido, indice, std::move(error));
        else ++recorrido->sellados;
        seguir(recorrido);
      });
      return;
    } catch (...) {
      noSellado(*recorrido, indice, std::current_exception());  // the load could not even start
    }
  }
  auto alTerminar = std::move(recorrido->alTerminar);
  alTerminar(recorrido->sellados);
}

}  // namespace

void SellarRecibido::guardar(std::vector<std::shared_ptr<plataforma::extension::ElementoDeExtension>> elementos,
                             Entorno entorno, std::function<void(int sellados)> alTerminar) {
  auto recorrido = std::make_shared<Recorrido>();
  for (const auto& elemento : elementos)
    if (elemento)
      for (const auto& adjunto : elemento->adjuntos()) recorrido->adjuntos.push_back(adjunto);  // nulls keep their place
  recorrido->entorno = std::make_shared<const Entorno>(std::move(entorno));
  recorrido->alTerminar = std::move(alTerminar);
  seguir(recorrido);
}

void SellarRecibido::sellar(const Ruta& recibido, const Entorno& entorno) {
  const std::string nombre = recibido.filename().string();
  if (!FicheroDeFuera::clase(nombre)) noAdmitido("no es audio ni vídeo: " + nombre);

  const auto valor = entorno.paquete.objetoDeInformacion(kClaveDelGrupo);
  const std::string* grupo = valor ? std::get_if<std::string>(&*valor) : nullptr;
  if (!grupo) noAdmitido("falta el grupo de la aplicación");
  const auto contenedor = entorno.contenedores.contenedor(*grupo);
  if (!contenedor) noAdmitido("no hay contenedor del grupo " + *grupo);

  const Ruta buzon = *contenedor / kBuzon;
  const plataforma::base::Bytes bytes = ficheros::leerTodo(buzon / kLlavePublica);
  const auto llave = plataforma::cripto::LlavePublicaX25519::desdeBytes(bytes);

  // clase() has taken the text after the last dot as an accepted extension.
  const std::string extension = enMinusculas(nombre.substr(nombre.find_last_of('.') + 1));
  const std::string final = (entorno.nombreNuevo ? entorno.nombreNuevo() : ficheros::uuidNuevo()) + "." + extension +
                            ".sellado";
  const Ruta destino = buzon / final;
  const Ruta parcial = buzon / (final + ".parcial");
  try {
    SobreSellado::cerrar(recibido, parcial, llave);
    ficheros::sincronizarFichero(parcial);
    ficheros::mover(parcial, destino);
  } catch (...) {
    ficheros::quitarSiHay(parcial);
    throw;
  }
}

}  // namespace sirel
