// The forecast reader on a generated 10-day "complete" document of about 1 MB (hourly steps
// with every detail the service sends): the median time of one read into the model and its
// daily summaries, against the floor, one parse of the same bytes by the JSON library into its
// own document. Target: within 2 times the floor.
//
//   bench_tiempo [veces]   (default 40)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "Plataforma/json/Json.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Tiempo/LectorMET.h"

namespace {

using Reloj = std::chrono::steady_clock;
using Doc = nlohmann::json;
using plataforma::tiempo::Fecha;

// Indented like a pretty-printed reply, which brings ten hourly days to about 1 MB.
constexpr int kSangria = 8;

// documento picks from this list with an index drawn up to std::size - 1, so the list can grow or
// shrink without touching the draw.
const char* const kSimbolos[] = {"clearsky_day", "fair_night", "partlycloudy_day", "cloudy", "lightrain",
                                 "rainshowers_day", "heavyrain", "fog", "lightsnow", "rainandthunder"};

// Values with one decimal, as the service writes them.
double decima(double x) { return std::round(x * 10) / 10; }

// The generator comes by reference, so each call carries on the one sequence instead of repeating
// the same figures. Braced lists are evaluated left to right, which keeps the order of the draws
// fixed.
Doc detallesDePeriodo(std::mt19937& azar, bool seis) {
  std::uniform_real_distribution<double> mm0(0, 4), p0(0, 100), t0(-5, 30);
  auto mm = [&](std::mt19937& a) { return decima(mm0(a)); };
  auto p = [&](std::mt19937& a) { return decima(p0(a)); };
  auto t = [&](std::mt19937& a) { return decima(t0(a)); };
  Doc d = {{"precipitation_amount", mm(azar)},
           {"precipitation_amount_max", mm(azar)},
           {"precipitation_amount_min", mm(azar)},
           {"probability_of_precipitation", p(azar)},
           {"probability_of_thunder", p(azar)}};
  // Only the six-hour block carries a highest and lowest temperature; the one-hour block is asked
  // for with seis false and goes without them.
  if (seis) {
    d["air_temperature_max"] = t(azar);
    d["air_temperature_min"] = t(azar);
  }
  return d;
}

// Hourly steps for ten days: the shape of a "complete" reply, written as the service does.
std::string documento(Fecha desde) {
  // A fixed seed gives the same document on every run of one build, so figures from two runs can
  // be compared.
  std::mt19937 azar(20240115);
  std::uniform_real_distribution<double> t0(-5, 30), hum0(20, 100), presion0(980, 1040), dir0(0, 360), v0(0, 20),
      nube0(0, 100);
  auto t = [&](std::mt19937& a) { return decima(t0(a)); };
  auto hum = [&](std::mt19937& a) { return decima(hum0(a)); };
  auto presion = [&](std::mt19937& a) { return decima(presion0(a)); };
  auto dir = [&](std::mt19937& a) { return decima(dir0(a)); };
  auto v = [&](std::mt19937& a) { return decima(v0(a)); };
  auto nube = [&](std::mt19937& a) { return decima(nube0(a)); };
  std::uniform_int_distribution<std::size_t> simbolo(0, std::size(kSimbolos) - 1);
  Doc serie = Doc::array();
  for (int h = 0; h < 240; ++h) {
    // The wind is drawn before the rest because the gust and both percentiles are scaled from it:
    // 10.0 gives a gust of 16.0 and percentiles of 7.0 and 13.0.
    const double viento = v(azar);
    Doc instante = {{"air_pressure_at_sea_level", presion(azar)},
                    {"air_temperature", t(azar)},
                    {"air_temperature_percentile_10", t(azar)},
                    {"air_temperature_percentile_90", t(azar)},
                    {"cloud_area_fraction", nube(azar)},
                    {"cloud_area_fraction_high", nube(azar)},
                    {"cloud_area_fraction_low", nube(azar)},
                    {"cloud_area_fraction_medium", nube(azar)},
                    {"dew_point_temperature", t(azar)},
                    {"fog_area_fraction", nube(azar)},
                    {"relative_humidity", hum(azar)},
                    {"ultraviolet_index_clear_sky", decima(v(azar) / 3)},
                    {"wind_from_direction", dir(azar)},
                    {"wind_speed", viento},
                    {"wind_speed_of_gust", decima(viento * 1.6)},
                    {"wind_speed_percentile_10", decima(viento * 0.7)},
                    {"wind_speed_percentile_90", decima(viento * 1.3)}};
    // The doubled braces matter: the library turns a list into an object only when every element
    // is a pair that starts with a string. With single braces, "summary" would hold an array of
    // two strings instead of an object.
    Doc datos = {
        {"instant", {{"details", instante}}},
        {"next_12_hours", {{"summary", {{"symbol_code", kSimbolos[simbolo(azar)]}, {"symbol_confidence", "somewhat certain"}}},
                           {"details", {{"probability_of_precipitation", nube(azar)}}}}},
        {"next_1_hours", {{"summary", {{"symbol_code", kSimbolos[simbolo(azar)]}}}, {"details", detallesDePeriodo(azar, false)}}},
        {"next_6_hours", {{"summary", {{"symbol_code", kSimbolos[simbolo(azar)]}}}, {"details", detallesDePeriodo(azar, true)}}}};
    // Step h falls h hours after desde, so the 240 steps run from hour 0 to hour 239. datos is
    // built afresh in each turn and can be moved from.
    serie.push_back({{"time", plataforma::tiempo::fechaISO8601(desde.mas(3600.0 * h))}, {"data", std::move(datos)}});
  }
  Doc unidades = Doc::object();
  for (const char* u : {"air_pressure_at_sea_level", "air_temperature", "cloud_area_fraction", "precipitation_amount",
                        "relative_humidity", "wind_from_direction", "wind_speed"})
    unidades[u] = "unit";
  // The coordinates start with a number, so the library keeps them as an array, in the GeoJSON
  // order of longitude, latitude and altitude.
  const Doc d = {{"type", "Feature"},
                 {"geometry", {{"type", "Point"}, {"coordinates", {-3.7038, 40.4168, 657}}}},
                 {"properties",
                  {{"meta", {{"updated_at", plataforma::tiempo::fechaISO8601(desde)}, {"units", unidades}}},
                   {"timeseries", std::move(serie)}}}};
  return d.dump(kSangria);
}

// Takes the element at size / 2 once sorted: with 40 values that is the 21st, the upper of the two
// middle ones. veces must be at least 1, or there is nothing to index.
template <typename F>
double mediana(int veces, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < veces; ++i) {
    const auto inicio = Reloj::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max lifts that to 1, so the lists of times
  // below are never empty.
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const Fecha desde = plataforma::tiempo::fechaDesdeISO8601("2024-01-15T00:00:00Z").value();
  // 37,800 seconds, half past ten on the first day in UTC: the present falls between two hourly
  // steps, with eleven of them already begun.
  const Fecha ahora = desde.mas(10 * 3600 + 1800);
  const std::string texto = documento(desde);
  const plataforma::base::Bytes bytes(texto.begin(), texto.end());
  // The zone is fetched once here, so that getting hold of it is not part of the timed reads.
  const plataforma::tiempo::Zona& zona = sirel::zonaMadrid();

  std::size_t pasos = 0, horas = 0, dias = 0;
  // The tree is also destroyed inside the lambda, so the floor includes freeing it, just as the
  // reader's time includes freeing its model.
  const auto analizar = [&] {
    const Doc d = Doc::parse(bytes.begin(), bytes.end());
    pasos = d["properties"]["timeseries"].size();
  };
  const auto leerPrevision = [&] {
    const auto p = sirel::LectorMET::leer(bytes, ahora, zona);
    // A failed read could end early and pass for a fast one, so it stops the program instead of
    // giving a figure.
    if (!p) std::abort();
    horas = p->horas.size();
    dias = p->dias.size();
  };
  analizar();  // warm both up before timing
  leerPrevision();
  // Alternate the two so that neither gets a quieter stretch of the machine.
  std::vector<double> suelos, lecturas;
  for (int i = 0; i < veces; ++i) {
    // With one run mediana simply returns that run's time; the real median is taken below, over
    // all the rounds.
    suelos.push_back(mediana(1, analizar));
    lecturas.push_back(mediana(1, leerPrevision));
  }
  // Each list is sorted on its own, so the ratio printed is that of the two medians, not the
  // median of the ratios round by round.
  std::sort(suelos.begin(), suelos.end());
  std::sort(lecturas.begin(), lecturas.end());
  const double suelo = suelos[suelos.size() / 2];
  const double leer = lecturas[lecturas.size() / 2];

  std::printf("previsión de 10 días: %zu bytes, %zu pasos → %zu horas, %zu días (mediana de %d)\n", bytes.size(), pasos,
              horas, dias, veces);
  std::printf("  leer en el modelo %8.2f ms   solo analizar el JSON %8.2f ms   razón %.2f (objetivo <= 2)\n", leer, suelo,
              leer / suelo);
  return 0;
}
