/*
 * Composes each link as text, the host first and then a path and query particular to the
 * application, and parses it into a Url only at the end, so a host that cannot form one yields
 * nothing. Both verEnMapa and enlace prefer the place's usable coordinates and fall back to its
 * address, and enlace hands over to verEnMapa when the start is too far away. Free text from the
 * place is percent-encoded before it joins a query; coordinates go in as written.
 */
#include "SirelNucleo/Viaje/Llevame.h"

#include "Plataforma/red/ConstructorDeUrl.h"
#include "Plataforma/texto/Textos.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/NumeroFijo.h"

namespace sirel {

namespace {

namespace textos = plataforma::texto;
using plataforma::red::Url;

// The same travel-mode words serve Apple Maps and Google Maps.
std::string_view enElEnlace(ModoDeIr modo) {
  switch (modo) {
    case ModoDeIr::aPie: return "walking";
    case ModoDeIr::coche: return "driving";
    case ModoDeIr::transporte: return "transit";
  }
  // Reached only by a value outside the enumeration, which then counts as going by car.
  return "driving";
}

// Unusable coordinates become absent ones here, so callers need a single test to decide between
// position and address.
std::optional<Coordenadas> usables(const Sitio& sitio) {
  if (sitio.coordenadas && sitio.coordenadas->validas()) return sitio.coordenadas;
  return std::nullopt;
}

// Trimming has to come before encoding: blanks would turn into percent codes, and callers
// recognise a missing address by the empty result.
std::string direccionCodificada(const Sitio& sitio) {
  return plataforma::red::codificarNoReservados(textos::recortarEspacios(sitio.direccion.value_or("")));
}

const std::string& anfitrion(AppDeMapas app, const AnfitrionesDeMapas& anfitriones) {
  switch (app) {
    case AppDeMapas::apple: return anfitriones.apple;
    case AppDeMapas::google: return anfitriones.google;
    case AppDeMapas::waze: return anfitriones.waze;
  }
  return anfitriones.apple;
}

std::optional<Url> url(AppDeMapas app, const AnfitrionesDeMapas& anfitriones, std::string_view resto) {
  std::string texto = "https://";
  texto += anfitrion(app, anfitriones);
  texto += resto;
  return Url::analizar(texto);
}

}  // namespace

std::string nombre(AppDeMapas app) {
  switch (app) {
    case AppDeMapas::apple: return textos::traducir(textos::kDominioNucleo, "Mapas de Apple");
    case AppDeMapas::google: return textos::traducir(textos::kDominioNucleo, "Google Maps");
    case AppDeMapas::waze: return "Waze";
  }
  return "Waze";
}

namespace Llevame {

AppDeMapas appQueSirve(AppDeMapas elegida, const std::set<AppDeMapas>& instaladas) {
  // Answered without looking at the set, so `instaladas` need not list apple.
  if (elegida == AppDeMapas::apple) return AppDeMapas::apple;
  return instaladas.contains(elegida) ? elegida : AppDeMapas::apple;
}

std::optional<std::string_view> esquema(AppDeMapas app) {
  switch (app) {
    case AppDeMapas::apple: return std::nullopt;
    case AppDeMapas::google: return "comgooglemaps";
    case AppDeMapas::waze: return "waze";
  }
  return std::nullopt;
}

std::string coordenadas(const Coordenadas& punto) {
  return conDecimalesFijos(punto.latitud, 6) + "," + conDecimalesFijos(punto.longitud, 6);
}

std::optional<Url> verEnMapa(const Sitio& sitio, AppDeMapas app, const AnfitrionesDeMapas& anfitriones) {
  const std::optional<Coordenadas> punto = usables(sitio);
  const std::string direccion = direccionCodificada(sitio);
  if (!punto && direccion.empty()) return std::nullopt;
  // For a place at 40.4168, -3.7038 this is "40.416800,-3.703800", and Google's link ends in
  // "query=40.416800,-3.703800".
  const std::string lugar = punto ? coordenadas(*punto) : direccion;
  switch (app) {
    case AppDeMapas::google: return url(app, anfitriones, "/maps/search/?api=1&query=" + lugar);
    // The parameter must follow the same choice as `lugar`: "ll" carries coordinates, "q" carries
    // the address text.
    case AppDeMapas::waze: return url(app, anfitriones, (punto ? "/ul?ll=" : "/ul?q=") + lugar);
    case AppDeMapas::apple: {
      if (!punto) return url(app, anfitriones, "/place?address=" + lugar);
      std::string resto = "/place?coordinate=" + lugar;
      // Tested after trimming, so a name of blanks adds no empty "name=" to the link.
      const std::string nombre = textos::recortarBlancos(sitio.nombre);
      if (!nombre.empty()) resto += "&name=" + plataforma::red::codificarNoReservados(nombre);
      return url(app, anfitriones, resto);
    }
  }
  return std::nullopt;
}

std::optional<Url> enlace(const Sitio& sitio, AppDeMapas app, ModoDeIr modo, const std::optional<Coordenadas>& desde,
                          const AnfitrionesDeMapas& anfitriones) {
  const std::optional<Coordenadas> punto = usables(sitio);
  // This test has to stay ahead of the Waze one: on foot with Waze, a start 400 km away still
  // gives a link that shows the place, while one 2 km away gives nothing. Validity is checked
  // before the distance is computed, and without two usable positions the test is skipped.
  if (desde && desde->validas() && punto &&
      distancia::porArcotangente(desde->latitud, desde->longitud, punto->latitud, punto->longitud) > lejos) {
    return verEnMapa(sitio, app, anfitriones);
  }
  if (app == AppDeMapas::waze && modo != ModoDeIr::coche) return std::nullopt;
  const std::string destino = punto ? coordenadas(*punto) : direccionCodificada(sitio);
  // Only the address can be empty here, as coordinates always produce text.
  if (destino.empty()) return std::nullopt;
  switch (app) {
    case AppDeMapas::apple:
      return url(app, anfitriones, "/directions?destination=" + destino + "&mode=" + std::string(enElEnlace(modo)));
    case AppDeMapas::google:
      return url(app, anfitriones,
                 "/maps/dir/?api=1&destination=" + destino + "&travelmode=" + std::string(enElEnlace(modo)));
    case AppDeMapas::waze: return url(app, anfitriones, (punto ? "/ul?ll=" : "/ul?q=") + destino + "&navigate=yes");
  }
  return std::nullopt;
}

}  // namespace Llevame

}  // namespace sirel
