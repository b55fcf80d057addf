// The data finder of notes (phones, dates, addresses) over 500 notes of 100 words each, one
// call per note as the application makes them: the time per 1,000 words (target: under 5 ms),
// against splitting the same notes into words, which any reading of a note does anyway.
//
// Then the growth with the length of one text: 12.5 KB and 200 KB of distinct phone
// numbers, of dates in text with accents and emoji, of street addresses, and of one line of
// numbers between commas with no break to cut it at, each through the
// data detector, the data finder of notes (DatosDeNota::buscar) and the cleaning of personal
// data (SinDatosPersonales::limpiar). Sixteen times the text may cost at most 24 times the time.
//
//   bench_datos [rondas]   (rounds of the growth, default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "comun/Medir.h"
#include "Plataforma/detector/DetectorDeDatos.h"
#include "SirelNucleo/Funciones/DatosDeNota.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Practicar/SinDatosPersonales.h"

namespace {

const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "Madrid", "Cádiz", "llamar", "correo",
    "revisar", "documento", "equipo", "semana", "después", "antes", "importante", "también", "porque", "información",
    "de", "la", "que", "el", "en", "y", "a", "los", "se", "del", "las", "un", "por", "con", "no", "una", "su",
    "para", "es", "al", "lo", "como", "más", "pero", "sus", "le", "ya", "o", "este", "sí", "entre", "cuando",
    "muy", "sin", "sobre", "me", "hasta", "hay", "donde", "quien", "desde", "todo", "nos", "durante", "12,50",
    "2026", "3", "calle", "Mayor", "lunes", "10:30", "Ana", "Luis", "€", "página", "18",
};
// Items that stand in a few notes, each a handful of words.
const char* const kDatos[] = {
    "al 600 123 456", "en la Calle Mayor 5, Madrid", "el 5 de mayo a las 10", "el 12/03/2026",
    "al +34 912 345 678", "mañana a las 8", "en Avda. de la Constitución 3", "el lunes a las 9:15",
};

void notasDeCienPalabras() {
  std::mt19937 azar(7);
  std::vector<std::string> notas;
  std::size_t palabras = 0;
  for (int n = 0; n < 500; ++n) {
    std::string nota;
    int enEsta = 0;
    while (enEsta < 100) {
      if (azar() % 40 == 0) {
        nota += kDatos[azar() % std::size(kDatos)];
        enEsta += 4;
      } else {
        nota += kPalabras[azar() % std::size(kPalabras)];
        enEsta += 1;
      }
      nota += azar() % 12 == 0 ? ". " : " ";
    }
    palabras += static_cast<std::size_t>(enEsta);
    notas.push_back(std::move(nota));
  }
  const plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::ahora();
  std::size_t hallados = 0;
  const double detector = bench::mediana(5, [&] {
    hallados = 0;
    for (const std::string& nota : notas) hallados += sirel::DatosDeNota::buscar(nota, ahora, sirel::zonaMadrid()).size();
  });
  std::size_t trozos = 0;
  const double palabrasMs = bench::mediana(5, [&] {
    trozos = 0;
    for (const std::string& nota : notas) trozos += sirel::Palabras::trocear(nota).size();
  });
  const double miles = static_cast<double>(palabras) / 1000.0;
  std::printf("notes: %zu, words: %zu, items found: %zu\n", notas.size(), palabras, hallados);
  std::printf("data finder:         %8.3f ms per 1,000 words (target < 5 ms)\n", detector / miles);
  std::printf("splitting into words: %7.3f ms per 1,000 words (reference)\n", palabrasMs / miles);
  std::printf("ratio finder / split: %7.1f x\n", detector / palabrasMs);
  if (trozos == 0) std::exit(1);
}

// --- Growth with the length of one text ----------------------------------------------------

const char* const kNombres[] = {"Ana", "Luis", "Íñigo", "María José", "Begoña", "Álvaro", "Nuria", "Joaquín"};
const char* const kCalles[] = {"Mayor", "de Alcalá", "Gran Vía", "de la Constitución", "del Álamo",
                               "de Santa Engracia", "Real", "de los Reyes Católicos"};
const char* const kVias[] = {"Calle", "Avenida", "Plaza", "Paseo", "Avda.", "C/"};
const char* const kPueblos[] = {"Madrid", "Sevilla", "Cádiz", "Logroño", "Ávila", "Valencia"};
const char* const kMeses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                              "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};

std::string numero(const char* formato, unsigned a, unsigned b, unsigned c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, formato, a, b, c);
  return buffer;
}

// Sentences of one kind, each with a datum of its own, a paragraph every few of them.
std::string texto(std::size_t bytes, const std::function<std::string(unsigned)>& frase) {
  std::string t;
  for (unsigned k = 0; t.size() < bytes; ++k) {
    t += frase(k);
    t += k % 6 == 5 ? "\n" : " ";
  }
  t.resize(bytes);
  // Never end inside a character.
  while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
  if (!t.empty() && static_cast<unsigned char>(t.back()) >= 0xC0) t.pop_back();
  return t;
}

std::string telefonos(std::size_t bytes) {
  return texto(bytes, [](unsigned k) {
    const std::string a = kNombres[k % std::size(kNombres)];
    switch (k % 3) {
      case 0: return "Llama a " + a + " al " + numero("6%02u %03u %03u", k / 1000000 % 100, k / 1000 % 1000, k % 1000) + ".";
      case 1: return "El fijo de " + a + " es el " + numero("91 %03u %02u %02u", k / 10000 % 1000, k / 100 % 100, k % 100) + ", por la tarde.";
      default: return a + " tiene móvil nuevo: +34 " + numero("7%02u%03u%03u", 10 + k / 1000000 % 8, k / 1000 % 1000, k % 1000) + ".";
    }
  });
}

