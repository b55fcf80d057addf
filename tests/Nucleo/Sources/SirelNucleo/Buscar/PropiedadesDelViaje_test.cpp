// Properties of the sources over the trip's own data, on generated destinations and bookings:
// each hit's level is what the query gives exactly the texts that are meant to be searched for
// its record, in their order; a record that gives no hit matches none of them; and changing
// the fields that are not searched never changes which hits come back or their levels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Buscar/GeneradorDePrueba.h"
#include "SirelNucleo/Buscar/ProveedorDeDestinos.h"
#include "SirelNucleo/Buscar/ProveedorDeReservas.h"

namespace {

using namespace sirel;
using pruebas::buscar::comprobar;
using pruebas::buscar::Esperado;
using pruebas::buscar::Generador;
using pruebas::buscar::nivel;

// Indexed by the numeric value of TipoDeSitio with no bounds check, so the seven labels must stay
// in the enum's order and cover the 0 to 6 that destinos() draws.
const char* const kEtiquetas[] = {"Hoteles", "Playas", "Zonas turísticas", "Restaurantes", "Museos", "Transporte", "Otros"};
// Indexed by the value of TipoDeReserva in the same way: four labels for the 0 to 3 drawn in
// viaje().
const char* const kReservas[] = {"Vuelo", "Hotel", "Actividad", "Alquiler"};

// Lists may come out empty, and ids are drawn from a small range, so two records can share one.
// Every field that esperadosDe() reads has to be drawn here, or its part of the property goes
// untested.
MisDestinos destinos(Generador& g) {
  MisDestinos d;
  const int n = g.entre(0, 4);
  for (int i = 0; i < n; ++i) {
    Destino destino(g.uuid(), g.texto(), {}, g.opcional());
    const int m = g.entre(0, 4);
    for (int j = 0; j < m; ++j) {
      Sitio s(g.uuid(), static_cast<TipoDeSitio>(g.entre(0, 6)), g.texto(), g.opcional());
      s.horario = g.opcional();
      s.web = g.opcional();
      s.nota = g.opcional();
      destino.sitios.push_back(s);
    }
    d.destinos.push_back(destino);
  }
  return d;
}

// The fields that are not searched, each given a new value drawn like the searched ones.
void revolver(MisDestinos& d, Generador& g) {
  // Ids, names and the other scored fields must stay as they are: the test compares the hits
  // before and after this call.
  for (auto& destino : d.destinos) {
    destino.compartidoPor = g.opcional();
    for (auto& s : destino.sitios) {
      s.coordenadas = Coordenadas{g.numero(), g.numero()};
      s.telefono = g.opcional();
      s.correo = g.opcional();
      s.dia = g.entre(0, 9);
      s.visitado = g.moneda();
      s.fotos = std::vector<plataforma::base::Uuid>{g.uuid()};
    }
  }
}

// Expected records in the source's order, each destination followed by its own places, since
// comprobar() compares sequences and not sets.
std::vector<Esperado> esperadosDe(const MisDestinos& d) {
  std::vector<Esperado> e;
  for (const auto& destino : d.destinos) {
    // A destination is scored on its name alone, so its list of other texts is empty.
    e.push_back({"destino:" + destino.id.texto(), destino.nombre, {}});
    // A place also carries its destination's name, so a query for the destination finds every
    // place in it.
    for (const auto& s : destino.sitios)
      e.push_back({"sitio:" + s.id.texto(),
                   s.nombre,
                   {std::string(kEtiquetas[static_cast<int>(s.tipo)]), s.direccion, s.horario, s.web, s.nota,
                    destino.nombre}});
  }
  return e;
}

MiViaje viaje(Generador& g) {
  MiViaje v;
  v.nombre = g.texto();
  const int n = g.entre(0, 6);
  for (int i = 0; i < n; ++i) {
    Reserva r(g.uuid(), static_cast<TipoDeReserva>(g.entre(0, 3)), g.texto(), g.opcional());
    r.numeroDeReserva = g.opcional();
    r.nota = g.opcional();
    r.habitacion = g.opcional();
    r.redWifi = g.opcional();
    v.reservas.push_back(r);
  }
  return v;
}

// The network name redWifi is searched and so is left alone, while claveWifi and the pin in the
// details are redrawn and must not affect any hit.
void revolver(MiViaje& v, Generador& g) {
  for (auto& r : v.reservas) {
    r.coordenadas = Coordenadas{g.numero(), g.numero()};
    r.telefono = g.opcional();
    r.correo = g.opcional();
    r.desde = plataforma::tiempo::Fecha{g.numero()};
    r.hasta = plataforma::tiempo::Fecha{g.numero()};
    r.claveWifi = g.opcional();
    DetallesDeReserva det;
    det.pin = g.opcional();
    det.grupo = g.opcional();
    r.detalles = det;
  }
}

// Each booking is scored on its title, then on its kind's label, its own texts and the trip's
// name, in that order.
std::vector<Esperado> esperadosDe(const MiViaje& v) {
  std::vector<Esperado> e;
  for (const auto& r : v.reservas)
    e.push_back({"reserva:" + r.id.texto(),
                 r.titulo,
                 {std::string(kReservas[static_cast<int>(r.tipo)]), r.direccion, r.numeroDeReserva, r.nota, r.habitacion,
                  r.redWifi, v.nombre}});
  return e;
}

// The seed is fixed, so a failing round can be run again with the same draws.
TEST(PropiedadesDelViaje, DestinationsScoreExactlyTheirSearchedTexts) {
  Generador g(20260101);
  for (int vuelta = 0; vuelta < 400; ++vuelta) {
    MisDestinos d = destinos(g);
    const ConsultaDeBusqueda consulta(g.consulta());
    // Taken before revolver() changes the data. The later search builds a new source, so it reads
    // the changed fields.
    const auto antes = ProveedorDeDestinos(d).resultados(consulta);
    comprobar(esperadosDe(d), antes, consulta);
    revolver(d, g);
    EXPECT_EQ(nivel(ProveedorDeDestinos(d).resultados(consulta)), nivel(antes)) << consulta.texto();
  }
}

TEST(PropiedadesDelViaje, BookingsScoreExactlyTheirSearchedTexts) {
  Generador g(20260102);
  for (int vuelta = 0; vuelta < 400; ++vuelta) {
    MiViaje v = viaje(g);
    const ConsultaDeBusqueda consulta(g.consulta());
    // The expected hits are also checked before the shuffle, so the comparison after it starts
    // from a result already known to be right.
    const auto antes = ProveedorDeReservas(v).resultados(consulta);
    comprobar(esperadosDe(v), antes, consulta);
    revolver(v, g);
    EXPECT_EQ(nivel(ProveedorDeReservas(v).resultados(consulta)), nivel(antes)) << consulta.texto();
  }
}

}  // namespace
