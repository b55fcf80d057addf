/*
 * Checks the links that open a place in Apple's, Google's or Waze's maps, and the emergency
 * message that carries a position. Tables pin the exact text for chosen places, starting points
 * and ways of travelling, including the distance beyond which directions give way to showing the
 * place. A property test then draws random places, works out the expected path and query fields by
 * its own copy of the rules, and has libcurl take each link apart, so encoding is judged by
 * another implementation.
 */
#include "SirelNucleo/Viaje/Llevame.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/red/ConstructorDeUrl.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Distancia.h"
#include "SirelNucleo/Viaje/MensajeDeUrgencia.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;

// NaN makes every ordered comparison false, so a range check that looks only for values outside
// the limits would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const Uuid kId = *Uuid::desdeTexto("6F9619FF-8B86-D011-B42D-00C04FC964FF");

Sitio sitio(std::string nombre, std::optional<std::string> direccion, std::optional<Coordenadas> coordenadas) {
  return Sitio(kId, TipoDeSitio::otros, std::move(nombre), std::move(direccion), coordenadas);
}

// Keeps "no link" as nothing, so one comparison covers both the missing link and the exact text.
std::optional<std::string> texto(const std::optional<plataforma::red::Url>& url) {
  if (!url) return std::nullopt;
  return url->texto();
}

// The latitude north of (0, 0) whose distance is the largest not beyond `metros`, found by
// stepping through neighbouring doubles, so the boundary is tested exactly.
double latitudA(double metros) {
  auto lejania = [](double lat) { return distancia::porArcotangente(0, 0, lat, 0); };
  // Arc length over radius gives radians, and the second division gives degrees, about one for
  // each 111 km. Rounding can leave this guess on either side of the limit, so the first loop
  // steps back until it is within, and the second goes forward while the next double still is.
  double lat = metros / (distancia::kDiametroDeLaTierra / 2) / distancia::kRadianesPorGrado;
  while (lejania(lat) > metros) lat = std::nextafter(lat, 0.0);
  while (lejania(std::nextafter(lat, 90.0)) <= metros) lat = std::nextafter(lat, 90.0);
  // Here lat is within the limit and the next double to the north is beyond it, which is the pair
  // the two boundary rows need.
  return lat;
}

const Coordenadas kMadrid{40.4168, -3.7038};
// About half a kilometre from kMadrid, so the distance rule leaves directions in place.
const Coordenadas kCerca{40.42, -3.70};
const double kLatLimite = latitudA(Llevame::lejos);
// Constants at this level are initialised from top to bottom, so this one must stay below kId,
// which sitio uses.
const Sitio kEnElEcuador = sitio("Origen", std::nullopt, Coordenadas{0, 0});

struct CasoDeEnlace {
  const char* nombre;
  Sitio destino;
  AppDeMapas app;
  std::optional<ModoDeIr> modo;  // nothing: verEnMapa
  // Used only together with a modo. Nothing means that the starting point is unknown, and then no
  // distance rule applies.
  std::optional<Coordenadas> desde;
  // Nothing means that no link may be given.
  std::optional<std::string> enlace;
};

