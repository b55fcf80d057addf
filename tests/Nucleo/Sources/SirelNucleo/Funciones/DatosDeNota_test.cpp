/*
 * Checks how dates, phone numbers and addresses found in a note become items, links and
 * appointments. A detector reports ranges in UTF-16 units; buscar cuts the matching text out of
 * the UTF-8 note, skips ranges that do not fit it, and marks dates whose words name a time. Items
 * then go through enlace or cita, which return nothing for kinds they do not serve. A fixed
 * detector isolates the range handling, and the system detector is run against pinned results and
 * a growth measurement.
 */
#include "SirelNucleo/Funciones/DatosDeNota.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/DetectorFijo.h"
#include "soporte/Crecimiento.h"
#include "soporte/TextosConDatos.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace {

namespace DatosDeNota = sirel::DatosDeNota;
using DatosDeNota::Dato;
using DatosDeNota::Tipo;
using plataforma::detector::Coincidencia;
using plataforma::detector::TipoDeDato;
using plataforma::tiempo::Fecha;

using pruebas::DetectorFijo;

// One date match over the whole of `texto`.
Dato fechaDe(const std::string& texto) {
  // The range length must be in UTF-16 units, not bytes: "mañana" is 6 units but 7 bytes in UTF-8.
  const DetectorFijo d({{TipoDeDato::fecha, 0, plataforma::texto::largoUtf16(texto), Fecha{1}}});
  const std::vector<Dato> datos = DatosDeNota::buscar(texto, d);
  EXPECT_EQ(datos.size(), 1U);
  // EXPECT_EQ does not stop the function, and front() on an empty vector is undefined, so a failed
  // search returns a default item.
  return datos.empty() ? Dato{} : datos.front();
}

TEST(DatosDeNota, ADateNamesATimeByItsWords) {
  // The time is recognised from the words, whatever their case: "a las" before a separate number,
  // "a la una", or digits around a colon. "a las8" lacks the space and does not count.
  const std::vector<std::pair<std::string, bool>> casos = {
      {"mañana a las 10", true}, {"A las 8", true},       {"5/6, 10:30", true}, {"a la una", true},
      {"A LA UNA y media", true}, {"el 5 de mayo", false}, {"a las8", false},   {"hoy", false},
  };
  for (const auto& [texto, conHora] : casos) {
    const Dato dato = fechaDe(texto);
    EXPECT_EQ(dato.conHora, conHora) << texto;
    EXPECT_EQ(dato.tipo, Tipo::fecha);
    EXPECT_EQ(dato.trozo, texto);
    EXPECT_EQ(dato.fecha, Fecha{1});
  }
}

TEST(DatosDeNota, TakesTheDetectorsRangesInUtf16Units) {
  // The emoji takes units 0 and 1 and the space unit 2, so the phone starts at 3 and ends before
  // 14. After the comma and a space, the address starts at 16 and its 13 units end at 29, the end
  // of the text.
  const std::string texto = "\U0001F600 600 123 456, Calle Mayor 5";
  const DetectorFijo d({{TipoDeDato::telefono, 3, 11, std::nullopt},
                        {TipoDeDato::direccion, 16, 13, std::nullopt},
                        {TipoDeDato::fecha, 1, 2, std::nullopt},      // inside the emoji's pair: skipped
                        {TipoDeDato::fecha, 20, 40, std::nullopt}});  // beyond the end: skipped
  const std::vector<Dato> datos = DatosDeNota::buscar(texto, d);
  ASSERT_EQ(datos.size(), 2U);
  EXPECT_EQ(datos[0], (Dato{Tipo::telefono, "600 123 456", 3, std::nullopt, false}));
  EXPECT_EQ(datos[1], (Dato{Tipo::direccion, "Calle Mayor 5", 16, std::nullopt, false}));
}

TEST(DatosDeNota, WithTheSystemDetector) {
  const plataforma::tiempo::Zona utc = plataforma::tiempo::Zona::utc();
  EXPECT_TRUE(DatosDeNota::buscar("", Fecha{0}, utc).empty());
  const std::vector<Dato> datos =
      DatosDeNota::buscar("\U0001F600 Llama al 600 123 456 mañana a las 10", Fecha{0}, utc);  // 2001-01-01
  ASSERT_EQ(datos.size(), 2U);
  EXPECT_EQ(datos[0].tipo, Tipo::telefono);
  EXPECT_EQ(datos[0].desde, 12U);  // 10 characters before it, the emoji two units
  EXPECT_EQ(datos[1].trozo, "mañana a las 10");
  EXPECT_TRUE(datos[1].conHora);
  // Instant 0 is midnight in UTC, so tomorrow at ten is one day of 86400 s plus 36000 s.
  EXPECT_EQ(datos[1].fecha, Fecha{86400 + 36000});
}

