// The destination share file, as received: opened with a password only when the file is sealed
// with at most 1,000 iterations (so each input costs little) or with a count no file may have
// (which must be refused before any derivation). It is refused with one of the file's own
// failures, or its record, written again in the open and the sealed form, reads back as that
// record as written now (version 1, nobody named as having shared it). More than the largest
// size is refused whatever it holds.
#include "Plataforma/base/BigEndian.h"
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"
#include "soporte/Comun.h"

using fuzz::debe;
using sirel::ErrorZuzovudav;
using sirel::FicheroDeDestino;
namespace Zuzovudav = sirel::ZuzovudavDestino;

namespace {

constexpr std::string_view kContrasena = "contraseña de prueba";

std::optional<std::uint32_t> vueltasDe(plataforma::base::VistaDeBytes f) {
  if (f.size() < 38 || std::string_view(reinterpret_cast<const char*>(f.data()), 18) != Zuzovudav::cerrado)
    return std::nullopt;
  return plataforma::base::leerBigEndian<std::uint32_t>(f.data() + 34);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  const plataforma::base::VistaDeBytes f(datos, largo);
  const std::optional<std::uint32_t> vueltas = vueltasDe(f);
  const bool fueraDeRango = vueltas && (*vueltas == 0 || *vueltas > 10'000'000);
  std::optional<std::string_view> contrasena;
  if (!vueltas || *vueltas <= 1'000 || fueraDeRango) contrasena = kContrasena;

  std::optional<FicheroDeDestino> leido;
  try {
    leido = Zuzovudav::abrir(f, contrasena);
  } catch (const sirel::FalloZuzovudav& e) {
    if (largo > Zuzovudav::tamanoMaximo)
      debe(e.caso() == ErrorZuzovudav::demasiadoGrande, "a large file not refused first");
    if (fueraDeRango && largo <= Zuzovudav::tamanoMaximo)
      debe(e.caso() == ErrorZuzovudav::noEsUnDestino, "a count out of range not refused");
    debe(e.caso() != ErrorZuzovudav::contrasenaCorta && e.caso() != ErrorZuzovudav::sinAzar,
         "a writing failure when reading");
    return 0;
  } catch (const sirel::FalloDeCopia& e) {
    debe(e.caso() == sirel::ErrorCopia::noEsUnaCopia, "another failure of the key derivation");
    return 0;
  }
  debe(largo <= Zuzovudav::tamanoMaximo, "a file over the largest size opened");
  debe(!fueraDeRango, "a count out of range opened");
  debe(leido->version <= Zuzovudav::version, "a newer version opened");

  FicheroDeDestino esperado = *leido;
  esperado.version = Zuzovudav::version;
  esperado.destino.compartidoPor.reset();
  try {
    const auto abierto =
        Zuzovudav::exportar(leido->destino, std::nullopt, leido->enviadoPor, std::nullopt, leido->fecha, 0);
    debe(Zuzovudav::abrir(abierto) == esperado, "the record written again opens otherwise");
    const auto sellado =
        Zuzovudav::exportar(leido->destino, std::nullopt, leido->enviadoPor, kContrasena, leido->fecha, 1);
    debe(Zuzovudav::abrir(sellado, kContrasena) == esperado, "the record sealed again opens otherwise");
  } catch (const sirel::FalloZuzovudav& e) {
    // Written again, numbers may take more room than the sender gave them.
    debe(e.caso() == ErrorZuzovudav::demasiadoGrande, "a record that opened could not be written");
  }
  return 0;
}
