/*
 * Covers writing a route as GPX 1.1 text and reading such text back into a route. Small helpers
 * build fixes, routes and documents, and `mismosFijos` compares two routes within the precision
 * the export keeps. The tests go from the exact exported text, through round trips, to documents
 * that must be refused and to the rules for names, times and heights on import. One test also
 * saves imported routes in the encrypted store, since a value that JSON can't hold would only fail
 * there. The last two hand exports to external programs and skip themselves when the tool or the
 * schema is absent.
 */
#include "SirelNucleo/Montana/GPX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Montana/AlmacenDeRecorridos.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Dereferences the parsed date unchecked, so the text must be a valid ISO 8601 instant.
Fecha utc(const char* texto) { return *plataforma::tiempo::fechaDesdeISO8601(texto); }

// Precision 4 and battery 0.8 are set on purpose although the export doesn't write them: after a
// round trip they must read 0 and none.
PuntoDeRuta fijo(double lat, double lon, std::optional<double> alt, Fecha hora) {
  return PuntoDeRuta{lat, lon, alt, hora, 4, 0.8};
}

// Adds the points through `meter`, so distance, climb and descent are counted as for a recorded
// route.
Recorrido conPuntos(std::string nombre, std::vector<PuntoDeRuta> puntos, Fecha inicio = utc("2024-06-01T08:00:00Z")) {
  Recorrido r(Uuid::nuevo(), std::move(nombre), inicio);
  for (const PuntoDeRuta& p : puntos) r.meter(p);
  return r;
}

// Wraps a body in the smallest accepted document, with no namespace. The XML declaration at its
// front is 21 characters long, and the encoding case further down cuts exactly that many, so the
// two must change together.
std::string gpx(const std::string& cuerpo) {
  return "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">" + cuerpo + "</gpx>";
}

// Each fix of `b` is the fix of `a` to 8 decimals of a degree, 0.1 m and the second.
void mismosFijos(const Recorrido& a, const Recorrido& b) {
  // A failed ASSERT leaves only this helper and the calling test goes on; the sizes must match
  // before the loop indexes both lists.
  ASSERT_EQ(a.puntos().size(), b.puntos().size());
  for (std::size_t i = 0; i < a.puntos().size(); ++i) {
    const PuntoDeRuta &p = a.puntos()[i], &q = b.puntos()[i];
    // Half a unit of the eighth decimal is the most that rounding can move a coordinate; the extra
    // 1e-12 allows for floating-point error.
    EXPECT_NEAR(p.latitud, q.latitud, 5e-9 + 1e-12) << i;
    // Compares longitudes around the circle, because 180 is exported as -180. Their difference is
    // 360; adding 540 gives 900, which leaves 180 after the modulo, and taking 180 away gives 0.
    EXPECT_NEAR(std::fmod(p.longitud - q.longitud + 540, 360) - 180, 0, 5e-9 + 1e-12) << i;
    ASSERT_EQ(p.altitud.has_value(), q.altitud.has_value()) << i;
    if (p.altitud) {
      EXPECT_NEAR(*p.altitud, *q.altitud, 0.05 + 1e-9) << i;
    }
    // The export drops fractions of a second without rounding: 08:01:00.75 comes back as 08:01:00.
    EXPECT_EQ(std::floor(p.hora.unix()), q.hora.unix()) << i;
  }
}

TEST(GPX, ExportWritesTheDocumentLineByLine) {
  // The second fix covers the variants: no altitude, so no `ele` element; a longitude rounded to
  // -179.12345679; and three quarters of a second cut from its time. The first one's 3143.26 m
  // rounds to 3143.3.
  Recorrido r = conPuntos("Pica d'Estats", {fijo(42.66611, 1.39750, 3143.26, utc("2024-06-01T08:00:00Z")),
                                            fijo(-0.5, -179.123456789, std::nullopt, Fecha::desdeUnix(1717228860.75))});
  EXPECT_EQ(GPX::exportar(r),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"Velmoria\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<metadata><name>Pica d'Estats</name><time>2024-06-01T08:00:00Z</time></metadata>\n"
            "<trk><name>Pica d'Estats</name><trkseg>\n"
            "<trkpt lat=\"42.66611000\" lon=\"1.39750000\"><ele>3143.3</ele><time>2024-06-01T08:00:00Z</time></trkpt>\n"
            "<trkpt lat=\"-0.50000000\" lon=\"-179.12345679\"><time>2024-06-01T08:01:00Z</time></trkpt>\n"
            "</trkseg></trk>\n"
            "</gpx>\n");
}

