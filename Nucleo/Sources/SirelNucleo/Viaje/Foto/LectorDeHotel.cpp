/*
 * Builds a hotel booking by running fixed patterns over two forms of the same lines: the folded
 * text for keywords, days, hours, meals and cancellation, and the unfolded text for values kept as
 * printed, such as price, guests and telephone. reserva() drives the steps. The confirmation
 * number and the two days come first and end the reading when absent, while the other pieces only
 * fill their own field when found. The check-in position that dias() returns is also where the
 * search for hour ranges begins.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeHotel.h"

#include <span>

#include "Plataforma/base/Numero.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/texto/Patron.h"
#include "Plataforma/texto/Tandas.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"
#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::LectorDeHotel {

namespace unicode = plataforma::texto;
using LectorDeReserva::fijo;
using plataforma::texto::Patron;

namespace {

// Each pattern compiled once, on first use; a Patron is shared safely between threads.
Patron sensible(std::string_view expresion) { return LectorDeReserva::fijo(expresion, Patron::Mayusculas::distinguir); }

// "macion" is enough to catch the end of "confirmacion" in folded text. The number has at least
// seven characters with a digit at both ends, so a closing full stop stays out: "confirmacion:
// 1234.567.890." gives "1234.567.890".
const Patron& confirmacion() {
  static const Patron p = fijo(R"((?:macion|confirmation number|booking number)\s*:\s*([0-9][0-9.]{5,}[0-9]))");
  return p;
}
const Patron& entrada() {
  static const Patron p = sensible(R"(\b(?:entrada|check in)\b)");
  return p;
}
const Patron& salida() {
  static const Patron p = sensible(R"(\b(?:salida|check out)\b)");
  return p;
}
// Both ends of a range are captured, and the opening word is required: "de 15:00 a 22:00" gives
// "15:00" and "22:00", while a bare "15:00 a 22:00" is passed over.
const Patron& horas() {
  static const Patron p = fijo(R"((?:\bde|\bfrom)\s+(\d{1,2}:\d{2})\s+(?:a|to|until|hasta)\s+(\d{1,2}:\d{2}))");
  return p;
}
const Patron& pin() {
  static const Patron p = fijo(R"(\bpin(?: code)?\s*:\s*(\d{4,6}))");
  return p;
}
const Patron& habitaciones() {
  static const Patron p = sensible(R"((?:habitaciones|unidades|rooms|units))");
  return p;
}
// Only the number before the slash is captured, the rooms. Searched from behind the rooms keyword,
// both "/ noches 1 / 3" and "1 / noches 3" give 1.
const Patron& habitacionesYNoches() {
  static const Patron p = fijo(R"((\d{1,2})\s*/\s*(?:noches\s*|nights\s*)?\d{1,3})");
  return p;
}
// A match starts where a run of digits starts (a later start in the same run would match
// too), so the look-behind changes no result and keeps long digit runs linear.
const Patron& huespedes() {
  static const Patron p =
      fijo(R"((?<!\d)(\d+\s+(?:adultos?|adults?)(?:\s*,\s*\d+\s+(?:niñ[oa]s?|child(?:ren)?)(?:\s*\([^)]*\))?)?))");
  return p;
}
const Patron& aproximado() {
  static const Patron p = fijo(R"(aprox\.?\s*€\s*[\d.,]+)");
  return p;
}
const Patron& euros() {
  static const Patron p = fijo(R"(€\s*([\d.,]*\d))");
  return p;
}
const Patron& dolares() {
  static const Patron p = fijo(R"(^\s*US\$\s*([\d.,]*\d))");
  return p;
}
// Meant for folded text, as the month is matched by plain a to z. "hasta el 5 de octubre de 2025
// 18:00: € 0" gives the groups 5, octubre, 2025 and 18:00, the last absent when no time is
// printed. The look-ahead after the zero keeps "€ 0,50" from counting as free.
const Patron& gratisHasta() {
  static const Patron p = fijo(
      R"((?:hasta el|until)\s+(\d{1,2})(?: de)? ([a-z]+)(?: de)? (\d{4})(?: (\d{1,2}:\d{2}))?\s*:\s*(?:us\$|€|eur)\s*0(?![\d.,]))");
  return p;
}
const Patron& gratisDesde() {
  static const Patron p = fijo(
      R"((?:desde el|from)\s+(\d{1,2})(?: de)? ([a-z]+)(?: de)? (\d{4})(?: (\d{1,2}:\d{2}))?\s*:\s*(?:us\$|€|eur)\s*0(?![\d.,]))");
  return p;
}
// The amount must be above zero: it starts with 1 to 9, or is a zero with a later non-zero
// decimal. "€ 0,50" is a charge, "€ 0,00" is not.
const Patron& cobradoDesde() {
  static const Patron p = fijo(
      R"((?:desde el|from)\s+(\d{1,2})(?: de)? ([a-z]+)(?: de)? (\d{4})(?: (\d{1,2}:\d{2}))?\s*:\s*(?:us\$|€|eur)\s*(?:[1-9]|0[.,]\d*[1-9]))");
  return p;
}
const Patron& posicion() {
  static const Patron p = fijo(R"(([NS])\s*(\d{1,3})°\s*([\d.]+)\s*,\s*([EWO])\s*(\d{1,3})°\s*([\d.]+))");
  return p;
}
// Runs on the unfolded text, hence the spellings with and without the accent. The number must end
// in a digit, so trailing spaces, hyphens and brackets are left out.
const Patron& telefono() {
  static const Patron p = fijo(R"((?:Teléfono|Telefono|Phone|Telephone)\s*:\s*(\+?[0-9][0-9 ()-]{5,}[0-9]))");
  return p;
}
// The same start rule as huespedes(): a match begins where a run of white space begins.
const Patron& colaDeTelefono() {
  static const Patron p = fijo(R"((?<!\s)\s*(?:Teléfono|Telefono|Phone|Telephone)\s*:.*$)");
  return p;
}

