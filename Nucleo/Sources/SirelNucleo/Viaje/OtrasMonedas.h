// The second rates source: the currency-api project's daily euro table (public domain), from
// two mirrors. It only ever adds codes the central bank lacks, and only from a table dated
// within 7 days of the central bank's day that agrees with it, within 5 percent, on every
// currency both publish; otherwise the codes it gave last time come back from the saved copy
// while that table is as recent. No central bank rate is ever changed.
//
// The table: {"date": "yyyy-MM-dd", "eur": {"usd": 1.0921, ...}}, other members ignored; codes
// in any case, and not all of them currencies.
//
// Stateless; everything may run on any thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/decimal/Decimal.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/red/RedHTTP.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/CambiosDelDia.h"
#include "SirelNucleo/Viaje/DescargaDeCambios.h"
#include "SirelNucleo/Viaje/ErrorMonedas.h"

namespace sirel {

using TablaDeCambios = std::map<std::string, plataforma::decimal::Decimal>;

struct OtrasMonedas {
  // What `leer` gives: the table's date as written, and its usable rates by upper-case code.
  struct Leido {
    std::string fecha;
    TablaDeCambios porEuro;
    friend bool operator==(const Leido&, const Leido&) = default;
  };

  // The bounds of a rate taken (both inclusive): 0.01 and 10,000,000 units per euro.
  static const plataforma::decimal::Decimal& porEuroMinimo();
  static const plataforma::decimal::Decimal& porEuroMaximo();
  // The largest relative difference from a central bank rate accepted (inclusive): 0.05.
  static const plataforma::decimal::Decimal& diferenciaMaxima();
  // Withdrawn codes, never taken: ANG, BGN, CUC, HRK, SLL, VEF.
  static const std::set<std::string, std::less<>>& retiradas();
  // The only codes taken: the ISO 4217 codes in common use (plataforma::texto::codigosDeMoneda).
  // Built once.
  static const std::set<std::string, std::less<>>& enUso();

  // The table is an object with two required members: "date", a text, and "eur", an object of
  // rates, each a JSON number read exactly; other members are ignored.
  // The table's date and the rates it may give: each code upper-cased, kept when it is in
  // enUso, is not "EUR", not withdrawn, and its rate lies within the bounds. Codes that become
  // one after upper-casing give one entry when their rates are equal, and none when they
  // differ. Throws FalloMonedas(malFormado) for bytes that do not decode as the table (not
  // JSON, a missing member, a rate that is no number or beyond a Decimal) or whose "date" is
  // no real "yyyy-MM-dd" day.
  static Leido leer(plataforma::base::VistaDeBytes datos);

  // Midnight UTC of the "yyyy-MM-dd" day `texto` names exactly, or nothing.
  static std::optional<plataforma::tiempo::Fecha> dia(std::string_view texto);
  // Both dates read and lie at most 7 days apart, either way.
  static bool cerca(std::string_view a, std::string_view b);
  // The table agrees with the central bank: it shares at least 10 of its codes (all of them,
  // and at least one, when the bank has fewer than 10), and on each shared code
  // |otro - banco| ≤ diferenciaMaxima × banco, exactly.
  static bool cuadra(const TablaDeCambios& otras, const CambiosDelDia& banco);
  // `banco` with the entries of `mapa` it lacks added, and `otraFuente` = (`fecha`, the added
  // codes ascending); `banco` as it is when it lacks none.
  static CambiosDelDia juntar(const CambiosDelDia& banco, const TablaDeCambios& mapa, const std::string& fecha);
  // The fallback: when the saved copy took codes from a table within 7 days of the new
  // central bank day, those codes with their saved rates and date, joined to `nuevo`; else
  // `nuevo` as it is. The reused rates are not checked again.
  static CambiosDelDia reserva(const std::optional<CambiosDelDia>& guardado, const CambiosDelDia& nuevo);
  // The rates to keep: `nuevo` joined to the table `con` downloads when it reads, is near in
  // date and agrees; the fallback when there is no downloader, or the download or the table
  // fails in any way (whatever it throws). Every central bank rate of `nuevo` is in the result
  // unchanged. Throws nothing but std::bad_alloc.
  static CambiosDelDia completar(const CambiosDelDia& nuevo, DescargaDeCambios* con,
                                 const std::optional<CambiosDelDia>& guardado);
};

// The second source's downloader: one GET per mirror, in order, strictly one after another;
// the first reply with status 200 gives its body, unexamined. Throws FalloMonedas(sinRed) when
// every mirror failed (no reply, silence past `inactividad`, another status, a redirect away
// from https, a body over 1 MiB). Copies share the client; `descargar` may run on several
// threads at once.
class DescargaDeOtrasMonedas final : public DescargaDeCambios {
 public:
  static constexpr std::chrono::milliseconds inactividad{10'000};
  // The longest one request may take in all.
  static constexpr std::chrono::milliseconds plazo{60'000};

  // The mirrors, in the order tried: the package CDN's latest release of the currency-api
  // data, then the project's own site, each at "v1/currencies/eur.min.json". Built once.
  static const std::vector<plataforma::red::Url>& direccionesDeSerie();

  // Over a client of its own (descarga_de_cambios::ajustes(inactividad)), at the mirrors above.
  DescargaDeOtrasMonedas();
  // Over `red`, which must outlive it, at `direcciones` in order.
  explicit DescargaDeOtrasMonedas(plataforma::red::RedHTTP& red,
                                  std::vector<plataforma::red::Url> direcciones = direccionesDeSerie());

  const std::vector<plataforma::red::Url>& direcciones() const { return direcciones_; }

  plataforma::base::Bytes descargar() override;

 private:
  std::shared_ptr<plataforma::red::RedHTTP> propia_;
  plataforma::red::RedHTTP* red_;
  std::vector<plataforma::red::Url> direcciones_;
};

}  // namespace sirel