TEST(Llevame, Enlaces) {
  // This place has both an address and coordinates, so its rows show that usable coordinates win.
  const Sitio madrid = sitio("Puerta del Sol", "Calle Mayor 1", kMadrid);
  const Sitio soloDireccion = sitio("Sol", "  Calle Mayor 1, Madrid \n", std::nullopt);
  // A latitude of 91 is out of range, so the place must be treated as if it had just its address.
  const Sitio fueraDeRango = sitio("Sol", "Calle Mayor 1", Coordenadas{91, 0});
  const Sitio fueraYSinDireccion = sitio("Sol", " \t\n", Coordenadas{91, 0});
  const Sitio nada = sitio("Sol", std::nullopt, std::nullopt);
  const Sitio cafe = sitio(" Café Sol\t", std::nullopt, kMadrid);
  const Sitio sinNombre = sitio(" \t ", std::nullopt, kMadrid);
  // A line break at the end of a name stays and is encoded as %0A, while the one at the end of the
  // address in soloDireccion is trimmed away.
  const Sitio nombreConSalto = sitio("Sol\n", std::nullopt, kMadrid);
  const Sitio sur = sitio("", std::nullopt, Coordenadas{-33.8688, 151.2093});

  // The distance rule comes before the rule that Waze only gives directions by car. On foot from
  // Paris, Waze therefore shows the place, while on foot from nearby, or from an unknown start,
  // there is no link. The distance rule needs valid coordinates at both ends, so a NaN start or a
  // destination with just an address still gets directions. At the limit itself directions remain;
  // one double further north they do not.
  const std::vector<CasoDeEnlace> casos = {
      {"google muestra por coordenadas", madrid, AppDeMapas::google, std::nullopt, std::nullopt,
       "https://www.google.com/maps/search/?api=1&query=40.416800,-3.703800"},
      {"google muestra por direccion", soloDireccion, AppDeMapas::google, std::nullopt, std::nullopt,
       "https://www.google.com/maps/search/?api=1&query=Calle%20Mayor%201%2C%20Madrid"},
      {"waze muestra por direccion recortada", soloDireccion, AppDeMapas::waze, std::nullopt, std::nullopt,
       "https://www.waze.com/ul?q=Calle%20Mayor%201%2C%20Madrid"},
      {"waze muestra por coordenadas", madrid, AppDeMapas::waze, std::nullopt, std::nullopt,
       "https://www.waze.com/ul?ll=40.416800,-3.703800"},
      {"latitud 91 cuenta como sin coordenadas", fueraDeRango, AppDeMapas::google, std::nullopt, std::nullopt,
       "https://www.google.com/maps/search/?api=1&query=Calle%20Mayor%201"},
      {"latitud 91 y direccion en blanco: sin enlace", fueraYSinDireccion, AppDeMapas::apple, std::nullopt,
       std::nullopt, std::nullopt},
      {"ni coordenadas ni direccion: sin enlace", nada, AppDeMapas::waze, std::nullopt, std::nullopt, std::nullopt},
      {"apple con nombre codificado", cafe, AppDeMapas::apple, std::nullopt, std::nullopt,
       "https://maps.apple.com/place?coordinate=40.416800,-3.703800&name=Caf%C3%A9%20Sol"},
      {"apple con nombre en blanco: sin name", sinNombre, AppDeMapas::apple, std::nullopt, std::nullopt,
       "https://maps.apple.com/place?coordinate=40.416800,-3.703800"},
      {"apple recorta espacios del nombre, no saltos", nombreConSalto, AppDeMapas::apple, std::nullopt, std::nullopt,
       "https://maps.apple.com/place?coordinate=40.416800,-3.703800&name=Sol%0A"},
      {"apple por direccion, sin name", soloDireccion, AppDeMapas::apple, std::nullopt, std::nullopt,
       "https://maps.apple.com/place?address=Calle%20Mayor%201%2C%20Madrid"},
      {"hemisferio sur y este", sur, AppDeMapas::google, std::nullopt, std::nullopt,
       "https://www.google.com/maps/search/?api=1&query=-33.868800,151.209300"},

      {"google en transporte", madrid, AppDeMapas::google, ModoDeIr::transporte, kCerca,
       "https://www.google.com/maps/dir/?api=1&destination=40.416800,-3.703800&travelmode=transit"},
      {"apple en coche", madrid, AppDeMapas::apple, ModoDeIr::coche, std::nullopt,
       "https://maps.apple.com/directions?destination=40.416800,-3.703800&mode=driving"},
      {"apple a pie hacia una direccion", soloDireccion, AppDeMapas::apple, ModoDeIr::aPie, std::nullopt,
       "https://maps.apple.com/directions?destination=Calle%20Mayor%201%2C%20Madrid&mode=walking"},
      {"waze en coche", madrid, AppDeMapas::waze, ModoDeIr::coche, kCerca,
       "https://www.waze.com/ul?ll=40.416800,-3.703800&navigate=yes"},
      {"waze en coche hacia una direccion", soloDireccion, AppDeMapas::waze, ModoDeIr::coche, std::nullopt,
       "https://www.waze.com/ul?q=Calle%20Mayor%201%2C%20Madrid&navigate=yes"},
      {"waze a pie y cerca: sin enlace", madrid, AppDeMapas::waze, ModoDeIr::aPie, kCerca, std::nullopt},
      {"waze a pie sin salida: sin enlace", madrid, AppDeMapas::waze, ModoDeIr::aPie, std::nullopt, std::nullopt},
      {"waze a pie desde lejos: muestra el sitio", madrid, AppDeMapas::waze, ModoDeIr::aPie, Coordenadas{48.8566, 2.3522},
       "https://www.waze.com/ul?ll=40.416800,-3.703800"},
      {"lejos en google da verEnMapa", madrid, AppDeMapas::google, ModoDeIr::coche, Coordenadas{48.8566, 2.3522},
       "https://www.google.com/maps/search/?api=1&query=40.416800,-3.703800"},
      {"justo en el limite: direcciones", kEnElEcuador, AppDeMapas::apple, ModoDeIr::coche,
       Coordenadas{kLatLimite, 0}, "https://maps.apple.com/directions?destination=0.000000,0.000000&mode=driving"},
      {"un paso mas alla del limite: muestra", kEnElEcuador, AppDeMapas::apple, ModoDeIr::coche,
       Coordenadas{std::nextafter(kLatLimite, 90.0), 0}, "https://maps.apple.com/place?coordinate=0.000000,0.000000&name=Origen"},
      {"salida con latitud NaN: sin regla de distancia", madrid, AppDeMapas::google, ModoDeIr::aPie,
       Coordenadas{kNaN, 2.3522}, "https://www.google.com/maps/dir/?api=1&destination=40.416800,-3.703800&travelmode=walking"},
      {"destino sin coordenadas: sin regla de distancia", soloDireccion, AppDeMapas::google, ModoDeIr::coche,
       Coordenadas{-33.8688, 151.2093},
       "https://www.google.com/maps/dir/?api=1&destination=Calle%20Mayor%201%2C%20Madrid&travelmode=driving"},
      {"direcciones sin nada: sin enlace", nada, AppDeMapas::apple, ModoDeIr::coche, std::nullopt, std::nullopt},
  };
  for (const CasoDeEnlace& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Without a modo the row tests verEnMapa, which takes no starting point.
    const std::optional<plataforma::red::Url> url =
        c.modo ? Llevame::enlace(c.destino, c.app, *c.modo, c.desde) : Llevame::verEnMapa(c.destino, c.app);
    EXPECT_EQ(texto(url), c.enlace);
  }
}

