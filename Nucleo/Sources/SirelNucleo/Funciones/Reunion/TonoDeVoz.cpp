#include "SirelNucleo/Funciones/Reunion/TonoDeVoz.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sirel::TonoDeVoz {

namespace {

constexpr double kTonoMaximo = 400;
constexpr double kTonoMinimo = 70;
constexpr float kSilencio = 0.005f;
constexpr float kSonoridad = 0.6f;
constexpr float kAceptacion = 0.9f;
constexpr double kVentana = 0.05;

// trunc(v) when it is finite and well inside a 64-bit integer.
std::optional<std::int64_t> entero(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 0x1p62) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

float normalizada(float a, float e1, float e2) {
  const float energia = e1 * e2;
  return energia > 0 ? a / std::sqrt(energia) : 0.0f;
}

// Four lanes of one SSE register (baseline x86-64); each lane's operations are the same IEEE
// single-precision ones as the scalar code's.
using Cuatro = float __attribute__((vector_size(16)));
constexpr std::size_t kCuatros = 4;
// Lags measured side by side in one pass; sixteen keep every accumulator in a register.
constexpr std::size_t kCarriles = 4 * kCuatros;

Cuatro cargar(const float* p) {
  Cuatro v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// c[j] = parecido(x, desde + j) for j < cuantos <= kCarriles, with cuadrados[i] = x[i]·x[i] and
// desde + kCarriles - 1 <= n. Lag desde + j pairs x[k] with x[k + desde + j] for k from 0 to
// n - 1 - desde - j, and each of its three sums adds its terms in that order, which is the order
// of i = k + lag: every lag is summed exactly as alone, only the lags are interleaved. All lags
// of the group share their first terms of e1, so it is summed once up to where they part.
void grupo(const float* x, const float* cuadrados, std::size_t n, std::size_t desde, std::size_t cuantos, float* c) {
  const std::size_t comunes = n - desde - (kCarriles - 1);  // the k every lane has
  const float* y = x + desde;
  const float* y2 = cuadrados + desde;
  // Named rather than in an array, so that they stay in registers at -O2.
  Cuatro a0{}, a1{}, a2{}, a3{}, f0{}, f1{}, f2{}, f3{};
  float e1 = 0;
  for (std::size_t k = 0; k < comunes; ++k) {
    const float xk = x[k];
    e1 += cuadrados[k];
    const float* p = y + k;
    const float* p2 = y2 + k;
    a0 += xk * cargar(p);
    a1 += xk * cargar(p + 4);
    a2 += xk * cargar(p + 8);
    a3 += xk * cargar(p + 12);
    f0 += cargar(p2);
    f1 += cargar(p2 + 4);
    f2 += cargar(p2 + 8);
    f3 += cargar(p2 + 12);
  }
  const Cuatro a[kCuatros] = {a0, a1, a2, a3};
  const Cuatro e2[kCuatros] = {f0, f1, f2, f3};
  // The shorter lags go on alone to their own ends.
  for (std::size_t j = 0; j < cuantos; ++j) {
    float aj = a[j / 4][j % 4], e1j = e1, e2j = e2[j / 4][j % 4];
    for (std::size_t k = comunes; k + desde + j < n; ++k) {
      aj += x[k] * y[k + j];
      e1j += cuadrados[k];
      e2j += y2[k + j];
    }
    c[j] = normalizada(aj, e1j, e2j);
  }
}

}  // namespace

float parecido(std::span<const float> x, std::size_t retraso) {
  float a = 0, e1 = 0, e2 = 0;
  for (std::size_t i = retraso; i < x.size(); ++i) {
    const float antes = x[i - retraso];
    a += antes * x[i];
    e1 += antes * antes;
    e2 += x[i] * x[i];
  }
  return normalizada(a, e1, e2);
}

std::vector<float> parecidos(std::span<const float> x, std::size_t desde, std::size_t hasta) {
  std::vector<float> c;
  if (hasta < desde) return c;
  c.resize(hasta - desde + 1);
  const std::size_t n = x.size();
  std::vector<float> cuadrados(n);
  for (std::size_t i = 0; i < n; ++i) cuadrados[i] = x[i] * x[i];
  std::size_t l = desde;
  // A whole group needs its longest lag within the samples.
  for (; l <= hasta && l <= n && n - l >= kCarriles - 1; l += kCarriles) {
    grupo(x.data(), cuadrados.data(), n, l, std::min(kCarriles, hasta - l + 1), &c[l - desde]);
  }
  for (; l <= hasta; ++l) c[l - desde] = parecido(x, l);
  return c;
}

double afinar(std::span<const float> c, std::int64_t k) {
  if (k <= 0 || k >= static_cast<std::int64_t>(c.size()) - 1) return 0;
  const double p = c[k - 1], q = c[k], r = c[k + 1];
  const double den = p - 2 * q + r;
  if (den == 0) return 0;
  return std::max(std::min(0.5 * (p - r) / den, 0.5), -0.5);
}

std::optional<double> medir(std::span<const float> muestras, double frecuencia) {
  const std::size_t n = muestras.size();
  if (n == 0) return std::nullopt;
  float suma = 0;
  for (float m : muestras) suma += m;
  const float media = suma / static_cast<float>(n);
  std::vector<float> x(n);
  float cuadrados = 0;
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = muestras[i] - media;
    cuadrados += x[i] * x[i];
  }
  const float rms = std::sqrt(cuadrados / static_cast<float>(n));
  if (!(rms >= kSilencio)) return std::nullopt;

