/*
 * Checks locale-aware ordering from several sides: a table of pairs with known results, whole
 * lists sorted by ordenar and ordenEstable, and random names sorted next to std::stable_sort. The
 * pair table ties comparar to clave, and the random test ties menor to ordenar, so a change to one
 * that leaves its partner behind shows up as a mismatch. The last test sorts one list in four
 * threads through copies of a shared comparator.
 */
#include "Plataforma/texto/Comparador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace plataforma::texto;

// The strength says how fine a difference counts: base letters at primaria, accents too at
// secundaria, case as well at terciaria. The flag makes runs of digits compare by value.
constexpr OpcionesDeOrden kTerciaria{Fuerza::terciaria, false};
constexpr OpcionesDeOrden kSecundaria{Fuerza::secundaria, false};
constexpr OpcionesDeOrden kPrimaria{Fuerza::primaria, false};
constexpr OpcionesDeOrden kNumerica{Fuerza::terciaria, true};

// Reduces a result to -1, 0 or 1, because std::string::compare, used on the keys, promises only a
// sign: 5 gives 1 - 0 = 1 and -3 gives 0 - 1 = -1.
int signo(int c) { return (c > 0) - (c < 0); }

TEST(Comparador, PairsInSpanishAndEnglish) {
  struct Caso {
    const char* que;
    const char* locale;
    OpcionesDeOrden opciones;
    std::string a, b;
    int esperado;
  };
  // In Spanish every n sorts before ñ, so "nz" < "ña"; in English ñ is an n with an accent, and z
  // against a decides first. "Avila" against "ávila" differs in case and accent at once: case
  // alone would put the capital last, but the accent is weighed earlier and gives -1.
  const std::vector<Caso> casos = {
      {"n with tilde is its own letter in Spanish", "es_ES", kTerciaria, "nz", "\u00F1a", -1},
      {"and an accented n in English", "en_US", kTerciaria, "nz", "\u00F1a", 1},
      {"ch is c then h in modern Spanish", "es_ES", kTerciaria, "ch", "cz", -1},
      {"small letters before capitals", "es_ES", kTerciaria, "viaje", "Viaje", -1},
      {"the same in English", "en_US", kTerciaria, "viaje", "Viaje", -1},
      {"case ignored at secondary strength", "es_ES", kSecundaria, "viaje", "VIAJE", 0},
      {"accents still count at secondary", "es_ES", kSecundaria, "avila", "\u00C1vila", -1},
      {"an accent outweighs case", "es_ES", kTerciaria, "Avila", "\u00E1vila", -1},
      {"accents ignored at primary strength", "es_ES", kPrimaria, "cafe", "CAF\u00C9", 0},
      {"digits as text by default", "es_ES", kTerciaria, "Viaje 10", "Viaje 2", -1},
      {"digits by value when numeric", "es_ES", kNumerica, "Viaje 2", "Viaje 10", -1},
      {"leading zeros do not count when numeric", "es_ES", OpcionesDeOrden{Fuerza::secundaria, true}, "Viaje 007",
       "Viaje 7", 0},
      {"precomposed and decomposed are one text", "es_ES", kTerciaria, "Le\u00F3n", "Leo\u0301n", 0},
      {"a language tag names the locale too", "es-ES", kTerciaria, "nz", "\u00F1a", -1},
      {"a locale without data orders as the root", "zz_ZZ", kTerciaria, "nz", "\u00F1a", 1},
      {"ill-formed bytes compare as U+FFFD", "es_ES", kTerciaria, "a\xFF", "a\uFFFD", 0},
  };
  for (const Caso& c : casos) {
    const Comparador comparador(c.locale, c.opciones);
    EXPECT_EQ(signo(comparador.comparar(c.a, c.b)), c.esperado) << c.que;
    // The swapped call must give the opposite sign, and for pairs expected to be equal, 0 in both
    // directions. A comparison that breaks this can't be used for sorting.
    EXPECT_EQ(signo(comparador.comparar(c.b, c.a)), -c.esperado) << c.que;
    // Keys order exactly as the comparison does.
    EXPECT_EQ(signo(comparador.clave(c.a).compare(comparador.clave(c.b))), c.esperado) << c.que;
  }
}

