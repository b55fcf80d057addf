// What the main application does later: every complete envelope of the inbox is opened with the
// private key into a folder of its own choosing.
#include <algorithm>
#include <iostream>

#include "Lugares.h"
#include "Ordenes.h"
#include "Plataforma/cripto/Cripto.h"
#include "SirelNucleo/Datos/SobreSellado.h"

namespace zuzovudav {
namespace {

namespace cripto = plataforma::cripto;
namespace ficheros = plataforma::ficheros;
using sirel::SobreSellado;

constexpr const char* kAyuda = R"(uso: zuzovudav abrir [--grupo GRUPO] DESTINO

Abre con la llave privada cada sobre «.sellado» del buzón del grupo y deja lo sellado en la
carpeta DESTINO (que se crea si hace falta) con su extensión original: «<UUID>.m4a.sellado»
da «<UUID>.m4a». Un sobre dañado se avisa y se salta, y de él no queda nada a medias en
DESTINO. Los enlaces simbólicos, carpetas y demás entradas que no son ficheros normales se
avisan y se saltan; los «.parcial», que la extensión puede estar escribiendo aún, se avisan y
se dejan. Los sobres se quedan en el buzón. Sale con 0 cuando se abrieron todos.
)";

constexpr std::string_view kSufijo = ".sellado";
constexpr std::string_view kParcial = ".parcial";

cripto::LlavePrivadaX25519 llavePrivada() {
  const Ruta ruta = Lugares::llavePrivada();
  if (!ficheros::esFicheroNormal(ruta))
    throw Error("no hay llave privada en «" + ruta.string() + "»: ejecuta antes «zuzovudav preparar»");
  const plataforma::base::BytesSecretos bytes = ficheros::leerSecreto(ruta);
  if (bytes.size() != cripto::kLlaveX25519) {
    throw Error("la llave privada «" + ruta.string() + "» no tiene 32 bytes");
  }
  auto llave = cripto::LlavePrivadaX25519::desdeBytes(bytes);
  return llave;
}

// Why an envelope did not open, in a few words.
std::string motivo() {
  try {
    throw;
  } catch (const plataforma::base::Fallo<SobreSellado::Fallo>& f) {
    return f.caso() == SobreSellado::Fallo::noEsUnSobre ? "no es un sobre" : "sobre dañado";
  } catch (const plataforma::cripto::FalloCripto&) {
    return "no se abre con esta llave";
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace

int abrir(const std::vector<std::string>& argumentos) {
  const Opciones opciones = Opciones::leer(argumentos);
  if (opciones.ayuda) {
    std::cout << kAyuda;
    return 0;
  }
  if (opciones.operandos.size() != 1) throw Error("abrir necesita una carpeta DESTINO (prueba --help)", 2);
  const Lugares lugares = Lugares::resolver(opciones.grupo);
  lugares.exigirBuzon();
  const auto llave = llavePrivada();
  const Ruta destino = opciones.operandos.front();
  ficheros::crearCarpetas(destino);

  // Only regular files named ".sellado" are complete envelopes; ".parcial" ones may still be
  // being written by a live extension, and stay. Links are never followed: whatever they point
  // to is outside the inbox's say.
  std::vector<Ruta> sobres;
  int abiertos = 0, fallidos = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(lugares.buzon())) {
    const std::string nombre = entrada.path().filename().string();
    if (!entrada.is_symlink() && entrada.is_regular_file()) {
      if (nombre.ends_with(kSufijo)) sobres.push_back(entrada.path());
      else if (nombre.ends_with(kParcial)) std::cerr << "zuzovudav: " << nombre << ": a medio escribir; se deja\n";
      continue;
    }
    std::cerr << "zuzovudav: " << nombre << ": no es un fichero normal; se salta\n";
    if (nombre.ends_with(kSufijo)) ++fallidos;
  }
  std::sort(sobres.begin(), sobres.end());

  for (const auto& sobre : sobres) {
    const std::string nombreDelSobre = sobre.filename().string();
    const std::string nombre = nombreDelSobre.substr(0, nombreDelSobre.size() - kSufijo.size());
    if (nombre.empty() || nombre.front() == '.') {
      std::cerr << "zuzovudav: " << nombreDelSobre << ": nombre no válido; se salta\n";
      ++fallidos;
      continue;
    }
    // Opened under a hidden name of its own and moved when whole, so DESTINO never holds half a
    // file, and no opening can take the name of another one's result (final names never start
    // with a dot).
    const Ruta final = destino / nombre;
    const Ruta parcial = destino / ("." + nombre + "." + ficheros::uuidNuevo() + std::string(kParcial));
    try {
      SobreSellado::abrir(sobre, parcial, llave);
      ficheros::sincronizarFichero(parcial);
      ficheros::mover(parcial, final);
      if (!ficheros::esFicheroNormal(final)) throw Error("no quedó en «" + final.string() + "»");
      std::cout << "abierto: " << nombreDelSobre << " -> " << final.string() << '\n';
      ++abiertos;
    } catch (...) {
      ficheros::quitarSiHay(parcial);
      std::cerr << "zuzovudav: " << nombreDelSobre << ": " << motivo() << "; se salta\n";
      ++fallidos;
    }
  }
  std::cout << abiertos << (abiertos == 1 ? " sobre abierto" : " sobres abiertos");
  if (fallidos) std::cout << ", " << fallidos << (fallidos == 1 ? " no se abrió" : " no se abrieron");
  std::cout << '\n';
  return fallidos == 0 ? 0 : 1;
}

}  // namespace zuzovudav
