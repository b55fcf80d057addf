/*
 * Pins the rules for a traveller's vaccination records: their JSON form, how long one is valid,
 * how they compare with what a country asks for, and how records and certificate photos are kept
 * on disk. Validity feeds the state of a key, and the states feed the rows built for a country
 * entry. The store keeps the list and the photos as separate files, so a save or a deletion takes
 * two steps. The last test makes a chosen file operation fail and shows what each order of steps
 * leaves behind.
 */
#include "SirelNucleo/Viaje/MisVacunas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/DiasDeMadrid.h"
#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/ficheros/Fallos.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "soporte/Soporte.h"

namespace {

namespace fs = std::filesystem;
using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::Uuid;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Operacion;
using plataforma::json::ErrorJSON;
using plataforma::tiempo::Fecha;
using pruebas::viaje::uuid;

MiVacuna vacuna(int n, std::string clave, std::optional<Fecha> validaHasta = std::nullopt, bool tieneFoto = false) {
  // The date given is always instant zero and the dose is left out, so the records differ only in
  // what the tests care about.
  return MiVacuna{uuid(n), std::move(clave), Fecha{0}, std::nullopt, validaHasta, tieneFoto};
}

TEST(MiVacuna, JsonKeysAndStrictReading) {
  // Covers the less usual forms: a date before the reference instant with a fraction, a dose
  // outside ASCII, and a whole number of seconds, which is written as 3600.0. The 0xc becomes a
  // capital C at the end of the id.
  const MiVacuna v{uuid(0xc), "fiebreAmarilla", Fecha{-10.5}, "2ª", Fecha{3600}, true};
  EXPECT_EQ(plataforma::json::codificar(v),
            R"({"id":"00000000-0000-4000-8000-00000000000C","clave":"fiebreAmarilla","fecha":-10.5,"dosis":"2ª","validaHasta":3600.0,"tieneFoto":true})");
  // Dose and end are left out when they have no value, but tieneFoto is written even when false,
  // because reading requires it.
  EXPECT_EQ(plataforma::json::codificar(vacuna(1, "tetanos")),
            R"({"id":"00000000-0000-4000-8000-000000000001","clave":"tetanos","fecha":0.0,"tieneFoto":false})");
  // Each text is a list with a single faulty record, and the error comes out of reading the whole
  // list: a record that cannot be read is not dropped quietly.
  const std::vector<std::pair<const char*, ErrorJSON>> malos = {
      {R"([{"id":"00000000-0000-4000-8000-000000000001","clave":"a","fecha":0}])", ErrorJSON::faltaClave},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","clave":"a","tieneFoto":false}])", ErrorJSON::faltaClave},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","clave":"a","fecha":0,"tieneFoto":"no"}])", ErrorJSON::tipoEquivocado},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","clave":1,"fecha":0,"tieneFoto":true}])", ErrorJSON::tipoEquivocado},
  };
  for (const auto& fila : malos) {
    ErrorJSON error = fila.second;
    EXPECT_FALLO(plataforma::json::decodificar<std::vector<MiVacuna>>(fila.first), error);
  }
}

