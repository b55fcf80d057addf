// Built with -ffp-contract=off: every product and sum rounds on its own, in the order written,
// so the answers do not move with the compiler's choice of fused multiply-adds.
#include "SirelNucleo/Viaje/Fronteras.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "SirelNucleo/Viaje/Recursos.h"

namespace sirel {

namespace {

constexpr std::uint32_t kPuntosPorTramo = 16;
constexpr double kInfinito = std::numeric_limits<double>::infinity();
// Far more than the rounding of a distance computed from degrees: a box this much nearer than
// the cut still gets its segments measured.
constexpr double kHolgura = 1e-9;

}  // namespace

void comprobarLeido(const Fronteras::Fichero& fichero) {
  for (const auto& [codigo, anillos] : fichero.paises) {
    for (const Fronteras::Anillo& anillo : anillos) {
      for (const Fronteras::Punto& punto : anillo) {
        if (punto.size() < 2) {
          throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido,
                                            "un punto de \"" + codigo + "\" con menos de dos números");
        }
      }
    }
  }
}

Fronteras::Fichero Fronteras::Fichero::decodificar(std::string_view bytes) {
  // The plain tree: the file holds no exact decimals whose digits would need keeping.
  return plataforma::json::traducirFallos(
      [&] { return plataforma::json::leer<Fichero>(plataforma::json::analizar(bytes)); });
}

Fronteras::Tabla::Tabla(Fichero fichero) {
  paises_.reserve(fichero.paises.size());
  indices_.reserve(fichero.paises.size());
  // std::map keeps its keys in byte order.
  for (auto& [codigo, anillos] : fichero.paises) {
    Anillos pais{codigo, std::move(anillos), {}};
    Indice indice;
    std::size_t puntos = 0;
    for (const Anillo& anillo : pais.anillos) puntos += anillo.size();
    indice.x.reserve(puntos);
    indice.y.reserve(puntos);
    bool vacio = true;
    for (const Anillo& anillo : pais.anillos) {
      for (const Punto& p : anillo) {
        if (vacio) {
          pais.caja = {p[0], p[0], p[1], p[1]};
          vacio = false;
        }
        pais.caja.minLon = std::min(pais.caja.minLon, p[0]);
        pais.caja.maxLon = std::max(pais.caja.maxLon, p[0]);
        pais.caja.minLat = std::min(pais.caja.minLat, p[1]);
        pais.caja.maxLat = std::max(pais.caja.maxLat, p[1]);
      }
      if (anillo.empty()) continue;
      AnilloPlano plano;
      plano.inicio = static_cast<std::uint32_t>(indice.x.size());
      plano.puntos = static_cast<std::uint32_t>(anillo.size());
      plano.primerTramo = static_cast<std::uint32_t>(indice.tramos.size());
      plano.minLat = plano.maxLat = anillo.front()[1];
      for (const Punto& p : anillo) {
        indice.x.push_back(p[0]);
        indice.y.push_back(p[1]);
        plano.minLat = std::min(plano.minLat, p[1]);
        plano.maxLat = std::max(plano.maxLat, p[1]);
      }
      // Consecutive runs share their end point, so every edge between neighbours lies in one.
      for (std::uint32_t desde = 0; desde + 1 < plano.puntos; desde += kPuntosPorTramo) {
        Tramo t;
        t.desde = plano.inicio + desde;
        t.hasta = plano.inicio + std::min(desde + kPuntosPorTramo, plano.puntos - 1);
        t.minLon = t.maxLon = indice.x[t.desde];
        t.minLat = t.maxLat = indice.y[t.desde];
        for (std::uint32_t i = t.desde; i <= t.hasta; ++i) {
          t.minLon = std::min(t.minLon, indice.x[i]);
          t.maxLon = std::max(t.maxLon, indice.x[i]);
          t.minLat = std::min(t.minLat, indice.y[i]);
          t.maxLat = std::max(t.maxLat, indice.y[i]);
        }
        indice.tramos.push_back(t);
      }
      plano.tramos = static_cast<std::uint32_t>(indice.tramos.size()) - plano.primerTramo;
      indice.anillos.push_back(plano);
    }
    paises_.push_back(std::move(pais));
    indices_.push_back(std::move(indice));
  }
}

