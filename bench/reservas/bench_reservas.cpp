// The booking layout front (LectorDeReserva::reserva) over 1,000 recognised texts of about 2 KB,
// half airline e-tickets and half hotel confirmations, against splitting the same texts into
// lines and folding the joined lines once, which any reading of them does anyway (the floor):
// target within 15 times and under 1.5 ms a text. Then one e-ticket and one hotel confirmation
// of 200 KB each, whose time per KB may be at most 1.5 times that of the 2 KB texts. Then the
// peak memory on one 4 MB line of "1 " and of a hotel confirmation's words over and over: at
// most 10 times the text.
//
//   bench_reservas [rondas]   (rounds of each measurement, default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Viaje/Foto/LectorDeReserva.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"
#include "comun/Medir.h"

namespace {

// The remainder keeps each draw in 0 to tope - 1, so tope must not be zero.
unsigned n(std::mt19937& azar, unsigned tope) { return static_cast<unsigned>(azar() % tope); }

// tramo draws an index below 10 from this table, so its length and that number must change
// together. ZRH has to stay out of it, because tramo uses that code as the stand-by destination.
const char* const kCodigos[] = {"MAD", "BCN", "LIS", "ORY", "FCO", "AMS", "JFK", "MEX", "BOG", "LIM"};
// rellenar draws an index below 6 here, so a line added or removed needs that number changed too.
const char* const kCondiciones[] = {
    "Las condiciones de la tarifa se aplican a todo el itinerario.",
    "Presente un documento de identidad válido en el control de seguridad.",
    "Baggage allowance may differ for connecting flights operated by partners.",
    "El embarque se cierra 20 minutos antes de la salida del vuelo.",
    "Los cambios de fecha están sujetos a disponibilidad y a la diferencia de tarifa.",
    "Please check the latest travel requirements for your destination.",
};

// The hour goes unpadded and the minutes fall on multiples of five with two digits: draws of 7 and
// 1 give "7:05".
std::string hora(std::mt19937& azar) {
  char t[16];
  std::snprintf(t, sizeof t, "%u:%02u", n(azar, 24), 5 * n(azar, 12));
  return t;
}

// Both ends of the leg carry the same date and their times are drawn apart, so an arrival may read
// earlier than its departure. The duration is fixed text and does not follow from the times.
std::string tramo(std::mt19937& azar) {
  const std::string origen = kCodigos[n(azar, 10)];
  std::string destino = kCodigos[n(azar, 10)];
  // ZRH is not among kCodigos, so it differs from whatever origin was drawn and no second draw is
  // needed.
  if (destino == origen) destino = "ZRH";
  // Days run from 1 to 28, so the date exists in any month.
  const std::string dia = std::to_string(1 + n(azar, 28)) + " mar 2025";
  return "XY " + std::to_string(1 + n(azar, 9999)) + " · Línea Azul\n" + origen + " " + hora(azar) + "\n" + dia +
         "\nAeropuerto Norte\nTerminal 4 Asiento " + std::to_string(1 + n(azar, 40)) +
         "C\n2 h 35 min · Sin escalas · Avión A321\n" + destino + "\n" + hora(azar) + "\n" + dia +
         "\nAeropuerto Sur\nTerminal 1\nCabina Turista\nFacturado 1 x 23 kg\n";
}

// Whole lines are added until the text reaches the size, so it may end up to one line over. A text
// that is already long enough stays as it is.
void rellenar(std::mt19937& azar, std::string& t, std::size_t bytes) {
  while (t.size() < bytes) {
    t += kCondiciones[n(azar, 6)];
    t += '\n';
  }
}

std::string billete(std::mt19937& azar, std::size_t bytes) {
  // The unsigned draw makes the sum unsigned, so values up to 2,199,999,998, beyond a 32-bit int,
  // still fit and the number keeps ten digits.
  std::string t = "Recibo de billete electrónico\nNúmero de billete: 075 " +
                  std::to_string(2100000000 + n(azar, 99999999)) + "\nLocalizador: K7P2QX\n";
  std::string tramos;
  // Legs may fill three quarters of a large ticket and the conditions fill the rest: 204,800 bytes
  // leave 153,600 for header and legs.
  const std::size_t sitio = bytes * 3 / 4;
  // At 4,096 bytes or less the second condition ends the loop after one leg; a larger ticket
  // gathers legs until it reaches sitio.
  do tramos += tramo(azar);
  while (t.size() + tramos.size() < sitio && bytes > 4096);
  // A small ticket thus has exactly two legs, whatever their length.
  if (bytes <= 4096) tramos += tramo(azar);
  t += tramos;
  rellenar(azar, t, bytes);
  return t;
}

// There is one stay whatever the size, so a 200 KB confirmation is nearly all conditions, while a
// ticket of that size is mostly legs.
std::string hotel(std::mt19937& azar, std::size_t bytes) {
  std::string t = "Confirmación de la reserva\nNúmero de confirmación: 4." + std::to_string(100 + n(azar, 900)) +
                  ".456.789\nPIN: 4821\nHotel Luna\nDirección: Calle del Sol " + std::to_string(1 + n(azar, 99)) +
                  "\n28001 Ciudad , España\nTeléfono: +34 900 000 000\nGPS: N 040° 25.123, W 003° 42.456\n"
                  "Entrada jueves, 12 de marzo de 2025 (de 15:00 a 00:00)\n"
                  "Salida sábado, 14 de marzo de 2025 (de 07:00 a 11:00)\n"
                  "Habitaciones/noches 1/2\n2 adultos, 1 niño (5 años)\nPrecio aprox. € 231,45\nUS$ 250\n"
                  "Desayuno está incluido\nHasta el 10 de marzo de 2025: € 0\nDesde el 11 de marzo de 2025: € 120\n";
  rellenar(azar, t, bytes);
  return t;
}

// The floor: the lines of every text, joined and folded once.
std::size_t trocear(const std::vector<std::string>& textos) {
  std::size_t bytes = 0;
  for (const std::string& texto : textos) {
    // Each text is joined afresh, so folding works on one text at a time, as the layout front
    // does.
    std::string unido;
    for (const std::string& linea : sirel::TextoFoto::lineas(texto)) {
      unido += linea;
      unido += ' ';
    }
    bytes += sirel::TextoFoto::doblar(unido).size();
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max turns that into one round.
  const int rondas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // A fixed seed lets every run of the same build measure the same texts.
  std::mt19937 azar(20250312);
  const plataforma::tiempo::Zona zona = *plataforma::tiempo::Zona::conId("Europe/Madrid");
  // A fixed day keeps the result independent of the clock. The flights and the stay in the texts
  // all fall on or after it.
  const sirel::DiaDeFoto hoy{2025, 3, 1};
  bool bien = true;

  std::vector<std::string> textos;
  std::size_t bytes = 0;
  for (int i = 0; i < 1000; ++i) {
    textos.push_back(i % 2 == 0 ? billete(azar, 2048) : hotel(azar, 2048));
    bytes += textos.back().size();
  }
  std::size_t vuelos = 0, hoteles = 0;
  const double lector = bench::mediana(
      rondas,
      [&] {
        // The counts start again each round, so they end up holding one round's readings and not
        // the sum of all rounds.
        vuelos = hoteles = 0;
        for (const std::string& t : textos) {
          const auto r = sirel::LectorDeReserva::reserva(t, hoy, zona);
          if (r && r->tipo == sirel::TipoDeReserva::vuelo) ++vuelos;
          if (r && r->tipo == sirel::TipoDeReserva::hotel) ++hoteles;
        }
      },
      1);
  std::size_t doblados = 0;
  const double suelo = bench::mediana(
      rondas, [&] { doblados = trocear(textos); }, 1);
  const double razon = lector / suelo;
  const double porTexto = lector / 1000.0;
  std::printf("texts: 1,000 of %zu bytes on average; %zu flights and %zu hotel stays read\n", bytes / 1000, vuelos,
              hoteles);
  std::printf("layout front:         %8.2f ms for 1,000 (%.3f ms each, target < 1.5 ms)\n", lector, porTexto);
  std::printf("lines, joined, fold:  %8.2f ms (the floor, %zu bytes folded)\n", suelo, doblados);
  std::printf("ratio front / floor:  %8.1f x (target <= 15)\n", razon);
  // The counts are part of the target: a front that was quick because it recognised fewer than 500
  // of either kind would miss it.
  bien = bien && razon <= 15 && porTexto < 1.5 && vuelos == 500 && hoteles == 500;

  // The average covers both kinds together, and each large text is compared with it. A batch of
  // 2,048,000 bytes is 2,000 KB, so 500 ms would give 0.25 ms per KB.
  const double porKbPequeno = lector / (static_cast<double>(bytes) / 1024.0);
  for (const bool esBillete : {true, false}) {
    const std::string grande = esBillete ? billete(azar, 200 * 1024) : hotel(azar, 200 * 1024);
    bool leido = false;
    const double t = bench::mediana(
        rondas, [&] { leido = sirel::LectorDeReserva::reserva(grande, hoy, zona).has_value(); }, 1);
    const double porKb = t / (static_cast<double>(grande.size()) / 1024.0);
    std::printf("one 200 KB %s %8.2f ms, %.4f ms per KB against %.4f for 2 KB texts: %.2f x (target <= 1.5)\n",
                esBillete ? "e-ticket:" : "hotel:   ", t, porKb, porKbPequeno, porKb / porKbPequeno);
    // Time that grows faster than the length shows up here, and a large text that is not
    // recognised also misses the target.
    bien = bien && leido && porKb / porKbPequeno <= 1.5;
  }

  std::printf("\npeak memory on one 4 MB line, per byte of the text (target <= 10):\n");
  for (const char* pieza : {"1 ", "Confirmation number: 1234567 check in 5 May check out 7 May breakfast is included "}) {
    const double memoria =
        bench::memoriaPorByte(pieza, [&](const std::string& t) { (void)sirel::LectorDeReserva::reserva(t, hoy, zona); });
    // The format cuts the piece to 22 characters, so the long one prints as "Confirmation number:
    // 1".
    std::printf("%-22.22s %8.1f x\n", pieza, memoria);
    // A negative figure counts as a miss too.
    bien = bien && memoria >= 0 && memoria <= 10;
  }

  std::printf("%s\n", bien ? "every target met" : "A TARGET WAS MISSED");
  return bien ? 0 : 1;
}
