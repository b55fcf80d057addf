// Figures of the search over 10,000 notes of 1 to 3 kB (a fifth with an improved text and a
// translation) and 100 notebooks of 5 sections:
// - BuscadorUnico::buscar over the notes and folders sources for a common word, two rare words,
//   "ma" and a word found nowhere, against the floor: a plain std::string_view::find of each
//   query word in the same texts already in comparison form (target: within 3 times). The
//   sources are built once, as the application keeps them while its lists do not change; the
//   first search, which makes their forms, is shown apart.
// - BuscadorDeNotas::buscar with questions of 3 to 6 terms, against Palabras::trocear of every
//   note's searchable text alone (target: within 2 times).
// - The whole search with every source (TodasLasFuentes.cpp): the same queries, "visado japon"
//   and "enchufe" over the notes and notebooks and a full trip, median and 95th percentile
//   against the same floor (target: within 3.5 times), and the share of the ten sources other
//   than the notes (target: under a tenth).
//
//   bench_buscar [rondas]   (default 15)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "SirelNucleo/Buscar/BuscadorUnico.h"
#include "SirelNucleo/Buscar/ProveedorDeNotas.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Preguntar/BuscadorDeNotas.h"
#include "SirelNucleo/Funciones/Preguntar/Terminos.h"
#include "TodasLasFuentes.h"
#include "comun/Medir.h"

namespace {

using namespace sirel;
using bench::Reloj;
namespace tx = plataforma::texto;

const char* const kPalabras[] = {
    "mañana",  "reunión",     "proyecto",  "cliente", "presupuesto", "viaje",   "Madrid",  "Cádiz",      "llamar",
    "correo",  "revisar",     "documento", "equipo",  "semana",      "después", "antes",   "importante", "también",
    "porque",  "información", "de",        "la",      "que",         "el",      "en",      "y",          "a",
    "los",     "se",          "del",       "las",     "un",          "por",     "con",     "no",         "una",
    "su",      "para",        "es",        "al",      "lo",          "como",    "más",     "pero",       "sus",
    "le",      "ya",          "o",         "este",    "sí",          "entre",   "cuando",  "muy",        "sin",
    "sobre",   "me",          "hasta",     "hay",     "donde",       "quien",   "desde",   "todo",       "nos",
    "durante", "estado",      "todos",     "uno",     "les",         "ni",      "contra",  "otros",      "ese",
    "eso",     "ante",        "ellos",     "e",       "esto",        "mí",      "algunos", "qué",        "unos",
    "yo",      "otro",        "otras",     "otra",    "él",          "tanto",   "esa",     "estos",      "mucho",
    "quienes", "nada",        "muchos",    "cual",    "poco",        "ella",    "estar",   "estas",      "algunas",
    "algo",    "nosotros",    "hotel",     "vuelo",   "tren",        "playa",   "museo",   "comida",     "cena",
    "médico",  "farmacia",    "llaves",    "coche",   "casa",        "oficina", "niños",
};

std::string texto(std::mt19937& azar, std::size_t bytes) {
  std::uniform_int_distribution<std::size_t> cual(0, std::size(kPalabras) - 1);
  std::string t;
  int enFrase = 0;
  while (t.size() < bytes) {
    std::string p = kPalabras[cual(azar)];
    if (enFrase == 0) p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    t += p;
    if (++enFrase > 8 + static_cast<int>(azar() % 10)) {
      t += azar() % 5 == 0 ? ".\n" : ". ";
      enFrase = 0;
    } else {
      t += azar() % 7 == 0 ? ", " : " ";
    }
  }
  return t;
}

plataforma::base::Uuid uuid(std::mt19937& azar) {
  plataforma::base::Uuid u;
  for (auto& b : u.bytes) b = static_cast<std::uint8_t>(azar());
  return u;
}

struct Datos {
  std::vector<Nota> notas;
  std::vector<Libreta> libretas;
};

Datos datos() {
  std::mt19937 azar(44);
  Datos d;
  const plataforma::tiempo::Fecha hoy = plataforma::tiempo::Fecha::desdeUnix(1767225600);
  for (int i = 0; i < 10000; ++i) {
    Nota n;
    n.id = uuid(azar);
    n.fecha = hoy.mas(-86400.0 * static_cast<double>(azar() % 700));
    n.texto = texto(azar, 1000 + azar() % 2000);
    if (i % 5 == 0) {
      n.mejorado = texto(azar, 1000 + azar() % 2000);
      n.traduccion = texto(azar, 1000 + azar() % 1000);
    }
    if (i % 3 == 0) n.titulo = texto(azar, 20 + azar() % 30);
    // Two rare words, in a handful of notes each, far into the text.
    if (i % 997 == 0) n.texto += " zarzaparrilla";
    if (i % 1499 == 0) n.texto += " Quetzal";
    d.notas.push_back(std::move(n));
  }
  for (int i = 0; i < 100; ++i) {
    Libreta l{uuid(azar), texto(azar, 12), "azul", {}};
    for (int s = 0; s < 5; ++s) l.secciones.push_back({uuid(azar), texto(azar, 10)});
    d.libretas.push_back(std::move(l));
  }
  return d;
}

// The texts the sources compare, in comparison form: each note's shown title and its other
// texts, each notebook's and section's name.
std::vector<std::string> formas(const Datos& d) {
  std::vector<std::string> f;
  for (const Nota& n : d.notas) {
    const std::string& cuerpo = n.mejorado ? *n.mejorado : n.texto;
    std::string junto = tx::formaDeComparacion(n.titulo ? *n.titulo : tx::primerosCaracteres(cuerpo, 60));
    junto += ' ' + tx::formaDeComparacion(n.texto);
    if (n.mejorado) junto += ' ' + tx::formaDeComparacion(*n.mejorado);
    if (n.traduccion) junto += ' ' + tx::formaDeComparacion(*n.traduccion);
    f.push_back(std::move(junto));
  }
  for (const Libreta& l : d.libretas) {
    f.push_back(tx::formaDeComparacion(l.nombre));
    for (const Seccion& s : l.secciones) f.push_back(tx::formaDeComparacion(s.nombre));
  }
  return f;
}

volatile std::size_t sumidero = 0;

}  // namespace

