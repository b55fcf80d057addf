/*
 * Downloads the day's exchange rates and falls back to the saved ones. actualizar reads the saved
 * copy first, since it serves as the fallback, as the date to compare with and as an input to
 * completar; only rates that pass the date check are completed, written and returned as fresh.
 */
#include "SirelNucleo/Viaje/ServicioDeCambios.h"

#include <exception>
#include <utility>

#include "SirelNucleo/Viaje/OtrasMonedas.h"

namespace sirel {

namespace red = plataforma::red;

// `red_` points to the client that `propia_` owns; copies share that ownership, so the pointer
// stays good in them.
DescargaDelBCE::DescargaDelBCE()
    : propia_(std::make_shared<red::ClienteHTTP>(descarga_de_cambios::ajustes(inactividad))),
      red_(propia_.get()),
      direccion_(LectorBCE::direccion()) {}

DescargaDelBCE::DescargaDelBCE(red::RedHTTP& red, red::Url direccion) : red_(&red), direccion_(std::move(direccion)) {}

plataforma::base::Bytes DescargaDelBCE::descargar() {
  if (auto cuerpo = descarga_de_cambios::cuerpoSiVa(*red_, direccion_, plazo)) return std::move(*cuerpo);
  throw FalloMonedas(ErrorMonedas::sinRed, "el Banco Central Europeo no respondió");
}

ServicioDeCambios::ServicioDeCambios(std::shared_ptr<DescargaDeCambios> descarga,
                                     std::shared_ptr<DescargaDeCambios> otras, FicheroCifrado<CambiosDelDia> guarda,
                                     Reloj reloj)
    : descarga_(std::move(descarga)), otras_(std::move(otras)), guarda_(std::move(guarda)), reloj_(std::move(reloj)) {}

std::optional<CambioEnUso> ServicioDeCambios::actualizar() const {
  const std::optional<CambiosDelDia> guardado = guarda_.leer();
  const auto loGuardado = [&]() -> std::optional<CambioEnUso> {
    if (!guardado) return std::nullopt;
    return CambioEnUso{*guardado, false};
  };

  CambiosDelDia nuevo;
  try {
    nuevo = LectorBCE::leer(descarga_->descargar());
  } catch (const std::exception&) {
    return loGuardado();
  }
  // A document of the same day goes on and is written again; only an earlier one gives way to the
  // saved copy.
  if (guardado && nuevo.fecha != guardado->fecha && nuevo.fecha < guardado->fecha) return loGuardado();

  CambiosDelDia completo = OtrasMonedas::completar(nuevo, otras_.get(), guardado);
  guarda_.guardar(completo);
  return CambioEnUso{std::move(completo), true};
}

std::int64_t ServicioDeCambios::antiguedad(const CambiosDelDia& cambios) const {
  return cambios.diasDeAntiguedad(reloj_());
}

}  // namespace sirel
