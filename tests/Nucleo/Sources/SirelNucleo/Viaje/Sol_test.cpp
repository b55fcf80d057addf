#include "SirelNucleo/Viaje/Sol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Calendario.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::json::Json;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using pruebas::viaje::uuid;

// An instant written as UTC wall-clock time.
Fecha utc(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return *Calendario(Zona::utc()).fecha({anio, mes, dia, hora, minuto, segundo});
}

CiudadDelReloj ciudad(const char* zona, double latitud, double longitud) {
  return CiudadDelReloj(uuid(1), "Ciudad", zona, latitud, longitud);
}

const CiudadDelReloj kMadrid = ciudad("Europe/Madrid", 40.4168, -3.7038);
const CiudadDelReloj kTokio = ciudad("Asia/Tokyo", 35.6762, 139.6503);
const CiudadDelReloj kTromso = ciudad("Europe/Oslo", 69.6492, 18.9553);

// The published figures are truncated to the second: ours must lie in that second.
void enEseSegundo(Fecha nuestra, Fecha publicada, const std::string& que) {
  EXPECT_GE(nuestra.desde2001, publicada.desde2001) << que;
  EXPECT_LT(nuestra.desde2001, publicada.desde2001 + 1) << que;
}

TEST(Sol, WorkedDays) {
  struct Caso {
    const char* nombre;
    CiudadDelReloj ciudad;
    Fecha instante;
    SolDelDia::Caso caso;
    Fecha amanecer, anochecer;
  };
  const Caso casos[] = {
      {"Madrid midsummer", kMadrid, utc(2024, 6, 21, 12), SolDelDia::Caso::normal, utc(2024, 6, 21, 4, 44, 51),
       utc(2024, 6, 21, 19, 48, 36)},
      {"Madrid midwinter", kMadrid, utc(2024, 12, 21, 12), SolDelDia::Caso::normal, utc(2024, 12, 21, 7, 34, 35),
       utc(2024, 12, 21, 16, 51, 41)},
      {"Tokyo, sunrise on the UTC day before", kTokio, utc(2024, 6, 2, 3), SolDelDia::Caso::normal,
       utc(2024, 6, 1, 19, 26, 35), utc(2024, 6, 2, 9, 52, 32)},
      {"Tromso midnight sun", kTromso, utc(2024, 6, 21, 12), SolDelDia::Caso::solDeMedianoche, {}, {}},
      {"Tromso polar night", kTromso, utc(2024, 12, 21, 12), SolDelDia::Caso::nochePolar, {}, {}},
  };
  for (const Caso& c : casos) {
    const SolDelDia sol = Sol::delDia(c.instante, c.ciudad);
    ASSERT_EQ(sol.caso, c.caso) << c.nombre;
    if (c.caso != SolDelDia::Caso::normal) continue;
    enEseSegundo(sol.amanecer, c.amanecer, std::string(c.nombre) + " sunrise");
    enEseSegundo(sol.anochecer, c.anochecer, std::string(c.nombre) + " sunset");
  }
}

TEST(Sol, PositionAtTheStartOf2000) {
  const Sol::Posicion p = Sol::posicion(utc(2000, 1, 1, 12));
  EXPECT_NEAR(p.declinacion, -23.0325, 5e-5);
  EXPECT_NEAR(p.ecuacionDelTiempo, -3.3013, 5e-5);
}