int main(int argc, char** argv) {
  const int rondas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const Datos d = datos();
  std::size_t bytes = 0;
  for (const Nota& n : d.notas) bytes += n.texto.size() + (n.mejorado ? n.mejorado->size() + n.traduccion->size() : 0);
  std::printf("%zu notes (%.1f MB of text), %zu notebooks of 5 sections; median of %d runs\n\n", d.notas.size(),
              static_cast<double>(bytes) / 1e6, d.libretas.size(), rondas);

  std::vector<std::unique_ptr<ProveedorDeBusqueda>> fuentes;
  fuentes.push_back(std::make_unique<ProveedorDeNotas>(d.notas));
  fuentes.push_back(std::make_unique<ProveedorDeCarpetas>(d.libretas));
  const auto t0 = Reloj::now();
  (void)BuscadorUnico::buscar("proyecto", fuentes);
  std::printf("first search (makes the sources' forms): %.1f ms\n\n", bench::ms(Reloj::now() - t0));

  const std::vector<std::string> textos = formas(d);
  std::printf("BuscadorUnico::buscar               ms    floor ms   ratio  (target <= 3)  hits kept\n");
  for (const char* q : {"proyecto", "zarzaparrilla quetzal", "ma", "xilofonista"}) {
    const ConsultaDeBusqueda consulta(q);
    std::size_t hits = 0;
    const double nuestro = bench::mediana(
        rondas,
        [&] {
          const auto grupos = BuscadorUnico::buscar(q, fuentes);
          hits = 0;
          for (const auto& g : grupos) hits += g.resultados.size();
        },
        2);
    const double suelo = bench::mediana(
        rondas,
        [&] {
          std::size_t n = 0;
          for (const std::string& t : textos) {
            bool todas = true;
            for (const std::string& p : consulta.palabras())
              if (std::string_view(t).find(p) == std::string_view::npos) {
                todas = false;
                break;
              }
            n += todas;
          }
          sumidero = sumidero + n;
        },
        2);
    std::printf("  %-28s %8.2f  %8.2f  %6.2f                 %zu\n", q, nuestro, suelo, nuestro / suelo, hits);
  }
  bench::buscar::todasLasFuentes(rondas, d.notas, d.libretas, textos,
                                 {"proyecto", "zarzaparrilla quetzal", "ma", "xilofonista", "visado japon", "enchufe"});

  std::vector<std::string> buscables;
  for (const Nota& n : d.notas) buscables.push_back(BuscadorDeNotas::textoDe(n));
  const double trocear = bench::mediana(
      rondas,
      [&] {
        std::size_t n = 0;
        for (const std::string& t : buscables) n += Palabras::trocear(t).size();
        sumidero = sumidero + n;
      },
      1);
  const plataforma::tiempo::Fecha ahora = plataforma::tiempo::Fecha::desdeUnix(1767225600);
  std::printf("\nBuscadorDeNotas::buscar (10 kept)  ms  trocear ms   ratio  (target <= 2)  terms\n");
  for (const char* pregunta :
       {"¿Qué pasó en la reunión del equipo esta semana?",
        "¿Qué dijo el cliente sobre el presupuesto del proyecto en Madrid?",
        "llamar cliente, revisar documento importante del viaje", "zarzaparrilla quetzal xilofonista"}) {
    const double nuestro = bench::mediana(
        rondas, [&] { sumidero = sumidero + BuscadorDeNotas::buscar(pregunta, d.notas, ahora, 10).size(); }, 1);
    std::printf("  %-33.33s %6.2f  %9.2f  %6.2f                 %zu\n", pregunta, nuestro, trocear, nuestro / trocear,
                Terminos::de(pregunta).size());
  }
  return 0;
}