TEST(Comparador, StableSortOfNamesWithAccentsCaseAndNumbers) {
  const std::vector<std::string> guardados = {"Viaje 10", "viaje 2", "\u00C1lava", "alava",  "Zaragoza", "Viaje 2",
                                              "\u00D1and\u00FA", "N\u00E1poles", "Oviedo", "Alava",  "nz"};
  {  // Folders of a journal: every difference counts, numbers by value, small letters first.
    std::vector<std::string> nombres = guardados;
    Comparador("es_ES", kNumerica).ordenar(nombres);
    EXPECT_EQ(nombres, (std::vector<std::string>{"alava", "Alava", "\u00C1lava", "N\u00E1poles", "nz",
                                                 "\u00D1and\u00FA", "Oviedo", "viaje 2", "Viaje 2", "Viaje 10",
                                                 "Zaragoza"}));
  }
  {  // Case ignored: names equal but for case keep their stored order.
    std::vector<std::string> nombres = guardados;
    Comparador("es_ES", OpcionesDeOrden{Fuerza::secundaria, true}).ordenar(nombres);
    EXPECT_EQ(nombres, (std::vector<std::string>{"alava", "Alava", "\u00C1lava", "N\u00E1poles", "nz",
                                                 "\u00D1and\u00FA", "Oviedo", "viaje 2", "Viaje 2", "Viaje 10",
                                                 "Zaragoza"}));
    // The stored order already has "alava" before "Alava" and "viaje 2" before "Viaje 2", so the
    // list above looks the same as at tertiary strength. Reversed input tells the two apart: the
    // capitals now come first and must stay first among their equals.
    std::vector<std::string> alReves(guardados.rbegin(), guardados.rend());
    Comparador("es_ES", OpcionesDeOrden{Fuerza::secundaria, true}).ordenar(alReves);
    EXPECT_EQ(alReves, (std::vector<std::string>{"Alava", "alava", "\u00C1lava", "N\u00E1poles", "nz",
                                                 "\u00D1and\u00FA", "Oviedo", "Viaje 2", "viaje 2", "Viaje 10",
                                                 "Zaragoza"}));
  }
  {  // Records sorted by a field, moved and not copied; the positions say the same order.
    // The unique_ptr makes the record move-only, so this test would not even compile if ordenar
    // copied records.
    struct Registro {
      std::string nombre;
      std::unique_ptr<int> orden;
    };
    std::vector<Registro> registros;
    // orden remembers the position each name had in guardados, to be checked after the sort.
    for (std::size_t i = 0; i < guardados.size(); ++i) registros.push_back({guardados[i], std::make_unique<int>(i)});
    const Comparador comparador("es_ES", OpcionesDeOrden{Fuerza::secundaria, true});
    // The explicit return type keeps this a reference to the field; without it the lambda would
    // return a new string on each call.
    comparador.ordenar(registros, [](const Registro& r) -> const std::string& { return r.nombre; });
    // The views point into guardados, not into registros, whose strings move about during the
    // sort.
    std::vector<std::string_view> vistas(guardados.begin(), guardados.end());
    const std::vector<std::size_t> orden = comparador.ordenEstable(vistas);
    // Must hold before the loop, which indexes registros by positions of orden.
    ASSERT_EQ(orden.size(), registros.size());
    // orden[i] is the input position of the name that comes i-th: here it starts 3, 9, 2 for
    // "alava", "Alava" and "Álava".
    for (std::size_t i = 0; i < orden.size(); ++i) EXPECT_EQ(*registros[i].orden, static_cast<int>(orden[i]));
  }
}

// Keys and the stable sort agree with a plain stable sort over comparar() on random names.
TEST(Comparador, SortByKeysAgreesWithComparisons) {
  // Few pieces, many of them alike but for case or accent, so that the weaker strengths meet many
  // equal names and stability is really put to work.
  const std::vector<std::string> piezas = {"a", "A", "\u00E1", "\u00C1", "e", "\u00E9", "n", "\u00F1", "\u00D1",
                                           "o", "z", " ", "-", "1", "2", "10", "09", "\u00DF", "ss", "\xFF"};
  // A fixed seed and plain remainders give the same names in every run; the standard distributions
  // may differ between libraries.
  std::mt19937 azar(25);
  for (const OpcionesDeOrden opciones : {kTerciaria, kSecundaria, kPrimaria, kNumerica}) {
    for (const char* locale : {"es_ES", "en_US"}) {
      std::vector<std::string> nombres;
      for (int i = 0; i < 400; ++i) {
        std::string n;
        // One to five pieces, so no name is empty.
        const int largo = 1 + static_cast<int>(azar() % 5);
        for (int j = 0; j < largo; ++j) n += piezas[azar() % piezas.size()];
        nombres.push_back(n);
      }
      const Comparador comparador(locale, opciones);
      std::vector<std::string> esperado = nombres;
      std::stable_sort(esperado.begin(), esperado.end(),
                       [&](const std::string& a, const std::string& b) { return comparador.menor(a, b); });
      comparador.ordenar(nombres);
      // The strings themselves are compared, so two names that are equal at this strength but come
      // out swapped make the test fail.
      EXPECT_EQ(nombres, esperado) << locale << " strength " << static_cast<int>(opciones.fuerza);
    }
  }
}

TEST(Comparador, SharedBetweenThreads) {
  std::vector<std::string> nombres;
  // 7919 shares no factor with 1000, so each number from 0 to 999 turns up twice, at i and i +
  // 1000. Some of those pairs differ in case, such as "viaje 0" at i = 0 and "Viaje 0" at i =
  // 1000.
  for (int i = 0; i < 2000; ++i) nombres.push_back((i % 3 ? "Viaje " : "viaje ") + std::to_string((i * 7919) % 1000));
  // The expected order comes from this same comparator, so the test does not depend on the locale
  // the process runs in.
  const Comparador comparador = Comparador::delLocaleActual(kNumerica);
  std::vector<std::string> esperado = nombres;
  comparador.ordenar(esperado);
  std::vector<std::vector<std::string>> resultados(4, nombres);
  std::vector<std::thread> hilos;
  // The copy is made inside the thread, so copying the shared comparator and sorting with it both
  // happen concurrently. Each thread writes only its own list, and resultados is not resized
  // meanwhile, so the references hold.
  for (auto& r : resultados) hilos.emplace_back([&comparador, &r] { Comparador(comparador).ordenar(r); });
  for (auto& h : hilos) h.join();
  for (const auto& r : resultados) EXPECT_EQ(r, esperado);
}

}  // namespace
