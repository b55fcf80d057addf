/*
 * Pins down how a record of optional texts read from a photo turns into field maps, JSON,
 * instants, note lines, a booking and a place. Most tests start from one fully filled record,
 * change a few fields and compare the result with literal values. An absent field and an empty one
 * count as different throughout, and text that cannot be read as a date or a kind yields an empty
 * field or a default kind, not a failure. Instants are read in Madrid time and expected in UTC, so
 * the expected hours sit one or two hours below the written ones.
 */
#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Plataforma/json/Json.h"
#include "PlantillasDeReserva.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "SirelNucleo/Viaje/Sitio.h"
#include "soporte/Soporte.h"

#include <cstdlib>

namespace sirel {
namespace {

namespace json = plataforma::json;

// Fills every field that campos() is expected to report. The end date has no time on purpose of
// coverage: it exercises the noon default when the record becomes a booking. Tests copy this
// record and overwrite fields, so changing a value here changes the expected JSON, notes and
// instants below.
DatosDeFoto lleno() {
  DatosDeFoto d;
  d.tipo = "hotel";
  d.tipoSitio = "hotel";
  d.nombre = "Hotel Sol";
  d.desde = "2024-03-15T14:00";
  d.hasta = "2024-03-18";
  d.vuelo = "IB3456";
  d.localizador = "ABC123";
  d.direccion = "Calle Mayor 5";
  d.telefono = "+34 912 345 678";
  d.correo = "ana@ejemplo.es";
  d.web = "https://sol.es";
  return d;
}

TEST(DatosDeFoto, EmptyAndPresentFields) {
  EXPECT_TRUE(DatosDeFoto{}.vacio());
  EXPECT_TRUE(DatosDeFoto{}.campos().empty());
  DatosDeFoto conNombreVacio;
  conNombreVacio.nombre = "";
  // A field set to the empty string is present: the record stops being empty and campos() reports
  // the key with an empty value.
  EXPECT_FALSE(conNombreVacio.vacio());
  EXPECT_EQ(conNombreVacio.campos(), (std::map<std::string, std::string>{{"nombre", ""}}));
}

TEST(DatosDeFoto, FieldsByNameBothWays) {
  // Keys that name no field are dropped without an error, so "precio" leaves no trace and the
  // result equals a record with the flight alone.
  const auto d = DatosDeFoto::desdeCampos({{"vuelo", "IB3456"}, {"precio", "12"}});
  DatosDeFoto esperado;
  esperado.vuelo = "IB3456";
  EXPECT_EQ(d, esperado);
  EXPECT_EQ(d.campos(), (std::map<std::string, std::string>{{"vuelo", "IB3456"}}));

  const DatosDeFoto todo = lleno();
  const auto campos = todo.campos();
  // Eleven is the number of fields lleno() sets; a field added to the record and to lleno() has to
  // raise it.
  EXPECT_EQ(campos.size(), 11u);
  EXPECT_EQ(campos.at("tipoSitio"), "hotel");
  EXPECT_EQ(campos.at("localizador"), "ABC123");
  // Going out to a map and back must lose nothing, which catches a field handled in one direction
  // but not in the other.
  EXPECT_EQ(DatosDeFoto::desdeCampos(campos), todo);
}

TEST(DatosDeFoto, JsonUnderTheFieldNames) {
  const DatosDeFoto todo = lleno();
  const auto texto = json::codificar(todo);
  // The comparison is on the exact text, so member order and the absence of spaces are fixed too,
  // not just the content.
  EXPECT_EQ(texto,
            R"({"tipo":"hotel","tipoSitio":"hotel","nombre":"Hotel Sol","desde":"2024-03-15T14:00",)"
            R"("hasta":"2024-03-18","vuelo":"IB3456","localizador":"ABC123","direccion":"Calle Mayor 5",)"
            R"("telefono":"+34 912 345 678","correo":"ana@ejemplo.es","web":"https://sol.es"})");
  EXPECT_EQ(json::decodificar<DatosDeFoto>(texto), todo);
  // Absent fields are left out of the JSON, not written as null.
  EXPECT_EQ(json::codificar(DatosDeFoto{}), "{}");
  DatosDeFoto soloVuelo;
  soloVuelo.vuelo = "IB3456";
  // On reading, null means absent and an unknown key is ignored, whatever its type.
  EXPECT_EQ(json::decodificar<DatosDeFoto>(R"({"vuelo":"IB3456","nombre":null,"otra":1})"), soloVuelo);
  // A value of the wrong type fails the whole decoding; the number 3456 is not turned into text.
  EXPECT_FALLO(json::decodificar<DatosDeFoto>(R"({"vuelo":3456})"), json::ErrorJSON::tipoEquivocado);
}

using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

// The lookup result is dereferenced without a check, so pass only zone ids that are sure to exist.
Zona zona(const char* id) { return *Zona::conId(id); }

// Builds an expected instant from its UTC calendar parts, with seconds at zero. Madrid in July is
// two hours ahead, so 09:05 written there is compared with utc(2025, 7, 14, 7, 5).
Fecha utc(std::int64_t a, std::int64_t m, std::int64_t d, int h, int mi) { return plantillas::local({a, m, d}, h, mi, 0); }

TEST(DatosDeFoto, DateTimeTextsToInstants) {
  struct Caso {
    const char* nombre;
    const char* texto;
    std::optional<Fecha> esperado;  // read in a zone two hours ahead of UTC in July
  };
  // The text is split at T and empty pieces are dropped. Two pieces give date and time; one or
  // three give the date at noon, so "2025-07-14T10:00T11" becomes 12:00 in Madrid, 10:00 UTC.
  // Within the time, pieces that are no integers are skipped and exactly two numbers must remain:
  // "09:x:05" leaves 9 and 5, while "9" alone makes the whole text unreadable instead of falling
  // back to noon.
  const std::vector<Caso> casos = {
      {"date and time", "2025-07-14T09:05", utc(2025, 7, 14, 7, 5)},
      {"a date alone is at noon", "2025-07-14", utc(2025, 7, 14, 10, 0)},
      {"no width is required", "2025-7-4T9:5", utc(2025, 7, 4, 7, 5)},
      {"an empty time piece is dropped", "2025-07-14T", utc(2025, 7, 14, 10, 0)},
      {"three pieces take the default time", "2025-07-14T10:00T11", utc(2025, 7, 14, 10, 0)},
      {"leading T pieces are dropped", "TT2025-07-14T08:00", utc(2025, 7, 14, 6, 0)},
      {"one time number", "2025-07-14T9", std::nullopt},
      {"three time numbers", "2025-07-14T09:05:30", std::nullopt},
      {"a time that is no integer is skipped", "2025-07-14T09:x:05", utc(2025, 7, 14, 7, 5)},
      {"no real day", "2025-02-30", std::nullopt},
      {"a leap day", "2024-02-29", utc(2024, 2, 29, 11, 0)},
      {"no leap day", "2023-02-29", std::nullopt},
      {"before 1900", "1899-12-31", std::nullopt},
      {"after 2100", "2101-01-01", std::nullopt},
      {"another order", "14/07/2025", std::nullopt},
      {"two date numbers", "2025-07", std::nullopt},
      {"four date numbers", "2025-07-14-1", std::nullopt},
      {"digits of another script", "\u0662\u0660\u0662\u0665-07-14", std::nullopt},
      {"only T", "TTT", std::nullopt},
      {"empty", "", std::nullopt},
      {"hour 24 is no time", "2025-07-14T24:00", std::nullopt},
      {"minute 60 is no time", "2025-07-14T23:60", std::nullopt},
      {"a hacked hour", "2025-07-14T25:99", std::nullopt},
      {"the last minute of a day", "2025-07-14T23:59", utc(2025, 7, 14, 21, 59)},
  };
  // The zone passed in counts, never the process's own.
  const char* antes = std::getenv("TZ");
  // The value is copied before setenv, because changing the variable may invalidate the pointer
  // getenv returned. From then on that pointer serves only to tell whether TZ was set.
  const std::string guardado = antes ? antes : "";
  ::setenv("TZ", "Pacific/Kiritimati", 1);
  for (const Caso& c : casos)
    EXPECT_EQ(DatosDeFoto::instante(c.texto, zona("Europe/Madrid")), c.esperado) << c.nombre << ": " << c.texto;
  // The environment is shared by the whole process, so TZ goes back to its earlier state for the
  // tests that run later. A variable that was unset is removed, since an empty TZ is not the same
  // as none.
  if (antes)
    ::setenv("TZ", guardado.c_str(), 1);
  else
    ::unsetenv("TZ");
}

// Both clock-change days of 2025 in Madrid: spring forward at 02:00 on 30 March, back at 03:00 on
// 26 October. A skipped time counts with the offset from before the change; a repeated one is
// the first of the two.
TEST(DatosDeFoto, InstantsOnTheClockChangeDays) {
  struct Caso {
    const char* texto;
    Fecha esperado;
  };
  // Before the March change Madrid is one hour ahead, so the skipped 02:30 becomes 01:30 UTC,
  // which is later than the 01:00 UTC of the written 03:00. In October the first 02:30 still has
  // two hours of offset and gives 00:30 UTC. A bare date means noon, after the change on both
  // days: 10:00 UTC in March and 11:00 UTC in October.
  const std::vector<Caso> casos = {
      {"2025-03-30T01:59", utc(2025, 3, 30, 0, 59)},  {"2025-03-30T02:30", utc(2025, 3, 30, 1, 30)},
      {"2025-03-30T03:00", utc(2025, 3, 30, 1, 0)},   {"2025-03-30", utc(2025, 3, 30, 10, 0)},
      {"2025-10-26T01:59", utc(2025, 10, 25, 23, 59)}, {"2025-10-26T02:30", utc(2025, 10, 26, 0, 30)},
      {"2025-10-26T03:00", utc(2025, 10, 26, 2, 0)},  {"2025-10-26", utc(2025, 10, 26, 11, 0)},
  };
  for (const Caso& c : casos) EXPECT_EQ(DatosDeFoto::instante(c.texto, zona("Europe/Madrid")), c.esperado) << c.texto;
}

TEST(DatosDeFoto, NoteLines) {
  using Pares = std::vector<std::pair<std::string_view, std::optional<std::string>>>;
  // With nothing to write the result is no note at all, not an empty one.
  EXPECT_EQ(DatosDeFoto::nota(Pares{}), std::nullopt);
  EXPECT_EQ(DatosDeFoto::nota(Pares{{"Vuelo", std::nullopt}, {"Web", std::nullopt}}), std::nullopt);
  // A present but empty value still gets its line, with the label, colon and space; the last line
  // has no line break after it.
  EXPECT_EQ(DatosDeFoto::nota(Pares{{"Vuelo", "IB1"}, {"Web", ""}}), "Vuelo: IB1\nWeb: ");
  EXPECT_EQ(DatosDeFoto::nota(Pares{{"Vuelo", std::nullopt}, {"Web", "https://a.es"}}), "Web: https://a.es");
}

TEST(DatosDeFoto, ToABooking) {
  const Zona madrid = zona("Europe/Madrid");
  const Reserva vacia = DatosDeFoto{}.reserva(madrid);
  // With no kind to read, a booking falls back to hotel, and a missing name becomes an empty
  // title.
  EXPECT_EQ(vacia.tipo, TipoDeReserva::hotel);
  EXPECT_EQ(vacia.titulo, "");
  EXPECT_FALSE(vacia.desde || vacia.hasta || vacia.nota || vacia.detalles || vacia.coordenadas);
  // Every conversion makes a new id, so two bookings from the same record differ and the tests
  // compare them field by field.
  EXPECT_NE(vacia.id, DatosDeFoto{}.reserva(madrid).id);

  DatosDeFoto d = lleno();
  Reserva r = d.reserva(madrid);
  EXPECT_EQ(r.tipo, TipoDeReserva::hotel);
  EXPECT_EQ(r.titulo, "Hotel Sol");
  EXPECT_EQ(r.direccion, "Calle Mayor 5");
  EXPECT_EQ(r.telefono, "+34 912 345 678");
  EXPECT_EQ(r.correo, "ana@ejemplo.es");
  EXPECT_EQ(r.numeroDeReserva, "ABC123");
  // Mid-March is before the clock change, so Madrid is one hour ahead: 14:00 becomes 13:00 UTC,
  // and the end date without a time becomes noon, 11:00 UTC.
  EXPECT_EQ(r.desde, utc(2024, 3, 15, 13, 0));
  EXPECT_EQ(r.hasta, utc(2024, 3, 18, 11, 0));
  // Flight and web address go into the note, one line each and in this order.
  EXPECT_EQ(r.nota, "Vuelo: IB3456\nWeb: https://sol.es");
  EXPECT_FALSE(r.coordenadas || r.habitacion || r.redWifi || r.claveWifi || r.detalles);

  struct Caso {
    const char* nombre;
    std::optional<std::string> tipo, titulo, vuelo;
    TipoDeReserva esperado;
    std::optional<std::string> nota;
  };
  // The flight line is left out of the note when the title already contains the flight number,
  // compared with case. "Vuelo IB3456" therefore leaves just the web line, while "vuelo ib3456"
  // keeps both. The web line appears in each case because the record still holds the address from
  // lleno(). Kinds must match exactly, or the booking becomes a hotel.
  const std::vector<Caso> casos = {
      {"a title that holds the flight", "vuelo", "Vuelo IB3456", "IB3456", TipoDeReserva::vuelo, "Web: https://sol.es"},
      {"a title that does not", "vuelo", "Vuelo a Roma", "IB3456", TipoDeReserva::vuelo,
       "Vuelo: IB3456\nWeb: https://sol.es"},
      {"case counts in the title", "alquiler", "vuelo ib3456", "IB3456", TipoDeReserva::alquiler,
       "Vuelo: IB3456\nWeb: https://sol.es"},
      {"a capital is no kind", "Vuelo", "x", std::nullopt, TipoDeReserva::hotel, "Web: https://sol.es"},
      {"an unknown kind", "tren", "x", std::nullopt, TipoDeReserva::hotel, "Web: https://sol.es"},
      {"an activity", "actividad", "x", std::nullopt, TipoDeReserva::actividad, "Web: https://sol.es"},
  };
  for (const Caso& c : casos) {
    d.tipo = c.tipo;
    d.nombre = c.titulo;
    d.vuelo = c.vuelo;
    r = d.reserva(madrid);
    EXPECT_EQ(r.tipo, c.esperado) << c.nombre;
    EXPECT_EQ(r.nota, c.nota) << c.nombre;
  }
  // A date that does not read leaves its field empty, and the rest is built.
  d.desde = "2025-02-30";
  d.hasta = "2025-07-14T9";
  r = d.reserva(madrid);
  EXPECT_FALSE(r.desde || r.hasta);
  EXPECT_EQ(r.numeroDeReserva, "ABC123");
}

TEST(DatosDeFoto, ToAPlace) {
  const Sitio vacio = DatosDeFoto{}.sitio();
  EXPECT_EQ(vacio.tipo, TipoDeSitio::otros);
  EXPECT_EQ(vacio.nombre, "");
  EXPECT_FALSE(vacio.nota || vacio.coordenadas || vacio.horario || vacio.dia || vacio.visitado || vacio.fotos);

  DatosDeFoto d = lleno();
  // The booking kind is still "hotel" here, so the result shows that a place takes its kind from
  // tipoSitio and not from tipo.
  d.tipoSitio = "zonaTuristica";
  const Sitio s = d.sitio();
  EXPECT_EQ(s.tipo, TipoDeSitio::zonaTuristica);
  EXPECT_EQ(s.nombre, "Hotel Sol");
  EXPECT_EQ(s.direccion, "Calle Mayor 5");
  EXPECT_EQ(s.telefono, "+34 912 345 678");
  EXPECT_EQ(s.correo, "ana@ejemplo.es");
  EXPECT_EQ(s.web, "https://sol.es");
  // A place has its own web field, so its note holds just the reference; the flight in the record
  // does not reach it.
  EXPECT_EQ(s.nota, "Reserva: ABC123");
  EXPECT_FALSE(s.coordenadas || s.horario || s.dia || s.visitado || s.fotos);
  EXPECT_NE(s.id, d.sitio().id);
  // A capital, a trailing space and a shortened name each miss the exact match and give the
  // default kind.
  for (const char* raro : {"Museo", "museo ", "zona"}) {
    d.tipoSitio = raro;
    EXPECT_EQ(d.sitio().tipo, TipoDeSitio::otros) << raro;
  }
}

}  // namespace
}  // namespace sirel
