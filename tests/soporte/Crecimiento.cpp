#include "soporte/Crecimiento.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "soporte/DetectorFijo.h"
#include "soporte/TextosConDatos.h"

namespace pruebas {

double razonDeTiempos(const std::function<void()>& pequeno, const std::function<void()>& grande, int veces) {
  using Reloj = std::chrono::steady_clock;
  double mejor = std::numeric_limits<double>::infinity();
  pequeno();  // warming up
  for (int ronda = 0; ronda < 3; ++ronda) {
    const auto t0 = Reloj::now();
    for (int i = 0; i < veces; ++i) pequeno();
    const auto t1 = Reloj::now();
    grande();
    const auto t2 = Reloj::now();
    const std::chrono::duration<double> p = (t1 - t0) / veces;
    const std::chrono::duration<double> g = t2 - t1;
    if (p.count() > 0) mejor = std::min(mejor, g / p);
  }
  return mejor;
}

double razonEnTextosConDatos(
    const std::function<void(const std::string&, const plataforma::detector::DetectorDeDatos&)>& f,
    std::string (*hacer)(std::size_t)) {
  const plataforma::detector::DetectorDelSistema sistema(instanteDeLosDatos(), *plataforma::tiempo::Zona::conId("Europe/Madrid"));
  const std::string pequeno = hacer(8 * 1024);
  const std::string grande = hacer(16 * 8 * 1024);
  const DetectorFijo dePequeno(sistema.buscar(pequeno));
  const DetectorFijo deGrande(sistema.buscar(grande));
  return razonDeTiempos([&] { f(pequeno, dePequeno); }, [&] { f(grande, deGrande); }, 16);
}

}  // namespace pruebas