TEST(GPX, ExportStaysValidXmlWhateverTheRouteHolds) {
  // The literal is split because a hex escape takes every hex digit after it: "\x01e" would be one
  // character. The control character and the invalid byte 0xFF must vanish from the name, while
  // the genuine U+FFFD at its end stays.
  Recorrido r = conPuntos("a&b <c> \"d\" \x01" "e\xff" "f\xEF\xBF\xBD",
                          {fijo(0, 180, kNaN, utc("2024-01-01T00:00:00Z")),
                           fijo(0, 179.999999999, kInf, Fecha::desdeUnix(-1e12)),
                           fijo(0, -180, -kInf, Fecha::desdeUnix(1e13)), fijo(0, 10, 5, Fecha{kNaN})});
  const std::string s = GPX::exportar(r);
  EXPECT_NE(s.find("<name>a&amp;b &lt;c&gt; &quot;d&quot; ef\xEF\xBF\xBD</name>"), std::string::npos) << s;
  // The name contains neither "nan" nor "inf", so finding either would mean that a number was
  // printed that isn't finite.
  EXPECT_EQ(s.find("nan"), std::string::npos) << s;
  EXPECT_EQ(s.find("inf"), std::string::npos) << s;
  // 179.999999999 rounds to 180.00000000 at eight decimals, so the change to -180 has to be made
  // after rounding, not before.
  EXPECT_EQ(s.find("lon=\"180"), std::string::npos) << s;
  // A fix whose altitude and time can't be written still gives a point, only an empty one.
  EXPECT_NE(s.find("<trkpt lat=\"0.00000000\" lon=\"-180.00000000\"></trkpt>\n<trkpt"), std::string::npos) << s;
  EXPECT_NE(s.find("lon=\"10.00000000\"><ele>5.0</ele></trkpt>"), std::string::npos) << s;
  // Reading the export back is the real proof of valid XML, and all four points survive even with
  // their altitudes or times left out.
  const Recorrido leido = GPX::importar(s);
  EXPECT_EQ(leido.nombre, "a&b <c> \"d\" ef\xEF\xBF\xBD");
  EXPECT_EQ(leido.puntos().size(), 4u);
}

TEST(GPX, ExportThenImportGivesTheSameFixes) {
  std::vector<PuntoDeRuta> puntos;
  // Every seventh fix lacks altitude, the `i % 5` factor makes the heights rise and fall, and
  // steps of 3.3 s give fractional times that the export has to cut.
  for (int i = 0; i < 200; ++i)
    puntos.push_back(fijo(42.5 + i * 1.37e-5, -0.3 - i * 2.91e-5, i % 7 == 0 ? std::nullopt : std::optional<double>(1500 + 0.37 * i * (i % 5)),
                          Fecha::desdeUnix(1717228800 + 3.3 * i)));
  const Recorrido r = conPuntos("Vuelta & \"ida\"", puntos);
  const Recorrido leido = GPX::importar(GPX::exportar(r));
  // An import is a new route with its own id, so storing it can't overwrite the route it was
  // exported from.
  EXPECT_NE(leido.id, r.id);
  EXPECT_EQ(leido.nombre, r.nombre);
  EXPECT_EQ(leido.inicio, utc("2024-06-01T08:00:00Z"));
  EXPECT_FALSE(leido.fin);
  mismosFijos(r, leido);
  for (const PuntoDeRuta& p : leido.puntos()) {
    // The document carries neither value, so precision reads 0 and battery stays empty.
    EXPECT_EQ(p.precision, 0);
    EXPECT_FALSE(p.bateria);
  }
  // The totals are counted again by the route's own filters.
  Recorrido otra(leido.id, leido.nombre, leido.inicio);
  for (const PuntoDeRuta& p : leido.puntos()) otra.meter(p);
  EXPECT_EQ(otra, leido);
  EXPECT_GT(leido.distancia(), 0);
  // The distance can't be compared exactly: the eighth decimal of a degree is about 1.1 mm on the
  // ground, and those roundings add up over 200 fixes.
  EXPECT_NEAR(leido.distancia(), r.distancia(), 1);
}