TEST(Llevame, LosAnfitrionesSonAjustes) {
  const Sitio madrid = sitio("Sol", std::nullopt, kMadrid);
  // The order is Apple, Google, Waze, and the expectations below tell them apart by host.
  AnfitrionesDeMapas otros{"mapas.example", "g.example", "w.example"};
  EXPECT_EQ(texto(Llevame::verEnMapa(madrid, AppDeMapas::google, otros)),
            "https://g.example/maps/search/?api=1&query=40.416800,-3.703800");
  EXPECT_EQ(texto(Llevame::enlace(madrid, AppDeMapas::waze, ModoDeIr::coche, std::nullopt, otros)),
            "https://w.example/ul?ll=40.416800,-3.703800&navigate=yes");
  // The message takes its link from the Apple host, so changing that setting changes the message
  // too.
  const std::string mensaje = MensajeDeUrgencia::texto(std::nullopt, kMadrid, otros);
  EXPECT_TRUE(mensaje.ends_with("\nhttps://mapas.example/?ll=40.416800,-3.703800")) << mensaje;
  // A host that cannot make a URL gives no link instead of a broken one.
  AnfitrionesDeMapas roto{"mal host", "g.example/\x01", "w.example"};
  // The Apple host here has a space in it, and the Google host of the next check has a slash and a
  // control character. Both must give nothing.
  EXPECT_EQ(Llevame::verEnMapa(madrid, AppDeMapas::apple, roto), std::nullopt);
  EXPECT_EQ(Llevame::enlace(madrid, AppDeMapas::google, ModoDeIr::coche, std::nullopt, roto), std::nullopt);
}

