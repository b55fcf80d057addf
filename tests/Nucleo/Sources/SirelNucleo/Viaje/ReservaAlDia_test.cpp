// A booking read anew merged with the one kept, and the views of one booking: its nights, its
// Wi-Fi text and the place it becomes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Viaje/MiViaje.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;
using pruebas::viaje::uuid;

// The result is dereferenced unchecked, so the id must be one that conId finds.
Zona zona(const char* id) { return *Zona::conId(id); }

// An instant in UTC, counted from 2025-06-01 00:00 UTC (Unix 1748736000).
Fecha junio(int dia, int hora, int minuto = 0) {
  // Days count from 1 and hours from 0: junio(1, 15) adds 0 days and 54,000 s, giving
  // 1,748,790,000. A day is a fixed 86,400 s, which holds because the count is in UTC.
  return Fecha::desdeUnix(1'748'736'000.0 + (dia - 1) * 86'400.0 + hora * 3'600.0 + minuto * 60.0);
}

// The kept side of the merges. Nearly every field is filled, so a test can tell a value that was
// kept from one that was read or dropped.
Reserva guardada() {
  Reserva r(uuid(1), TipoDeReserva::hotel, "Hotel Sol", "Calle Vieja 1", Coordenadas{40.4, -3.7}, "+34 1",
            "sol@ejemplo.test", "AB12", junio(1, 15), junio(4, 11), "nota mía", "204", "SolWifi", "clave1",
            DetallesDeReserva{});
  r.detalles->pin = "viejo";
  return r;
}

TEST(AlDia, MatchesByKindAndTrimmedReferenceOnly) {
  // The kept bookings are copies that differ in id, kind or reference, so the id of the result
  // shows which one matched.
  Reserva otraClase = guardada();
  otraClase.id = uuid(2);
  otraClase.tipo = TipoDeReserva::vuelo;
  otraClase.numeroDeReserva = "XY9";
  Reserva conEspacio = guardada();
  conEspacio.id = uuid(3);
  // The leading space is kept on purpose. A reading's reference is trimmed before comparing and
  // this one is not, so "CD34" does not find it.
  conEspacio.numeroDeReserva = " CD34";
  Reserva repetida = guardada();
  // Same kind and reference as the first booking but later in the list, so it must lose to number
  // 1.
  repetida.id = uuid(4);
  Reserva compuesta = guardada();
  compuesta.id = uuid(5);
  compuesta.numeroDeReserva = "Caf\u00e9";  // precomposed
  const MiViaje viaje{"Viaje", {guardada(), otraClase, conEspacio, repetida, compuesta}};

  struct Caso {
    const char* prueba;
    TipoDeReserva tipo;
    std::optional<std::string> referencia;
    std::optional<plataforma::base::Uuid> casa;  // the kept booking matched, or none
  };
  // Trimming covers spaces and tabs but not line breaks, so "AB12\n" stays different from "AB12".
  // In the last row the accent is a separate combining character: the bytes differ from the kept
  // text, and a plain byte comparison would miss the match.
  const Caso casos[] = {
      {"no reference", TipoDeReserva::hotel, std::nullopt, std::nullopt},
      {"a reference of spaces and tabs only", TipoDeReserva::hotel, " \t ", std::nullopt},
      {"the same reference", TipoDeReserva::hotel, "AB12", uuid(1)},
      {"spaces and tabs around are trimmed; the first of two equal ones wins", TipoDeReserva::hotel, " \tAB12 ",
       uuid(1)},
      {"a line break is not trimmed", TipoDeReserva::hotel, "AB12\n", std::nullopt},
      {"case counts", TipoDeReserva::hotel, "ab12", std::nullopt},
      {"another kind does not match", TipoDeReserva::actividad, "AB12", std::nullopt},
      {"the kept reference is compared untrimmed", TipoDeReserva::hotel, "CD34", std::nullopt},
      {"the flight by its own reference", TipoDeReserva::vuelo, "XY9", uuid(2)},
      {"canonically equivalent texts are equal", TipoDeReserva::hotel, "Cafe\u0301", uuid(5)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    // Id 9 belongs to none of the kept bookings, so it appears in the result only when nothing
    // matched.
    Reserva nueva(uuid(9), c.tipo, "Leída", std::nullopt);
    nueva.numeroDeReserva = c.referencia;
    const MiViaje antes = viaje;
    const MiViaje::AlDia r = viaje.alDia(nueva);
    EXPECT_EQ(viaje, antes);
    EXPECT_EQ(r.yaEstaba, c.casa.has_value());
    // A match takes over the kept booking's id, so the reading updates that booking instead of
    // becoming a second one.
    EXPECT_EQ(r.reserva.id, c.casa.value_or(uuid(9)));
    if (!c.casa) {
      // Even the reference comes back as it was read: the one of spaces and tabs is not trimmed or
      // cleared.
      EXPECT_EQ(r.reserva, nueva);  // unchanged
    }
  }
}

TEST(AlDia, TheMergedBookingTakesEachFieldFromItsSide) {
  const MiViaje viaje{"Viaje", {guardada()}};
  // The reading differs from the kept booking in every field except the kind and the trimmed
  // reference, so each field of the result shows its side.
  DetallesDeReserva detallesNuevos;
  detallesNuevos.pin = "nuevo";
  const Reserva completa(uuid(9), TipoDeReserva::hotel, "Hotel Sol (leído)", "Calle Nueva 2", Coordenadas{41, 2},
                         "+34 2", "otro@ejemplo.test", " AB12 ", junio(2, 14), junio(5, 10), "nota leída", "999",
                         "OtraRed", "otraclave", detallesNuevos);
  // Starts from the reading, so the title, address, position, contact data, dates and details are
  // the new ones. The reference also stays as read, with its spaces: trimming serves the
  // comparison only.
  Reserva esperada = completa;
  esperada.id = uuid(1);
  // Note, room and Wi-Fi come from the kept booking even though the reading has its own values.
  esperada.nota = "nota mía";
  esperada.habitacion = "204";
  esperada.redWifi = "SolWifi";
  esperada.claveWifi = "clave1";
  EXPECT_EQ(viaje.alDia(completa), (MiViaje::AlDia{esperada, true}));

  // A reading with nothing but the kind, the title and the reference.
  const Reserva escasa(uuid(9), TipoDeReserva::hotel, "Solo título", std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, "AB12");
  // Starts from the kept booking this time, so what is not reset below has to survive a reading
  // that lacks it: position, phone and mail, besides the note, room and Wi-Fi.
  Reserva unida = guardada();
  unida.titulo = "Solo título";
  unida.direccion.reset();  // a kept address goes when the new reading has none
  // Dates and details follow the reading even when it has none. The old pin goes with the details
  // and is not carried over.
  unida.desde.reset();
  unida.hasta.reset();
  unida.detalles.reset();
  EXPECT_EQ(viaje.alDia(escasa), (MiViaje::AlDia{unida, true}));

  // The kept booking without note, room or Wi-Fi: a new note fills in, the rest stays absent;
  // an empty text counts as present.
  Reserva desnuda(uuid(1), TipoDeReserva::hotel, "Hotel", std::nullopt, std::nullopt, "", std::nullopt, "AB12");
  Reserva leida = completa;
  // With no phone in the reading, the kept one is used. It is an empty text, and the result must
  // hold that empty text and not an absent value.
  leida.telefono.reset();
  const MiViaje otro{"Viaje", {desnuda}};
  Reserva esperada2 = leida;
  esperada2.id = uuid(1);
  esperada2.telefono = "";
  // Room and Wi-Fi are not filled from the reading even when the kept booking lacks them, while
  // the note "nota leída" is taken.
  esperada2.habitacion.reset();
  esperada2.redWifi.reset();
  esperada2.claveWifi.reset();
  EXPECT_EQ(otro.alDia(leida), (MiViaje::AlDia{esperada2, true}));

  // Saved, it replaces the kept booking in its place.
  MiViaje cambiado = viaje;
  // Works because the merged booking carries the kept id. With the reading's id 9 the list would
  // not end up as this single booking.
  cambiado.guardar(viaje.alDia(completa).reserva);
  EXPECT_EQ(cambiado.reservas, std::vector<Reserva>{esperada});
}

TEST(Noches, WholeCalendarDaysInTheReadingZone) {
  // Builds a booking with only the fields that count for nights. The last flag makes details
  // without a zone, which is a different case from having no details.
  const auto con = [](TipoDeReserva tipo, std::optional<Fecha> desde, std::optional<Fecha> hasta,
                      std::optional<std::string> zonaDeDetalles = std::nullopt, bool conDetalles = false) {
    Reserva r(uuid(1), tipo, "R");
    r.desde = desde;
    r.hasta = hasta;
    if (conDetalles || zonaDeDetalles) {
      r.detalles = DetallesDeReserva{};
      r.detalles->zona = zonaDeDetalles;
    }
    return r;
  };
  struct Caso {
    const char* prueba;
    Reserva reserva;
    // The device's zone, passed to noches() and used when the details give no usable zone.
    const char* aparato;
    std::optional<std::int64_t> noches;
  };
  // Nights are differences between calendar dates, not elapsed time: the 1st at 15:00 to the 4th
  // at 11:00 is under three full days but gives 3. The zone can move a date: 23:30 UTC on the 1st
  // is already 01:30 on the 2nd in Madrid, so a stay to the 3rd drops from 2 nights to 1. Same-day
  // stays give 0, while an end on an earlier date gives none. "Etc/GMT-2" is two hours ahead of
  // UTC, as the sign in those names is reversed.
  const Caso casos[] = {
      {"a hotel from the 1st 15:00 to the 4th 11:00", con(TipoDeReserva::hotel, junio(1, 15), junio(4, 11)), "UTC", 3},
      {"a rental counts too", con(TipoDeReserva::alquiler, junio(1, 15), junio(4, 11)), "UTC", 3},
      {"in and out the same day", con(TipoDeReserva::hotel, junio(2, 1), junio(2, 23)), "UTC", 0},
      {"out on a day before in", con(TipoDeReserva::hotel, junio(3, 1), junio(2, 23)), "UTC", std::nullopt},
      {"a flight has none", con(TipoDeReserva::vuelo, junio(1, 15), junio(4, 11)), "UTC", std::nullopt},
      {"an activity has none", con(TipoDeReserva::actividad, junio(1, 15), junio(4, 11)), "UTC", std::nullopt},
      {"a rental without its end", con(TipoDeReserva::alquiler, junio(1, 15), std::nullopt), "UTC", std::nullopt},
      {"a hotel without its start", con(TipoDeReserva::hotel, std::nullopt, junio(4, 11)), "UTC", std::nullopt},
      {"late on the 1st to the 3rd, read in UTC", con(TipoDeReserva::hotel, junio(1, 23, 30), junio(3, 9)), "UTC", 2},
      {"the same read in a zone two hours ahead", con(TipoDeReserva::hotel, junio(1, 23, 30), junio(3, 9)),
       "Europe/Madrid", 1},
      {"the details' zone before the device's",
       con(TipoDeReserva::hotel, junio(1, 23, 30), junio(3, 9), "Etc/GMT-2"), "UTC", 1},
      {"details without a zone read in the device's",
       con(TipoDeReserva::hotel, junio(1, 23, 30), junio(3, 9), std::nullopt, true), "UTC", 2},
      {"a zone the data does not know falls back to the device's",
       con(TipoDeReserva::hotel, junio(1, 23, 30), junio(3, 9), "Marte/Olimpo"), "Europe/Madrid", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    EXPECT_EQ(c.reserva.noches(zona(c.aparato)), c.noches);
  }
}

// Stays across both of Madrid's clock changes of 2025 and in zones 14 hours apart, counted
// again by Python's zoneinfo (the system's tzdata). Zones chosen whose rules have held for
// decades, so that ICU's own zone data and the system's agree.
TEST(Noches, AgreeWithZoneinfoAcrossClockChangesAndDistantZones) {
  struct Tramo {
    const char* zona;
    double desde;  // Unix seconds
  };
  const Tramo tramos[] = {
      {"Europe/Madrid", 1'743'120'000.0},   // 2025-03-28 00:00 UTC, two days before spring forward
      {"Europe/Madrid", 1'761'264'000.0},   // 2025-10-24 00:00 UTC, two days before fall back
      {"Pacific/Kiritimati", 1'748'736'000.0},  // UTC+14
      {"UTC", 1'748'736'000.0},
      {"Pacific/Pago_Pago", 1'748'736'000.0},  // UTC-11
  };
  // Lengths of stay in seconds, from 25 hours backwards to 73 hours forwards. The 23, 24 and 25
  // hour steps match the possible lengths of a day around a clock change, where dividing seconds
  // by 86,400 would miscount.
  const double saltos[] = {-90'000, -3'600, 0, 1'800, 3'600, 36'000, 82'800, 86'400, 90'000, 169'200, 180'000, 262'800};
  nlohmann::json filas = nlohmann::json::array();
  for (const Tramo& t : tramos)
    for (int paso = 0; paso < 56; ++paso) {  // every 97 minutes over more than three days
      // A step of 97 minutes does not divide the hour or the day, so the starts fall at many
      // different times, some of them close to midnight.
      const double desde = t.desde + paso * 97 * 60.0;
      // Each row is zone, start, end, the order in which the script unpacks it. Five stretches, 56
      // starts and 12 lengths make 3,360 rows, all answered by one run of Python.
      for (const double salto : saltos) filas.push_back({t.zona, desde, desde + salto});
    }
  const std::optional<std::string> salida = pruebas::conPython(R"(import sys, json, datetime, zoneinfo
filas = json.load(open(sys.argv[1]))
def dia(t, z):
    return datetime.datetime.fromtimestamp(t, zoneinfo.ZoneInfo(z)).date()
print(json.dumps([(dia(h, z) - dia(d, z)).days for z, d, h in filas]))
)",
                                                               filas.dump());
  // No output means there is nothing to compare with, so the test is skipped and not failed.
  if (!salida) GTEST_SKIP() << "python3 is not installed";
  const nlohmann::json dias = nlohmann::json::parse(*salida);
  // Answers are paired with rows by index, so a differing count has to stop the test before the
  // loop.
  ASSERT_EQ(dias.size(), filas.size());
  int negativos = 0;
  for (std::size_t i = 0; i < filas.size(); ++i) {
    Reserva r(uuid(1), TipoDeReserva::hotel, "R");
    r.desde = Fecha::desdeUnix(filas[i][1].get<double>());
    r.hasta = Fecha::desdeUnix(filas[i][2].get<double>());
    const std::string z = filas[i][0];
    const std::int64_t esperado = dias[i];
    if (esperado < 0) ++negativos;
    // Python gives a negative number when the end falls on an earlier date, where noches() gives
    // no value. Zero stays a real answer.
    const std::optional<std::int64_t> visto = esperado < 0 ? std::nullopt : std::optional<std::int64_t>(esperado);
    // Once in the device's zone, once in the details' zone with a device elsewhere.
    EXPECT_EQ(r.noches(zona(z.c_str())), visto) << filas[i];
    r.detalles = DetallesDeReserva{};
    r.detalles->zona = z;
    // Kathmandu is 5 h 45 min ahead of UTC, unlike the zones of the rows, so using the device's
    // zone by mistake would shift many dates.
    EXPECT_EQ(r.noches(zona("Asia/Kathmandu")), visto) << filas[i];
  }
  // Makes sure the rows with an end before the start were really exercised.
  EXPECT_GT(negativos, 0);
}

TEST(TextoDelWifi, OneLinePerFieldPresent) {
  struct Caso {
    const char* prueba;
    std::optional<std::string> red, clave;
    std::optional<std::string> texto;
  };
  // Presence decides, not content: an empty network still gives "Wifi: ". The texts with percent
  // signs would come out changed if the values were used as a format string. No line break follows
  // the last line.
  const Caso casos[] = {
      {"network only", "CasaRural", std::nullopt, "Wifi: CasaRural"},
      {"password only", std::nullopt, "s3creta", "Contraseña: s3creta"},
      {"both, the network first", "CasaRural", "s3creta", "Wifi: CasaRural\nContraseña: s3creta"},
      {"an empty network still gives its line", "", std::nullopt, "Wifi: "},
      {"values are inserted as they are", "50%@ red", "%lld", "Wifi: 50%@ red\nContraseña: %lld"},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    Reserva r(uuid(1), TipoDeReserva::hotel, "Hotel");
    r.redWifi = c.red;
    r.claveWifi = c.clave;
    EXPECT_EQ(r.textoDelWifi(), c.texto);
  }
}

TEST(ComoSitio, TheBookingAsAPlaceWithTheAddressToGoTo) {
  // Separates a flight whose details hold no legs from one with no details at all. Both must give
  // no address without failing.
  const auto vuelo = [](std::optional<std::string> direccion, std::vector<sirel::Tramo> tramos, bool conTramos = true) {
    Reserva r(uuid(7), TipoDeReserva::vuelo, "Vuelo a Roma", std::move(direccion));
    if (conTramos) {
      r.detalles = DetallesDeReserva{};
      r.detalles->tramos = std::move(tramos);
    }
    return r;
  };
  // The destination is fixed, since only the origin and the departure airport shape the address.
  const auto tramo = [](std::string origen, std::optional<std::string> aeropuerto) {
    sirel::Tramo t("IB 3250", std::nullopt, std::move(origen), "FCO");
    t.aeropuertoSalida = std::move(aeropuerto);
    return t;
  };
  struct Caso {
    const char* prueba;
    Reserva reserva;
    std::optional<std::string> direccion;
  };
  // The order of choice is the booking's own address, then the first leg, then the blank address
  // as it stands. Only the first leg counts: when its origin is empty, the second leg's "MAD" is
  // not used. So "   " gives "MAD airport" with a leg and stays "   " without one.
  const Caso casos[] = {
      {"a flight's origin code and the word airport", vuelo(std::nullopt, {tramo("MAD", std::nullopt)}), "MAD airport"},
      {"the departure airport trimmed, the code in brackets",
       vuelo(std::nullopt, {tramo("MAD", " \tAdolfo Suárez Madrid-Barajas "), tramo("FCO", "Fiumicino")}),
       "Adolfo Suárez Madrid-Barajas (MAD)"},
      {"a blank airport name gives the code form", vuelo(std::nullopt, {tramo("MAD", "  ")}), "MAD airport"},
      {"a first leg without origin gives nothing", vuelo(std::nullopt, {tramo("", "Barajas"), tramo("MAD", "X")}),
       std::nullopt},
      {"no legs, no address", vuelo(std::nullopt, {}), std::nullopt},
      {"no details, no address", vuelo(std::nullopt, {}, false), std::nullopt},
      {"an address wins, trimmed of spaces and tabs", vuelo(" \tTerminal 4\t ", {tramo("MAD", std::nullopt)}),
       "Terminal 4"},
      {"line breaks are not trimmed", vuelo("\nTerminal 4", {}), "\nTerminal 4"},
      {"a blank address gives way to the leg", vuelo("   ", {tramo("MAD", std::nullopt)}), "MAD airport"},
      {"a blank address without legs is passed on", vuelo("   ", {}), "   "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.prueba);
    EXPECT_EQ(c.reserva.comoSitio().direccion, c.direccion);
  }

  Reserva hotel = guardada();
  hotel.direccion = "  Calle Vieja 1 ";
  // The booking has a note, "nota mía", but the place must not: a place's note belongs to what the
  // user adds there. The address arrives trimmed, while position, phone and mail pass over
  // unchanged.
  Sitio esperado(uuid(1), TipoDeSitio::hotel, "Hotel Sol", "Calle Vieja 1", Coordenadas{40.4, -3.7}, "+34 1",
                 "sol@ejemplo.test");
  EXPECT_EQ(hotel.comoSitio(), esperado);  // web, hours, note, day, visited and photos absent
  // Activities and rentals share one kind of place, so the booking's kind cannot be recovered from
  // the place.
  const std::pair<TipoDeReserva, TipoDeSitio> tipos[] = {{TipoDeReserva::hotel, TipoDeSitio::hotel},
                                                         {TipoDeReserva::vuelo, TipoDeSitio::transporte},
                                                         {TipoDeReserva::actividad, TipoDeSitio::otros},
                                                         {TipoDeReserva::alquiler, TipoDeSitio::otros}};
  for (const auto& [deReserva, deSitio] : tipos) {
    // Only the kind changes between rounds, so a difference in the result comes from the mapping
    // alone.
    hotel.tipo = deReserva;
    EXPECT_EQ(hotel.comoSitio().tipo, deSitio) << valorCrudo(deReserva);
  }
}

}  // namespace