namespace {

// Whether the edge from (xPrevio, yPrevio) to (xActual, yActual) crosses the ray going east
// from (x, y).
inline bool cruza(double x, double y, double xPrevio, double yPrevio, double xActual, double yActual) {
  if ((yPrevio > y) == (yActual > y)) return false;
  return x < ((y - yActual) * (xPrevio - xActual)) / (yPrevio - yActual) + xActual;
}

// From P to the segment A–B, every coordinate already in the scaled plane.
inline double aSegmento(double px, double py, double ax, double ay, double bx, double by) {
  const double sx = bx - ax;
  const double sy = by - ay;
  const double s2 = sx * sx + sy * sy;
  double nx = ax;
  double ny = ay;
  // A segment too short for its squared length to be told from zero measures to its start.
  if (s2 != 0) {
    double t = ((px - ax) * sx + (py - ay) * sy) / s2;
    if (t < 0) {
      t = 0;
    } else if (t >= 1) {
      t = 1;
    }
    nx = ax + t * sx;
    ny = ay + t * sy;
  }
  return std::hypot(px - nx, py - ny);
}

}  // namespace

bool Fronteras::Tabla::dentro(const Indice& indice, double longitud, double latitud) const {
  bool impar = false;
  const double* x = indice.x.data();
  const double* y = indice.y.data();
  for (const AnilloPlano& anillo : indice.anillos) {
    // An edge crosses only between a point above the latitude and one at or below it.
    if (!(anillo.maxLat > latitud && anillo.minLat <= latitud)) continue;
    const std::uint32_t ultimo = anillo.inicio + anillo.puntos - 1;
    if (cruza(longitud, latitud, x[ultimo], y[ultimo], x[anillo.inicio], y[anillo.inicio])) impar = !impar;
    for (std::uint32_t k = 0; k < anillo.tramos; ++k) {
      const Tramo& t = indice.tramos[anillo.primerTramo + k];
      if (!(t.maxLat > latitud && t.minLat <= latitud)) continue;
      for (std::uint32_t i = t.desde + 1; i <= t.hasta; ++i) {
        if (cruza(longitud, latitud, x[i - 1], y[i - 1], x[i], y[i])) impar = !impar;
      }
    }
  }
  return impar;
}

double Fronteras::Tabla::distancia(const Indice& indice, double px, double py, double c, double cota) const {
  double mejor = kInfinito;
  const double* x = indice.x.data();
  const double* y = indice.y.data();
  for (const Tramo& t : indice.tramos) {
    const double limite = std::min(mejor, cota);
    // How far the box lies, in the same plane: no segment inside it is nearer.
    const double minX = t.minLon * c;
    const double maxX = t.maxLon * c;
    const double dx = px < minX ? minX - px : (px > maxX ? px - maxX : 0.0);
    const double dy = py < t.minLat ? t.minLat - py : (py > t.maxLat ? py - t.maxLat : 0.0);
    if (std::hypot(dx, dy) - kHolgura > limite) continue;
    for (std::uint32_t i = t.desde; i < t.hasta; ++i) {
      const double d = aSegmento(px, py, x[i] * c, y[i], x[i + 1] * c, y[i + 1]);
      if (d < mejor) mejor = d;
    }
  }
  return mejor;
}

std::optional<std::string> Fronteras::Tabla::pais(const Coordenadas& en) const {
  if (!en.validas()) return std::nullopt;
  const double latitud = en.latitud;
  const double longitud = en.longitud;

  std::vector<std::size_t> candidatos;
  for (std::size_t i = 0; i < paises_.size(); ++i) {
    const Caja& caja = paises_[i].caja;
    if (longitud >= caja.minLon - kMargenDeLongitud && longitud <= caja.maxLon + kMargenDeLongitud &&
        latitud >= caja.minLat - kMargenDeLatitud && latitud <= caja.maxLat + kMargenDeLatitud) {
      candidatos.push_back(i);
    }
  }
  if (candidatos.empty()) return std::nullopt;

  for (std::size_t i : candidatos) {
    if (dentro(indices_[i], longitud, latitud)) return paises_[i].codigo;
  }

  const double c = std::cos(std::numbers::pi * latitud / 180);
  const double px = longitud * c;
  std::optional<std::size_t> elegido;
  double mejor = kInfinito;
  for (std::size_t i : candidatos) {
    // Only a distance within the limit, and below the best so far, can change the answer.
    const double d = distancia(indices_[i], px, latitud, c, elegido ? mejor : kLimiteDelBorde);
    if (elegido ? d < mejor : d <= kLimiteDelBorde) {
      elegido = i;
      mejor = d;
    }
  }
  if (!elegido) return std::nullopt;
  return paises_[*elegido].codigo;
}

const Fronteras::Tabla& Fronteras::tabla() {
  static const Tabla t =
      recursos::cargar("fronteras", [](std::string_view bytes) { return Tabla(Fichero::decodificar(bytes)); });
  return t;
}

}  // namespace sirel