TEST(Llevame, CoordenadasConSeisDecimales) {
  // This function only formats and does not check the range: NaN and infinity come out as words.
  // Whoever builds a link must test the coordinates first.
  const std::pair<Coordenadas, const char*> casos[] = {
      {{40.4168, -3.7038}, "40.416800,-3.703800"},
      {{-0.0000001, 0.0000005}, "-0.000000,0.000000"},  // a negative that rounds to zero keeps its sign
      {{90, -180}, "90.000000,-180.000000"},
      // Rounded from the exact binary value, as Python's "%.6f" does: 1.0000005 lies above the
      // half, 2.9999995 and 2.0000025 below it.
      {{1.0000005, 2.9999995}, "1.000001,2.999999"},
      {{0.0000015, 2.0000025}, "0.000002,2.000002"},
      {{kNaN, kInf}, "nan,inf"},
  };
  for (const auto& [punto, esperado] : casos) EXPECT_EQ(Llevame::coordenadas(punto), esperado);
}

TEST(Llevame, AppQueSirveYEsquemas) {
  using A = AppDeMapas;
  struct Caso {
    const char* nombre;
    A elegida;
    std::set<A> instaladas;
    A esperada;
  };
  // A chosen app that is not installed falls back to Apple's maps, not to another installed one:
  // Waze chosen with only Google present gives Apple. Apple's serves even though the set does not
  // name it.
  const Caso casos[] = {
      {"google sin instalar", A::google, {}, A::apple},
      {"google instalado", A::google, {A::google}, A::google},
      {"waze sin instalar, google si", A::waze, {A::google}, A::apple},
      {"waze instalado", A::waze, {A::waze, A::google}, A::waze},
      {"apple siempre", A::apple, {A::google, A::waze}, A::apple},
  };
  for (const Caso& c : casos) EXPECT_EQ(Llevame::appQueSirve(c.elegida, c.instaladas), c.esperada) << c.nombre;
  EXPECT_EQ(Llevame::esquema(A::apple), std::nullopt);
  EXPECT_EQ(Llevame::esquema(A::google), "comgooglemaps");
  EXPECT_EQ(Llevame::esquema(A::waze), "waze");
  EXPECT_EQ(nombre(A::apple), "Mapas de Apple");
  EXPECT_EQ(nombre(A::google), "Google Maps");
  EXPECT_EQ(nombre(A::waze), "Waze");
}

// These strings are the JSON form of the values and are matched with their case, so renaming one
// changes both what is written and what can be read back.
TEST(Llevame, ValoresCrudosExactos) {
  EXPECT_EQ(appDeMapas("google"), AppDeMapas::google);
  EXPECT_EQ(appDeMapas("Google"), std::nullopt);
  EXPECT_EQ(modoDeIr("aPie"), ModoDeIr::aPie);
  EXPECT_EQ(modoDeIr("apie"), std::nullopt);
  EXPECT_EQ(plataforma::json::codificar(std::vector<ModoDeIr>{ModoDeIr::transporte, ModoDeIr::coche}),
            R"(["transporte","coche"])");
  EXPECT_EQ(plataforma::json::decodificar<std::vector<AppDeMapas>>(R"(["waze","apple"])"),
            (std::vector<AppDeMapas>{AppDeMapas::waze, AppDeMapas::apple}));
}