TEST(DatosDeNota, Links) {
  const Dato direccion{Tipo::direccion, "Calle Mayor 5, Madrid", 0, std::nullopt, false};
  EXPECT_EQ(DatosDeNota::enlace(direccion)->texto(), "https://maps.apple.com/?q=Calle%20Mayor%205%2C%20Madrid");
  // Left as they are, & would start another query parameter and # the fragment, cutting the
  // address short; hence the percent codes.
  EXPECT_EQ(DatosDeNota::enlace({Tipo::direccion, "Plaza & Co?#", 0, std::nullopt, false})->texto(),
            "https://maps.apple.com/?q=Plaza%20%26%20Co%3F%23");
  // Spaces, hyphens and dots are dropped from the number. What remains can still be too short to
  // dial: "12" gives no link.
  EXPECT_EQ(DatosDeNota::enlace({Tipo::telefono, "600 12-34.56", 0, std::nullopt, false})->texto(), "tel:600123456");
  EXPECT_EQ(DatosDeNota::enlace({Tipo::telefono, "12", 0, std::nullopt, false}), std::nullopt);
  EXPECT_EQ(DatosDeNota::enlace({Tipo::fecha, "hoy", 0, Fecha{1}, false}), std::nullopt);
}

TEST(DatosDeNota, AppointmentsFromDatesWithAnInstant) {
  const Dato fecha{Tipo::fecha, "mañana a las 10", 0, Fecha{100}, true};
  EXPECT_EQ(DatosDeNota::cita(fecha, " \n Dentista\t "), (sirel::Aviso{sirel::Aviso::Tipo::cita, "Dentista", Fecha{100}, true}));
  // A missing title and one of blanks alone both fall back to "Nota", since trimming leaves the
  // second one empty.
  for (const std::optional<std::string>& titulo : {std::optional<std::string>{}, std::optional<std::string>{" \n "}}) {
    EXPECT_EQ(DatosDeNota::cita(fecha, titulo), (sirel::Aviso{sirel::Aviso::Tipo::cita, "Nota", Fecha{100}, true}));
  }
  // Without an instant there is nothing to schedule, so a date item with no fecha gives no
  // appointment even when a title is present.
  EXPECT_EQ(DatosDeNota::cita({Tipo::fecha, "el 5 de mayo", 0, std::nullopt, false}, "x"), std::nullopt);
  EXPECT_EQ(DatosDeNota::cita({Tipo::telefono, "600 123 456", 0, std::nullopt, false}, "x"), std::nullopt);
  EXPECT_EQ(DatosDeNota::cita({Tipo::fecha, "el 5 de mayo", 0, Fecha{7}, false}, std::nullopt)->conHora, false);
}

TEST(DatosDeNota, IdentityEqualityHashAndRawValues) {
  const Dato a{Tipo::telefono, "600 123 456", 3, std::nullopt, false};
  Dato b = a;
  // The same number may appear twice in a note, so position has to be part of equality, id and
  // hash for the two items to stay distinct.
  b.desde = 4;
  EXPECT_NE(a, b);
  EXPECT_NE(a.id(), b.id());
  EXPECT_NE(std::hash<Dato>{}(a), std::hash<Dato>{}(b));
  EXPECT_EQ(std::hash<Dato>{}(a), std::hash<Dato>{}(Dato(a)));
  Dato c = a;
  // Instant 0 is a real date and must not compare equal to having none.
  c.fecha = Fecha{0};
  EXPECT_NE(a, c);
  EXPECT_EQ(DatosDeNota::tipo("direccion"), Tipo::direccion);
  EXPECT_EQ(DatosDeNota::tipo("Fecha"), std::nullopt);
  EXPECT_EQ(DatosDeNota::valorCrudo(Tipo::telefono), "telefono");
}

// Kind, position, text, instant and time of every item, as written by the pinned tables below.
std::string enLinea(const std::vector<Dato>& datos) {
  // Indexed by the numeric value of Tipo, so the labels must follow its declaration order.
  // Reordering the enumerators would mislabel the pinned lines, and a new one would need its label
  // here.
  static const char* const kTipos[] = {"tel", "dir", "fecha"};
  std::string s;
  for (const Dato& d : datos) {
    s += std::string(kTipos[static_cast<int>(d.tipo)]) + " " + std::to_string(d.desde) + " [" + d.trozo + "]";
    // The cast drops fractions of a second, which keeps the pinned text free of decimals.
    if (d.fecha) s += " " + std::to_string(static_cast<long long>(d.fecha->unix()));
    if (d.conHora) s += " h";
    s += "; ";
  }
  return s;
}

