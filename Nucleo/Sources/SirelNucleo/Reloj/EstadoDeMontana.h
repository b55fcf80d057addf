// Two small views of a route in progress for places with no room for the whole route: the
// summary EstadoDeMontana, with numbers ready to show, and the watch message that
// MontanaParaElReloj packs for the application to send and reads back on the watch's side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"
#include "Plataforma/propiedades/Propiedades.h"
#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Montana/Recorrido.h"

namespace sirel {

// The summary of a route. JSON with the field names as keys; absent optionals left out.
class EstadoDeMontana {
 public:
  // What decoding starts from.
  EstadoDeMontana() = default;
  // From the route: kilometres with one fraction digit in `locale` (the user's when empty),
  // the climb cut to whole metres (0 when it is not finite or does not fit 64 bits), and the
  // last fix's altitude, battery percent (both rounded, halves away from zero, absent when
  // unusable) and time.
  explicit EstadoDeMontana(const Recorrido& recorrido, std::string_view locale = {});

  const std::string& km() const { return km_; }
  std::int64_t subida() const { return subida_; }
  const std::optional<std::int64_t>& altura() const { return altura_; }
  const std::optional<std::int64_t>& bateria() const { return bateria_; }
  const std::optional<plataforma::tiempo::Fecha>& hora() const { return hora_; }

  friend bool operator==(const EstadoDeMontana&, const EstadoDeMontana&) = default;

  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("estado", campo("km", &EstadoDeMontana::km_),
                                      campo("subida", &EstadoDeMontana::subida_),
                                      campo("altura", &EstadoDeMontana::altura_),
                                      campo("bateria", &EstadoDeMontana::bateria_),
                                      campo("hora", &EstadoDeMontana::hora_));
  }

 private:
  std::string km_;
  std::int64_t subida_ = 0;
  std::optional<std::int64_t> altura_;
  std::optional<std::int64_t> bateria_;
  std::optional<plataforma::tiempo::Fecha> hora_;
};

// The route state as the watch reads it; made only by MontanaParaElReloj::desempaquetar.
class MontanaEnElReloj {
 public:
  const std::string& nombre() const { return nombre_; }
  double metros() const { return metros_; }
  double subida() const { return subida_; }
  const std::optional<double>& altura() const { return altura_; }
  const std::optional<double>& bateria() const { return bateria_; }
  const std::optional<plataforma::tiempo::Fecha>& hora() const { return hora_; }
  const std::string& ficha() const { return ficha_; }

  friend bool operator==(const MontanaEnElReloj&, const MontanaEnElReloj&) = default;

 private:
  friend struct MontanaParaElReloj;
  MontanaEnElReloj() = default;

  std::string nombre_;
  double metros_ = 0;
  double subida_ = 0;
  std::optional<double> altura_;
  std::optional<double> bateria_;
  std::optional<plataforma::tiempo::Fecha> hora_;
  std::string ficha_;
};

// The watch message: {"montana": {"nombre", "metros", "subida", "ficha", and "hora" (seconds
// since 1970), "altura", "bateria" when the last fix has them}}; no route is the empty
// dictionary. Pure functions; any thread.
struct MontanaParaElReloj {
  // The message for `recorrido`, its find-me card written in `zona` and the ICU calendar
  // `calendario` (the user's when empty).
  static plataforma::propiedades::Diccionario empaquetar(const std::optional<Recorrido>& recorrido,
                                                         const plataforma::tiempo::Zona& zona,
                                                         std::string_view calendario = {});
  // The same in the device's current time zone.
  static plataforma::propiedades::Diccionario empaquetar(const std::optional<Recorrido>& recorrido);

  // The route state a message describes, or nothing when "montana" is not a dictionary or its
  // "nombre", "metros", "subida" or "ficha" is missing or of another kind. An "altura",
  // "bateria" or "hora" of another kind reads as absent. A 64-bit float may come as an integer.
  static std::optional<MontanaEnElReloj> desempaquetar(const plataforma::propiedades::Diccionario& mensaje);
};

}  // namespace sirel

template <>
struct std::hash<sirel::EstadoDeMontana> : plataforma::json::HashPorCampos<sirel::EstadoDeMontana> {};
