/*
 * Turns the text lines of a flight ticket into one flight booking. The lines are first split so
 * that labels and closing times stand on their own, then cut into blocks that each start at a
 * flight line, and each block is read into a Tramo. Seats and baggage are matched to the flights
 * afterwards by order of appearance over the whole ticket, and the ticket number and booking code
 * are searched in all the lines joined. The booking starts at the first flight's departure and
 * ends at the last one's arrival; without a readable flight there is no booking.
 */
#include "SirelNucleo/Viaje/Foto/LectorDeBillete.h"

#include <string_view>
#include <utility>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/texto/Patron.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"
#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::LectorDeBillete {

namespace unicode = plataforma::texto;
using plataforma::texto::Patron;

namespace {

// Each pattern compiled once, on first use; a Patron is shared safely between threads.
Patron sensible(std::string_view expresion) { return LectorDeReserva::fijo(expresion, Patron::Mayusculas::distinguir); }

// Replaces just the white space before a label, and not at the start of a line: "Asiento 12A
// Estado OK" becomes "Asiento 12A" and "Estado OK". Labels that are not read later still matter
// here, since the value patterns run to the end of the line and would swallow them.
const Patron& separaEtiquetas() {
  static const Patron p = sensible(
      R"((?<=\S)\s+(?=(?:Terminal|Asiento|Seat|Cabina|Cabin|Facturado|Checked|Estado|Status|Tipo de tarifa|Fare type|N[uú]mero de billete|Ticket number)\b))");
  return p;
}
// Frees a time that closes a line, as in "MAD 10:25", because hora() and codigo() match whole
// lines only.
const Patron& separaHora() {
  static const Patron p = sensible(R"((?<=\S)\s+(\d{1,2}:\d{2})$)");
  return p;
}
// Groups: designator, flight number, airline. "XX 123 • Aerolínea" gives "XX", "123" and
// "Aerolínea". The designator may be all digits here; esLineaDeVuelo adds the test for a letter.
const Patron& lineaDeVuelo() {
  static const Patron p = LectorDeReserva::fijo(R"(^([A-Z0-9]{2})\s?(\d{1,4})\s*[•·|]\s*(.+)$)");
  return p;
}
const Patron& codigo() {
  static const Patron p = sensible(R"(^[A-Z]{3}$)");
  return p;
}
const Patron& hora() {
  static const Patron p = sensible(R"(^\d{1,2}:\d{2}$)");
  return p;
}
// Accepts "3 abr. 2024" as well as "3 abril 2024". The month is any word of three letters or more,
// so a match is not yet a date: LectorDeReserva::dia decides.
const Patron& fecha() {
  static const Patron p = LectorDeReserva::fijo(R"(^(\d{1,2})\s+(\p{L}{3,})\.?\s+(\d{4})$)");
  return p;
}
const Patron& terminal() {
  static const Patron p = LectorDeReserva::fijo(R"(^Terminal\s+(.+)$)");
  return p;
}
// Groups: hours, minutes and whatever follows the optional note on stops. "2h 35m • directo Modelo
// X" gives "2", "35" and "Modelo X"; with nothing after the note the last group is empty.
const Patron& duracion() {
  static const Patron p = LectorDeReserva::fijo(
      R"(^(\d{1,2})\s?h\s*(\d{1,2})\s?m\w*\s*(?:[•·|]\s*)?(?:non[ -]?stop|direct[oa]?|sin escalas?|\d+\s+(?:stops?|escalas?))?\s*(.*)$)");
  return p;
}
const Patron& empiezaPorCifra() {
  static const Patron p = sensible(R"(^\d)");
  return p;
}
const Patron& empiezaPorLetra() {
  static const Patron p = sensible(R"(^\p{L})");
  return p;
}
const Patron& letra() {
  static const Patron p = sensible(R"(\p{L})");
  return p;
}
const Patron& billete() {
  static const Patron p = LectorDeReserva::fijo(R"((?:n[uú]mero de billete|ticket number)\s*:?\s*(\d{3}[ -]?\d{10}))");
  return p;
}
// The closing word boundary refuses a run of nine or more letters and digits instead of taking its
// first eight.
const Patron& localizador() {
  static const Patron p = LectorDeReserva::fijo(
      R"((?:referencia de la reserva|booking reference|localizador|PNR)\s*:?\s*([A-Z0-9]{5,8})\b)");
  return p;
}
// The numbers 0, 1 and 2 must keep the order of the `campos` array in equipaje, or values land in
// the wrong field.
const Patron& etiquetado(int cual) {
  static const Patron asiento = LectorDeReserva::fijo(R"(^(?:Asiento|Seat)\s+(.+)$)");
  static const Patron cabina = LectorDeReserva::fijo(R"(^(?:Cabina|Cabin)\s+(.+)$)");
  static const Patron facturado = LectorDeReserva::fijo(R"(^(?:Facturado|Checked)\s+(.+)$)");
  return cual == 0 ? asiento : cual == 1 ? cabina : facturado;
}

using LectorDeReserva::grupo;

// A flight line whose designator holds a letter ("12 345 · …" is no flight line).
bool esLineaDeVuelo(const std::string& linea) {
  const auto g = LectorDeReserva::grupos(lineaDeVuelo(), linea);
  return g && letra().aparece(grupo(*g, 0));
}

// Compares the first eight bytes without regard to ASCII case. It keeps tramo from taking a
// "Terminal 4" line after a date for the airport's name.
bool empiezaPorTerminal(std::string_view linea) {
  if (linea.size() < 8) return false;
  std::string inicio(linea.substr(0, 8));
  for (char& c : inicio)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return inicio == "terminal";
}

}  // namespace