TEST(MensajeDeUrgencia, Lineas) {
  // The text ends in a line break because another line usually follows. The rows where nothing
  // follows cut it off with substr, since the message must not end in an empty line.
  const std::string ayuda = "Necesito ayuda. Esta es mi ubicación.\nI need help. This is my location.\n";
  const std::string madrid = "Coordenadas / Coordinates: 40.416800,-3.703800\nhttps://maps.apple.com/?ll=40.416800,-3.703800";
  struct Caso {
    const char* nombre;
    std::optional<std::string> direccion;
    Coordenadas punto;
    std::string esperado;
  };
  // An address of nothing but white space counts as none. A position out of range or not finite
  // drops both the coordinates and the link but keeps the rest, and the limits themselves, -90 and
  // 180, are still valid.
  const Caso casos[] = {
      {"sin direccion: cuatro lineas", std::nullopt, kMadrid, ayuda + madrid},
      {"direccion de espacios: cuatro lineas", " \t\n ", kMadrid, ayuda + madrid},
      {"con direccion: cinco, la tercera", " Calle Mayor 1\n", kMadrid,
       ayuda + "Dirección / Address: Calle Mayor 1\n" + madrid},
      {"posicion NaN: sin coordenadas ni enlace", "Calle Mayor 1", {kNaN, kNaN},
       ayuda + "Dirección / Address: Calle Mayor 1"},
      {"latitud 91: sin coordenadas ni enlace", std::nullopt, {91, 0}, ayuda.substr(0, ayuda.size() - 1)},
      {"longitud infinita: sin coordenadas ni enlace", std::nullopt, {0, -kInf}, ayuda.substr(0, ayuda.size() - 1)},
      {"en el borde del rango: se escribe", std::nullopt, {-90, 180},
       ayuda + "Coordenadas / Coordinates: -90.000000,180.000000\nhttps://maps.apple.com/?ll=-90.000000,180.000000"},
  };
  for (const Caso& c : casos) EXPECT_EQ(MensajeDeUrgencia::texto(c.direccion, c.punto), c.esperado) << c.nombre;
}

// Property test: every link of random places parses with libcurl, has the chosen host and the
// fixed path, and its query values decode back to exactly the trimmed texts.

struct Curl {
  // Pairs libcurl's global setup with its cleanup, so a single static object covers the whole run.
  Curl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~Curl() { curl_global_cleanup(); }
};

std::string escapadoPorCurl(const std::string& texto) {
  // Built on the first call and destroyed at exit. The random test calls this function before the
  // other libcurl helpers, so the setup is done by the time they run.
  static Curl curl;
  // The length is passed so that a zero byte inside the text is escaped as %00 and does not end
  // it.
  char* s = curl_easy_escape(nullptr, texto.data(), static_cast<int>(texto.size()));
  std::string salida(s);
  curl_free(s);
  return salida;
}

std::string desescapadoPorCurl(const std::string& texto) {
  int largo = 0;
  char* s = curl_easy_unescape(nullptr, texto.data(), static_cast<int>(texto.size()), &largo);
  // The decoded text may hold zero bytes, so it is built from the length libcurl reports and not
  // up to the first zero.
  std::string salida(s, static_cast<std::size_t>(largo));
  curl_free(s);
  return salida;
}

struct Partes {
  // Both stay as they are written in the link; only the query values are decoded.
  std::string anfitrion, ruta;
  std::vector<std::pair<std::string, std::string>> consulta;  // name and decoded value, in order
};