// The items as they were when every position was looked up from the start of the text.
TEST(DatosDeNota, KeepsItsResultsOnVariedTexts) {
  // The instant and zone are fixed because words such as "hoy" or "el lunes" resolve against them;
  // with the real clock the pinned seconds would change from day to day.
  const plataforma::detector::DetectorDelSistema detector(pruebas::instanteDeLosDatos(), sirel::zonaMadrid());
  // A day named without a time stands at 9:00 in Madrid and has no h: "el 5 de mayo" is
  // 1777964400, one hour before "el 5 de mayo a las 10" at 1777968000. Positions are UTF-16
  // offsets, as in the tests above.
  const std::vector<std::string> esperados{
      "",
      "",
      "tel 15 [600 123 456]; fecha 27 [mañana] 1792652400; ",
      "tel 12 [+34 612345678]; tel 36 [91 123 45 67]; ",
      "tel 12 [+44 20 7946 0958]; tel 39 [+33 1 42 68 53 00]; ",
      "tel 0 [600 123 456]; tel 12 [611 222 333]; tel 24 [+34 699 888 777]; ",
      "",
      "tel 5 [600123456]; dir 16 [Calle Luna 3]; fecha 29 [el 5/3] 1772697600; ",
      "tel 4 [600123456]; tel 24 [699 111 222]; ",
      "tel 30 [600123458]; ",
      "tel 11 [912 345 678 ext. 12]; tel 34 [912 345 679 x 3]; tel 53 [912 345 670;ext=4]; ",
      "fecha 0 [A las 12:30] 1792578600 h; tel 21 [600 123 456]; tel 41 [611 222 333]; fecha 53 [a las 12:45] 1792579500 h; ",
      "tel 6 [600-123-456]; tel 20 [(91) 555 12 34]; tel 37 [91.555.12.34]; tel 52 [600/123/456]; ",
      "tel 5 [600 123 456]; tel 20 [+34 611 222 333]; ",
      "tel 10 [６００ 123 456]; ",
      "fecha 17 [el 5 de mayo] 1777964400; dir 33 [Calle Mayor 5]; ",
      "",
      "fecha 5 [el 5 de mayo a las 10] 1777968000 h; fecha 29 [el lunes a las 9:15] 1793002500 h; fecha 50 [pasado mañana a las 5 de la tarde] 1792767600 h; ",
      "fecha 8 [5/6, 10:30] 1780648200 h; fecha 39 [05-03-2026] 1772697600; fecha 57 [el 31/12/27] 1830240000; ",
      "fecha 0 [mañana a las 10] 1792656000 h; fecha 17 [hoy, a la una y media] 1792539000 h; fecha 40 [A las 8] 1792562400 h; ",
      "",
      "",
      "dir 11 [Calle Mayor 5]; dir 46 [calle de Alcalá 42, 28014 Madrid]; ",
      "dir 0 [C/ Gran Vía 12]; dir 24 [Avda. de la Constitución, 3B]; dir 61 [Plaza de España 1, Sevilla]; ",
      "dir 0 [Paseo de Gracia 92]; dir 30 [Calle Mayor 5]; ",
      "dir 8 [Calle Álamo 5]; dir 34 [Calle A\u0301lamo 5]; ",
      "dir 0 [Calle Mayor 5]; dir 16 [Calle Mayor 5\u0301]; dir 33 [Calle Mayor 5]; ",
      "",
      "",
      "",
      "",
      "",
      "",
      "tel 11 [(91) 555 12 34]; tel 35 [(91) 555 12 34]; tel 56 [600 123 456]; tel 79 [600 123 456]; ",
      "tel 3 [600 123 456]; tel 33 [600 123 456]; ",
      "",
      "",
      "tel 0 [600 123 456]; tel 13 [611 222 333]; tel 26 [622 333 444]; ",
      "tel 4 [600 123 456]; tel 20 [611 222 333]; tel 37 [622 333 444]; tel 56 [633 444 555]; ",
      "dir 8 [Calle Mayor 5, 28013 Madrid]; tel 46 [600 123 456]; fecha 58 [el 5 de mayo a las 10] 1777968000 h; ",
  };
  const std::vector<std::pair<std::size_t, std::uint64_t>> largos{
      {3979, 0xe3dbfbc682d0167eULL},
      {15394, 0xf0d5a464abb8aafbULL},
      {41560, 0xd2dceb8bd02b2583ULL},
  };
  pruebas::comprobarFijados([&](const std::string& t) { return enLinea(DatosDeNota::buscar(t, detector)); },
                            esperados, largos);
}

// Given the detector's matches, finding their text costs one walk of the text, not one per match.
TEST(DatosDeNota, TimeGrowsWithTheTextNotWithItsSquare) {
  for (const auto hacer : {pruebas::textoConDatosDistintos, pruebas::telefonosEnUnaLinea}) {
    const double razon = pruebas::razonEnTextosConDatos(
        [](const std::string& texto, const plataforma::detector::DetectorDeDatos& d) {
          (void)DatosDeNota::buscar(texto, d);
        },
        hacer);
    // Linear work would give a ratio near 16 and quadratic work one near 256. The limit of 40
    // leaves room for timing noise and still tells them apart.
    EXPECT_LT(razon, 40) << "16 times the text took " << razon << " times the time";
  }
}

}  // namespace
