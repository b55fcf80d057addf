// Personal data taken out of one practice prompt: 8 turns of 800 characters of Spanish holding
// phones, e-mail addresses written and spelt out, long numbers, the learner's names and a postal
// address, each turn cleaned as the teacher's prompt cleans it, with the system's data
// detector. The time per prompt (target: under 5 ms), against the data detector alone on the
// same turns (DatosDeNota::buscar), which the cleaning runs anyway, and splitting them into words.
//
//   bench_limpiar
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "comun/Medir.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/DatosDeNota.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Practicar/SinDatosPersonales.h"

namespace {

// Both sizes go into the loops and the printed summary, so a change here changes the load. As they
// stand, a prompt is 8 × 800 = 6,400 characters.
constexpr std::size_t kTurnos = 8;
constexpr std::size_t kCaracteres = 800;

// Sentences with personal data alternate with plain ones, so the cleaning also has to get through
// text it should leave alone.
const char* const kFrases[] = {
    "Hola, me llamo María José y estoy aprendiendo inglés porque el verano que viene me voy a Irlanda.",
    "Mi profesora dice que tengo que practicar más la pronunciación de las vocales largas.",
    "Si quieres, apúntate mi teléfono: 612 345 678, o el fijo de casa, 91 555 12 34.",
    "Ayer estuve en la biblioteca con Luis y leímos un cuento sobre un dragón que no sabía volar.",
    "Mi correo es maria.jose.garcia@ejemplo.es. Escríbeme cuando quieras y te contesto.",
    "Mi primo me dijo que le escriba a pepe arroba correo punto com, pero no sé si es verdad.",
    "El número de mi socio del club es 12345678Z y el de la tarjeta 4000 1234 5678 9010.",
    "Vivo en la Calle Mayor 5, 28013 Madrid, muy cerca del parque donde juego al fútbol.",
    "¿Cómo se dice «me gusta mucho el chocolate caliente» en inglés? Nunca me acuerdo.",
    "El sábado 5 de mayo a las 10 tengo examen y estoy un poco nerviosa, la verdad.",
    "Mi hermano Álvaro tiene catorce años y habla francés mejor que yo, aunque no lo reconozca.",
    "Puedes llamar también a mi madre al +34 699 111 222 si no me encuentras por la tarde.",
    "Mi amiga Lucía usa luci(arroba)mail(punto)es para los deberes del colegio.",
    "Me gustaría aprender a pedir comida en un restaurante y a preguntar por una dirección.",
};

// Builds the same turns on every run, with no random source. The sentence index carries on from
// one turn to the next and wraps at the end of the list, so turns don't all repeat the same
// opening.
std::vector<std::string> prompt() {
  std::vector<std::string> turnos;
  std::size_t siguiente = 0;
  for (std::size_t t = 0; t < kTurnos; ++t) {
    std::string turno;
    // Length is counted in characters, not bytes: an accented letter is one character but two
    // bytes in UTF-8. The loop stops at or past 800.
    while (plataforma::texto::contarCaracteres(turno) < kCaracteres) {
      if (!turno.empty()) turno += ' ';
      turno += kFrases[siguiente++ % std::size(kFrases)];
    }
    // Trims the overshoot to exactly 800 characters, which can cut the last sentence anywhere,
    // even inside a phone number or an address.
    turnos.push_back(plataforma::texto::primerosCaracteres(turno, kCaracteres));
  }
  return turnos;
}

}  // namespace

int main() {
  const std::vector<std::string> turnos = prompt();
  const std::vector<std::string> nombres = {"María José", "García"};
  // Built once, outside the timed rounds, with a fixed date so that results don't depend on the
  // day of the run. Only the detector measurement uses this object; the cleaning is given just the
  // turn and the names.
  const plataforma::detector::DetectorDelSistema detector(plataforma::tiempo::Fecha{0}, sirel::zonaMadrid());
  std::int64_t quitados = 0;
  std::size_t datos = 0;
  std::size_t palabras = 0;
  // Each of the three passes resets its counter first, so the printed totals belong to one pass
  // and not to the sum of all rounds.
  const auto limpiarTodo = [&] {
    quitados = 0;
    for (const std::string& turno : turnos) quitados += sirel::SinDatosPersonales::limpiar(turno, nombres).quitados;
  };
  const auto detectarTodo = [&] {
    datos = 0;
    for (const std::string& turno : turnos) datos += sirel::DatosDeNota::buscar(turno, detector).size();
  };
  const auto trocearTodo = [&] {
    palabras = 0;
    for (const std::string& turno : turnos) palabras += sirel::Palabras::trocear(turno).size();
  };
  // The three take turns round by round, so that a busy machine weighs on each alike.
  std::vector<double> tiempos[3];
  // Rounds -5 to -1 are discarded and 0 to 100 are kept: 101 samples, an odd number, so the median
  // is the real middle one, index 50.
  for (int ronda = -5; ronda < 101; ++ronda) {
    const auto t0 = bench::Reloj::now();
    limpiarTodo();
    const auto t1 = bench::Reloj::now();
    detectarTodo();
    const auto t2 = bench::Reloj::now();
    trocearTodo();
    const auto t3 = bench::Reloj::now();
    if (ronda < 0) continue;  // warming up
    tiempos[0].push_back(bench::ms(t1 - t0));
    tiempos[1].push_back(bench::ms(t2 - t1));
    tiempos[2].push_back(bench::ms(t3 - t2));
  }
  // Sorts the samples in place, so their round order is lost; it needs at least one sample.
  const auto mediana = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double limpiar = mediana(tiempos[0]);
  const double detectorMs = mediana(tiempos[1]);
  const double palabrasMs = mediana(tiempos[2]);
  std::size_t bytes = 0;
  for (const std::string& turno : turnos) bytes += turno.size();
  std::printf("prompt: %zu turns of %zu characters (%zu bytes, %zu words), %lld stretches taken out, %zu detector items\n",
              turnos.size(), kCaracteres, bytes, palabras, static_cast<long long>(quitados), datos);
  std::printf("cleaning the prompt:        %7.3f ms per prompt (target < 5 ms)\n", limpiar);
  std::printf("data detector alone:        %7.3f ms per prompt (reference)\n", detectorMs);
  std::printf("splitting into words:       %7.3f ms per prompt\n", palabrasMs);
  std::printf("ratio cleaning / detector:  %7.2f x\n", limpiar / detectorMs);
  std::printf("ratio cleaning / words:     %7.2f x\n", limpiar / palabrasMs);
  // One more cleaning, after the timing, to let a reader check the result by eye.
  std::printf("sample turn cleaned: %s\n", sirel::SinDatosPersonales::limpiar(turnos.front(), nombres).texto.c_str());
  // Fails when the last round took nothing out, since the timing would then mean little. Missing
  // the 5 ms target doesn't change the exit code.
  return quitados == 0 ? 1 : 0;
}