std::optional<Partes> partesPorCurl(const std::string& url) {
  // The handle is freed on each way out, including the early returns below.
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> h(curl_url(), curl_url_cleanup);
  if (curl_url_set(h.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto parte = [&](CURLUPart cual) -> std::optional<std::string> {
    char* s = nullptr;
    // libcurl also reports a part that is absent as an error, which becomes nothing here and an
    // empty text below.
    if (curl_url_get(h.get(), cual, &s, 0) != CURLUE_OK) return std::nullopt;
    std::string valor(s);
    curl_free(s);
    return valor;
  };
  Partes p;
  p.anfitrion = parte(CURLUPART_HOST).value_or("");
  p.ruta = parte(CURLUPART_PATH).value_or("");
  const std::string consulta = parte(CURLUPART_QUERY).value_or("");
  std::size_t desde = 0;
  // With "<=" an empty last field is still looked at, so "a=1&" is refused for lacking "=", and so
  // is a link without a query. For "a=1&b=2", of length 7, the start goes from 0 to 4 to 8 and the
  // loop ends.
  while (desde <= consulta.size()) {
    std::size_t fin = consulta.find('&', desde);
    if (fin == std::string::npos) fin = consulta.size();
    const std::string campo = consulta.substr(desde, fin - desde);
    const std::size_t igual = campo.find('=');
    if (igual == std::string::npos) return std::nullopt;
    // Decoding comes after the split, so an encoded %26 stays inside its value. An "&" left
    // unencoded would cut the value in two and show up as a wrong or refused query. Only the first
    // "=" separates; later ones belong to the value.
    p.consulta.emplace_back(campo.substr(0, igual), desescapadoPorCurl(campo.substr(igual + 1)));
    desde = fin + 1;
  }
  return p;
}

// Formats through printf, apart from Llevame::coordenadas, so the two check each other. It is
// called only for valid coordinates, which need at most 22 characters.
std::string coordenadasPorPrintf(const Coordenadas& c) {
  char texto[80];
  std::snprintf(texto, sizeof texto, "%.6f,%.6f", c.latitud, c.longitud);
  return texto;
}

std::string textoAlAzar(std::mt19937& azar) {
  // The pieces mix characters with a meaning in URLs, control characters and broken UTF-8, such as
  // a lone lead byte and an encoded surrogate. The zero byte needs the (1, '\0') form, since a
  // literal "\0" would give an empty string. The piece "%41" must come back as those three
  // characters and not as "A".
  static const std::vector<std::string> trozos = {
      " ", "&", "#", "%", "+", "?", "=", "/", ",", ";", "\t", "\n", "\r", std::string(1, '\0'), "\x01", "\x7f",
      "\xe2\x80\x83",  // EM SPACE
      "\xf0\x9f\x98\x80", "\xff", "\xc3", "\xed\xa0\x80", "é", "ñ", "Calle", "Mayor", "1", "a", "Z", "~", "-", "%41"};
  std::uniform_int_distribution<std::size_t> cuantos(0, 8), cual(0, trozos.size() - 1);
  std::string texto;
  // Zero pieces are possible, which gives an empty text.
  for (std::size_t n = cuantos(azar); n > 0; --n) texto += trozos[cual(azar)];
  return texto;
}

std::optional<Coordenadas> posicionAlAzar(std::mt19937& azar, bool puedeFaltar) {
  std::uniform_int_distribution<int> tipo(0, 9);
  std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180);
  // Of ten equally likely cases, one may be missing, four are invalid in different ways, one sits
  // on a corner of the valid range, and the other four are ordinary. The unusual paths are thus
  // taken often.
  switch (tipo(azar)) {
    case 0: return puedeFaltar ? std::nullopt : std::optional<Coordenadas>(Coordenadas{lat(azar), lon(azar)});
    case 1: return Coordenadas{kNaN, lon(azar)};
    case 2: return Coordenadas{lat(azar), -kInf};
    case 3: return Coordenadas{90.0000001, lon(azar)};
    case 4: return Coordenadas{lat(azar), -180.5};
    case 5: return Coordenadas{-90, 180};
    default: return Coordenadas{lat(azar), lon(azar)};
  }
}

// Apple and Google use the same three words, under different field names.
const char* modoEnEnlace(ModoDeIr modo) {
  return modo == ModoDeIr::aPie ? "walking" : modo == ModoDeIr::coche ? "driving" : "transit";
}

using Consulta = std::vector<std::pair<std::string, std::string>>;

TEST(Llevame, EnlacesDeSitiosAlAzarLosLeeCurl) {
  // The fixed seed makes the round named in a failure come back with the same place in the same
  // build.
  std::mt19937 azar(38);
  const AnfitrionesDeMapas anfitriones;
  for (int vuelta = 0; vuelta < 3000; ++vuelta) {
    const std::string nombreAlAzar = textoAlAzar(azar);
    const std::optional<std::string> direccion =
        azar() % 5 == 0 ? std::nullopt : std::optional<std::string>(textoAlAzar(azar));
    const Sitio s = sitio(nombreAlAzar, direccion, posicionAlAzar(azar, true));
    const std::optional<Coordenadas> desde = posicionAlAzar(azar, true);

    EXPECT_EQ(plataforma::red::codificarNoReservados(nombreAlAzar), escapadoPorCurl(nombreAlAzar));

    const bool usables = s.coordenadas && s.coordenadas->validas();
    const std::string lugar = usables ? coordenadasPorPrintf(*s.coordenadas) : "";
    // The address and the name are trimmed by different functions: the address loses line breaks
    // at its ends, the name only blanks. Using one for both would give wrong expectations for
    // texts that end in "\n".
    const std::string dir = plataforma::texto::recortarEspacios(direccion.value_or(""));
    const std::string nom = plataforma::texto::recortarBlancos(nombreAlAzar);
    // An address counts only after trimming, so one made of white space leaves the place without a
    // destination.
    const bool hayDestino = usables || !dir.empty();
    // Both ends must be valid before the distance is computed, and the comparison is strict, so a
    // place exactly at the limit still gets directions.
    const bool lejos = usables && desde && desde->validas() &&
                       distancia::porArcotangente(desde->latitud, desde->longitud, s.coordenadas->latitud,
                                                  s.coordenadas->longitud) > Llevame::lejos;

    for (AppDeMapas app : kAppsDeMapas) {
      const std::string anfitrion = app == AppDeMapas::apple    ? anfitriones.apple
                                    : app == AppDeMapas::google ? anfitriones.google
                                                                : anfitriones.waze;
      // What verEnMapa must give: the path and the query fields, decoded.
      auto mostrar = [&]() -> std::optional<std::pair<std::string, Consulta>> {
        if (!hayDestino) return std::nullopt;
        switch (app) {
          case AppDeMapas::google:
            return std::pair<std::string, Consulta>{"/maps/search/", {{"api", "1"}, {"query", usables ? lugar : dir}}};
          case AppDeMapas::waze:
            return std::pair<std::string, Consulta>{"/ul", {{usables ? "ll" : "q", usables ? lugar : dir}}};
          case AppDeMapas::apple:
            if (!usables) return std::pair<std::string, Consulta>{"/place", {{"address", dir}}};
            Consulta c = {{"coordinate", lugar}};
            // The name goes only with coordinates, and an empty one leaves the field out
            // altogether, not present without a value.
            if (!nom.empty()) c.emplace_back("name", nom);
            return std::pair<std::string, Consulta>{"/place", c};
        }
        return std::nullopt;
      };
      auto ir = [&](ModoDeIr modo) -> std::optional<std::pair<std::string, Consulta>> {
        // This check must come first: from far away Waze shows the place for any way of
        // travelling, and the next line would turn that into no link. Since lejos implies usable
        // coordinates, mostrar does give a link here.
        if (lejos) return mostrar();
        if (app == AppDeMapas::waze && modo != ModoDeIr::coche) return std::nullopt;
        if (!hayDestino) return std::nullopt;
        const std::string destino = usables ? lugar : dir;
        switch (app) {
          case AppDeMapas::apple:
            return std::pair<std::string, Consulta>{"/directions", {{"destination", destino}, {"mode", modoEnEnlace(modo)}}};
          case AppDeMapas::google:
            return std::pair<std::string, Consulta>{
                "/maps/dir/", {{"api", "1"}, {"destination", destino}, {"travelmode", modoEnEnlace(modo)}}};
          case AppDeMapas::waze:
            return std::pair<std::string, Consulta>{"/ul", {{usables ? "ll" : "q", destino}, {"navigate", "yes"}}};
        }
        return std::nullopt;
      };
      auto comprobar = [&](const std::optional<plataforma::red::Url>& url,
                           const std::optional<std::pair<std::string, Consulta>>& esperado) {
        SCOPED_TRACE(::testing::Message() << "app " << valorCrudo(app) << ", vuelta " << vuelta);
        // An ASSERT leaves just this lambda, so the remaining apps and ways of travelling are
        // still checked. When it passes, a link in url means that esperado can be dereferenced
        // below.
        ASSERT_EQ(url.has_value(), esperado.has_value()) << texto(url).value_or("(none)");
        if (!url) return;
        const std::optional<Partes> partes = partesPorCurl(url->texto());
        ASSERT_TRUE(partes) << url->texto();
        EXPECT_EQ(partes->anfitrion, anfitrion);
        EXPECT_EQ(partes->ruta, esperado->first);
        // Comparing the vectors checks the number and order of the fields too, so an extra or
        // repeated field fails.
        EXPECT_EQ(partes->consulta, esperado->second) << url->texto();
      };
      comprobar(Llevame::verEnMapa(s, app, anfitriones), mostrar());
      for (ModoDeIr modo : kModosDeIr) comprobar(Llevame::enlace(s, app, modo, desde, anfitriones), ir(modo));
    }
  }
}

}  // namespace
