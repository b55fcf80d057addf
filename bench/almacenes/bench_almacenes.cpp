// The personal-documents vault, against its floors:
// - saving a 20 MB photo with its document (guardar) against sealing the photo and writing it
//   atomically alone, and opening it (foto(de:)) against reading the file and opening it alone
//   (target: within 1.3 times);
// - listing 1,000 documents (lista()) against reading and opening the list file and the JSON
//   library's parse of its text (target: within 2 times).
//
//   bench_almacenes [runs]     default 7; each figure is the median of the runs
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/Documentos.h"
#include "comun/Carpeta.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using sirel::DocumentoPersonal;
using sirel::TipoDeDocumento;
namespace ficheros = plataforma::ficheros;

std::size_t hecho = 0;  // keeps the work from being optimised away

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  bench::Carpeta carpeta("almacenes");
  sirel::AlmacenDeLlavesEnMemoria llaves;
  const sirel::AlmacenDeDocumentos almacen(carpeta.ruta(), llaves);
  const sirel::Cifrado cifrado = almacen.cifrado();

  Bytes foto(20'000'000);
  for (std::size_t k = 0; k < foto.size(); ++k) foto[k] = static_cast<std::uint8_t>(k * 131 + (k >> 13));
  const DocumentoPersonal pasaporte{Uuid::nuevo(), TipoDeDocumento::pasaporte, "Pasaporte", Fecha{9e8}, "ES"};
  const auto suelta = carpeta / "suelta.foto";

  const double guardar = bench::mediana(veces, [&] { hecho += almacen.guardar(pasaporte, foto).nombre.size(); }, 1);
  const double sellar = bench::mediana(veces, [&] { ficheros::escribirAtomico(suelta, cifrado.cerrar(foto)); }, 1);
  const double abrir = bench::mediana(veces, [&] { hecho += almacen.foto(pasaporte.id)->size(); }, 1);
  const double leer = bench::mediana(veces, [&] { hecho += cifrado.abrir(ficheros::leerTodo(suelta)).size(); }, 1);
  std::printf("a 20 MB photo:\n");
  std::printf("  saved with its document %8.1f ms   sealed and written alone %8.1f ms   ratio %.2f (target 1.3)\n",
              guardar, sellar, guardar / sellar);
  std::printf("  opened by the vault     %8.1f ms   read and opened alone    %8.1f ms   ratio %.2f (target 1.3)\n",
              abrir, leer, abrir / leer);

  // 1,000 documents in the list.
  std::vector<DocumentoPersonal> documentos;
  for (int i = 0; i < 1000; ++i) {
    documentos.push_back({Uuid::nuevo(), static_cast<TipoDeDocumento>(i % 8), "Documento número " + std::to_string(i),
                          i % 3 == 0 ? std::optional<Fecha>() : Fecha{7e8 + i * 86'400.0},
                          i % 2 == 0 ? std::optional<std::string>("FR") : std::nullopt});
  }
  const auto lista = almacen.carpeta() / "lista.sirel";
  sirel::FicheroCifrado<std::vector<DocumentoPersonal>>(lista, cifrado).guardar(documentos);
  const double listar = bench::mediana(veces, [&] { hecho += almacen.lista().size(); }, 1);
  const double suelo = bench::mediana(veces, [&] {
    const Bytes claro = cifrado.abrir(ficheros::leerTodo(lista));
    hecho += plataforma::json::Json::parse(claro.begin(), claro.end()).size();
  }, 1);
  std::printf("1,000 documents (list of %zu bytes):\n", static_cast<std::size_t>(ficheros::leerTodo(lista).size()));
  std::printf("  lista() %8.2f ms   read, opened and parsed alone %8.2f ms   ratio %.2f (target 2)\n", listar, suelo,
              listar / suelo);
  return hecho == 0 ? 1 : 0;
}