TEST(MiVacuna, ValidThroughTheWholeMadridDayOfItsEnd) {
  struct Fila {
    const char* que;
    const char* validaHasta;  // Madrid wall clock
    const char* el;           // Madrid wall clock
    bool vale;
  };
  // Validity is counted in Madrid calendar days, not in hours. An end at 00:10 still covers 23:50
  // that day, 23 hours and 40 minutes later, whereas an end at 23:59 no longer covers 00:01, two
  // minutes later. The rows around the clock changes fall on days of 23 and 25 hours, where
  // dividing by 86,400 seconds could give the wrong day.
  const std::vector<Fila> filas = {
      {"late on the same day as an early end", "2025-07-14 00:10", "2025-07-14 23:50", true},
      {"the next day", "2025-07-14 00:10", "2025-07-15 00:00", false},
      {"a day before", "2025-07-14 00:10", "2025-07-13 00:05", true},
      {"the spring change day", "2025-03-30 03:30", "2025-03-30 23:59", true},
      {"the day after the spring change", "2025-03-30 23:59", "2025-03-31 00:01", false},
      {"the autumn change day, 25 hours long", "2025-10-26 00:30", "2025-10-26 23:30", true},
      {"the day after the autumn change", "2025-10-26 23:30", "2025-10-27 00:30", false},
  };
  std::vector<std::pair<std::string, std::string>> pares;
  for (const auto& f : filas) pares.emplace_back(f.validaHasta, f.el);
  // The instants and the day counts come from Python's time zone data, which gives a second
  // opinion independent of the code under test.
  const auto dias = pruebas::viaje::diasDeMadrid(pares);
  // Must come before the loop, which dereferences dias.
  if (!dias) GTEST_SKIP() << "needs python3";
  for (std::size_t i = 0; i < filas.size(); ++i) {
    SCOPED_TRACE(filas[i].que);
    const auto& [hasta, el, d] = (*dias)[i];
    // Checks the table itself first: zero or fewer days from the end to the given day means still
    // valid. If this line fails, the row is wrong and not vale.
    EXPECT_EQ(d <= 0, filas[i].vale) << "days by zoneinfo: " << d;
    EXPECT_EQ(vacuna(1, "x", hasta).vale(el), filas[i].vale);
    // A record without an end is valid on any day.
    EXPECT_TRUE(vacuna(1, "x").vale(el));
  }
}

