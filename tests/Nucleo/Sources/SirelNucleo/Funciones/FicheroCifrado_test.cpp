/*
 * Checks a typed document kept in an encrypted file. Saving codes the value as JSON, seals it and
 * replaces the file whole, creating parent folders as needed; reading reverses those steps and
 * treats a missing file as no value. The tests plant damaged files and inject disk failures to
 * show which error each stage reports and that a failed save keeps the previous contents. Two
 * local types supply the JSON conversions that the template picks up.
 */
#include "SirelNucleo/Funciones/FicheroCifrado.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <map>

#include "Plataforma/ficheros/Fallos.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::ficheros::ConFallos;
using plataforma::ficheros::ErrorDeFichero;
using plataforma::ficheros::FalloEnLaVez;
using plataforma::ficheros::Operacion;
using plataforma::ficheros::Ruta;
using plataforma::tiempo::Fecha;

// Mixes required fields with an optional one, so tests can tell a missing key that is an error
// from one that means no value.
struct Muestra {
  std::string nombre;
  std::int64_t veces = 0;
  Fecha cuando;
  std::optional<std::string> nota;
  bool operator==(const Muestra&) const = default;
};

// Found by argument-dependent lookup, so it must stay in the same namespace as Muestra. A note
// without a value leaves its key out instead of writing null.
void to_json(plataforma::json::Json& j, const Muestra& m) {
  j["nombre"] = m.nombre;
  j["veces"] = m.veces;
  j["cuando"] = m.cuando;
  plataforma::json::poner(j, "nota", m.nota);
}

void from_json(const plataforma::json::Json& j, Muestra& m) {
  m.nombre = plataforma::json::requerido<std::string>(j, "nombre");
  m.veces = plataforma::json::requerido<std::int64_t>(j, "veces");
  m.cuando = plataforma::json::requerido<Fecha>(j, "cuando");
  m.nota = plataforma::json::opcional<std::string>(j, "nota");
}

const Muestra kMuestra{"viaje", 3, Fecha{86400.5}, std::nullopt};

// The 64 hex digits make 32 key bytes. Each call gives the same key, so a file sealed through one
// call opens through another.
Cifrado cifradoDePrueba() { return Cifrado::desdeBytes(pruebas::hex(std::string(64, '5'))); }

// Counts files and folders one level deep, without descending; a folder that does not exist makes
// the iterator throw.
std::size_t cuantosHay(const Ruta& carpeta) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta)) ++n;
  return n;
}

TEST(FicheroCifrado, MissingFileReadsAsNothingAndCreatesNothing) {
  pruebas::CarpetaTemporal t;
  const FicheroCifrado<Muestra> f(t / "no" / "hay" / "doc.sirel", cifradoDePrueba());
  EXPECT_EQ(f.leer(), std::nullopt);
  EXPECT_EQ(cuantosHay(t.ruta()), 0u);
}

TEST(FicheroCifrado, SavesIntoNewFoldersAndReadsBackEqual) {
  pruebas::CarpetaTemporal t;
  const Ruta ruta = t / "a" / "b" / "c" / "doc.sirel";
  const FicheroCifrado<Muestra> f(ruta, cifradoDePrueba());
  f.guardar(kMuestra);
  EXPECT_EQ(f.leer(), kMuestra);
  // The sealed default coding: keys in the type's order, absent optionals out, numeric dates.
  const Bytes sellado = pruebas::leer(ruta);
  // The six-byte mark is readable without the key; the JSON behind it is compared after opening.
  EXPECT_EQ(plataforma::base::textoDe(VistaDeBytes(sellado).first(6)), "SIREL1");
  EXPECT_EQ(plataforma::base::textoDe(cifradoDePrueba().abrir(sellado)),
            R"({"nombre":"viaje","veces":3,"cuando":86400.5})");

  Muestra otra = kMuestra;
  otra.nota = "segunda";
  f.guardar(otra);
  EXPECT_EQ(f.leer(), otra);
  EXPECT_EQ(cuantosHay(ruta.parent_path()), 1u);  // replaced whole, no temporary left
  // Another value over the same file sees the same contents.
  EXPECT_EQ(FicheroCifrado<Muestra>(ruta, cifradoDePrueba()).leer(), otra);
}

// Rates coded by hand, through the library's own conversions: decimals keep every digit all
// the same.
struct Tasas {
  // std::map keeps its keys sorted, which fixes the order of the currencies in the JSON compared
  // below.
  std::map<std::string, plataforma::decimal::Decimal> porEuro;
  bool operator==(const Tasas&) const = default;
};

void to_json(plataforma::json::Json& j, const Tasas& t) { j["porEuro"] = t.porEuro; }

void from_json(const plataforma::json::Json& j, Tasas& t) {
  t.porEuro = j.at("porEuro").get<std::map<std::string, plataforma::decimal::Decimal>>();
}

TEST(FicheroCifrado, DecimalsKeepEveryDigit) {
  using plataforma::decimal::Decimal;
  pruebas::CarpetaTemporal t;
  const FicheroCifrado<Tasas> f(t / "cambios.sirel", cifradoDePrueba());
  // The two long values carry more digits than a double can hold, so passing through one would
  // change them. "161.50" is written back as 161.5 and still compares equal, because equality is
  // by value.
  const Tasas tasas{{{"JPY", Decimal::desdeJSON("161.50")},
                     {"XAU", Decimal::desdeJSON("0.000412345678901234567890123456")},
                     {"XXX", Decimal::desdeJSON("123456789012345678901234567890")}}};
  f.guardar(tasas);
  EXPECT_EQ(f.leer(), tasas);
  EXPECT_EQ(plataforma::base::textoDe(cifradoDePrueba().abrir(pruebas::leer(t / "cambios.sirel"))),
            R"({"porEuro":{"JPY":161.5,"XAU":0.000412345678901234567890123456,"XXX":123456789012345678901234567890}})");
}

