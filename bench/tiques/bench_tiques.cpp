// The receipt reader (LectorDeTique::leer) over 1,000 recognised receipts of about 500 bytes,
// against splitting the same texts into lines and each line into words once, which any reading
// does anyway (the floor): target within 5 times. The keyword reader of photo text
// (LectorDeFoto::leer) over 1,000 texts of about 2 KB against the same floor: within 10 times
// and under 1 ms a text; and one text of 200 KB, whose time per KB may be at most 1.5 times
// that of the 2 KB texts. Then the peak memory of both readers on one 4 MB line of "1 ": at most
// 10 times the text.
//
//   bench_tiques [rondas]   (rounds of each measurement, default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "comun/Medir.h"
#include "SirelNucleo/Viaje/Foto/LectorDeFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"
#include "SirelNucleo/Viaje/Tique/LectorDeTique.h"

namespace {

const char* const kNegocios[] = {"CAFÉ CENTRAL", "SUPERMERCADOS LA PLAZA", "RADIO TAXI CIUDAD", "THE CORNER KITCHEN",
                                  "ESTACIÓN DE SERVICIO EL PINAR", "Bar Restaurante Casa Pepe", "KONBINI SAKURA"};
const char* const kArticulos[] = {"Café con leche", "Tostada tomate", "LECHE ENTERA 1L", "PAN BARRA", "Flat White",
                                  "Green Tea", "Menú del día", "Agua mineral 50cl", "GASOLEO A", "Croissant"};
const char* const kSimbolos[] = {"", " €", " EUR", "€", " £", "¥"};

// A number from 0 to tope - 1.
unsigned n(std::mt19937& azar, unsigned tope) { return static_cast<unsigned>(azar() % tope); }

std::string importe(std::mt19937& azar) {
  const unsigned centimos = 50 + n(azar, 4000);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%u,%02u", centimos / 100, centimos % 100);
  return texto;
}

// A receipt as the recogniser gives it: a heading, an address, a date, items, totals, taxes.
std::string recibo(std::mt19937& azar) {
  std::string t;
  t += kNegocios[azar() % std::size(kNegocios)];
  t += "\nCalle Mayor " + std::to_string(1 + azar() % 90) + "\n28013 Madrid\nNIF B" +
       std::to_string(10000000 + azar() % 89999999) + "\nFactura simplificada\n";
  char fecha[64];
  std::snprintf(fecha, sizeof fecha, "Fecha: %02u/%02u/2025 %02u:%02u\n", 1 + n(azar, 28), 1 + n(azar, 12),
                n(azar, 24), n(azar, 60));
  t += fecha;
  const char* simbolo = kSimbolos[azar() % std::size(kSimbolos)];
  while (t.size() < 380) {
    t += std::to_string(1 + azar() % 3) + " " + kArticulos[azar() % std::size(kArticulos)] + "    " + importe(azar) +
         simbolo + "\n";
  }
  t += "SUBTOTAL      " + importe(azar) + "\nIVA 10%       " + importe(azar) + "\nTOTAL         " + importe(azar) +
       simbolo + "\nEFECTIVO      " + importe(azar) + "\nCAMBIO        " + importe(azar) + "\nGracias por su visita\n";
  return t;
}

const char* const kLineasDeFoto[] = {
    "TARJETA DE EMBARQUE / BOARDING PASS", "Vuelo / Flight: IB 3456", "MAD → BCN", "Puerta / Gate B32",
    "Embarque / Boarding 07:45", "Fecha / Date 15/03/2025", "Asiento / Seat 12A", "Localizador: K7P2QX",
    "HOTEL SOL Y MAR", "Check-in: 15/03/2025 14:00", "Check-out: 18/03/2025 11:00", "Habitación doble, 3 noches",
    "Calle Mayor 5, 28013 Madrid", "Tel. +34 912 345 678", "reservas@solymar.es", "https://www.solymar.es",
    "Gracias por su reserva", "Precio total 345,00 €", "Cancelación gratuita hasta el 10 de marzo",
    "Museo del Prado · Entrada general", "Paseo del Prado s/n", "Válido hasta 31/12/2025",
};

std::string textoDeFoto(std::mt19937& azar, std::size_t bytes) {
  std::string t;
  while (t.size() < bytes) {
    t += kLineasDeFoto[azar() % std::size(kLineasDeFoto)];
    t += '\n';
  }
  return t;
}

// The floor: the lines of every text, and the words of every line.
std::size_t trocear(const std::vector<std::string>& textos) {
  std::size_t palabras = 0;
  for (const std::string& texto : textos)
    for (const std::string& linea : sirel::TextoFoto::lineas(texto)) palabras += sirel::TextoFoto::palabras(linea).size();
  return palabras;
}

}  // namespace