// The day is the city's own: every instant of 2 June in Tokyo (15:00 UTC on 1 June to 14:59:59
// UTC on 2 June) gives that day's events; a second earlier is 1 June. A clock whose zone is
// unknown picks its day as Madrid does, with its own coordinates.
TEST(Sol, TheDayIsTheCitysLocalDay) {
  const SolDelDia dos = Sol::delDia(utc(2024, 6, 2, 3), kTokio);
  for (const Fecha f : {utc(2024, 6, 1, 15), utc(2024, 6, 1, 23, 30), utc(2024, 6, 2, 14, 59, 59)})
    EXPECT_EQ(Sol::delDia(f, kTokio), dos) << f.unix();
  const SolDelDia uno = Sol::delDia(utc(2024, 6, 1, 14, 59, 59), kTokio);
  EXPECT_NE(uno, dos);
  EXPECT_NEAR(dos.amanecer.desde2001 - uno.amanecer.desde2001, 86'400, 120);

  const CiudadDelReloj sinZona = ciudad("Asia/Nowhere", kTokio.latitud, kTokio.longitud);
  // 20:00 UTC on 1 June: 2 June in Tokyo, still 1 June in Madrid.
  EXPECT_EQ(Sol::delDia(utc(2024, 6, 1, 20), sinZona), uno);
  EXPECT_EQ(Sol::delDia(utc(2024, 6, 1, 20), ciudad("Europe/Madrid", kTokio.latitud, kTokio.longitud)), uno);
}

TEST(Sol, EqualityLooksAtInstantsOnlyOnNormalDays) {
  EXPECT_EQ(SolDelDia::nochePolar(), (SolDelDia{SolDelDia::Caso::nochePolar, Fecha{1}, Fecha{2}}));
  EXPECT_NE(SolDelDia::nochePolar(), SolDelDia::solDeMedianoche());
  EXPECT_NE(SolDelDia::normal(Fecha{1}, Fecha{2}), SolDelDia::normal(Fecha{1}, Fecha{3}));
  EXPECT_NE(SolDelDia::normal(Fecha{0}, Fecha{0}), SolDelDia::nochePolar());
}

// Near both polar circles: the season decides, reversed in the south; just outside the circles
// the sun still rises and sets, and on the equator it does every day of the year.
TEST(Sol, PolarDaysAndTheEquator) {
  struct Caso {
    const char* nombre;
    double latitud;
    Fecha dia;
    SolDelDia::Caso caso;
  };
  const Caso casos[] = {
      {"70 N in June", 70, utc(2024, 6, 21, 12), SolDelDia::Caso::solDeMedianoche},
      {"70 N in December", 70, utc(2024, 12, 21, 12), SolDelDia::Caso::nochePolar},
      {"70 S in June", -70, utc(2024, 6, 21, 12), SolDelDia::Caso::nochePolar},
      {"70 S in December", -70, utc(2024, 12, 21, 12), SolDelDia::Caso::solDeMedianoche},
      {"67.5 N in June", 67.5, utc(2024, 6, 21, 12), SolDelDia::Caso::solDeMedianoche},
      {"67.5 S in June", -67.5, utc(2024, 6, 21, 12), SolDelDia::Caso::nochePolar},
      {"65 N in June", 65, utc(2024, 6, 21, 12), SolDelDia::Caso::normal},
      {"65 S in December", -65, utc(2024, 12, 21, 12), SolDelDia::Caso::normal},
      {"the North Pole at the equinox", 90, utc(2024, 3, 25, 12), SolDelDia::Caso::solDeMedianoche},
      {"the South Pole in March", -90, utc(2024, 3, 25, 12), SolDelDia::Caso::nochePolar},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Sol::delDia(c.dia, ciudad("UTC", c.latitud, 15)).caso, c.caso) << c.nombre;

  for (int d = 0; d < 366; ++d) {
    const SolDelDia sol = Sol::delDia(utc(2024, 1, 1, 12).mas(d * 86'400.0), ciudad("UTC", 0, 0));
    ASSERT_EQ(sol.caso, SolDelDia::Caso::normal) << d;
    EXPECT_NEAR(sol.anochecer.desde2001 - sol.amanecer.desde2001, 12.1 * 3600, 0.1 * 3600) << d;
  }
}

// Where the sun at noon still crosses the horizon but no longer does at the first estimate of
// an event, that estimate stands: the refinement never turns the day into one without it.
TEST(Sol, FirstEstimateStandsWhenTheRefinedPositionNoLongerCrosses) {
  constexpr double kPi = 3.141592653589793;
  const auto coseno = [&](double latitud, double declinacion) {
    const double phi = latitud * kPi / 180, delta = declinacion * kPi / 180;
    return -0.01453808050249674 / (std::cos(phi) * std::cos(delta)) - std::tan(phi) * std::tan(delta);
  };
  int vistos = 0;
  // Days near the solstices, when the sun begins or stops setting just by the polar circles.
  for (double grados = 65.6; grados < 67.5; grados += 0.0005) {
    for (const auto& [dia, latitud] : {std::pair{utc(2024, 1, 1), -grados}, std::pair{utc(2024, 6, 10), grados},
                                       std::pair{utc(2024, 7, 1), grados}, std::pair{utc(2024, 12, 10), -grados}}) {
      const Sol::Posicion mediodia = Sol::posicion(dia.mas(43'200));
      const double c = coseno(latitud, mediodia.declinacion);
      if (std::fabs(c) > 1) continue;
      const double h = std::acos(c) * 180 / kPi;
      const double r = 720 - mediodia.ecuacionDelTiempo - 4 * h;
      const double s = 720 - mediodia.ecuacionDelTiempo + 4 * h;
      const bool rSinCruce = std::fabs(coseno(latitud, Sol::posicion(dia.mas(r * 60)).declinacion)) > 1;
      const bool sSinCruce = std::fabs(coseno(latitud, Sol::posicion(dia.mas(s * 60)).declinacion)) > 1;
      if (!rSinCruce && !sSinCruce) continue;
      ++vistos;
      const SolDelDia sol = Sol::delDia(dia.mas(43'200), ciudad("UTC", latitud, 0));
      ASSERT_EQ(sol.caso, SolDelDia::Caso::normal) << latitud;
      ASSERT_TRUE(std::isfinite(sol.amanecer.desde2001) && std::isfinite(sol.anochecer.desde2001)) << latitud;
      if (rSinCruce) {
        EXPECT_DOUBLE_EQ(sol.amanecer.desde2001, dia.mas(r * 60).desde2001) << latitud;
      }
      if (sSinCruce) {
        EXPECT_DOUBLE_EQ(sol.anochecer.desde2001, dia.mas(s * 60).desde2001) << latitud;
      }
    }
  }
  EXPECT_GT(vistos, 0) << "no day found where the first estimate stands";
}

// Inputs that are not numbers run through the equations to instants that are not numbers:
// nothing is converted to an integer on the way (the sanitizer build checks it).
TEST(Sol, OutlandishInputsGiveNoFault) {
  const double nan = std::nan("");
  const std::pair<Fecha, CiudadDelReloj> sinNumero[] = {
      {utc(2024, 6, 21), ciudad("UTC", nan, 0)},
      {utc(2024, 6, 21), ciudad("UTC", 40, nan)},
      {Fecha{nan}, kMadrid},
      {Fecha{1e300}, kMadrid},
  };
  for (const auto& [f, c] : sinNumero) {
    const SolDelDia sol = Sol::delDia(f, c);
    ASSERT_EQ(sol.caso, SolDelDia::Caso::normal) << f.desde2001 << " " << c.latitud << " " << c.longitud;
    EXPECT_TRUE(std::isnan(sol.amanecer.desde2001) && std::isnan(sol.anochecer.desde2001));
  }
  (void)Sol::delDia(utc(2024, 6, 21), ciudad("UTC", 1e308, -1e308));
  (void)Sol::delDia(Fecha{-1e17}, ciudad("UTC", 89.999999, 180));
}

// Debian's python3-ephem, a full ephemeris, finds each of our events within a minute: the
// sun's centre 50' below a horizon without refraction, the same definition of the event.
constexpr const char* kEfemerides = R"(import sys, json, datetime
try:
    import ephem
except ImportError:
    print(json.dumps({"sinModulo": True}))
    sys.exit(0)
p = json.load(open(sys.argv[1], encoding='utf-8'))
sol = ephem.Sun()
peores = []
for caso in p['casos']:
    o = ephem.Observer()
    o.lat, o.lon = str(caso['lat']), str(caso['lon'])
    o.elevation = 0
    o.pressure = 0
    o.horizon = '-0:50'
    peor = 0.0
    for clase, u in (('rising', caso['amanecer']), ('setting', caso['anochecer'])):
        cuando = ephem.Date(datetime.datetime.fromtimestamp(u, datetime.timezone.utc).replace(tzinfo=None))
        # searched from six hours before: an event at the starting instant itself is skipped
        o.date = ephem.Date(cuando - 0.25)
        suyo = getattr(o, 'next_' + clase)(sol, use_center=True)
        peor = max(peor, abs(float(suyo) - float(cuando)) * 86400.0)
    peores.append(peor)
print(json.dumps({"peores": peores}))
)";

TEST(Sol, WithinAMinuteOfAnIndependentEphemeris) {
  struct Lugar {
    const char* zona;
    double latitud, longitud;
  };
  const Lugar lugares[] = {
      {"Europe/Madrid", 40.4168, -3.7038},  {"Asia/Tokyo", 35.6762, 139.6503},
      {"America/Guayaquil", -0.18, -78.47}, {"Australia/Sydney", -33.87, 151.21},
      {"Europe/Oslo", 59.91, 10.75},        {"America/Argentina/Ushuaia", -54.8, -68.3},
      {"Pacific/Honolulu", 21.31, -157.86}, {"Africa/Johannesburg", -26.2, 28.05},
      {"Asia/Kathmandu", 27.7, 85.32},      {"America/Anchorage", 59.99, -149.9},
  };
  Json casos = Json::array();
  std::vector<std::string> nombres;
  for (const Lugar& l : lugares) {
    for (int d = 0; d < 366; d += 9) {
      const SolDelDia sol = Sol::delDia(utc(2024, 1, 3, 12).mas(d * 86'400.0), ciudad(l.zona, l.latitud, l.longitud));
      ASSERT_EQ(sol.caso, SolDelDia::Caso::normal) << l.zona << " day " << d;
      casos.push_back({{"lat", l.latitud}, {"lon", l.longitud}, {"amanecer", sol.amanecer.unix()},
                       {"anochecer", sol.anochecer.unix()}});
      nombres.push_back(std::string(l.zona) + " day " + std::to_string(d));
    }
  }
  const auto salida = pruebas::conPython(kEfemerides, Json{{"casos", casos}}.dump());
  if (!salida) GTEST_SKIP() << "Debian's python3 is not installed";
  const Json informe = Json::parse(*salida);
  if (informe.contains("sinModulo")) GTEST_SKIP() << "Debian's python3-ephem is not installed";
  ASSERT_EQ(informe["peores"].size(), nombres.size());
  for (std::size_t i = 0; i < nombres.size(); ++i)
    EXPECT_LT(informe["peores"][i].get<double>(), 60.0) << nombres[i];
}

}  // namespace
