// The one entry point that brings the exchange rates up to date: reads the sealed saved copy,
// downloads and reads the central bank's document, keeps the saved copy when the download is
// of an earlier day, completes new rates from the second source, writes them back sealed, and
// says which rates to use.
//
// The service keeps no state between calls (the file is the state) and takes no lock: two
// refreshes at once each replace the whole file atomically, the last write wins. The requests
// of one refresh go out one at a time, central bank first. `reloj` must be callable from any
// thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Plataforma/red/RedHTTP.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"
#include "SirelNucleo/Viaje/DescargaDeCambios.h"
#include "SirelNucleo/Viaje/LectorBCE.h"

namespace sirel {

// The central bank's downloader: one GET; status 200 gives the body, unexamined. Throws
// FalloMonedas(sinRed) for any other status or when no reply came (no connection, silence past
// `inactividad`, a failed TLS handshake, a redirect away from https, a body over 1 MiB). Copies
// share the client; `descargar` may run on several threads at once.
class DescargaDelBCE final : public DescargaDeCambios {
 public:
  static constexpr std::chrono::milliseconds inactividad{15'000};
  // The longest the request may take in all.
  static constexpr std::chrono::milliseconds plazo{60'000};

  // Over a client of its own (descarga_de_cambios::ajustes(inactividad)), at LectorBCE::direccion().
  DescargaDelBCE();
  // Over `red`, which must outlive it, at `direccion`.
  explicit DescargaDelBCE(plataforma::red::RedHTTP& red, plataforma::red::Url direccion = LectorBCE::direccion());

  const plataforma::red::Url& direccion() const { return direccion_; }

  plataforma::base::Bytes descargar() override;

 private:
  std::shared_ptr<plataforma::red::RedHTTP> propia_;
  plataforma::red::RedHTTP* red_;
  plataforma::red::Url direccion_;
};

// What a refresh gives: the rates to use, and whether they were downloaded, completed and
// written by that refresh (false: they are the saved copy).
struct CambioEnUso {
  CambiosDelDia cambios;
  bool recienDescargado = false;
  friend bool operator==(const CambioEnUso&, const CambioEnUso&) = default;
};

class ServicioDeCambios {
 public:
  using Reloj = std::function<plataforma::tiempo::Fecha()>;

  // `descarga` is the central bank's downloader; without `otras` the second source is never
  // downloaded (the codes the saved copy took from it can still come back). The downloaders
  // are shared by copies of the service.
  ServicioDeCambios(std::shared_ptr<DescargaDeCambios> descarga, std::shared_ptr<DescargaDeCambios> otras,
                    FicheroCifrado<CambiosDelDia> guarda, Reloj reloj);

  // The rates to use, or nothing when there are none at all:
  // - a saved file that cannot be read (the read, the seal or the JSON fails) throws that
  //   failure, and nothing is downloaded or written;
  // - when the central bank's document does not come or does not read, the saved copy
  //   (recienDescargado false), or nothing without one; nothing is written;
  // - when it is of a day before the saved copy's, the saved copy as it is; nothing is written;
  // - otherwise the new rates completed by OtrasMonedas::completar, written to the file
  //   (folders created as needed), with recienDescargado true. A failed write throws its
  //   failure (Fallo<ErrorDeFichero>, Fallo<ErrorCifrado>, Fallo<ErrorJSON>) and the file
  //   keeps its previous contents.
  // FalloMonedas never leaves it.
  std::optional<CambioEnUso> actualizar() const;

  // The age in days of `cambios` (CambiosDelDia::diasDeAntiguedad) at one reading of `reloj`.
  std::int64_t antiguedad(const CambiosDelDia& cambios) const;

 private:
  std::shared_ptr<DescargaDeCambios> descarga_;
  std::shared_ptr<DescargaDeCambios> otras_;
  FicheroCifrado<CambiosDelDia> guarda_;
  Reloj reloj_;
};

}  // namespace sirel
