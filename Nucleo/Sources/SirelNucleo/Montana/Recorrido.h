// A recorded mountain route and its fixes. A route grows one fix at a time and keeps running
// totals of the distance walked and the height climbed and descended. Two filters keep GPS
// jitter out of the totals: a fix adds distance only once it lies at least 5 m from the last
// fix that counted, and a change of height counts only once it reaches 10 m from the last
// height that counted. Both anchors are part of the route, so a route that is stored, read
// back and continued counts exactly as if it had never left memory.
//
// JSON, read strictly: a missing required key or a value of the wrong kind fails with
// Fallo<ErrorJSON>; optional fields are written only when present and a missing or null key
// reads as absent. A route holding a non-finite number does not encode (ErrorJSON::noFinito).
//
// Plain values: the caller owns each route and serialises its changes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// One fix. Equality and hashing over all six fields, as doubles compare (a NaN equals nothing).
struct PuntoDeRuta {
  double latitud = 0;   // degrees, north positive
  double longitud = 0;  // degrees, east positive
  std::optional<double> altitud;  // metres
  plataforma::tiempo::Fecha hora;
  double precision = 0;           // metres; smaller is better
  std::optional<double> bateria;  // fraction 0 to 1

  // The great-circle distance in metres from this fix to `otro` (the atan2 form of the
  // haversine); NaN when a coordinate is NaN.
  double metros(const PuntoDeRuta& otro) const;
  Coordenadas coordenadas() const { return {latitud, longitud}; }

  friend bool operator==(const PuntoDeRuta&, const PuntoDeRuta&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("punto", campo("latitud", &PuntoDeRuta::latitud),
                                      campo("longitud", &PuntoDeRuta::longitud),
                                      campo("altitud", &PuntoDeRuta::altitud), campo("hora", &PuntoDeRuta::hora),
                                      campo("precision", &PuntoDeRuta::precision),
                                      campo("bateria", &PuntoDeRuta::bateria));
  }
};

// One route. `id`, `nombre`, `inicio` and `fin` are the caller's; the fixes, the totals and the
// anchors change only through `meter`. Invariants: the totals never decrease; the distance
// anchor, when present, equals one of the fixes; the height anchor, when present, is the
// finite altitude of one of them. Equality and hashing over all ten fields, anchors included.
class Recorrido {
 public:
  // Accuracy, in metres, of the worst live fix `anadir` takes.
  static constexpr double precisionMaxima = 50;
  // Least displacement from the distance anchor that adds distance, and least change from the
  // height anchor that counts as climb or descent, in metres.
  static constexpr double pasoMinimo = 5;
  static constexpr double desnivelMinimo = 10;

  plataforma::base::Uuid id;  // also the route's file name in the store
  std::string nombre;
  plataforma::tiempo::Fecha inicio;
  std::optional<plataforma::tiempo::Fecha> fin;  // set by the caller when the route ends

  // What decoding starts from; a new route is made with the other constructor.
  Recorrido() = default;
  // A new route: no fixes, every total 0, both anchors absent, `fin` absent.
  Recorrido(plataforma::base::Uuid id_, std::string nombre_, plataforma::tiempo::Fecha inicio_);

  // A route laid through the places' usable coordinates, in order (places without them are
  // skipped): a new random id, `nombre`, `inicio` and `fin` both `hora`, one fix per position
  // (no altitude, `hora`, accuracy 0, no battery) taken in through `meter`, so a position less
  // than 5 m from the last counted one adds no distance. Nothing when no place has usable
  // coordinates. (Built with the travel side, in Viaje/Rutas.cpp.)
  static std::optional<Recorrido> deSitios(std::string nombre_, const std::vector<Sitio>& sitios,
                                           plataforma::tiempo::Fecha hora);

  // A live fix: taken in through `meter` when its accuracy is within 0 and precisionMaxima,
  // both included; otherwise (negative, worse, NaN) nothing changes.
  void anadir(const PuntoDeRuta& punto);
  // A trusted fix, without the accuracy test. Ignored entirely unless both coordinates are
  // valid (Coordenadas::validas); else appended, and then it may move the distance and the
  // height totals and anchors as the filters say.
  void meter(const PuntoDeRuta& punto);

  // Whether a fix at height `altura` may be taken in with it and leave climb and descent
  // finite: false for a height that is not finite, and for one whose difference from the
  // counted height, or the total that difference would join, is not.
  bool alturaCabe(double altura) const;

  const std::vector<PuntoDeRuta>& puntos() const { return puntos_; }
  double distancia() const { return distancia_; }  // metres walked
  double subida() const { return subida_; }        // metres climbed
  double bajada() const { return bajada_; }        // metres descended, positive

  // The last fix, or nothing for a route without fixes.
  std::optional<PuntoDeRuta> ultimo() const;
  // Seconds from the first fix's time to the last one's (negative when the clock went back);
  // 0 without fixes.
  double duracion() const;
  // The highest finite altitude among the fixes; nothing when no fix has one.
  std::optional<double> alturaMaxima() const;

  friend bool operator==(const Recorrido&, const Recorrido&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro(
        "recorrido", campo("id", &Recorrido::id), campo("nombre", &Recorrido::nombre),
        campo("inicio", &Recorrido::inicio), campo("fin", &Recorrido::fin), campo("puntos", &Recorrido::puntos_),
        campo("distancia", &Recorrido::distancia_), campo("subida", &Recorrido::subida_),
        campo("bajada", &Recorrido::bajada_), campo("ultimoContado", &Recorrido::ultimoContado_),
        campo("alturaContada", &Recorrido::alturaContada_));
  }

 private:
  std::vector<PuntoDeRuta> puntos_;
  double distancia_ = 0;
  double subida_ = 0;
  double bajada_ = 0;
  std::optional<PuntoDeRuta> ultimoContado_;  // the last fix that added distance
  std::optional<double> alturaContada_;       // the last height that counted
};

}  // namespace sirel

template <>
struct std::hash<sirel::PuntoDeRuta> : plataforma::json::HashPorCampos<sirel::PuntoDeRuta> {};
template <>
struct std::hash<sirel::Recorrido> : plataforma::json::HashPorCampos<sirel::Recorrido> {};
