#include "soporte/Crecimiento.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "soporte/DetectorFijo.h"
#include "soporte/TextosConDatos.h"

namespace pruebas {

namespace {

// The processor time this thread has used: what other processes do to the machine does not
// count, only what the work itself costs (and the caches it shares).
double segundosDeEsteHilo() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double razonDeTiempos(const std::function<void()>& pequeno, const std::function<void()>& grande, int veces) {
  double mejor = std::numeric_limits<double>::infinity();
  pequeno();  // warming up
  for (int ronda = 0; ronda < 3; ++ronda) {
    const double t0 = segundosDeEsteHilo();
    for (int i = 0; i < veces; ++i) pequeno();
    const double t1 = segundosDeEsteHilo();
    grande();
    const double t2 = segundosDeEsteHilo();
    const double p = (t1 - t0) / veces;
    const double g = t2 - t1;
    if (p > 0) mejor = std::min(mejor, g / p);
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