std::vector<std::string> partir(const std::vector<std::string>& lineas) {
  std::vector<std::string> salida;
  for (const std::string& linea : lineas) {
    // Labels are split first and the closing time of the result second; both leave line breaks
    // that the loop below cuts at.
    const std::string partida = separaHora().reemplazar(separaEtiquetas().reemplazar(linea, "\n"), "\n$1");
    std::size_t inicio = 0;
    // The "<=" lets the piece after the last break be read; `inicio` then passes the end and the
    // loop stops. Blank pieces are dropped, so tramo can rely on the next line having content.
    while (inicio <= partida.size()) {
      std::size_t fin = partida.find('\n', inicio);
      if (fin == std::string::npos) fin = partida.size();
      std::string pieza = unicode::recortarBlancos(std::string_view(partida).substr(inicio, fin - inicio));
      if (!pieza.empty()) salida.push_back(std::move(pieza));
      inicio = fin + 1;
    }
  }
  return salida;
}

std::optional<Tramo> tramo(const std::vector<std::string>& bloque, const plataforma::tiempo::Zona& zona) {
  if (bloque.empty()) return std::nullopt;
  // Matched again for its groups. The letter test is not repeated, so callers should pass blocks
  // whose first line passed esLineaDeVuelo.
  const auto cabecera = LectorDeReserva::grupos(lineaDeVuelo(), bloque[0]);
  if (!cabecera) return std::nullopt;
  std::vector<std::string> codigos;
  // A pass of its own, because Tramo is built with its origin and destination. The first two lines
  // of three capitals are taken in that order; with fewer than two the block yields no flight.
  for (std::size_t i = 1; i < bloque.size(); ++i)
    if (codigo().aparece(bloque[i])) codigos.push_back(bloque[i]);
  if (codigos.size() < 2) return std::nullopt;

  Tramo t(grupo(*cabecera, 0) + " " + grupo(*cabecera, 1), unicode::recortarBlancos(grupo(*cabecera, 2)), codigos[0],
          codigos[1]);
  // The lists fill in reading order, and position gives the meaning: the first item belongs to the
  // departure and the second to the arrival.
  std::vector<std::string> horas;
  std::vector<DiaDeFoto> dias;
  std::vector<std::string> aeropuertos;
  std::vector<std::string> terminales;
  for (std::size_t i = 1; i < bloque.size(); ++i) {
    const std::string& linea = bloque[i];
    const std::string* siguiente = i + 1 < bloque.size() ? &bloque[i + 1] : nullptr;
    if (hora().aparece(linea)) {
      horas.push_back(linea);
      continue;
    }
    if (const auto f = LectorDeReserva::grupos(fecha(), linea)) {
      // When the month word is not recognised the line is not consumed and goes on to the tests
      // below.
      if (const auto d = LectorDeReserva::dia(grupo(*f, 0), grupo(*f, 1), grupo(*f, 2))) {
        dias.push_back(*d);
        // The line right after a date is taken as the airport when it starts with a letter and is
        // not a terminal. Advancing `i` uses it up, so it is not read a second time.
        if (siguiente && !empiezaPorTerminal(*siguiente) && empiezaPorLetra().aparece(*siguiente)) {
          aeropuertos.push_back(*siguiente);
          ++i;
        }
        continue;
      }
    }
    if (const auto g = LectorDeReserva::grupos(terminal(), linea)) {
      terminales.push_back(grupo(*g, 0));
      continue;
    }
    // The first duration found wins; later ones are passed over.
    if (!t.duracion) {
      if (const auto d = LectorDeReserva::grupos(duracion(), linea)) {
        const auto h = TextoFoto::entero(grupo(*d, 0));
        const auto m = TextoFoto::entero(grupo(*d, 1));
        if (h && m) {
          // Rebuilt from the numbers, so "2h35m" and "2 h 35 min" both give "2 h 35 min".
          t.duracion = std::to_string(*h) + " h " + std::to_string(*m) + " min";
          const std::string resto = grupo(*d, 2);
          if (letra().aparece(resto)) {
            t.avion = unicode::recortarBlancos(resto);
          } else if (siguiente && !empiezaPorCifra().aparece(*siguiente)) {
            // With no aircraft on the duration line the next line is used, unless it starts with a
            // digit: a time or a date there must stay for the loop to read.
            t.avion = *siguiente;
            ++i;
          }
          continue;
        }
      }
    }
  }
  if (!horas.empty() && !dias.empty())
    t.salida = DatosDeFoto::instante(LectorDeReserva::fechaYHora(dias[0], horas[0]), zona);
  // Arrival needs a second time and a second date. With two times under a single date, llegada
  // stays absent rather than borrowing the departure's day.
  if (horas.size() >= 2 && dias.size() >= 2)
    t.llegada = DatosDeFoto::instante(LectorDeReserva::fechaYHora(dias[1], horas[1]), zona);
  if (!aeropuertos.empty()) t.aeropuertoSalida = aeropuertos[0];
  if (aeropuertos.size() >= 2) t.aeropuertoLlegada = aeropuertos[1];
  if (!terminales.empty()) t.terminalSalida = terminales[0];
  if (terminales.size() >= 2) t.terminalLlegada = terminales[1];
  return t;
}