  const auto corto = entero(frecuencia / kTonoMaximo);
  const auto largoPorTono = entero(frecuencia / kTonoMinimo);
  if (!corto || !largoPorTono) return std::nullopt;
  const std::int64_t largo = std::min(static_cast<std::int64_t>(n / 2), *largoPorTono);
  if (*corto >= largo) return std::nullopt;  // also every rate not above 0

  const std::vector<float> c = parecidos(x, static_cast<std::size_t>(*corto), static_cast<std::size_t>(largo));
  const float mejor = *std::max_element(c.begin(), c.end());
  if (!(mejor >= kSonoridad)) return std::nullopt;

  const float umbral = kAceptacion * mejor;
  const std::size_t ultimo = c.size() - 1;
  for (std::size_t k = 0; k <= ultimo; ++k) {
    if (c[k] >= umbral && (k == 0 || c[k] >= c[k - 1]) && (k == ultimo || c[k] >= c[k + 1])) {
      const double desfase = afinar(c, static_cast<std::int64_t>(k));
      const double periodo = static_cast<double>(*corto + static_cast<std::int64_t>(k)) + desfase;
      // Below 400 samples per second the range starts at lag 0, which always correlates fully
      // and has no frequency.
      if (!(periodo > 0)) return std::nullopt;
      return frecuencia / periodo;
    }
  }
  return std::nullopt;
}

std::optional<double> deTramo(std::span<const float> muestras, double frecuencia, double desde, double hasta,
                              std::int64_t ventanas) {
  const auto ventana = entero(kVentana * frecuencia);
  const auto inicio = entero(desde * frecuencia);
  const auto final = entero(hasta * frecuencia);
  // A window of no samples measures nothing anyway.
  if (!ventana || !inicio || !final || *ventana <= 0) return std::nullopt;
  const std::int64_t win = *ventana;
  const std::int64_t primero = std::max<std::int64_t>(0, *inicio);
  const std::int64_t ultimo = std::min(static_cast<std::int64_t>(muestras.size()), *final);
  const std::int64_t largo = ultimo - primero;
  if (largo < win || ventanas < 1) return std::nullopt;
  const std::int64_t paso = std::max<std::int64_t>((largo - win) / std::max<std::int64_t>(ventanas - 1, 1), 1);

  std::vector<double> tonos;
  std::int64_t tomadas = 0;
  for (std::int64_t comienzo = primero; comienzo <= ultimo - win && tomadas < ventanas; comienzo += paso, ++tomadas) {
    if (auto tono = medir(muestras.subspan(static_cast<std::size_t>(comienzo), static_cast<std::size_t>(win)), frecuencia)) {
      tonos.push_back(*tono);
    }
  }
  std::sort(tonos.begin(), tonos.end());
  const std::int64_t esperadas = std::min((largo - win) / paso + 1, ventanas);
  const auto halladas = static_cast<std::int64_t>(tonos.size());
  if (halladas == 0 || 4 * halladas < esperadas) return std::nullopt;
  return tonos[tonos.size() / 2];
}

std::vector<std::optional<std::int64_t>> agrupar(const std::vector<std::optional<double>>& tonos, double semitonos) {
  struct Voz {
    double suma;
    double cuenta;
  };
  std::vector<Voz> voces;
  std::vector<std::optional<std::int64_t>> salida;
  salida.reserve(tonos.size());
  for (const auto& tono : tonos) {
    if (!tono || !(*tono > 0)) {
      salida.emplace_back();
      continue;
    }
    const double s = 12 * std::log2(*tono);
    if (!voces.empty()) {
      std::size_t cerca = 0;
      double distancia = std::fabs(voces[0].suma / voces[0].cuenta - s);
      for (std::size_t v = 1; v < voces.size(); ++v) {
        const double d = std::fabs(voces[v].suma / voces[v].cuenta - s);
        if (d < distancia) {
          cerca = v;
          distancia = d;
        }
      }
      if (distancia < semitonos) {
        voces[cerca].suma += s;
        voces[cerca].cuenta += 1;
        salida.emplace_back(static_cast<std::int64_t>(cerca) + 1);
        continue;
      }
    }
    voces.push_back({s, 1});
    salida.emplace_back(static_cast<std::int64_t>(voces.size()));
  }
  return salida;
}

}  // namespace sirel::TonoDeVoz
