// The rules behind the trip map: its layers of places and points of interest, the filter and
// the searches the chosen layers give the map, and its styles. The application draws the map,
// runs the searches and keeps the user's choices as raw values, which it hands back here.
// Stateless; callable from any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

// A map layer. Coded as its raw value, which is also its id: the case's own name. Any other
// text (another letter case too) is none. Hashed by std::hash of the enumeration.
enum class CapaDelMapa { misPuntos, interes, gasolineras, farmacias, hoteles, restaurantes, policia, hospitales, parking, cajeros };

inline constexpr auto kCasosDeCapaDelMapa = plataforma::json::casos<CapaDelMapa>(
    {{CapaDelMapa::misPuntos, "misPuntos"},       {CapaDelMapa::interes, "interes"},
     {CapaDelMapa::gasolineras, "gasolineras"},   {CapaDelMapa::farmacias, "farmacias"},
     {CapaDelMapa::hoteles, "hoteles"},           {CapaDelMapa::restaurantes, "restaurantes"},
     {CapaDelMapa::policia, "policia"},           {CapaDelMapa::hospitales, "hospitales"},
     {CapaDelMapa::parking, "parking"},           {CapaDelMapa::cajeros, "cajeros"}});
constexpr const auto& casosDe(CapaDelMapa) { return kCasosDeCapaDelMapa; }
// Every layer, in the order offered.
inline constexpr std::array<CapaDelMapa, 10> kCapasDelMapa = kCasosDeCapaDelMapa.todos();
inline std::string_view valorCrudo(CapaDelMapa capa) { return kCasosDeCapaDelMapa.crudo(capa); }
inline std::optional<CapaDelMapa> capaDelMapa(std::string_view crudo) { return kCasosDeCapaDelMapa.caso(crudo); }

// The layer's title, looked up in the application's main texts on every call ("Farmacias").
std::string titulo(CapaDelMapa capa);
// Its system symbol name ("cross.case"); not translated.
std::string_view icono(CapaDelMapa capa);
// The point-of-interest category identifiers it shows, in a fixed order; none for `misPuntos`
// (the user's own places) and `interes` (every point of interest).
std::vector<std::string_view> categorias(CapaDelMapa capa);

// The point-of-interest filter the map applies: only the listed categories, none, or all.
struct FiltroDelMapa {
  enum class Caso { solo, ninguna, todas };
  Caso caso = Caso::ninguna;
  std::vector<std::string> categorias;  // only for `solo`, never empty there

  friend bool operator==(const FiltroDelMapa&, const FiltroDelMapa&) = default;
};

// An area of the map: its centre and its north-south and east-west spans, in degrees.
struct ZonaDelMapa {
  double latitud = 0;
  double longitud = 0;
  double alto = 0;
  double ancho = 0;

  friend bool operator==(const ZonaDelMapa&, const ZonaDelMapa&) = default;
};

struct CapasDelMapa {
  CapasDelMapa() = delete;

  // The layers that are on when the user has never chosen.
  static constexpr std::array<CapaDelMapa, 2> deSerie = {CapaDelMapa::misPuntos, CapaDelMapa::interes};
  // The largest span, in degrees, of one point-of-interest search.
  static constexpr double zonaMaxima = 0.15;

  // The layers that are on: deSerie when nothing was saved; otherwise the saved raw values in
  // order, each layer once, unknown texts skipped (an empty saved list gives no layers).
  static std::vector<CapaDelMapa> elegidas(const std::optional<std::vector<std::string>>& guardadas);
  // `todas` when the list holds `interes`; else `solo` with the categories of the listed
  // layers, layer by layer (a layer listed twice adds them twice), or `ninguna` without any.
  static FiltroDelMapa categorias(const std::vector<CapaDelMapa>& capas);
  // The listed layers that have categories, in list order: the ones needing a search.
  static std::vector<CapaDelMapa> aBuscar(const std::vector<CapaDelMapa>& capas);
  // The same centre, each span no wider than zonaMaxima; spans are never widened.
  static ZonaDelMapa zonaDeBusqueda(double latitud, double longitud, double alto, double ancho);
  // The key of the search for those layers over that area: the raw values of aBuscar sorted and
  // joined by ",", a "|", then the centre and the capped spans each snapped to the nearest
  // multiple of 0.005 (halves away from zero) and written with three decimals, joined by ","
  // ("farmacias,gasolineras|40.415,-3.705,0.050,0.150"). Empty when no layer needs a search.
  // The same layers in another order, and areas that snap alike, give the same key. A negative
  // value that snaps to zero keeps its sign ("-0.000"); a NaN or infinity is written as such.
  static std::string claveDeBusqueda(const std::vector<CapaDelMapa>& capas, double latitud, double longitud,
                                     double alto, double ancho);
};

// The map style. Coded as its raw value, which is also its id: "calles", "satelite",
// "relieve3D", "edificios3D".
enum class EstiloDelMapa { calles, satelite, relieve3D, edificios3D };

inline constexpr auto kCasosDeEstiloDelMapa = plataforma::json::casos<EstiloDelMapa>(
    {{EstiloDelMapa::calles, "calles"},
     {EstiloDelMapa::satelite, "satelite"},
     {EstiloDelMapa::relieve3D, "relieve3D"},
     {EstiloDelMapa::edificios3D, "edificios3D"}});
constexpr const auto& casosDe(EstiloDelMapa) { return kCasosDeEstiloDelMapa; }
inline constexpr std::array<EstiloDelMapa, 4> kEstilosDelMapa = kCasosDeEstiloDelMapa.todos();
inline std::string_view valorCrudo(EstiloDelMapa estilo) { return kCasosDeEstiloDelMapa.crudo(estilo); }

// The style whose raw value is exactly `guardado`; `calles` when it is absent or matches none.
EstiloDelMapa estiloDelMapa(const std::optional<std::string_view>& guardado);
// The style's title, looked up in the application's main texts on every call ("Satélite").
std::string titulo(EstiloDelMapa estilo);
// Whether the map shows the style in three dimensions.
bool tresD(EstiloDelMapa estilo);

}  // namespace sirel
