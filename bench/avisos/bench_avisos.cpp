// The time the reminder interpreter takes per dictated sentence, over 10,000 sentences of the
// shape dictation gives (8 to 25 words, a third of them reminders or appointments with spoken
// days and times), against splitting the same sentences into words with the core's splitter,
// which every dictation already pays for.
//
//   bench_avisos
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Calendario.h"
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace {

using Reloj = std::chrono::steady_clock;

// Plain filler for the sentences. Some entries are accented, so the text holds multi-byte UTF-8,
// and one of them, "él", even starts with a multi-byte letter.
const char* const kPalabras[] = {
    "mañana", "reunión", "proyecto", "cliente", "presupuesto", "viaje", "Madrid", "Cádiz", "llamar", "correo",
    "revisar", "documento", "equipo", "semana", "después", "antes", "importante", "también", "porque", "información",
    "de", "la", "que", "el", "en", "y", "a", "los", "se", "del", "las", "un", "por", "con", "no", "una", "su",
    "para", "es", "al", "lo", "como", "más", "pero", "sus", "le", "ya", "o", "este", "sí", "entre", "cuando",
    "muy", "sin", "sobre", "me", "hasta", "hay", "donde", "quien", "desde", "todo", "nos", "durante", "estado",
    "todos", "uno", "les", "ni", "contra", "otros", "ese", "eso", "ante", "ellos", "esto", "mí", "algunos", "qué",
    "unos", "yo", "otro", "otras", "otra", "él", "tanto", "esa", "estos", "mucho", "nada", "muchos", "poco",
};
const char* const kOrdenes[] = {"Recuérdame", "Avísame de que", "Pon un recordatorio para", "Recuérdame que",
                                "Apunta", "Tengo cita con", "Reunión con", "Avísame"};
// Each entry closes a reminder sentence, just before the full stop that frases adds, as in "Apunta
// … el 5 de mayo."
const char* const kCuando[] = {"mañana a las 8", "el lunes a las diez y media", "dentro de dos horas",
                               "esta tarde", "el 5 de mayo", "pasado mañana por la mañana", "a las 17:30",
                               "en 10 minutos", "el viernes que viene", "el día 12 a las 9 menos cuarto"};

// Draws with repetition and puts a space before every word but the first, so there is none at
// either end; a count of 0 gives an empty string.
std::string palabras(std::mt19937& azar, int cuantas) {
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  std::string t;
  for (int i = 0; i < cuantas; ++i) {
    if (i) t += ' ';
    t += kPalabras[cual(azar)];
  }
  return t;
}

std::vector<std::string> frases(std::mt19937& azar, int cuantas) {
  std::vector<std::string> lista;
  for (int n = 0; n < cuantas; ++n) {
    // Indices 0, 3, 6 and so on become reminders: 3,334 of 10,000. Each has 3 to 8 filler words
    // between its opening and its time.
    if (n % 3 == 0) {
      lista.push_back(std::string(kOrdenes[azar() % std::size(kOrdenes)]) + " " + palabras(azar, 3 + static_cast<int>(azar() % 6)) +
                      " " + kCuando[azar() % std::size(kCuando)] + ".");
    } else {
      // The remainder is 0 to 17, giving 8 to 25 words, so f is never empty and f[0] exists.
      std::string f = palabras(azar, 8 + static_cast<int>(azar() % 18));
      // The cast keeps bytes above 127 from reaching toupper as negative values. Only one byte
      // changes, so an initial "é" stays lower-case in the default C locale.
      f[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
      lista.push_back(f + ".");
    }
  }
  return lista;
}

// The median over `veces` runs of `f` over every sentence, in microseconds per sentence.
template <typename F>
double porFrase(const std::vector<std::string>& lista, int veces, F&& f) {
  std::vector<double> tiempos;
  for (int i = 0; i < veces; ++i) {
    // One clock reading spans the whole list, which spreads the clock's own cost over all its
    // sentences. The list must not be empty, since the time is divided by its size.
    const auto inicio = Reloj::now();
    for (const std::string& frase : lista) f(frase);
    tiempos.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count() /
                      static_cast<double>(lista.size()));
  }
  std::sort(tiempos.begin(), tiempos.end());
  // With 9 runs this is index 4, the fifth smallest. An even count would give the upper of the two
  // middle times, and veces must be at least 1.
  return tiempos[tiempos.size() / 2];
}

}  // namespace

int main() {
  // The fixed seed makes every run of the same build measure the same sentences.
  std::mt19937 azar(11);
  const std::vector<std::string> lista = frases(azar, 10'000);
  const plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::desdeUnix(1'749'045'600);  // 4 June 2025, 16:00 in Madrid
  // The clock always answers ahora, so "mañana" or "en 10 minutos" means the same moment in every
  // pass.
  const sirel::InterpreteDeAvisos interprete{*plataforma::tiempo::Zona::conId("Europe/Madrid"), [ahora] { return ahora; }};

  std::size_t avisos = 0;
  std::size_t conFecha = 0;
  // This untimed pass is the only one that counts dates, and it also warms up the interpreter
  // before the measurements.
  for (const std::string& frase : lista) {
    if (auto aviso = interprete.entender(frase)) {
      ++avisos;
      conFecha += aviso->fecha.has_value();
    }
  }
  std::size_t cuentaPalabras = 0;
  constexpr int kVeces = 9;
  // Adding to avisos keeps the results in use, so the calls can't be optimised away.
  const double entender = porFrase(lista, kVeces, [&](const std::string& f) { avisos += interprete.entender(f).has_value(); });
  const double trocear = porFrase(lista, kVeces, [&](const std::string& f) { cuentaPalabras += sirel::Palabras::trocear(f).size(); });

  // avisos has grown over this first pass and the 9 timed ones, so dividing by 10 gives one pass's
  // count: 30,000 would print as 3,000. conFecha needs no division.
  std::printf("%zu frases, %zu avisos (%zu con fecha) en la primera pasada\n", lista.size(), avisos / (kVeces + 1),
              conFecha);
  std::printf("  entender  %7.2f µs por frase (objetivo < 20 µs)\n", entender);
  std::printf("  trocear   %7.2f µs por frase (Palabras::trocear de la misma frase)   razón %.2f\n", trocear,
              entender / trocear);
  // The exit status is 1 only when no words were counted; missing the time target doesn't change
  // it.
  return cuentaPalabras == 0;
}