void equipaje(const std::vector<std::string>& lineas, std::vector<Tramo>& tramos) {
  std::optional<std::string> Tramo::*const campos[] = {&Tramo::asiento, &Tramo::cabina, &Tramo::facturado};
  for (int cual = 0; cual < 3; ++cual) {
    std::size_t n = 0;
    // Counts each label separately over all the lines, so the values may be printed far from their
    // flights. The n-th line goes to the n-th flight, and lines beyond the last flight are
    // ignored.
    for (const std::string& linea : lineas) {
      if (n >= tramos.size()) break;
      const auto g = LectorDeReserva::grupos(etiquetado(cual), linea);
      if (!g) continue;
      std::string valor = unicode::recortarBlancos(grupo(*g, 0));
      // A dash means no value but still uses up its flight's turn: "Asiento -" then "Asiento 12A"
      // leaves the first flight without a seat and gives 12A to the second.
      if (valor != "-" && valor != "\u2014") tramos[n].*campos[cual] = std::move(valor);
      ++n;
    }
  }
}

std::string titulo(const std::vector<Tramo>& tramos) {
  std::vector<std::string> ruta;
  for (const Tramo& t : tramos) {
    // A connection is written once: AAA to BBB and BBB to CCC give "AAA – BBB – CCC". When the
    // next flight leaves from elsewhere, its origin is added too.
    if (ruta.empty() || ruta.back() != t.origen) ruta.push_back(t.origen);
    ruta.push_back(t.destino);
  }
  std::string salida = tramos.empty() ? "" : tramos[0].compania.value_or("");
  salida += ": ";
  for (std::size_t i = 0; i < ruta.size(); ++i) {
    if (i > 0) salida += " \u2013 ";
    salida += ruta[i];
  }
  return salida;
}

std::optional<Reserva> reserva(const std::vector<std::string>& lineas, const plataforma::tiempo::Zona& zona) {
  const std::vector<std::string> finas = partir(lineas);
  std::vector<std::size_t> cabeceras;
  for (std::size_t i = 0; i < finas.size(); ++i)
    if (esLineaDeVuelo(finas[i])) cabeceras.push_back(i);
  if (cabeceras.empty()) return std::nullopt;
  std::vector<Tramo> tramos;
  for (std::size_t k = 0; k < cabeceras.size(); ++k) {
    // A block ends before the next flight line, or at the end of the ticket. Lines before the
    // first flight line are in no block, but still count for baggage and for the searches below.
    const std::size_t fin = k + 1 < cabeceras.size() ? cabeceras[k + 1] : finas.size();
    const std::vector<std::string> bloque(finas.begin() + static_cast<std::ptrdiff_t>(cabeceras[k]),
                                          finas.begin() + static_cast<std::ptrdiff_t>(fin));
    if (auto t = tramo(bloque, zona)) tramos.push_back(std::move(*t));
  }
  if (tramos.empty()) return std::nullopt;
  equipaje(finas, tramos);

  // Joined with line breaks, which the patterns accept as white space, so a number printed on the
  // line below its label is still found.
  std::string unido;
  for (std::size_t i = 0; i < finas.size(); ++i) {
    if (i > 0) unido += '\n';
    unido += finas[i];
  }
  DetallesDeReserva detalles;
  if (const auto g = LectorDeReserva::grupos(billete(), unido); g && !g->empty() && (*g)[0]) detalles.billete = (*g)[0];
  std::optional<std::string> numero;
  if (const auto g = LectorDeReserva::grupos(localizador(), unido); g && !g->empty() && (*g)[0])
    numero = unicode::mayusculas(*(*g)[0]);
  // The dates and the title must be taken before `tramos` is moved into the details, which leaves
  // it unfit to read.
  const auto desde = tramos.front().salida;
  const auto hasta = tramos.back().llegada;
  std::string nombre = titulo(tramos);
  detalles.tramos = std::move(tramos);
  // The identifier is new on each call, so reading the same ticket twice gives two distinct
  // bookings.
  return Reserva(plataforma::base::Uuid::nuevo(), TipoDeReserva::vuelo, std::move(nombre), std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, std::move(numero), desde, hasta, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, std::move(detalles));
}

}  // namespace sirel::LectorDeBillete
