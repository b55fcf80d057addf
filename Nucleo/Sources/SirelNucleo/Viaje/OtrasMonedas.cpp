/*
 * Fills the gaps in a bank's daily euro rates from a second table. `completar` drives the work:
 * the downloaded bytes go through `leer`, which filters them, then `cerca` and `cuadra` decide
 * whether the table may be used, and `juntar` merges it. A failure on the way ends in `reserva`,
 * which puts the codes remembered in the saved copy through the same merge. The merge starts from
 * a copy of the bank's rates and inserts only absent codes, which is what keeps the bank's own
 * figures intact.
 */
#include "SirelNucleo/Viaje/OtrasMonedas.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

#include "Plataforma/texto/Monedas.h"
#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/Iso8601.h"

namespace sirel {

using plataforma::decimal::Decimal;
namespace red = plataforma::red;

const Decimal& OtrasMonedas::porEuroMinimo() {
  // Read from text because 0.01 has no exact binary double, and the bounds are compared exactly.
  static const Decimal v = Decimal::desdeTexto("0.01");
  return v;
}

const Decimal& OtrasMonedas::porEuroMaximo() {
  static const Decimal v(10'000'000);
  return v;
}

const Decimal& OtrasMonedas::diferenciaMaxima() {
  static const Decimal v = Decimal::desdeTexto("0.05");
  return v;
}

const std::set<std::string, std::less<>>& OtrasMonedas::retiradas() {
  static const std::set<std::string, std::less<>> s = {"ANG", "BGN", "CUC", "HRK", "SLL", "VEF"};
  return s;
}

const std::set<std::string, std::less<>>& OtrasMonedas::enUso() {
  static const std::set<std::string, std::less<>> s = [] {
    // The list is held in a local so that both iterators come from the same object.
    const auto lista = plataforma::texto::codigosDeMoneda();
    return std::set<std::string, std::less<>>(lista.begin(), lista.end());
  }();
  return s;
}

OtrasMonedas::Leido OtrasMonedas::leer(plataforma::base::VistaDeBytes datos) {
  namespace json = plataforma::json;
  Leido leido;
  std::set<std::string, std::less<>> enConflicto;
  try {
    // The table as the header describes it, each rate read where it stands in the tree rather than
    // into a map of every member first: a reply may name any number of codes nobody uses. The
    // members' order changes nothing, since codes that meet after upper-casing agree or go.
    json::traducirFallos([&] {
      // The view copies nothing, so the bytes behind `datos` must stay alive while the document is
      // read.
      const json::Documento documento(std::string_view(reinterpret_cast<const char*>(datos.data()), datos.size()));
      const json::Documento::Leyendo leyendo(documento);
      const json::Json& tabla = documento.arbol();
      if (!tabla.is_object()) json::fallarTipo("tabla", "un objeto");
      leido.fecha = json::requerido<std::string>(tabla, "date");
      const auto eur = tabla.find("eur");
      if (eur == tabla.end()) json::fallarClave("eur");
      if (!eur->is_object()) json::fallarTipo("eur", "un objeto");
      for (auto miembro = eur->begin(); miembro != eur->end(); ++miembro) {
        // The rate is read before its code is looked at, so a value that is no number rejects the
        // whole table even under a code that would be skipped.
        const Decimal cambio = json::leer<Decimal>(miembro.value(), {}, "eur");
        std::string codigo = plataforma::texto::mayusculas(miembro.key());
        if (!enUso().contains(codigo) || codigo == "EUR" || retiradas().contains(codigo)) continue;
        // A rate out of bounds is dropped before duplicates are compared, so it cannot cause a
        // conflict: "usd" at 1.09 and "USD" at 0.001 leave USD at 1.09.
        if (cambio < porEuroMinimo() || cambio > porEuroMaximo()) continue;
        const auto [it, nuevo] = leido.porEuro.try_emplace(std::move(codigo), cambio);
        // The conflict is only noted here and erased after the loop. Erasing at once would let a
        // third spelling back in: with "usd" 1.09, "Usd" 1.10 and "USD" 1.09, the last would be
        // inserted as new.
        if (!nuevo && it->second != cambio) enConflicto.insert(it->first);
      }
    });
  } catch (const json::FalloJSON& fallo) {
    throw FalloMonedas(ErrorMonedas::malFormado, std::string("JSON: ") + fallo.what());
  }
  if (!dia(leido.fecha)) throw FalloMonedas(ErrorMonedas::malFormado, "\"date\" no es un día");
  for (const std::string& codigo : enConflicto) leido.porEuro.erase(codigo);
  return leido;
}

std::optional<plataforma::tiempo::Fecha> OtrasMonedas::dia(std::string_view texto) {
  return plataforma::tiempo::diaDesdeISO8601(texto);
}

bool OtrasMonedas::cerca(std::string_view a, std::string_view b) {
  const auto da = dia(a), db = dia(b);
  if (!da || !db) return false;
  const double diferencia = da->desde2001 - db->desde2001;
  // The difference is in seconds: seven days give 604,800 and pass, eight give 691,200 and do not.
  return (diferencia < 0 ? -diferencia : diferencia) <= 7 * 86'400.0;
}

bool OtrasMonedas::cuadra(const TablaDeCambios& otras, const CambiosDelDia& banco) {
  std::size_t pares = 0;
  for (const auto& [codigo, suyo] : banco.porEuro) {
    const auto it = otras.find(codigo);
    if (it == otras.end()) continue;
    ++pares;
    // With a bank rate of 1.10 the margin is 0.055, so 1.155 is accepted and 1.16 makes the whole
    // table fail, not just that code.
    Decimal diferencia = it->second - suyo;
    if (diferencia.signo() < 0) diferencia = -diferencia;
    // |otro - banco| / banco > máxima, without a rounded quotient.
    if (diferencia > diferenciaMaxima() * suyo) return false;
  }
  const std::size_t codigos = banco.porEuro.size();
  // A bank table of 30 codes needs 10 shared ones, one of 4 needs all 4. An empty one is refused
  // by the last condition, since 0 shared codes would otherwise equal its size.
  return codigos >= 10 ? pares >= 10 : pares >= codigos && pares >= 1;
}

CambiosDelDia OtrasMonedas::juntar(const CambiosDelDia& banco, const TablaDeCambios& mapa, const std::string& fecha) {
  std::vector<std::string> anadidos;
  for (const auto& [codigo, cambio] : mapa)
    if (!banco.porEuro.contains(codigo)) anadidos.push_back(codigo);
  if (anadidos.empty()) return banco;
  CambiosDelDia junto{banco.fecha, banco.porEuro, OtraFuenteDeCambio{fecha, anadidos}};
  // `at` cannot fail, as each code was taken from `mapa` above.
  for (const std::string& codigo : anadidos) junto.porEuro.emplace(codigo, mapa.at(codigo));
  std::sort(junto.otraFuente->codigos.begin(), junto.otraFuente->codigos.end());
  return junto;
}

CambiosDelDia OtrasMonedas::reserva(const std::optional<CambiosDelDia>& guardado, const CambiosDelDia& nuevo) {
  // The date compared is that of the other table, not the saved bank day. `juntar` writes that
  // same date back, so reusing the codes day after day does not extend their life.
  if (!guardado || !guardado->otraFuente || !cerca(guardado->otraFuente->fecha, nuevo.fecha)) return nuevo;
  TablaDeCambios suyos;
  for (const std::string& codigo : guardado->otraFuente->codigos)
    if (const auto it = guardado->porEuro.find(codigo); it != guardado->porEuro.end()) suyos.insert(*it);
  // Goes through `juntar` so that a code the bank has begun to publish takes the bank's rate and
  // leaves the list of added codes.
  return juntar(nuevo, suyos, guardado->otraFuente->fecha);
}

CambiosDelDia OtrasMonedas::completar(const CambiosDelDia& nuevo, DescargaDeCambios* con,
                                      const std::optional<CambiosDelDia>& guardado) {
  if (con == nullptr) return reserva(guardado, nuevo);
  Leido tabla;
  // Only the download and the reading are guarded; `tabla` is declared outside because the checks
  // below need it.
  try {
    tabla = leer(con->descargar());
  } catch (const std::exception&) {
    return reserva(guardado, nuevo);
  }
  if (cerca(tabla.fecha, nuevo.fecha) && cuadra(tabla.porEuro, nuevo)) return juntar(nuevo, tabla.porEuro, tabla.fecha);
  return reserva(guardado, nuevo);
}

const std::vector<red::Url>& DescargaDeOtrasMonedas::direccionesDeSerie() {
  // Each parse result is dereferenced without a check, so an address added here must be one that
  // parses.
  static const std::vector<red::Url> direcciones = {
      *red::Url::analizar("https://cdn.jsdelivr.net/npm/@fawazahmed0/currency-api@latest/v1/currencies/eur.min.json"),
      *red::Url::analizar("https://latest.currency-api.pages.dev/v1/currencies/eur.min.json"),
  };
  return direcciones;
}

// `red_` takes its pointer from `propia_`, so `propia_` must stay declared before it in the class.
// A copy shares ownership of the client, which keeps its own `red_` valid.
DescargaDeOtrasMonedas::DescargaDeOtrasMonedas()
    : propia_(std::make_shared<red::ClienteHTTP>(descarga_de_cambios::ajustes(inactividad))),
      red_(propia_.get()),
      direcciones_(direccionesDeSerie()) {}

DescargaDeOtrasMonedas::DescargaDeOtrasMonedas(red::RedHTTP& red, std::vector<red::Url> direcciones)
    : red_(&red), direcciones_(std::move(direcciones)) {}

// `plazo` goes to each attempt separately, so the two standard mirrors may take up to 120 seconds
// together. An empty list of addresses throws at once; `completar` turns the throw into the
// fallback.
plataforma::base::Bytes DescargaDeOtrasMonedas::descargar() {
  for (const red::Url& direccion : direcciones_)
    if (auto cuerpo = descarga_de_cambios::cuerpoSiVa(*red_, direccion, plazo)) return std::move(*cuerpo);
  throw FalloMonedas(ErrorMonedas::sinRed, "ningún espejo respondió");
}

}  // namespace sirel
