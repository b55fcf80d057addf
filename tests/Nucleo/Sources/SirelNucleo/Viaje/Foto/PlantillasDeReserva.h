// E-tickets and hotel confirmations made from templates with random values, each with the
// booking it must read as. The expected instants are computed here by plain civil-date
// arithmetic in a zone without daylight saving (Asia/Tokyo, nine hours ahead of UTC), never by
// the calendar under test. Ids are left nil: compare with them cleared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/DetallesDeReserva.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"
#include "SirelNucleo/Viaje/MiViaje.h"

namespace sirel::plantillas {

inline constexpr int kHorasDeTokio = 9;

// Days from 1970-01-01 of a Gregorian day (the civil-from-days inverse, by hand).
inline std::int64_t diasDesde1970(std::int64_t y, std::int64_t m, std::int64_t d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day comes last, where it shifts no other month.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Months from March on follow a pattern of 153 days per five months, which this integer formula
  // reproduces: April (1) gives (153 + 2) / 5 = 31 days before it, May (2) gives 61.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of diasDesde1970: splits the count into 400-year eras of 146097 days, then into year,
// day and month, still counted from March. Day 11017 becomes day 0 of era 5, which is 1 March
// 2000.
inline DiaDeFoto diaDe(std::int64_t dias) {
  dias += 719468;
  // Division truncates towards zero, so a negative count is lowered first to make it round down
  // and keep doe within 0 to 146096.
  const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
  const std::int64_t doe = dias - era * 146097;
  // Takes out the leap days before dividing by 365: one per 1460 days, put back for each century
  // of 36524, and one more for the last day of the era, which would otherwise count as year 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The instant of a wall-clock time at a fixed offset from UTC.
inline plataforma::tiempo::Fecha local(const DiaDeFoto& dia, int hora, int minuto, int horasDeDesfase) {
  // The hour difference may be negative and then carries into the day before: 06:00 in Tokyo is
  // 21:00 UTC on the previous date.
  const std::int64_t s =
      diasDesde1970(dia.anio, dia.mes, dia.dia) * 86400 + (hora - horasDeDesfase) * 3600 + minuto * 60;
  return plataforma::tiempo::Fecha::desdeUnix(static_cast<double>(s));
}
inline plataforma::tiempo::Fecha enTokio(const DiaDeFoto& dia, int hora, int minuto) {
  return local(dia, hora, minuto, kHorasDeTokio);
}

struct Ejemplo {
  std::string texto;
  Reserva reserva;  // the id nil, the details' zone unset
};

// Makes the examples from one random engine shared by its methods, so the seed and the order of
// calls decide the result. An extra draw changes what is drawn after it.
class Plantillas {
 public:
  explicit Plantillas(std::uint32_t semilla) : azar_(semilla) {}

  Ejemplo billete();
  Ejemplo hotel(const DiaDeFoto& hoy);

 private:
  // A number from 0 to tope - 1; tope must be above zero. It takes the remainder of the raw engine
  // output, whose sequence the standard fixes, while the library's distributions may differ
  // between implementations.
  int n(int tope) { return static_cast<int>(azar_() % static_cast<std::uint32_t>(tope)); }
  bool moneda() { return n(2) == 0; }
  template <typename T, std::size_t N>
  const T& uno(const T (&lista)[N]) {
    return lista[static_cast<std::size_t>(n(static_cast<int>(N)))];
  }
  // "9:05" or "09:05" for one-digit hours; the time itself.
  std::string hora(int h, int m) {
    char t[16];
    std::snprintf(t, sizeof t, moneda() ? "%d:%02d" : "%02d:%02d", h, m);
    return t;
  }
  std::string fecha(const DiaDeFoto& d);

  std::mt19937 azar_;
};

// The month gets one of three spellings, Spanish or English, some with a dot, whatever language
// the rest of the text has. It must be 1 to 12, as it indexes the table.
inline std::string Plantillas::fecha(const DiaDeFoto& d) {
  static const char* const kMeses[12][3] = {
      {"ene", "enero", "January"},   {"feb", "Feb.", "febrero"},   {"mar", "March", "marzo"},
      {"abr", "Apr", "abril"},       {"mayo", "May", "mayo"},      {"jun", "June", "junio"},
      {"jul", "Jul.", "julio"},      {"ago", "August", "agosto"},  {"sep", "Sept", "septiembre"},
      {"oct", "October", "octubre"}, {"nov", "Nov.", "noviembre"}, {"dic", "Dec", "diciembre"}};
  return std::to_string(d.dia) + " " + kMeses[d.mes - 1][n(3)] + " " + std::to_string(d.anio);
}

// Writes a ticket of one to four legs and sets the expected fields beside the printed lines.
// Seats, cabins and bags are gathered in lists and handed to the legs after the loop.
inline Ejemplo Plantillas::billete() {
  static const char* const kCodigos[] = {"MAD", "BCN", "LIS", "ORY", "FCO", "AMS", "JFK", "MEX", "BOG", "LIM"};
  static const char* const kAerolineas[] = {"Línea Azul", "Aerolíneas del Sur", "Northwind Air", "Vuelos Boreales"};
  static const char* const kDesignadores[] = {"XY", "I2", "4Z", "LA", "NW"};
  static const char* const kSeparadores[] = {"·", "•", "|"};
  static const char* const kAeropuertos[] = {"Aeropuerto Norte", "Aeropuerto de Valle Alto", "Sky Harbor Intl",
                                             "Aéroport Sud"};
  static const char* const kAviones[] = {"Airbus A321", "Boeing 737-800", "Avión A320neo", "Embraer 195"};
  static const char* const kCabinas[] = {"Turista", "Business", "Economy"};

  Ejemplo e;
  std::string& t = e.texto;
  t += moneda() ? "Recibo de billete electrónico\n" : "E-ticket receipt\n";
  t += "Pasajero: ANA GARCIA\n";
  DetallesDeReserva detalles;
  char billete[32];
  const unsigned compania = 100 + static_cast<unsigned>(n(900));
  const unsigned long long serie = 1000000000ULL + static_cast<unsigned long long>(azar_()) % 9000000000ULL;
  std::snprintf(billete, sizeof billete, moneda() ? "%03u %010llu" : "%03u-%010llu", compania, serie);
  detalles.billete = billete;
  t += std::string(moneda() ? "Número de billete: " : "Ticket number ") + billete + "\n";
  const std::string localizador = std::string("K7P") + std::to_string(10 + n(90)) + "Q";
  // Half of the time the front letters are printed small, as in k7p42Q, while the expected locator
  // stays K7P42Q.
  t += std::string(moneda() ? "Localizador: " : "Booking reference ") +
       (moneda() ? localizador : "k7p" + localizador.substr(3)) + "\n";

  const int tramos = 1 + n(4);
  std::vector<Tramo> legs;
  // Values in the order they are printed. A dash printed for a seat or a bag adds an empty entry,
  // because it takes up a place; a leg without the label adds nothing.
  std::vector<std::optional<std::string>> asientos, cabinas, facturados;
  // Departures from the last week of a year, so that the dates cross its end.
  std::int64_t minutos = (diasDesde1970(2025, 12, 24 + n(7)) * 24 + 6 + n(12)) * 60 + 5 * n(12);
  std::string origen = kCodigos[n(10)];
  for (int k = 0; k < tramos; ++k) {
    std::string destino;
    do destino = kCodigos[n(10)];
    while (destino == origen);
    const std::string designador = uno(kDesignadores);
    const std::string numero = std::to_string(1 + n(9999));
    const std::string aerolinea = uno(kAerolineas);
    Tramo leg(designador + " " + numero, aerolinea, origen, destino);
    t += designador + (moneda() ? " " : "") + numero + " " + uno(kSeparadores) + " " + aerolinea + "\n";

    const std::int64_t sale = minutos;
    const int dura = 40 + n(600);
    const std::int64_t llega = sale + dura;
    const DiaDeFoto diaSale = diaDe(sale / 1440), diaLlega = diaDe(llega / 1440);
    const int hs = static_cast<int>(sale % 1440 / 60), ms = static_cast<int>(sale % 60);
    const int hl = static_cast<int>(llega % 1440 / 60), ml = static_cast<int>(llega % 60);
    // About one leg in five prints no arrival date. Its arrival time is still in the text, but the
    // expected arrival and its airport stay unset.
    const bool conLlegada = n(5) != 0;

    // The departure: its code with the time on the same line or the next.
    if (moneda())
      t += origen + "\n" + hora(hs, ms) + "\n";
    else
      t += origen + " " + hora(hs, ms) + "\n";
    t += fecha(diaSale) + "\n";
    leg.salida = enTokio(diaSale, hs, ms);
    // A line that starts with a letter after a date is its airport's name, so there always is one.
    leg.aeropuertoSalida = uno(kAeropuertos);
    t += *leg.aeropuertoSalida + "\n";
    const bool conTerminal = moneda();
    std::string asientoEnLinea;
    if (conTerminal) {
      leg.terminalSalida = std::to_string(1 + n(5)) + (moneda() ? "S" : "");
      t += "Terminal " + *leg.terminalSalida;
    }
    // The seat, sometimes on the terminal's line, sometimes on its own, sometimes a dash.
    const int asiento = n(4);
    std::optional<std::string> valorDeAsiento;
    if (asiento < 3) {
      const std::string valor = asiento == 2 ? "\u2014" : std::to_string(1 + n(40)) + "ABCDEF"[n(6)];
      if (asiento < 2) valorDeAsiento = valor;
      asientos.push_back(valorDeAsiento);
      if (conTerminal && moneda())
        t += " Asiento " + valor + "\n";
      else
        t += std::string(conTerminal ? "\n" : "") + (moneda() ? "Asiento " : "Seat ") + valor + "\n";
    } else if (conTerminal) {
      t += "\n";
    }

    // The duration with the aircraft on its line or the next.
    leg.duracion = std::to_string(dura / 60) + " h " + std::to_string(dura % 60) + " min";
    const std::string avion = uno(kAviones);
    char duracion[64];
    // The expected duration has one form for the three printed ones: 125 minutes is 2 h 5 min,
    // printed as 2 h 5 min, 02h05m or 2h 5m. When the stops stand before the aircraft, its
    // expected name keeps the dot that separates them.
    switch (n(3)) {
      case 0:
        std::snprintf(duracion, sizeof duracion, "%d h %d min · Sin escalas · ", dura / 60, dura % 60);
        t += duracion + avion + "\n";
        leg.avion = "· " + avion;
        break;
      case 1:
        std::snprintf(duracion, sizeof duracion, "%02dh%02dm ", dura / 60, dura % 60);
        t += duracion + avion + "\n";
        leg.avion = avion;
        break;
      default:
        std::snprintf(duracion, sizeof duracion, "%dh %dm · Direct", dura / 60, dura % 60);
        t += std::string(duracion) + "\n" + avion + "\n";
        leg.avion = avion;
        break;
    }

    t += destino + "\n" + hora(hl, ml) + "\n";
    if (conLlegada) {
      t += fecha(diaLlega) + "\n";
      leg.llegada = enTokio(diaLlega, hl, ml);
      leg.aeropuertoLlegada = uno(kAeropuertos);
      t += *leg.aeropuertoLlegada + "\n";
    }
    // An arrival terminal is printed only when the departure had one, so the first terminal in a
    // leg's text is the departure's.
    if (conTerminal && moneda()) {
      leg.terminalLlegada = std::to_string(1 + n(9));
      t += "Terminal " + *leg.terminalLlegada + "\n";
    }
    if (moneda()) {
      const std::string cabina = uno(kCabinas);
      cabinas.push_back(cabina);
      t += (moneda() ? "Cabina " : "Cabin ") + cabina + "\n";
    }
    if (moneda()) {
      const bool sin = n(3) == 0;
      const std::string valor = sin ? "-" : std::to_string(1 + n(2)) + " x 23 kg";
      facturados.push_back(sin ? std::nullopt : std::optional<std::string>(valor));
      t += (moneda() ? "Facturado " : "Checked ") + valor + "\n";
    }
    legs.push_back(std::move(leg));
    minutos = llega + 60 + n(600);
    origen = moneda() ? destino : std::string(kCodigos[n(10)]);
  }
  // The i-th value of each label goes to the i-th leg, whichever leg printed it.
  for (std::size_t i = 0; i < legs.size(); ++i) {
    // If the first and third of three legs print a seat, the first two legs get those seats and
    // the third stays without one.
    if (i < asientos.size()) legs[i].asiento = asientos[i];
    if (i < cabinas.size()) legs[i].cabina = cabinas[i];
    if (i < facturados.size()) legs[i].facturado = facturados[i];
  }
  std::string titulo = *legs[0].compania + ": ";
  std::vector<std::string> ruta;
  for (const Tramo& l : legs) {
    // A leg's origin is added only when it is not the stop just listed: MAD to BCN and BCN to LIS
    // give three stops, while MAD to BCN and ORY to LIS give four.
    if (ruta.empty() || ruta.back() != l.origen) ruta.push_back(l.origen);
    ruta.push_back(l.destino);
  }
  for (std::size_t i = 0; i < ruta.size(); ++i) titulo += (i ? " \u2013 " : "") + ruta[i];
  t += "Gracias por volar con nosotros\n";

  e.reserva.tipo = TipoDeReserva::vuelo;
  e.reserva.titulo = titulo;
  e.reserva.numeroDeReserva = localizador;
  // The title and the dates are read from legs before it is moved into the details below. The end
  // stays unset when the last leg printed no arrival date.
  e.reserva.desde = legs.front().salida;
  e.reserva.hasta = legs.back().llegada;
  detalles.tramos = std::move(legs);
  e.reserva.detalles = std::move(detalles);
  return e;
}

// Writes a hotel confirmation whose labels keep to one language and fills the expected booking
// beside it. The arrival is drawn around hoy, since the year has to be found without the printed
// one.
inline Ejemplo Plantillas::hotel(const DiaDeFoto& hoy) {
  static const char* const kNombres[] = {"Hotel Luna", "Apartamentos Brisa Azul", "The Harbour Inn",
                                         "Casa Rural El Olivo"};
  static const char* const kMesesLargos[12][2] = {
      {"enero", "January"},   {"febrero", "February"},   {"marzo", "March"},
      {"abril", "April"},     {"mayo", "May"},           {"junio", "June"},
      {"julio", "July"},      {"agosto", "August"},      {"septiembre", "September"},
      {"octubre", "October"}, {"noviembre", "November"}, {"diciembre", "December"}};

  const bool es = moneda();
  Ejemplo e;
  std::string& t = e.texto;
  DetallesDeReserva d;
  e.reserva.tipo = TipoDeReserva::hotel;
  t += es ? "Confirmación de la reserva\n" : "Booking confirmation\n";

  std::string numero = std::to_string(1 + n(9));
  for (int i = 0; i < 3; ++i) {
    char grupo[8];
    std::snprintf(grupo, sizeof grupo, es ? ".%03d" : "%03d", n(1000));
    numero += grupo;
  }
  e.reserva.numeroDeReserva = numero;
  t += std::string(es ? "Número de confirmación: " : (moneda() ? "Confirmation number: " : "Booking number: ")) +
       numero + "\n";
  if (n(3) == 0) {
    const std::string pin = std::to_string(1000 + n(9000)) + (moneda() ? std::to_string(n(10)) : "");
    d.pin = pin;
    t += std::string(moneda() ? "PIN: " : "PIN code: ") + pin + "\n";
  }

  const std::string nombre = uno(kNombres);
  t += nombre + "\n";
  e.reserva.titulo = nombre;
  std::string calle = std::string(es ? "Calle del Sol " : "12 Harbour Road ") + std::to_string(1 + n(99));
  t += std::string(es ? "Dirección: " : "Address: ") + calle + "\n";
  std::string direccion = calle;
  // The second address line joins the first with a space, and the space before its comma goes.
  if (moneda()) {
    t += "28001 Ciudad , España\n";
    direccion += " 28001 Ciudad, España";
  }
  e.reserva.direccion = direccion;
  // The address ends at a telephone or position line, so there is at least one of them.
  const bool conTelefono = moneda();
  if (conTelefono) {
    const std::string tel = moneda() ? "+34 900 " + std::to_string(100 + n(900)) + " 000" : "+1 (555) 010-0199";
    t += std::string(es ? "Teléfono: " : "Phone: ") + tel + "\n";
    e.reserva.telefono = tel;
  }
  if (!conTelefono || moneda()) {
    const int la = n(90), lo = n(180);
    // Thousandths of a minute of arc: 30500 prints as 30.500 and adds 30.5 / 60 degrees. South,
    // and west printed as W or O, make the value negative.
    const int lam = n(60000), lom = n(60000);
    const bool sur = moneda(), oeste = moneda();
    char gps[128];
    std::snprintf(gps, sizeof gps, "GPS: %s %03d° %d.%03d, %s %03d° %d.%03d", sur ? "S" : "N", la, lam / 1000,
                  lam % 1000, oeste ? (moneda() ? "W" : "O") : "E", lo, lom / 1000, lom % 1000);
    t += std::string(gps) + "\n";
    const double lat = la + (lam / 1000.0) / 60, lon = lo + (lom / 1000.0) / 60;
    e.reserva.coordenadas = Coordenadas{sur ? -lat : lat, oeste ? -lon : lon};
  }

  // A stay from 30 days before today to 330 after, never on a 29 February.
  DiaDeFoto entra, sale;
  int noches = 0;
  // Draws again when the arrival falls in the year before today's, possible while today is in the
  // first 30 days of a year, or when either end is a 29 February.
  do {
    const std::int64_t hoyEnDias = diasDesde1970(hoy.anio, hoy.mes, hoy.dia);
    entra = diaDe(hoyEnDias - 30 + n(361));
    noches = 1 + n(14);
    sale = diaDe(diasDesde1970(entra.anio, entra.mes, entra.dia) + noches);
  } while (entra.anio < hoy.anio || (entra.mes == 2 && entra.dia == 29) || (sale.mes == 2 && sale.dia == 29));

  const int h1 = 13 + n(4), h2 = h1 + 4 + n(4), h3 = 6 + n(4), h4 = 10 + n(3);
  const bool conHoras = n(4) != 0;
  // The printed year is never read: sometimes it is a wrong one.
  const std::int64_t anioImpreso = moneda() ? entra.anio : entra.anio - 1;
  // The weekday is the same whatever the date, and both ends carry the year chosen from the
  // arrival, even when the stay crosses into a new one.
  auto diaEscrito = [&](const DiaDeFoto& dia) {
    return es ? "jueves, " + std::to_string(dia.dia) + " de " + kMesesLargos[dia.mes - 1][0] + " de " +
                    std::to_string(anioImpreso)
              : "Thursday, " + std::to_string(dia.dia) + " " + kMesesLargos[dia.mes - 1][1] + " " +
                    std::to_string(anioImpreso);
  };
  // Written once and kept, because hora draws the form of the hour: a second call could give 9:00
  // where the text has 09:00.
  std::string h1t = hora(h1, 0), h2t = hora(h2 % 24, 30), h3t = hora(h3, 0), h4t = hora(h4, 0);
  t += (es ? "Entrada " : (moneda() ? "Check-in " : "Check In: ")) + diaEscrito(entra);
  t += conHoras ? (es ? " (de " + h1t + " a " + h2t + ")\n" : " (from " + h1t + " until " + h2t + ")\n") : "\n";
  t += (es ? "Salida " : "Check-out ") + diaEscrito(sale);
  t += conHoras ? (es ? " (de " + h3t + " a " + h4t + ")\n" : " (from " + h3t + " to " + h4t + ")\n") : "\n";
  // The stay starts when arrival opens and ends when departure closes; without printed hours both
  // are set to noon.
  if (conHoras) {
    d.horasEntrada = h1t + " \u2013 " + h2t;
    d.horasSalida = h3t + " \u2013 " + h4t;
    e.reserva.desde = enTokio(entra, h1, 0);
    e.reserva.hasta = enTokio(sale, h4, 0);
  } else {
    e.reserva.desde = enTokio(entra, 12, 0);
    e.reserva.hasta = enTokio(sale, 12, 0);
  }

  const int cuartos = 1 + n(3);
  t += std::string(es ? "Habitaciones/noches " : "Units/nights ") + std::to_string(cuartos) + "/" +
       std::to_string(noches) + "\n";
  d.habitaciones = cuartos;
  const int adultos = 1 + n(4);
  std::string grupo =
      std::to_string(adultos) + (es ? (adultos == 1 ? " adulto" : " adultos") : (adultos == 1 ? " adult" : " adults"));
  if (moneda()) grupo += es ? ", 1 niño (5 años)" : ", 2 children (4, 7)";
  t += std::string(es ? "Huéspedes: " : "Guests: ") + grupo + "\n";
  d.grupo = grupo;

  const std::string euros = std::to_string(80 + n(900)) + "," + std::to_string(10 + n(90));
  t += "Precio aprox. € " + euros + "\n";
  // The euro sign moves behind the amount, and a price in dollars is joined after a dot, as in
  // 250,40 € · 270 US$.
  d.precio = euros + " €";
  if (moneda()) {
    const std::string dolares = std::to_string(90 + n(990));
    t += "US$ " + dolares + "\n";
    *d.precio += " · " + dolares + " US$";
  }

  using C = DetallesDeReserva::Comida;
  // Row i is cast to the Comida of value i below, so the rows must keep the order of that
  // enumeration.
  static const char* const kFrases[4][2] = {{"Desayuno está incluido", "Breakfast is included"},
                                            {"Comida está incluida", "Lunch is included"},
                                            {"Cena está incluida", "Dinner is included"},
                                            {"Todo incluido", "All-inclusive"}};
  std::vector<C> comidas;
  for (int i = 0; i < 4; ++i) {
    if (n(3) != 0) continue;
    t += std::string(kFrases[i][es ? 0 : 1]) + "\n";
    comidas.push_back(static_cast<C>(i));
  }
  // Without a meal line the field stays unset instead of holding an empty list.
  if (!comidas.empty()) d.comidas = comidas;

  // Cancellation: free until a day (with or without a time), free from a day on, or charged.
  const DiaDeFoto limite = diaDe(diasDesde1970(entra.anio, entra.mes, entra.dia) - 2);
  // Unlike the dates of the stay, this one is printed with its true year, which is the year before
  // for an arrival on 1 or 2 January.
  const std::string diaLimite = std::to_string(limite.dia) + (es ? " de " : " ") +
                                kMesesLargos[limite.mes - 1][es ? 0 : 1] + (es ? " de " : " ") +
                                std::to_string(limite.anio);
  const std::string gratis = es ? "€ 0" : (moneda() ? "EUR 0" : "US$ 0");
  // 0 is free until a day, up to 23:59 if no time is printed. 1 is free from a day on with no
  // charge after it, so free for good. 2 follows the free line with a charge from the same day and
  // expects neither field. 3 prints nothing.
  switch (n(4)) {
    case 0: {
      const bool conHora = moneda();
      t += std::string(es ? "Hasta el " : "Until ") + diaLimite + (conHora ? " 18:00" : "") + ": " + gratis + "\n";
      t += std::string(es ? "Desde el " : "From ") + diaLimite + ": " + (es ? "€ 120" : "EUR 120") + "\n";
      d.cancelarGratisHasta = conHora ? enTokio(limite, 18, 0) : enTokio(limite, 23, 59);
      break;
    }
    case 1:
      t += std::string(es ? "Desde el " : "From ") + diaLimite + ": " + gratis + "\n";
      d.cancelarGratisSiempre = true;
      break;
    case 2:
      t += std::string(es ? "Desde el " : "From ") + diaLimite + ": " + gratis + "\n";
      t += std::string(es ? "Desde el " : "From ") + diaLimite + ": " + (es ? "€ 0,50" : "EUR 35") + "\n";
      break;
    default:
      break;
  }
  t += es ? "Gracias por reservar con nosotros\n" : "Thank you for booking with us\n";
  e.reserva.detalles = std::move(d);
  return e;
}

}  // namespace sirel::plantillas
