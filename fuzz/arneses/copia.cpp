// The backup. The input is the JSON of a package, sealed into a backup file as the backup seals
// it (one PBKDF2 round, so that each input costs little). Opening the file and decoding the
// JSON through the conventions alone agree: both refuse, or both give the same package (with
// the audio names a restore could not use dropped). What opens seals and opens back as itself,
// and a notes store takes it in and writes it.
#include <array>
#include <cmath>

#include "Plataforma/ficheros/Ficheros.h"
#include "SirelNucleo/Datos/CopiaDeSeguridad.h"
#include "SirelNucleo/Datos/Historial.h"
#include "soporte/Comun.h"

namespace cripto = plataforma::cripto;
namespace json = plataforma::json;
using fuzz::debe;
using sirel::CopiaDeSeguridad;
using sirel::PaqueteDeCopia;

namespace {

constexpr std::string_view kContrasena = "contraseña de prueba";
constexpr std::string_view kCabecera = "VELMORIA-COPIA1";

plataforma::base::Bytes copiaDe(plataforma::base::VistaDeBytes claro) {
  const std::array<std::uint8_t, 16> sal{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  static const cripto::LlaveAes llave(cripto::pbkdf2Sha256(
      plataforma::base::VistaDeBytes(reinterpret_cast<const std::uint8_t*>(kContrasena.data()), kContrasena.size()), sal,
      1, cripto::kLlaveAes));
  plataforma::base::Bytes copia(kCabecera.begin(), kCabecera.end());
  copia.insert(copia.end(), sal.begin(), sal.end());
  const plataforma::base::Bytes extra = copia;
  copia.insert(copia.end(), {0, 0, 0, 1});  // one round, big-endian
  const plataforma::base::Bytes caja = cripto::sellarGcm(llave, claro, extra);
  copia.insert(copia.end(), caja.begin(), caja.end());
  return copia;
}

// What opening promises beside the decoding: no audio name a restore could not write.
PaqueteDeCopia sinNombresMalos(PaqueteDeCopia p) {
  for (auto& nota : p.notas)
    if (nota.audio && !CopiaDeSeguridad::nombreDeAudioValido(*nota.audio)) nota.audio.reset();
  std::erase_if(p.audios, [](const auto& e) { return !CopiaDeSeguridad::nombreDeAudioValido(e.first); });
  return p;
}

// The notes file keeps whole seconds.
std::vector<sirel::Nota> enSegundosEnteros(std::vector<sirel::Nota> notas) {
  for (auto& n : notas) n.fecha = plataforma::tiempo::Fecha::desdeUnix(std::floor(n.fecha.unix()));
  return notas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  if (largo == 0) return 0;  // a backup of nothing is not a backup
  const std::string_view texto = fuzz::comoTexto(datos, largo);
  std::optional<PaqueteDeCopia> esperado;
  try {
    esperado = sinNombresMalos(json::decodificar<PaqueteDeCopia>(texto));
  } catch (const json::FalloJSON&) {
  }
  const plataforma::base::Bytes copia = copiaDe(plataforma::base::VistaDeBytes(datos, largo));
  std::optional<PaqueteDeCopia> abierto, abiertoEnSitio;
  try {
    abierto = CopiaDeSeguridad::abrir(plataforma::base::VistaDeBytes(copia), kContrasena);
  } catch (const json::FalloJSON&) {
  }
  try {
    abiertoEnSitio = CopiaDeSeguridad::abrir(plataforma::base::Bytes(copia), kContrasena);
  } catch (const json::FalloJSON&) {
  }
  debe(abierto == abiertoEnSitio, "opening in place gives another outcome");
  debe(abierto.has_value() == esperado.has_value(), "opening and decoding disagree on refusing");
  if (!abierto) return 0;
  debe(*abierto == *esperado, "opening and decoding give different packages");

  const plataforma::base::Bytes otraVez = CopiaDeSeguridad::cerrar(*abierto, kContrasena, 1);
  debe(CopiaDeSeguridad::abrir(otraVez, kContrasena) == *abierto, "a package sealed again opens otherwise");

  const auto ruta = fuzz::carpeta() / "notas.sirel";
  plataforma::ficheros::quitarSiHay(ruta);
  sirel::Historial historial(ruta, fuzz::cifradoFijo());
  historial.recuperar(*abierto);  // a restored package never locks the store
  sirel::Historial otro(ruta, fuzz::cifradoFijo());
  otro.cargar();
  debe(otro.notas() == enSegundosEnteros(historial.notas()), "restored notes read back otherwise");
  return 0;
}