TEST(GPX, WhatIsNoGpxDocumentIsRefused) {
  // Each entity repeats the one before it ten times. The first is 10 characters long, so `&h;`
  // would expand to 100 million; the reader must refuse the document without expanding it.
  const std::string bomba =
      "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
      "<gpx><trk><name>&h;</name><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>";
  // A document that imports well, used as the base for the cut, doubled and re-encoded cases so
  // that only the damage can explain the refusal.
  const std::string bueno = gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>");
  // Three kinds of refusal meet here: text that isn't well-formed XML, XML without an element
  // named exactly `gpx`, and documents with a DOCTYPE. The plain document type is otherwise fine,
  // which shows that the declaration alone is enough. `&nbsp;` fails because XML predefines only
  // five entities and that one belongs to HTML.
  struct Caso {
    const char* que;
    std::string documento;
  } casos[] = {
      {"empty", ""},
      {"not XML", "lat,lon\n1,2\n"},
      {"JSON", "{\"gpx\": 1}"},
      {"XML without a gpx element", "<kml><trkpt lat=\"1\" lon=\"2\"/></kml>"},
      {"a gpx element in another case", "<GPX><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></GPX>"},
      {"a prefixed gpx element", "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk/></g:gpx>"},
      {"a cut file", bueno.substr(0, bueno.size() - 8)},
      {"two roots", bueno + bueno},
      {"an entity bomb", bomba},
      {"an external entity", "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                             "<gpx><trk><name>&x;</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>"},
      {"a plain document type", "<!DOCTYPE gpx><gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>"},
      {"an encoding the reader lacks", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + bueno.substr(21)},
      {"an undeclared entity", gpx("<trk><name>&nbsp;</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(GPX::importar(c.documento), ErrorGPX::noEsGPX);
  }
}

TEST(GPX, AGpxDocumentWithoutAUsablePointIsRefused) {
  // These documents do contain a `gpx` element, at any depth, so the error is the one for missing
  // points. Coordinates must be in range, finite and free of spaces, and use a dot: 91, " 1" and
  // "1,5" are all refused. The first case also shows that a route without fixes can be exported
  // but not imported again.
  struct Caso {
    const char* que;
    std::string documento;
  } casos[] = {
      {"an empty segment", GPX::exportar(Recorrido(Uuid::nuevo(), "vacío", Fecha{0}))},
      {"waypoints only", gpx("<wpt lat=\"1\" lon=\"2\"><name>Fuente</name></wpt>")},
      {"a gpx element deep inside", "<a><b><gpx/></b><trkpt lat=\"91\" lon=\"0\"/></a>"},
      {"bad coordinates only", gpx("<trk><trkseg><trkpt lat=\"91\" lon=\"0\"/><trkpt lat=\"1\"/><trkpt lat=\" 1\" lon=\"1\"/>"
                                   "<trkpt lat=\"nan\" lon=\"1\"/><trkpt lat=\"1\" lon=\"inf\"/><trkpt lat=\"1,5\" lon=\"1\"/>"
                                   "</trkseg></trk>")},
      {"a point of a prefixed name", gpx("<trk><trkseg><gpx:trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_FALLO(GPX::importar(c.documento), ErrorGPX::sinPuntos);
  }
  // These texts are what the user reads, one for each error code.
  EXPECT_EQ(mensaje(FalloGPX(ErrorGPX::sinPuntos)), "El recorrido no trae ningún punto válido.");
  EXPECT_EQ(mensaje(FalloGPX(ErrorGPX::noEsGPX)), "Ese fichero no es un recorrido GPX.");
}

TEST(GPX, ImportKeepsTheValidPointsOfTracksAndRoutesInOrder) {
  // One document with many oddities: a byte order mark, a waypoint that must not become a point,
  // an invalid latitude between good ones, coordinates written with a plus sign or an exponent,
  // and heights and times that can't be read. Track and route points are taken together, in
  // document order.
  const Recorrido r = GPX::importar(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx>\n"
      "<wpt lat=\"10\" lon=\"10\"><name>Refugio</name></wpt>\n"
      "<trk><name>Primera</name><trkseg>\n"
      "  <trkpt lat=\"42.1\" lon=\"1.1\"><ele> 1000.5 </ele><time>2024-06-01T10:00:00Z</time></trkpt>\n"
      "  <trkpt lat=\"91\" lon=\"1.1\"><ele>5</ele></trkpt>\n"
      "  <trkpt lat=\"42.2\" lon=\"1.2\"><ele>1e3</ele><ele>nan</ele><extensions><speed>3</speed></extensions></trkpt>\n"
      "  <trkpt lat=\"+42.3\" lon=\"-1.3E0\"><name>dentro</name><ele><![CDATA[9999]]></ele>"
      "<time>2024-06-01T12:30:00.750+02:00</time></trkpt>\n"
      "</trkseg></trk>\n"
      "<trk><name>Segunda</name><trkseg><trkpt lat=\"-90\" lon=\"180\"><ele>-inf</ele><time>ayer</time></trkpt></trkseg></trk>\n"
      "<rte><rtept lat=\"0\" lon=\"-180\"><ele>12.25</ele><time>2024-06-01T09:00:00Z</time></rtept></rte>\n"
      "</gpx>");
  EXPECT_EQ(r.nombre, "Primera");
  // The start is the first time in the document, not the earliest: the route point at the end says
  // 09:00 and doesn't change it.
  EXPECT_EQ(r.inicio, utc("2024-06-01T10:00:00Z"));
  // Points without a readable time take the route's start. The one timed "ayer" gets 10:00
  // although the point before it is at 10:30, so the previous fix is not the source.
  struct Esperado {
    double lat, lon;
    std::optional<double> alt;
    Fecha hora;
  } esperados[] = {
      {42.1, 1.1, 1000.5, utc("2024-06-01T10:00:00Z")},
      {42.2, 1.2, std::nullopt, utc("2024-06-01T10:00:00Z")},  // the last "ele" decides: nan reads as none
      {42.3, -1.3, std::nullopt, utc("2024-06-01T10:30:00Z").mas(0.75)},  // CDATA is not read
      {-90, 180, std::nullopt, utc("2024-06-01T10:00:00Z")},
      {0, -180, 12.25, utc("2024-06-01T09:00:00Z")},
  };
  ASSERT_EQ(r.puntos().size(), std::size(esperados));
  for (std::size_t i = 0; i < std::size(esperados); ++i) {
    const PuntoDeRuta& p = r.puntos()[i];
    // Equality is exact on purpose: reading the text must give the same double as the compiler
    // gives for the literal.
    EXPECT_EQ(p.latitud, esperados[i].lat) << i;
    EXPECT_EQ(p.longitud, esperados[i].lon) << i;
    EXPECT_EQ(p.altitud, esperados[i].alt) << i;
    EXPECT_EQ(p.hora, esperados[i].hora) << i;
  }
  EXPECT_EQ(r.alturaMaxima(), 1000.5);
  // Points without height are passed over, so the descent goes straight from 1000.5 to 12.25 m.
  EXPECT_EQ(r.bajada(), 1000.5 - 12.25);
}

TEST(GPX, HeightsThatWouldMakeATotalInfiniteAreLeftOutSoEveryRouteStores) {
  // An empty height, named to keep the table below readable.
  const std::optional<double> no;
  struct Caso {
    const char* que;
    std::vector<const char*> alturas;
    std::vector<std::optional<double>> leidas;
    double subida, bajada;
  };
  // The largest double is about 1.8e308. In the first case the drop from 1e308 to -1e308 is 2e308,
  // so the middle height is left out and the third compares equal to the first. In the third case
  // the second rise would bring the climb to 2e308, and the fall to -1e308 would do the same to
  // the descent, so both heights go. In the last case the fall of 5 m is not counted: the descent
  // is only the 130 m from 250 to 120.
  const Caso casos[] = {
      {"a descent of 2e308", {"1e308", "-1e308", "1e308"}, {1e308, no, 1e308}, 0, 0},
      {"a climb of 3.4e308", {"-1.7e308", "1.7e308"}, {-1.7e308, no}, 0, 0},
      {"totals that would add up past the largest double",
       {"0", "1e308", "0", "1e308", "-1e308", "-5"},
       {0, 1e308, 0, no, no, -5},
       1e308, 1e308},
      {"not finite", {"inf", "100", "-INF", "nan", "90"}, {no, 100, no, no, 90}, 0, 10},
      {"a finite route counts as it always did", {"100", "250", "120", "1e3", "995"}, {100, 250, 120, 1e3, 995}, 1030, 130},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    std::string puntos;
    // The index becomes the decimal of the latitude, 42.0, 42.1 and so on, which works while a
    // case has at most ten heights.
    for (std::size_t i = 0; i < c.alturas.size(); ++i)
      puntos += "<trkpt lat=\"42." + std::to_string(i) + "\" lon=\"1\"><ele>" + c.alturas[i] + "</ele></trkpt>";
    const Recorrido r = GPX::importar(gpx("<trk><trkseg>" + puntos + "</trkseg></trk>"));
    ASSERT_EQ(r.puntos().size(), c.leidas.size());
    for (std::size_t i = 0; i < c.leidas.size(); ++i) EXPECT_EQ(r.puntos()[i].altitud, c.leidas[i]) << i;
    EXPECT_EQ(r.subida(), c.subida);
    EXPECT_EQ(r.bajada(), c.bajada);
    EXPECT_TRUE(std::isfinite(r.distancia()));

    // A new folder and key store for each case, so the listing below can hold only this route.
    pruebas::CarpetaTemporal t;
    AlmacenDeLlavesEnMemoria llaves;
    const AlmacenDeRecorridos almacen(t.ruta(), llaves);
    // The JSON encoder throws on numbers that aren't finite, so an infinite total would surface
    // here as a route that imports but can't be saved.
    ASSERT_NO_THROW(almacen.guardar(r));
    EXPECT_EQ(almacen.lista(), std::vector<Recorrido>{r});
    const Recorrido otra = GPX::importar(GPX::exportar(r));
    // Heights like 1e308 have to come back exactly, because neighbouring doubles of that size lie
    // much further apart than the 0.05 m allowed.
    mismosFijos(r, otra);
    EXPECT_EQ(otra.subida(), r.subida());
    EXPECT_EQ(otra.bajada(), r.bajada());
  }
}

TEST(GPX, WithoutTimesEveryPointStartsAtTheEpoch) {
  // The first point has no time and the second has month 13, so nothing in the document gives a
  // time and the Unix epoch stands in for both points and the start.
  const Recorrido r = GPX::importar(gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" lon=\"2\">"
                                        "<time>2024-13-01T00:00:00Z</time></trkpt></trkseg></trk>"));
  EXPECT_EQ(r.inicio, Fecha::desdeUnix(0));
  for (const PuntoDeRuta& p : r.puntos()) EXPECT_EQ(p.hora, Fecha::desdeUnix(0));
}

TEST(GPX, TheRouteNameIsTheFirstTrackNameElseTheFilesElseTheDefault) {
  const std::string pista = "<trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg>";
  // A track's name wins over metadata and waypoint names that come earlier, even when it follows
  // the points: "the first of each kind" gives B, not A, W or C. Blank names count as missing,
  // outer white space is trimmed, and CDATA is not read. With no name left, the default is
  // "Recorrido".
  struct Caso {
    const char* que;
    std::string cuerpo;
    const char* nombre;
  } casos[] = {
      {"metadata A, track B", "<metadata><name>A</name></metadata><trk><name>B</name>" + pista + "</trk>", "B"},
      {"metadata only", "<metadata><name>A</name></metadata><trk>" + pista + "</trk>", "A"},
      {"a waypoint's name before the track", "<wpt lat=\"1\" lon=\"1\"><name>W</name></wpt><trk>" + pista + "</trk>", "W"},
      {"a waypoint's name inside the point is not taken", "<trk>" + pista + "</trk><wpt lat=\"1\" lon=\"1\"/>", "Recorrido"},
      {"a blank name is ignored", "<metadata><name> \n </name></metadata><trk><name>\t</name>" + pista + "</trk>", "Recorrido"},
      {"a trimmed name", "<trk><name>\n  Cañón  \n</name>" + pista + "</trk>", "Cañón"},
      {"the first of each kind", "<metadata><name>A</name></metadata><wpt lat=\"1\" lon=\"1\"><name>W</name></wpt>"
                                 "<trk>" + pista + "<name>B</name></trk><trk><name>C</name></trk>", "B"},
      {"a name after the track is a track's", "<trk>" + pista + "</trk><wpt lat=\"1\" lon=\"1\"><name>W</name></wpt>", "W"},
      {"a CDATA name is not read", "<trk><name><![CDATA[Oculto]]></name>" + pista + "</trk>", "Recorrido"},
      {"escaped characters", "<trk><name>a &amp; b &#x263A;</name>" + pista + "</trk>", "a & b \u263A"},
      {"no name", "<trk>" + pista + "</trk>", "Recorrido"},
  };
  for (const Caso& c : casos) EXPECT_EQ(GPX::importar(gpx(c.cuerpo)).nombre, c.nombre) << c.que;
}

TEST(GPX, TimesWithFractionsAndOffsetsReadAsThatInstant) {
  // Offsets are taken off to reach UTC: 12:00 at +02:00 and 05:30 at -04:30 are both 10:00. White
  // space around the text is allowed, but a date without a time is not enough.
  struct Caso {
    const char* texto;
    std::optional<Fecha> hora;  // nothing: the fallback
  } casos[] = {
      {"2024-06-01T10:00:00Z", utc("2024-06-01T10:00:00Z")},
      {"2024-06-01T10:00:00.5Z", utc("2024-06-01T10:00:00Z").mas(0.5)},
      {"2024-06-01T12:00:00+02:00", utc("2024-06-01T10:00:00Z")},
      {"2024-06-01T05:30:00.250-04:30", utc("2024-06-01T10:00:00Z").mas(0.25)},
      {" 2024-06-01T10:00:00Z\n", utc("2024-06-01T10:00:00Z")},
      {"2024-06-01", std::nullopt},
      {"mañana", std::nullopt},
  };
  for (const Caso& c : casos) {
    // The first point is dated in 2000, so a second point that falls back to it can be told apart
    // both from the epoch and from a time that was read.
    const Recorrido r = GPX::importar(gpx("<trk><trkseg><trkpt lat=\"3\" lon=\"4\"><time>2000-01-01T00:00:00Z</time></trkpt>"
                                          "<trkpt lat=\"1\" lon=\"2\"><time>" + std::string(c.texto) + "</time></trkpt></trkseg></trk>"));
    EXPECT_EQ(r.puntos()[1].hora, c.hora.value_or(utc("2000-01-01T00:00:00Z"))) << c.texto;
  }
}

TEST(GPX, DeepNestingAndLargeDocumentsRead) {
  // 20,000 nested elements, about 500 KB of text, placed both before the track and inside the
  // point. A reader that calls itself once per level could run out of stack here.
  std::string hondo;
  for (int i = 0; i < 20'000; ++i) hondo += "<extensions>";
  for (int i = 0; i < 20'000; ++i) hondo += "</extensions>";
  const Recorrido r = GPX::importar(gpx(hondo + "<trk><trkseg><trkpt lat=\"1\" lon=\"2\">" + hondo + "</trkpt></trkseg></trk>"));
  EXPECT_EQ(r.puntos().size(), 1u);
}

// --- Against real readers ---------------------------------------------------------------------

struct Salida {
  // The raw wait status from `pclose`, not a decoded exit code, or -1 if the command couldn't be
  // started. Only the comparison with 0 has a plain meaning.
  int estado;
  std::string texto;
};

Salida correr(const std::string& orden) {
  // The command runs through the shell with its error output joined in, so callers must quote the
  // paths they pass.
  FILE* tubo = ::popen((orden + " 2>&1").c_str(), "r");
  if (!tubo) return {-1, "popen failed"};
  std::string texto;
  char bloque[4096];
  // Reads to the end before closing the pipe, so the command can't block on a full pipe or be cut
  // off while still writing.
  for (std::size_t n; (n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0;) texto.append(bloque, n);
  return {::pclose(tubo), texto};
}

// A program that is missing, or that fails on `--version`, counts as not installed, and the test
// that needs it is skipped.
bool hay(const char* programa) { return std::system((std::string(programa) + " --version >/dev/null 2>&1").c_str()) == 0; }

std::optional<std::string> esquemaGPX() {
  // The environment variable takes precedence over the path set at build time. Neither is checked
  // for existence, so a wrong folder makes the validation fail instead of being skipped.
  if (const char* d = std::getenv("SIREL_FORMATOS")) return std::string(d) + "/gpx-1.1.xsd";
#ifdef SIREL_FORMATOS_PUBLICADOS
  return std::string(SIREL_FORMATOS_PUBLICADOS) + "/gpx-1.1.xsd";
#else
  return std::nullopt;
#endif
}

TEST(GPX, ExportsValidateAgainstThePublishedSchema) {
  const auto esquema = esquemaGPX();
  if (!esquema) GTEST_SKIP() << "the published GPX 1.1 schema (../shared/formatos) is not beside this checkout";
  if (!hay("xmllint")) GTEST_SKIP() << "Debian's libxml2-utils (xmllint) is not installed";
  // Each route sits at a limit of what the schema admits: the poles, both ends of the longitude
  // range, years 1970 and 9999. The first time under "times no schema date can hold" is one second
  // before year 1, and 1e12 seconds lies far beyond year 9999. Such times have to be left out for
  // the document to validate.
  struct Caso {
    const char* que;
    Recorrido ruta;
  } casos[] = {
      {"a name with & < > \" '", conPuntos("A & B <c> \"d\" 'e'", {fijo(42, 1, 1000, utc("2024-06-01T08:00:00Z"))})},
      {"no fixes", conPuntos("Vacío", {})},
      {"no altitude", conPuntos("Sin altura", {fijo(-33.5, 151.25, std::nullopt, utc("2024-06-01T08:00:00Z"))})},
      {"longitude 180 and the edges", conPuntos("Borde", {fijo(90, 180, -12.5, utc("2024-06-01T08:00:00Z")),
                                                          fijo(-90, -180, 0, utc("2024-06-01T08:00:01Z")),
                                                          fijo(0, 179.999999999, 0, utc("2024-06-01T08:00:02Z"))})},
      {"the year 1970", conPuntos("1970", {fijo(1, 2, 3, Fecha::desdeUnix(0))}, Fecha::desdeUnix(0))},
      {"the year 9999", conPuntos("9999", {fijo(1, 2, 3, utc("9999-12-31T23:59:59Z"))}, utc("9999-12-31T23:59:59Z"))},
      {"times no schema date can hold", conPuntos("Fuera", {fijo(1, 2, 3, Fecha::desdeUnix(-62'135'596'801.0)),
                                                            fijo(1, 2, 3, Fecha::desdeUnix(1e12)), fijo(1, 2, 3, Fecha{kNaN})},
                                                  Fecha::desdeUnix(-1e12))},
      {"non-finite altitudes and control characters", conPuntos("a\x01\x1F" "b\xC0", {fijo(1, 2, kNaN, Fecha{0}), fijo(1, 2, kInf, Fecha{0})})},
  };
  pruebas::CarpetaTemporal t;
  for (const Caso& c : casos) {
    const auto fichero = t / "ruta.gpx";
    pruebas::escribir(fichero, GPX::exportar(c.ruta));
    // `--nonet` keeps the validator off the network and `--noout` stops it from echoing the
    // document. The single quotes protect spaces in the paths, but not a path that itself contains
    // a single quote.
    const Salida s = correr("xmllint --nonet --noout --schema '" + *esquema + "' '" + fichero.string() + "'");
    EXPECT_EQ(s.estado, 0) << c.que << "\n" << s.texto << "\n" << GPX::exportar(c.ruta);
  }
}

TEST(GPX, GpsbabelRewritesOurExportAndWeReadTheSameFixes) {
  if (!hay("gpsbabel")) GTEST_SKIP() << "Debian's gpsbabel is not installed";
  std::vector<PuntoDeRuta> puntos;
  for (int i = 0; i < 50; ++i)
    puntos.push_back(fijo(42.6 + i * 3.1e-5, 0.9 - i * 1.7e-5, i % 4 ? std::optional<double>(2000 + i * 1.3) : std::nullopt,
                          Fecha::desdeUnix(1717228800 + 7 * i)));
  // Adds a southern fix on the 180 degree meridian with more decimals than the export keeps, so
  // sign, rounding and wrap-around pass through the other program too.
  puntos.push_back(fijo(-45.123456789, -180, 5, Fecha::desdeUnix(1717229300)));
  const Recorrido r = conPuntos("Ibón & \"Lago\"", puntos);
  pruebas::CarpetaTemporal t;
  pruebas::escribir(t / "nuestro.gpx", GPX::exportar(r));
  // `-t` makes the program process tracks, and the output version is fixed at 1.1, the one we
  // write ourselves.
  const Salida s = correr("gpsbabel -t -i gpx -f '" + (t / "nuestro.gpx").string() + "' -o gpx,gpxver=1.1 -F '" +
                          (t / "suyo.gpx").string() + "'");
  // Stops here on failure, because the rewritten file read next might not exist.
  ASSERT_EQ(s.estado, 0) << s.texto;
  const auto suyo = pruebas::leer(t / "suyo.gpx");
  const Recorrido leido = GPX::importar(suyo);
  EXPECT_EQ(leido.nombre, r.nombre);
  // The same tolerances hold as for our own round trip, so the other program's rewriting may not
  // cost any further precision.
  mismosFijos(r, leido);
}

}  // namespace