TEST(FicheroCifrado, ReadFailuresPropagate) {
  pruebas::CarpetaTemporal t;
  const Cifrado cifrado = cifradoDePrueba();
  // Seals arbitrary text without going through guardar, so the file opens correctly and the
  // failure comes from decoding the JSON.
  const auto sellar = [&](const Ruta& ruta, std::string_view texto) {
    pruebas::escribir(ruta, cifrado.cerrar(plataforma::base::bytesDe(texto)));
  };

  FicheroCifrado<Muestra>(t / "otra.sirel", Cifrado::desdeBytes(Cifrado::llaveNueva())).guardar(kMuestra);
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "otra.sirel", cifrado).leer(), ErrorCifrado::noSeAbre);

  pruebas::escribir(t / "claro.sirel", R"({"nombre":"viaje","veces":3,"cuando":1})");
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "claro.sirel", cifrado).leer(), ErrorCifrado::formatoDesconocido);

  pruebas::escribir(t / "vacio.sirel", std::string_view());
  // An empty file is an error, unlike a missing one: it lacks the format mark.
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "vacio.sirel", cifrado).leer(), ErrorCifrado::formatoDesconocido);

  sellar(t / "falta.sirel", R"({"nombre":"viaje","cuando":1})");
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "falta.sirel", cifrado).leer(), plataforma::json::ErrorJSON::faltaClave);

  sellar(t / "roto.sirel", R"({"nombre":)");
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "roto.sirel", cifrado).leer(), plataforma::json::ErrorJSON::malFormado);

  plataforma::ficheros::crearCarpetas(t / "carpeta.sirel");
  // A folder at the path is not taken as a missing document, so the caller gets an error instead
  // of an empty result.
  EXPECT_FALLO(FicheroCifrado<Muestra>(t / "carpeta.sirel", cifrado).leer(), ErrorDeFichero::noSeLee);
}

TEST(FicheroCifrado, FailedSavesLeaveTheOldFile) {
  pruebas::CarpetaTemporal t;
  const Ruta ruta = t / "doc.sirel";
  const FicheroCifrado<Muestra> f(ruta, cifradoDePrueba());
  f.guardar(kMuestra);
  // The raw bytes are kept because comparing them later also shows that the old file was not
  // sealed again.
  const Bytes antes = pruebas::leer(ruta);

  const struct {
    const char* paso;
    Operacion operacion;
    std::size_t escritos;
  } pasos[] = {
      {"the write fails part way", Operacion::escribir, 1024},
      {"the flush fails", Operacion::sincronizar, 0},
      {"the rename fails", Operacion::renombrar, 0},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.paso);
    Muestra grande = kMuestra;
    // The note makes the sealed file longer than 1024 bytes, so the first case stops in the middle
    // of the data and not after its end.
    grande.nota = std::string(4096, 'n');
    FalloEnLaVez fallo(p.operacion, 1, ENOSPC, p.escritos);
    // Declared after fallo, so it is destroyed before the object it refers to, at the end of each
    // turn.
    ConFallos con(fallo);
    EXPECT_FALLO(f.guardar(grande), ErrorDeFichero::noSeEscribe);
  }
  {
    SCOPED_TRACE("the value does not encode");
    Muestra malo = kMuestra;
    // JSON has no form for NaN, so coding fails and the existing document stays as it was.
    malo.cuando = Fecha{std::nan("")};
    EXPECT_FALLO(f.guardar(malo), plataforma::json::ErrorJSON::noFinito);
  }
  EXPECT_EQ(pruebas::leer(ruta), antes);
  EXPECT_EQ(f.leer(), kMuestra);
  // A single entry shows that no failed save left its temporary file behind.
  EXPECT_EQ(cuantosHay(t.ruta()), 1u);
}

TEST(FicheroCifrado, AParentThatCannotBeAFolderStopsTheSave) {
  pruebas::CarpetaTemporal t;
  pruebas::escribir(t / "fichero", "no soy una carpeta");
  // A regular file stands where the path needs a folder, so creating the parents fails and that
  // file must keep its contents.
  const FicheroCifrado<Muestra> f(t / "fichero" / "sub" / "doc.sirel", cifradoDePrueba());
  EXPECT_FALLO(f.guardar(kMuestra), ErrorDeFichero::noSeCrea);
  EXPECT_EQ(pruebas::leer(t / "fichero"), plataforma::base::bytesDe("no soy una carpeta"));
  // Reading through a file where a folder should be finds nothing there.
  EXPECT_EQ(f.leer(), std::nullopt);
}

TEST(FicheroCifrado, QuitarSiExisteTakesAbsenceAsDone) {
  pruebas::CarpetaTemporal t;
  fichero_cifrado::quitarSiExiste(t / "no-hay.sirel");
  pruebas::escribir(t / "hay.sirel", "x");
  fichero_cifrado::quitarSiExiste(t / "hay.sirel");
  EXPECT_EQ(cuantosHay(t.ruta()), 0u);
  // The inner folder leaves lleno.sirel non-empty, so it cannot be removed; that is reported,
  // whereas absence is not.
  plataforma::ficheros::crearCarpetas(t / "lleno.sirel" / "dentro");
  EXPECT_FALLO(fichero_cifrado::quitarSiExiste(t / "lleno.sirel"), ErrorDeFichero::noSeBorra);
}

}  // namespace
