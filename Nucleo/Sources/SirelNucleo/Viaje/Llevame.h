// Links that open a place in a map application (Apple Maps, Google Maps or Waze) through its
// web address, to show it or to ask for directions to it, and the choice of the application
// given the ones installed. Only a place's `nombre`, `direccion` and `coordenadas` are read; a
// position counts only when `Coordenadas::validas` holds. Nothing here fails: a place that
// gives no link, or a composed text that is not a URL (a host setting that cannot be one),
// gives nothing. Stateless; callable from any thread.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Plataforma/json/Json.h"
#include "Plataforma/red/Url.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// Coded as its raw value, the case name: "apple", "google", "waze"; any other text (another
// letter case too) is none. Hashed by std::hash of the enumeration.
enum class AppDeMapas { apple, google, waze };

inline constexpr auto kCasosDeAppDeMapas = plataforma::json::casos<AppDeMapas>(
    {{AppDeMapas::apple, "apple"}, {AppDeMapas::google, "google"}, {AppDeMapas::waze, "waze"}});
constexpr const auto& casosDe(AppDeMapas) { return kCasosDeAppDeMapas; }
inline constexpr std::array<AppDeMapas, 3> kAppsDeMapas = kCasosDeAppDeMapas.todos();
inline std::string_view valorCrudo(AppDeMapas app) { return kCasosDeAppDeMapas.crudo(app); }
inline std::optional<AppDeMapas> appDeMapas(std::string_view crudo) { return kCasosDeAppDeMapas.caso(crudo); }

// The name shown to the user: "Mapas de Apple" and "Google Maps" from the core's texts,
// "Waze" as it is.
std::string nombre(AppDeMapas app);

// How the user travels. Coded as its raw value, the case name: "aPie", "coche", "transporte".
enum class ModoDeIr { aPie, coche, transporte };

inline constexpr auto kCasosDeModoDeIr = plataforma::json::casos<ModoDeIr>(
    {{ModoDeIr::aPie, "aPie"}, {ModoDeIr::coche, "coche"}, {ModoDeIr::transporte, "transporte"}});
constexpr const auto& casosDe(ModoDeIr) { return kCasosDeModoDeIr; }
inline constexpr std::array<ModoDeIr, 3> kModosDeIr = kCasosDeModoDeIr.todos();
inline std::string_view valorCrudo(ModoDeIr modo) { return kCasosDeModoDeIr.crudo(modo); }
inline std::optional<ModoDeIr> modoDeIr(std::string_view crudo) { return kCasosDeModoDeIr.caso(crudo); }

// The web hosts of the three services, settings with these defaults. `google` is the host that
// serves Google's "/maps/" paths; `apple` also serves the emergency message's link.
struct AnfitrionesDeMapas {
  std::string apple = "maps.apple.com";
  std::string google = "www.google.com";
  std::string waze = "www.waze.com";

  friend bool operator==(const AnfitrionesDeMapas&, const AnfitrionesDeMapas&) = default;
};

namespace Llevame {

// A start farther than this from the place, in metres, turns directions into the show-place
// link; exactly this far still gives directions.
inline constexpr double lejos = 300'000.0;

// `apple` when chosen; otherwise the chosen one when it is installed, else `apple`.
AppDeMapas appQueSirve(AppDeMapas elegida, const std::set<AppDeMapas>& instaladas);

// The URL scheme whose availability says the application is installed: "comgooglemaps",
// "waze"; nothing for `apple`, which is always there.
std::optional<std::string_view> esquema(AppDeMapas app);

// "latitude,longitude", six decimals each, "." as the decimal point ("40.416800,-3.703800").
// Whatever the position holds is written ("nan" for a NaN).
std::string coordenadas(const Coordenadas& punto);

// The link that shows the place: by its coordinates when usable, else by its address (trimmed
// of white space, percent-encoded); Apple Maps adds the name (trimmed of spaces and tabs) next
// to coordinates. Nothing when the place has neither.
std::optional<plataforma::red::Url> verEnMapa(const Sitio& sitio, AppDeMapas app,
                                              const AnfitrionesDeMapas& anfitriones = {});

// The link that asks for directions to the place by `modo`. A usable start `desde` more than
// `lejos` from the place's usable coordinates gives verEnMapa instead, whatever the mode.
// Otherwise nothing for Waze unless by car, and nothing for a place with neither usable
// coordinates nor an address. The start is never written into the link.
std::optional<plataforma::red::Url> enlace(const Sitio& sitio, AppDeMapas app, ModoDeIr modo,
                                           const std::optional<Coordenadas>& desde,
                                           const AnfitrionesDeMapas& anfitriones = {});

}  // namespace Llevame

}  // namespace sirel