TEST(CompararVacunas, TheStateOfAKey) {
  const Fecha hoy{800'000'000};
  // Two days away and not one, so that neither date can fall on the same Madrid day as hoy,
  // whatever the hour.
  const Fecha ayer = hoy.mas(-86'400 * 2);
  const Fecha manana = hoy.mas(86'400 * 2);
  using E = EstadoDeVacuna;
  // Records count only if their key matches exactly, letter case included. One valid record is
  // enough for laTienes, whatever expired ones stand beside it; caducada needs at least one match
  // and none valid.
  const std::vector<std::tuple<const char*, std::vector<MiVacuna>, E>> filas = {
      {"none", {vacuna(1, "tifus")}, E::teFalta},
      {"another letter case does not count", {vacuna(1, "Rabia")}, E::teFalta},
      {"only expired ones", {vacuna(1, "rabia", ayer), vacuna(2, "rabia", ayer.mas(-1))}, E::caducada},
      {"one expired, one valid", {vacuna(1, "rabia", ayer), vacuna(2, "rabia", manana)}, E::laTienes},
      {"one without an end", {vacuna(1, "rabia", ayer), vacuna(2, "rabia")}, E::laTienes},
  };
  for (const auto& [que, mias, esperado] : filas) {
    EXPECT_EQ(CompararVacunas::estado("rabia", mias, hoy), esperado) << que;
  }
}

TEST(CompararVacunas, TheReferenceDayIsTheNextStartNotYetBegun) {
  const Fecha ahora{700'000'000};
  const auto reserva = [](int n, std::optional<Fecha> desde) {
    return Reserva(uuid(n), TipoDeReserva::hotel, "r", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, desde);
  };
  const auto viaje = [](std::vector<Reserva> r) {
    MiViaje v;
    v.reservas = std::move(r);
    return v;
  };
  const double dia = 86'400;
  // The start a day ago is over and the undated booking is passed over, which leaves 10 and 3 days
  // ahead; the nearer wins, though it is stored last.
  EXPECT_EQ(CompararVacunas::diaDeReferencia(
                viaje({reserva(1, ahora.mas(-dia)), reserva(2, ahora.mas(10 * dia)), reserva(3, std::nullopt),
                       reserva(4, ahora.mas(3 * dia))}),
                ahora),
            ahora.mas(3 * dia));
  // A start one second ago already counts as begun, and with no other start ahead the result falls
  // back to now.
  EXPECT_EQ(CompararVacunas::diaDeReferencia(viaje({reserva(1, ahora.mas(-1)), reserva(2, std::nullopt)}), ahora), ahora);
  EXPECT_EQ(CompararVacunas::diaDeReferencia(viaje({}), ahora), ahora);
  // A booking that starts exactly now has not begun yet for this purpose, so it is chosen before
  // the one five seconds later.
  EXPECT_EQ(CompararVacunas::diaDeReferencia(viaje({reserva(1, ahora.mas(5)), reserva(2, ahora)}), ahora), ahora);
}

TEST(CompararVacunas, RowsOfAnEntry) {
  const Fecha hoy{800'000'000};
  // One record without an end, one that expired three days ago, and one whose capital letter keeps
  // it from matching "tifus".
  const std::vector<MiVacuna> mias = {vacuna(1, "fiebreAmarilla"), vacuna(2, "rabia", hoy.mas(-3 * 86'400)),
                                      vacuna(3, "Tifus")};
  using E = EstadoDeVacuna;
  struct Fila {
    const char* que;
    std::optional<std::vector<VacunaPedida>> obligatorias;
    std::optional<std::vector<std::string>> recomendadas;
    // No value and an empty list are different answers: the first means that the entry has neither
    // list, the second that it has one and asks for nothing.
    std::optional<std::vector<VacunaComparada>> esperado;
  };
  // Rows keep the order of the lists, required before recommended, and the first row for a key
  // wins. That is why rabia, required once and recommended twice, gives a single required row with
  // its condition, and why colera keeps its missing condition although the second mention has one.
  const std::vector<Fila> filas = {
      {"neither list: no result", std::nullopt, std::nullopt, std::nullopt},
      {"an empty required list: an empty result", std::vector<VacunaPedida>{}, std::nullopt,
       std::vector<VacunaComparada>{}},
      {"required first, then recommended, each with its state",
       std::vector<VacunaPedida>{{"fiebreAmarilla", "si vienes de zona endémica"}, {"polio", std::nullopt}},
       std::vector<std::string>{"rabia", "tifus"},
       std::vector<VacunaComparada>{{"fiebreAmarilla", true, "si vienes de zona endémica", E::laTienes},
                                    {"polio", true, std::nullopt, E::teFalta},
                                    {"rabia", false, std::nullopt, E::caducada},
                                    {"tifus", false, std::nullopt, E::teFalta}}},
      {"a key both required and recommended is one required row",
       std::vector<VacunaPedida>{{"rabia", "si vas al campo"}}, std::vector<std::string>{"rabia", "rabia"},
       std::vector<VacunaComparada>{{"rabia", true, "si vas al campo", E::caducada}}},
      {"a key required twice keeps its first condition",
       std::vector<VacunaPedida>{{"colera", std::nullopt}, {"colera", "siempre"}}, std::nullopt,
       std::vector<VacunaComparada>{{"colera", true, std::nullopt, E::teFalta}}},
      {"only recommended ones", std::nullopt, std::vector<std::string>{"fiebreAmarilla"},
       std::vector<VacunaComparada>{{"fiebreAmarilla", false, std::nullopt, E::laTienes}}},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.que);
    EntradaDePais entrada;
    entrada.codigo = "BR";
    entrada.obligatorias = f.obligatorias;
    entrada.recomendadas = f.recomendadas;
    EXPECT_EQ(CompararVacunas::comparar(entrada, mias, hoy), f.esperado);
  }
}

class AlmacenDeVacunasTest : public ::testing::Test {
 protected:
  // The order of these members matters: almacen is built from the folder and the keys, so both
  // must be declared before it, and they are destroyed after it.
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeVacunas almacen{t.ruta(), llaves};
  // Builds the expected file name by hand, so that a test can look at the disk without asking the
  // store.
  fs::path foto(int n) const { return t / "vacunas" / (uuid(n).texto() + ".foto"); }
};

TEST_F(AlmacenDeVacunasTest, ThePhotoExistsAfterASaveExactlyWhenTheRecordSaysSo) {
  EXPECT_EQ(almacen.carpeta(), t / "vacunas");
  const Bytes certificado = bytesDe("certificado");
  // The record says it has no photo, but one is handed over: the saved flag follows the photo
  // argument. The save of tifus below shows the reverse, a flag of true without a photo that ends
  // up false.
  const MiVacuna conFoto = almacen.guardar(vacuna(1, "rabia", std::nullopt, false), certificado);
  EXPECT_TRUE(conFoto.tieneFoto);
  EXPECT_EQ(almacen.foto(uuid(1)), certificado);
  almacen.guardar(vacuna(2, "tifus", std::nullopt, true), std::nullopt);
  EXPECT_FALSE(almacen.lista()[1].tieneFoto);

  // Saved again without a photo, although the record says it has one: the photo goes.
  const MiVacuna sinFoto = almacen.guardar(vacuna(1, "rabia", Fecha{5}, true), std::nullopt);
  EXPECT_FALSE(sinFoto.tieneFoto);
  EXPECT_EQ(almacen.foto(uuid(1)), std::nullopt);
  EXPECT_FALSE(fs::exists(foto(1)));
  // Saving an existing id moves its record to the end of the list, so rabia, saved first, now
  // comes after tifus.
  EXPECT_EQ(almacen.lista(), (std::vector<MiVacuna>{vacuna(2, "tifus"), vacuna(1, "rabia", Fecha{5})}));

  // Taking the photo alone leaves the record saying it has one.
  almacen.guardar(vacuna(2, "tifus"), certificado);
  almacen.quitarFoto(uuid(2));
  // Done twice because taking away a photo that is no longer there must not fail.
  almacen.quitarFoto(uuid(2));
  EXPECT_TRUE(almacen.lista()[1].tieneFoto);
  EXPECT_EQ(almacen.foto(uuid(2)), std::nullopt);

  almacen.guardar(vacuna(3, "colera"), certificado);
  almacen.borrar(uuid(3));
  // Deleting takes the photo file along with the record, and the other two records stay.
  EXPECT_FALSE(fs::exists(foto(3)));
  EXPECT_EQ(almacen.lista().size(), 2u);
}

TEST_F(AlmacenDeVacunasTest, FileFaultsLeaveThePhotoStepDone) {
  almacen.guardar(vacuna(1, "rabia"), bytesDe("vieja"));
  {
    FalloEnLaVez fallo(Operacion::renombrar, 1);  // the list, since no photo is written
    // fallo is declared first because con uses it, and so it also outlives con. The inner block
    // ends both before the checks that follow.
    ConFallos con(fallo);
    // The old photo is removed before the list is written, so a failure at the list comes too late
    // to keep the photo.
    EXPECT_FALLO(almacen.guardar(vacuna(1, "rabia"), std::nullopt), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_TRUE(almacen.lista()[0].tieneFoto);  // the old record …
  EXPECT_EQ(almacen.foto(uuid(1)), std::nullopt);  // … without its photo any more

  {
    // Saving with a photo renames twice, the photo first and the list second; failing the second
    // leaves the new photo on disk and no record for it.
    FalloEnLaVez fallo(Operacion::renombrar, 2);  // the list, after the photo
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.guardar(vacuna(2, "tifus"), bytesDe("nueva")), ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(almacen.lista().size(), 1u);
  EXPECT_EQ(almacen.foto(uuid(2)), bytesDe("nueva"));

  almacen.guardar(vacuna(3, "colera"), bytesDe("c"));
  {
    // Here the removal of the photo fails, and as it comes before the list, the list is not
    // touched and record and photo still agree.
    FalloEnLaVez fallo(Operacion::quitar, 1);
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.guardar(vacuna(3, "colera"), std::nullopt), ErrorDeFichero::noSeBorra);
  }
  EXPECT_TRUE(almacen.lista().back().tieneFoto);  // nothing reached the list
  {
    // Deleting works the other way round from saving: the list is written first and the photo
    // removed afterwards, so this failure leaves a photo whose record is already gone.
    FalloEnLaVez fallo(Operacion::quitar, 1);
    ConFallos con(fallo);
    EXPECT_FALLO(almacen.borrar(uuid(3)), ErrorDeFichero::noSeBorra);
  }
  EXPECT_EQ(almacen.lista().size(), 1u);  // the list went first
  EXPECT_EQ(almacen.foto(uuid(3)), bytesDe("c"));
}

}  // namespace
