#include "SirelNucleo/Datos/Mudanza.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "Plataforma/ficheros/Coordinacion.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Textos.h"

namespace sirel {

namespace ficheros = plataforma::ficheros;
using std::filesystem::path;

namespace {

constexpr const char* kCuenta = "historial";

std::optional<Bytes> leerSinMas(const path& fichero) {
  try {
    return ficheros::leerTodoSinSeguirEnlace(fichero);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool abreCon(const Cifrado& cifrado, const Bytes& sellado) {
  try {
    (void)cifrado.abrir(sellado);
    return true;
  } catch (const FalloCifrado&) {
    return false;
  }
}

// A listed name stays inside the folders it is joined to: relative, and never climbing.
bool nombreDentro(const std::string& nombre) {
  const path p(nombre);
  if (nombre.empty() || p.has_root_path() || nombre.find('\0') != std::string::npos) return false;
  return std::none_of(p.begin(), p.end(), [](const path& parte) { return parte == ".."; });
}

// `destino` names a file in a folder held open (Carpeta::rutaDe), so the write stays there.
void copiar(const path& origen, const path& destino, const Cifrado& vieja, const Cifrado& nueva, bool cambia) {
  Bytes datos = Ficheros::leer(origen);
  if (cambia) datos = nueva.cerrar(vieja.abrir(datos));
  ficheros::escribirAtomico(destino, datos);
}

// The folder `dentro` of `raiz`, reached without following a link; nothing when there is none
// (missing, or a link or a file on the way). Other failures are thrown.
std::optional<ficheros::Carpeta> carpetaSinEnlaces(const path& raiz, const path& dentro, bool crear) {
  try {
    return ficheros::Carpeta::abrir(raiz, dentro, crear);
  } catch (const ficheros::FalloDeFichero& fallo) {
    if (fallo.caso() == ficheros::ErrorDeFichero::noExiste ||
        (fallo.caso() == ficheros::ErrorDeFichero::noSeLee && (fallo.estado() == ELOOP || fallo.estado() == ENOTDIR)))
      return std::nullopt;
    throw;
  }
}

}  // namespace

std::string errorDescription(ErrorDeMudanza) {
  return plataforma::texto::traducir(
      plataforma::texto::kDominioNucleo,
      "Esa carpeta tiene notas cifradas con una llave que este aparato aún no tiene. Abre Velmoria en el aparato "
      "que las guardó, espera a que tu Llavero de iCloud se sincronice y vuelve a intentarlo.");
}

Bytes Ficheros::leer(const path& fichero) {
  // Only cooperating writers keep a lock file; making one here would change the source.
  std::optional<ficheros::Cerrojo> cerrojo;
  if (ficheros::existe(ficheros::rutaDelCerrojo(fichero)))
    cerrojo = ficheros::Cerrojo::tomar(fichero, ficheros::Acceso::compartido);
  return ficheros::leerTodoSinSeguirEnlace(fichero);
}

BytesSecretos Mudanza::llaveQueAbre(const path& notas) const {
  BytesSecretos propia = llaves_->llaveDelHistorial();
  const Cifrado conPropia = Cifrado::desdeBytes(propia);
  const auto sellado = leerSinMas(notas);
  if (!sellado || abreCon(conPropia, *sellado)) return propia;

  auto otra = compartida_->leer(kCuenta);
  if (!otra) throw FalloDeMudanza(ErrorDeMudanza::otraLlave, "las notas de destino no abren con la llave propia");
  const Cifrado conOtra = Cifrado::desdeBytes(*otra);
  const auto otraVez = leerSinMas(notas);
  if (!otraVez || abreCon(conOtra, *otraVez)) return std::move(*otra);
  throw FalloDeMudanza(ErrorDeMudanza::otraLlave, "las notas de destino no abren con ninguna llave");
}

Mudanza::Llevado Mudanza::moverTodo(Historial& actual, const path& audios, const path& a, bool compartir,
                                    const std::vector<std::string>& listados, const std::optional<path>& desde) const {
  const BytesSecretos propia = llaves_->llaveDelHistorial();
  const path notas = a / "historial.sirel";
  // The notes store reads its file by name: through a link it would read a file elsewhere.
  if (ficheros::esEnlace(notas))
    throw ficheros::FalloDeFichero(ficheros::ErrorDeFichero::noSeLee, "es un enlace " + notas.string(), ELOOP);
  const BytesSecretos abre = llaveQueAbre(notas);

  Llevado hecho;
  hecho.historial = std::make_unique<Historial>(notas, Cifrado::desdeBytes(abre));
  hecho.historial->cargar();
  hecho.historial->juntar(Contenido{actual.notas(), actual.libretas(), actual.borradas()});
  hecho.historial->escribir();

  const Cifrado vieja = Cifrado::desdeBytes(propia);
  const Cifrado nueva = Cifrado::desdeBytes(abre);
  const bool cambia = abre != propia;
  pasarAudios(audios, a / "Audios", vieja, nueva, cambia);

  if (desde) {
    for (const std::string& nombre : listados) {
      if (!nombreDentro(nombre)) continue;
      // Every folder on the way, at either end, is reached without following a link, and a
      // link at the source is skipped like a missing file: what it points to stays where it is.
      const path relativa(nombre);
      const std::string hoja = relativa.filename().string();
      if (hoja.empty() || hoja == ".") continue;
      const auto de = carpetaSinEnlaces(*desde, relativa.parent_path(), false);
      if (!de || !de->hay(hoja) || ficheros::esEnlace(de->rutaDe(hoja))) continue;
      const auto hacia = carpetaSinEnlaces(a, relativa.parent_path(), true);
      if (!hacia || hacia->hay(hoja)) continue;
      copiar(de->rutaDe(hoja), hacia->rutaDe(hoja), vieja, nueva, cambia);
      hecho.llevados.push_back(nombre);
    }
  }

  if (cambia) llaves_->guardar(abre, kCuenta);
  if (compartir) compartida_->guardar(abre, kCuenta);
  return hecho;
}

std::unique_ptr<Historial> Mudanza::mover(Historial& actual, const path& audios, const path& a, bool compartir) const {
  return moverTodo(actual, audios, a, compartir, {}, std::nullopt).historial;
}

void Mudanza::pasarAudios(const path& de, const path& a, const Cifrado& vieja, const Cifrado& nueva, bool cambia) {
  std::vector<std::string> nombres;
  std::error_code error;
  for (std::filesystem::directory_iterator it(de, error), fin; !error && it != fin; it.increment(error)) {
    // A stray sub-folder, link or hidden file (".DS_Store", a temporary of an atomic write) is
    // not an audio file and, not being sealed, would make every move with a new key fail.
    std::error_code sinEstado;
    const std::string nombre = it->path().filename().string();
    if (nombre.starts_with('.') || !it->is_regular_file(sinEstado) || it->is_symlink(sinEstado)) continue;
    nombres.push_back(nombre);
  }
  if (error) nombres.clear();  // a folder that cannot be listed counts as empty
  if (nombres.empty()) return;
  std::sort(nombres.begin(), nombres.end());

  // The folders above `a` are the caller's; `a` itself is reached without following a link,
  // so that a link in its place (throwing noSeLee, ELOOP) cannot lead the copies elsewhere.
  if (!a.parent_path().empty()) ficheros::crearCarpetas(a.parent_path());
  const ficheros::Carpeta hacia = ficheros::Carpeta::abrir(a.parent_path(), a.filename(), true);
  for (const std::string& nombre : nombres) {
    if (hacia.hay(nombre)) continue;
    copiar(de / nombre, hacia.rutaDe(nombre), vieja, nueva, cambia);
  }
}

}  // namespace sirel