int main(int argc, char** argv) {
  const int rondas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::mt19937 azar(20250312);
  bool bien = true;

  std::vector<std::string> recibos;
  std::size_t bytes = 0;
  for (int i = 0; i < 1000; ++i) {
    recibos.push_back(recibo(azar));
    bytes += recibos.back().size();
  }
  std::size_t leidos = 0;
  const double tiques = bench::mediana(rondas, [&] {
    leidos = 0;
    for (const std::string& r : recibos) leidos += sirel::LectorDeTique::leer(r, {2025, 3, 20}).cantidad ? 1 : 0;
  }, 1);
  std::size_t palabras = 0;
  const double sueloTiques = bench::mediana(rondas, [&] { palabras = trocear(recibos); }, 1);
  const double razonTiques = tiques / sueloTiques;
  std::printf("receipts: 1,000 of %zu bytes on average, %zu with a total, %zu words\n", bytes / 1000, leidos, palabras);
  std::printf("receipt reader:       %8.2f ms for 1,000 (%.1f us each)\n", tiques, tiques);
  std::printf("lines and words:      %8.2f ms (the floor)\n", sueloTiques);
  std::printf("ratio reader / floor: %8.1f x (target <= 5)\n\n", razonTiques);
  bien = bien && razonTiques <= 5 && leidos == recibos.size();

  std::vector<std::string> fotos;
  std::size_t bytesDeFotos = 0;
  for (int i = 0; i < 1000; ++i) {
    fotos.push_back(textoDeFoto(azar, 2048));
    bytesDeFotos += fotos.back().size();
  }
  std::size_t conNombre = 0;
  const double lector = bench::mediana(rondas, [&] {
    conNombre = 0;
    for (const std::string& f : fotos) conNombre += sirel::LectorDeFoto::leer(f, {2025, 3, 1}).nombre ? 1 : 0;
  }, 1);
  const double sueloFotos = bench::mediana(rondas, [&] { palabras = trocear(fotos); }, 1);
  const double razonFotos = lector / sueloFotos;
  const double porTexto = lector / 1000.0;
  std::printf("photo texts: 1,000 of about 2 KB, %zu with a name\n", conNombre);
  std::printf("keyword reader:       %8.2f ms for 1,000 (%.3f ms each, target < 1 ms)\n", lector, porTexto);
  std::printf("lines and words:      %8.2f ms (the floor)\n", sueloFotos);
  std::printf("ratio reader / floor: %8.1f x (target <= 10)\n", razonFotos);
  bien = bien && razonFotos <= 10 && porTexto < 1.0;

  const std::vector<std::string> grande = {textoDeFoto(azar, 200 * 1024)};
  const double unoGrande = bench::mediana(rondas, [&] { (void)sirel::LectorDeFoto::leer(grande[0], {2025, 3, 1}); }, 1);
  const double kbPequenos = static_cast<double>(bytesDeFotos) / 1024.0;
  const double porKbPequeno = lector / kbPequenos;
  const double porKbGrande = unoGrande / (static_cast<double>(grande[0].size()) / 1024.0);
  std::printf("one 200 KB text:      %8.2f ms, %.4f ms per KB against %.4f for 2 KB texts: %.2f x (target <= 1.5)\n",
              unoGrande, porKbGrande, porKbPequeno, porKbGrande / porKbPequeno);
  bien = bien && porKbGrande / porKbPequeno <= 1.5;

  const double memoriaTique = bench::memoriaPorByte("1 ", [](const std::string& t) { (void)sirel::LectorDeTique::leer(t, {2025, 3, 20}); });
  const double memoriaFoto = bench::memoriaPorByte("1 ", [](const std::string& t) { (void)sirel::LectorDeFoto::leer(t, {2025, 3, 1}); });
  std::printf("\npeak memory on one 4 MB line of \"1 \", per byte of the text (target <= 10):\n");
  std::printf("receipt reader:       %8.1f x\n", memoriaTique);
  std::printf("keyword reader:       %8.1f x\n", memoriaFoto);
  bien = bien && memoriaTique >= 0 && memoriaTique <= 10 && memoriaFoto >= 0 && memoriaFoto <= 10;

  std::printf("%s\n", bien ? "every target met" : "A TARGET WAS MISSED");
  return bien ? 0 : 1;
}