std::string fechas(std::size_t bytes) {
  return texto(bytes, [](unsigned k) {
    const std::string a = kNombres[k % std::size(kNombres)];
    const std::string dia = std::to_string(1 + k % 28);
    const std::string mes = kMeses[k / 28 % 12];
    switch (k % 4) {
      case 0: return "Reunión con " + a + " en Cádiz el " + dia + " de " + mes + " a las " + std::to_string(8 + k % 12) + " 📅.";
      case 1: return "Cañas después del trabajo el " + dia + "/" + std::to_string(1 + k / 28 % 12) + "/2027, ¿te apuntas?";
      case 2: return "Señal pagada (30 €) mañana a las " + std::to_string(9 + k % 10) + " y media, niños incluidos.";
      default: return "Año nuevo: el lunes a las " + std::to_string(8 + k % 10) + ":" + std::to_string(10 + k % 50) + " — sin falta.";
    }
  });
}

std::string direcciones(std::size_t bytes) {
  return texto(bytes, [](unsigned k) {
    const std::string via = kVias[k % std::size(kVias)];
    const std::string calle = kCalles[k / std::size(kVias) % std::size(kCalles)];
    const std::string portal = std::to_string(1 + k / (std::size(kVias) * std::size(kCalles)));
    switch (k % 3) {
      case 0: return "Vivo en la " + via + " " + calle + " " + portal + ", 28013 " + kPueblos[k % std::size(kPueblos)] + ".";
      case 1: return "La oficina está en " + via + " " + calle + " " + portal + ", muy cerca.";
      default: return "Quedamos en " + via + " " + calle + " " + portal + " " + kPueblos[k / 7 % std::size(kPueblos)] + ", en el portal.";
    }
  });
}

// "600 000 000, 600 000 001, …": one line, no letters.
std::string lineaDeTelefonos(std::size_t bytes) {
  std::string t;
  for (unsigned k = 0; t.size() < bytes; ++k) {
    t += numero("6%02u %03u %03u, ", k / 1000000 % 100, k / 1000 % 1000, k % 1000);
  }
  t.resize(bytes);
  return t;
}

double medianaDe(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Paso {
  const char* nombre;
  std::function<std::size_t(const std::string&)> correr;  // gives what it found, so nothing is left out
};

void crecimiento(int veces) {
  static const plataforma::detector::DetectorDelSistema detector(plataforma::tiempo::Fecha{0}, sirel::zonaMadrid());
  const std::vector<Paso> pasos = {
      {"detector", [](const std::string& t) { return detector.buscar(t).size(); }},
      {"DatosDeNota::buscar", [](const std::string& t) { return sirel::DatosDeNota::buscar(t, detector).size(); }},
      {"SinDatosPersonales::limpiar",
       [](const std::string& t) {
         return static_cast<std::size_t>(sirel::SinDatosPersonales::limpiar(t, {}, detector).quitados);
       }},
  };
  struct Clase {
    const char* nombre;
    std::string (*hacer)(std::size_t);
  };
  const Clase clases[] = {{"distinct phone numbers", telefonos},
                          {"dates in non-ASCII text", fechas},
                          {"street addresses", direcciones},
                          {"one line of numbers between commas", lineaDeTelefonos}};
  // The small text runs 16 times for each run of the large one, right before it: both take about
  // as long, under the same load of the machine. The figures are medians over the rounds.
  constexpr std::size_t kPequeno = 12'800;
  constexpr std::size_t kGrande = 16 * kPequeno;
  std::printf("\ngrowth with the length of one text (median of %d rounds; target: 200 KB / 12.5 KB <= 24)\n", veces);
  bool dentro = true;
  for (const Clase& clase : clases) {
    std::printf("%s\n", clase.nombre);
    const std::string pequeno = clase.hacer(kPequeno);
    const std::string grande = clase.hacer(kGrande);
    for (const Paso& paso : pasos) {
      std::vector<double> tiemposPequeno, tiemposGrande, razones;
      std::size_t enPequeno = 0, enGrande = 0;
      for (int ronda = -1; ronda < veces; ++ronda) {
        const auto t0 = bench::Reloj::now();
        for (int i = 0; i < 16; ++i) enPequeno = paso.correr(pequeno);
        const auto t1 = bench::Reloj::now();
        enGrande = paso.correr(grande);
        const auto t2 = bench::Reloj::now();
        if (ronda < 0) continue;  // warming up
        tiemposPequeno.push_back(bench::ms(t1 - t0) / 16);
        tiemposGrande.push_back(bench::ms(t2 - t1));
        razones.push_back(tiemposGrande.back() / tiemposPequeno.back());
      }
      const double razon = medianaDe(razones);
      dentro = dentro && razon <= 24.0;
      std::printf("  %-28s 12.5 KB %8.2f ms (%4zu found)   200 KB %8.2f ms (%5zu found)   x%.1f\n", paso.nombre,
                  medianaDe(tiemposPequeno), enPequeno, medianaDe(tiemposGrande), enGrande, razon);
    }
  }
  std::printf("growth %s the target\n", dentro ? "within" : "BEYOND");
}

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  notasDeCienPalabras();
  crecimiento(veces);
}
