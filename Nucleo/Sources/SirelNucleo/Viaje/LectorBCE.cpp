#include "SirelNucleo/Viaje/LectorBCE.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"
#include "Plataforma/tiempo/Iso8601.h"

namespace sirel {

using plataforma::decimal::Decimal;

namespace {

// Exactly three characters as a reader sees them; three ASCII bytes other than "\r\n" are,
// without asking the character breaker.
bool tresCaracteres(std::string_view t) {
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (t.size() == 3 && std::all_of(t.begin(), t.end(), ascii) && t.find("\r\n") == std::string_view::npos) return true;
  return plataforma::texto::contarCaracteres(t) == 3;
}

}  // namespace

const plataforma::red::Url& LectorBCE::direccion() {
  static const plataforma::red::Url url =
      *plataforma::red::Url::analizar("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml");
  return url;
}

std::optional<Decimal> LectorBCE::cambio(std::string_view texto) {
  if (texto.empty()) return std::nullopt;
  std::size_t puntos = 0;
  for (char c : texto) {
    if (c == '.') {
      ++puntos;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (puntos > 1) return std::nullopt;
  try {
    Decimal valor = Decimal::desdeTexto(texto);
    if (valor.signo() <= 0) return std::nullopt;
    return valor;
  } catch (const plataforma::decimal::FalloDecimal&) {
    return std::nullopt;  // "." alone, or beyond a Decimal's digits
  }
}

void LectorXML::inicio(std::string_view nombre, const plataforma::xml::Atributos& atributos) {
  if (nombre != "Cube" || atributos.empty()) return;
  if (const auto time = atributos.valor("time")) {
    fecha = std::string(*time);
    // Dates are compared as text later on: only a real day sorts as one.
    if (!plataforma::tiempo::diaDesdeISO8601(*time)) roto = true;
  }
  const auto moneda = atributos.valor("currency");
  if (!moneda) return;
  const auto rate = atributos.valor("rate");
  const auto valor = rate ? LectorBCE::cambio(*rate) : std::nullopt;
  if (!fecha || !valor || !tresCaracteres(*moneda)) {
    roto = true;
    return;
  }
  std::string codigo = plataforma::texto::mayusculas(*moneda);
  // A capital may be longer than its letter ("ß" gives "SS"): keys stay three characters.
  if (!tresCaracteres(codigo)) {
    roto = true;
    return;
  }
  cambios.insert_or_assign(std::move(codigo), *valor);
}

CambiosDelDia LectorBCE::leer(plataforma::base::VistaDeBytes documento) {
  LectorXML lector;
  try {
    plataforma::xml::analizar(documento, lector);
  } catch (const plataforma::xml::FalloXML& fallo) {
    throw FalloMonedas(ErrorMonedas::malFormado, std::string("XML: ") + fallo.what());
  }
  if (lector.roto) throw FalloMonedas(ErrorMonedas::malFormado, "un cambio o una fecha que no se leen");
  if (!lector.fecha || lector.cambios.empty()) throw FalloMonedas(ErrorMonedas::sinCambios, "sin fecha o sin cambios");
  return CambiosDelDia{*lector.fecha, std::move(lector.cambios), std::nullopt};
}

}  // namespace sirel