using LectorDeReserva::grupo;

bool empiezaPor(std::string_view texto, std::string_view inicio) { return texto.substr(0, inicio.size()) == inicio; }

// The first line whose fold begins with an address label.
std::optional<std::size_t> lineaDeDireccion(const std::vector<std::string>& lineas) {
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const std::string doblada = TextoFoto::doblar(lineas[i]);
    if (empiezaPor(doblada, "direccion:") || empiezaPor(doblada, "address:")) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DiaDeFoto> diaTras(std::string_view doblado, std::size_t desde, const DiaDeFoto& hoy) {
  if (desde > doblado.size()) return std::nullopt;
  // Number and month are looked for independently, so "5 octubre" and "october 5" both read. The
  // range 1 to 31 lets a printed year such as 2025 pass by without being taken for the day.
  std::optional<std::int64_t> numero;
  std::optional<int> mes;
  std::size_t vistas = 0;
  // The words are cut only as far as they are looked at.
  const std::string_view resto = doblado.substr(desde);
  TextoFoto::palabrasDeDobladoEn(resto, [&](TextoFoto::Tramo t) {
    if (++vistas > 12) return false;
    const std::string_view ficha = resto.substr(t.inicio, t.fin - t.inicio);
    if (!numero) {
      if (const auto n = TextoFoto::entero(ficha); n && *n >= 1 && *n <= 31) numero = n;
    }
    // Words under three characters, such as "de", are never tried as a month.
    if (!mes && unicode::contarCaracteres(ficha) >= 3) mes = MesesFoto::mes(ficha);
    return !(numero && mes);
  });
  if (!numero || !mes) return std::nullopt;
  const std::optional<DiaDeFoto> dia = DiaDeFoto::real(hoy.anio, *mes, *numero);
  if (!dia) return std::nullopt;
  // Read on 20 December 2025, "3 january" is first 3 January 2025, far more than 30 days back, and
  // so becomes 3 January 2026. "25 november" lies 25 days back and keeps 2025, which leaves a
  // recent stay in the past.
  if (dia->ordinal() < hoy.ordinal() - 30) return DiaDeFoto::real(hoy.anio + 1, *mes, *numero);
  return dia;
}

std::optional<std::pair<Marca, Marca>> dias(std::string_view doblado, const DiaDeFoto& hoy) {
  const auto llegada = entrada().primera(doblado);
  if (!llegada) return std::nullopt;
  // Searching from the end of the check-in keyword ignores a check-out word printed before it.
  const auto partida = salida().primera(doblado, llegada->todo.fin);
  if (!partida) return std::nullopt;
  const auto diaDeEntrada = diaTras(doblado, llegada->todo.fin, hoy);
  std::optional<DiaDeFoto> diaDeSalida = diaTras(doblado, partida->todo.fin, hoy);
  if (!diaDeEntrada || !diaDeSalida) return std::nullopt;
  // diaTras() places each day by itself, so a stay over New Year can come out reversed. Read on 15
  // January 2026, "30 december" becomes 30 December 2026 but "2 january" stays in 2026, only 13
  // days back; one more year makes it 2 January 2027.
  if (*diaDeSalida < *diaDeEntrada) {
    if (const auto siguiente = DiaDeFoto::real(diaDeSalida->anio + 1, diaDeSalida->mes, diaDeSalida->dia))
      diaDeSalida = siguiente;
  }
  return std::pair{Marca{*diaDeEntrada, llegada->todo.inicio}, Marca{*diaDeSalida, partida->todo.inicio}};
}

std::optional<std::string> precio(std::string_view unido) {
  const auto tramo = aproximado().primera(unido);
  if (!tramo) return std::nullopt;
  // The euro pattern sees only the matched "aprox" piece, so another euro amount in the text
  // cannot be picked up. The amount stays text, which keeps its separators: "aprox. € 1.234,50"
  // gives "1.234,50 €".
  const auto e = LectorDeReserva::grupos(euros(), tramo->todo.en(unido));
  if (!e) return std::nullopt;
  std::string texto = grupo(*e, 0) + " €";
  if (const auto d = LectorDeReserva::grupos(dolares(), unido, tramo->todo.fin)) texto += " · " + grupo(*d, 0) + " US$";
  return texto;
}

std::optional<std::vector<DetallesDeReserva::Comida>> comidas(std::string_view doblado) {
  using C = DetallesDeReserva::Comida;
  struct Frases {
    C comida;
    std::vector<std::string_view> frases;
  };
  static const std::vector<Frases> tabla = {
      {C::desayuno, {"desayunoestaincluido", "breakfastisincluded"}},
      {C::almuerzo, {"almuerzoestaincluido", "comidaestaincluida", "lunchisincluded"}},
      {C::cena, {"cenaestaincluida", "dinnerisincluded"}},
      {C::todoIncluido, {"todoincluido", "allinclusive"}},
  };
  // White space is dropped before the comparison, so a phrase matches even when it is split over
  // lines or its words run together. The phrases in the table must therefore be written folded and
  // without spaces.
  std::string junto;
  unicode::puntosPorTandas(doblado, [&](std::span<const unicode::Punto> tanda) {
    for (const unicode::Punto& p : tanda)
      if (!unicode::esEspacio(p.valor)) junto.append(p.rango.en(doblado));
    return true;
  });
  std::vector<C> salida;
  for (const Frases& f : tabla) {
    for (std::string_view frase : f.frases) {
      if (junto.find(frase) != std::string::npos) {
        salida.push_back(f.comida);
        // One phrase is enough; stopping here keeps a meal from being listed twice when a text
        // carries both languages.
        break;
      }
    }
  }
  if (salida.empty()) return std::nullopt;
  return salida;
}

void cancelacion(std::string_view doblado, const plataforma::tiempo::Zona& zona, DetallesDeReserva& detalles) {
  // A dated deadline takes precedence over the always-free check. When its day does not exist or
  // its month does not read, control falls through to that check.
  if (const auto g = LectorDeReserva::grupos(gratisHasta(), doblado)) {
    if (const auto dia = LectorDeReserva::dia(grupo(*g, 0), grupo(*g, 1), grupo(*g, 2))) {
      const std::string hora = grupo(*g, 3).empty() ? "23:59" : grupo(*g, 3);
      detalles.cancelarGratisHasta = DatosDeFoto::instante(LectorDeReserva::fechaYHora(*dia, hora), zona);
      return;
    }
  }
  // A zero charge from some date means always free only if no later step charges. "desde el 1
  // octubre 2025: € 0" alone sets the flag; with "desde el 5 octubre 2025: € 120" beside it, the
  // flag stays untouched.
  if (gratisDesde().aparece(doblado) && !cobradoDesde().aparece(doblado)) detalles.cancelarGratisSiempre = true;
}

std::optional<std::string> titulo(const std::vector<std::string>& lineas) {
  const auto i = lineaDeDireccion(lineas);
  // An address on the very first line has no line before it, and index 0 must not be decremented.
  if (!i || *i == 0) return std::nullopt;
  return lineas[*i - 1];
}

std::optional<std::string> direccion(const std::vector<std::string>& lineas) {
  const auto i = lineaDeDireccion(lineas);
  if (!i) return std::nullopt;
  const std::string& primera = lineas[*i];
  // The label was recognised on the folded line. Should the printed line hold no plain ":", find()
  // gives npos, npos + 1 wraps to 0 and the whole line is kept.
  std::vector<std::string> partes{unicode::recortarBlancos(std::string_view(primera).substr(primera.find(':') + 1))};
  for (std::size_t j = *i + 1; j < lineas.size() && j <= *i + 4; ++j) {
    const std::string doblada = TextoFoto::doblar(lineas[j]);
    if (empiezaPor(doblada, "telefono") || empiezaPor(doblada, "phone") || empiezaPor(doblada, "coordenadas") ||
        empiezaPor(doblada, "gps"))
      break;
    partes.push_back(lineas[j]);
  }
  std::string junta;
  for (const std::string& parte : partes) {
    if (parte.empty()) continue;
    if (!junta.empty()) junta += ' ';
    junta += parte;
  }
  std::string sinEspacio;
  // Joining the lines can leave a space before a comma: "Calle Mayor 5" and ", Madrid" become
  // "Calle Mayor 5, Madrid".
  for (std::size_t k = 0; k < junta.size(); ++k) {
    if (junta[k] == ' ' && k + 1 < junta.size() && junta[k + 1] == ',') continue;
    sinEspacio += junta[k];
  }
  // A telephone printed on the same line as the address does not stop the loop above, which tests
  // only how a line begins. It is cut here with everything behind it.
  if (const auto cola = colaDeTelefono().primera(sinEspacio)) sinEspacio.erase(cola->todo.inicio, cola->todo.largo());
  if (sinEspacio.empty()) return std::nullopt;
  return sinEspacio;
}

std::optional<Coordenadas> gps(std::string_view unido) {
  const auto g = LectorDeReserva::grupos(posicion(), unido);
  if (!g) return std::nullopt;
  const auto gradosN = plataforma::base::numeroDecimal(grupo(*g, 1));
  const auto minutosN = plataforma::base::numeroDecimal(grupo(*g, 2));
  const auto gradosE = plataforma::base::numeroDecimal(grupo(*g, 4));
  const auto minutosE = plataforma::base::numeroDecimal(grupo(*g, 5));
  if (!gradosN || !minutosN || !gradosE || !minutosE) return std::nullopt;
  // The pattern ignores case, so the hemisphere letters come in either case ("ſ" folds as "s").
  const std::string norte = grupo(*g, 0);
  const std::string este = grupo(*g, 3);
  // Minutes are sixtieths of a degree: "N 40° 25.123" is 40 + 25.123 / 60, about 40.4187, and "W
  // 3° 42.456" is 3.7076, made negative below.
  double latitud = *gradosN + *minutosN / 60;
  double longitud = *gradosE + *minutosE / 60;
  if (norte != "N" && norte != "n") latitud = -latitud;
  if (este != "E" && este != "e") longitud = -longitud;
  const Coordenadas c{latitud, longitud};
  if (!c.validas()) return std::nullopt;
  return c;
}

std::optional<Reserva> reserva(const std::vector<std::string>& lineas, const DiaDeFoto& hoy,
                               const plataforma::tiempo::Zona& zona) {
  std::string unido;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (i > 0) unido += ' ';
    unido += lineas[i];
  }
  std::string doblado = TextoFoto::doblar(unido);
  // One byte replaces one byte, so lengths and offsets in the folded text do not shift. dias()
  // needs this to find "check in".
  for (char& c : doblado)
    if (c == '-') c = ' ';

  const auto numero = LectorDeReserva::grupos(confirmacion(), doblado);
  if (!numero) return std::nullopt;
  const auto marcas = dias(doblado, hoy);
  if (!marcas) return std::nullopt;

  DetallesDeReserva detalles;
  // Ranges are told apart by order alone: the first from the check-in keyword on is the arrival's,
  // the second the departure's.
  const std::vector<LectorDeReserva::Grupos> rangos = LectorDeReserva::todos(horas(), doblado, marcas->first.posicion);
  if (!rangos.empty()) detalles.horasEntrada = grupo(rangos[0], 0) + " \u2013 " + grupo(rangos[0], 1);
  if (rangos.size() >= 2) detalles.horasSalida = grupo(rangos[1], 0) + " \u2013 " + grupo(rangos[1], 1);
  if (const auto g = LectorDeReserva::grupos(pin(), doblado)) detalles.pin = grupo(*g, 0);
  if (const auto clave = habitaciones().primera(doblado)) {
    if (const auto g = LectorDeReserva::grupos(habitacionesYNoches(), doblado, clave->todo.fin))
      detalles.habitaciones = TextoFoto::entero(grupo(*g, 0));
  }
  if (const auto g = LectorDeReserva::grupos(huespedes(), unido)) detalles.grupo = grupo(*g, 0);
  detalles.precio = precio(unido);
  detalles.comidas = comidas(doblado);
  cancelacion(doblado, zona, detalles);

  // The stay runs from the start of the first range to the end of the second: "15:00 – 22:00" and
  // "8:00 – 11:00" give 15:00 and 11:00. These strings need names because the views passed to
  // fechaYHora() point into them.
  const std::string entra = rangos.empty() ? "" : grupo(rangos[0], 0);
  const std::string sale = rangos.size() < 2 ? "" : grupo(rangos[1], 1);
  const std::string desde = LectorDeReserva::fechaYHora(
      marcas->first.dia, rangos.empty() ? std::nullopt : std::optional<std::string_view>(entra));
  const std::string hasta = LectorDeReserva::fechaYHora(
      marcas->second.dia, rangos.size() < 2 ? std::nullopt : std::optional<std::string_view>(sale));
  std::optional<std::string> tel;
  if (const auto g = LectorDeReserva::grupos(telefono(), unido)) tel = grupo(*g, 0);

  return Reserva(plataforma::base::Uuid::nuevo(), TipoDeReserva::hotel, titulo(lineas).value_or(""), direccion(lineas),
                 gps(unido), std::move(tel), std::nullopt, grupo(*numero, 0), DatosDeFoto::instante(desde, zona),
                 DatosDeFoto::instante(hasta, zona), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 std::move(detalles));
}

}  // namespace sirel::LectorDeHotel
