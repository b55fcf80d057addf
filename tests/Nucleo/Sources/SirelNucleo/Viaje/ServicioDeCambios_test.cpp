/*
 * Checks how the daily exchange rates are refreshed and stored. A refresh reads the encrypted
 * saved copy first, then asks the bank, and turns to the second source only when the bank's rates
 * are going to be used; the merged result is written back and returned. Montaje joins fake
 * downloads, a temporary folder and a fixed clock, so the tests can compare the answer, the number
 * of downloads and the raw bytes of the file. The last test runs the real bank download against a
 * local HTTPS server.
 */
#include "SirelNucleo/Viaje/ServicioDeCambios.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Plataforma/ficheros/Fallos.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/tiempo/Iso8601.h"
#include "SirelNucleo/Viaje/OtrasMonedas.h"
#include "SoporteDeCambios.h"
#include "soporte/ServidorHTTPS.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::bytesDe;
using plataforma::base::textoDe;
using plataforma::decimal::Decimal;
using pruebas::cambios::DescargaFalsa;
using pruebas::cambios::cruda;
using pruebas::cambios::redireccion;
using pruebas::cambios::respuesta;
using pruebas::cambios::tardia;
using pruebas::cambios::documentoBCE;
namespace ficheros = plataforma::ficheros;
namespace red = plataforma::red;

Decimal d(const char* t) { return Decimal::desdeJSON(t); }

// The key is static, so every call returns a cipher that opens what another one sealed. A new key
// per call would make the saved copies unreadable.
Cifrado cifrado() {
  static const Bytes llave = Cifrado::llaveNueva();
  return Cifrado::desdeBytes(llave);
}

// Fixed at 8 January 2024, so ages come out the same on any day the tests run.
const auto kReloj = [] { return plataforma::tiempo::fechaDesdeISO8601("2024-01-08T09:00:00Z").value(); };

// The saved copy: rates of 2024-01-05 with ISK from a table of 2024-01-04.
const CambiosDelDia kGuardado{"2024-01-05",
                              {{"USD", d("1.0921")}, {"JPY", d("161.5")}, {"GBP", d("0.86")}, {"ISK", d("150.5")}},
                              OtraFuenteDeCambio{"2024-01-04", {"ISK"}}};

std::function<Bytes()> documento(const std::string& fecha) {
  // The date is captured by value because the returned function is called long after the parameter
  // is gone.
  return [fecha] { return bytesDe(documentoBCE(fecha, {{"USD", "1.0950"}, {"JPY", "160.10"}, {"GBP", "0.8612"}})); };
}
CambiosDelDia delBanco(const std::string& fecha) {
  // The same rates as in documento without the trailing zeros: 1.0950 as read there has to compare
  // equal to 1.095 here.
  return CambiosDelDia{fecha, {{"USD", d("1.095")}, {"JPY", d("160.1")}, {"GBP", d("0.8612")}}, {}};
}
// A table that agrees with that document and adds ARS.
const std::function<Bytes()> kTabla = [] {
  // Its figures for USD, JPY and GBP differ slightly from the bank's, so a merge that let this
  // table overwrite them would show. It has no ISK.
  return bytesDe(R"({"date":"2024-01-06","eur":{"usd":1.094,"jpy":160.5,"gbp":0.861,"ars":890.25}})");
};

// Members are initialised in the order declared, and each of the first three is built from the one
// before: folder, path, encrypted file. Reordering them would use a member before it exists.
struct Montaje {
  pruebas::CarpetaTemporal carpeta;
  // The two inner folders do not exist at first, so the first save also has to create them.
  ficheros::Ruta fichero = carpeta / "nuevas" / "carpetas" / "cambios.sirel";
  FicheroCifrado<CambiosDelDia> guarda{fichero, cifrado()};
  std::shared_ptr<DescargaFalsa> bce;
  // Null when the test has no second source; check it before reading its counter.
  std::shared_ptr<DescargaFalsa> otras;

  Montaje(std::function<Bytes()> delBCE, std::optional<std::function<Bytes()>> deOtras)
      : bce(std::make_shared<DescargaFalsa>(std::move(delBCE))),
        otras(deOtras ? std::make_shared<DescargaFalsa>(std::move(*deOtras)) : nullptr) {}

  ServicioDeCambios servicio() const { return ServicioDeCambios(bce, otras, guarda, kReloj); }
  // The raw encrypted bytes, or nothing when there is no file. Equal results before and after a
  // refresh show that the stored copy was left as it was.
  std::optional<Bytes> bytes() const {
    if (!ficheros::existe(fichero)) return std::nullopt;
    return ficheros::leerTodo(fichero);
  }
};

TEST(ServicioDeCambios, FollowsTheDecisionTable) {
  const std::function<Bytes()> sinRed = []() -> Bytes { throw FalloMonedas(ErrorMonedas::sinRed); };
  const std::function<Bytes()> noEsElDocumento = [] { return bytesDe("<html><body>Mantenimiento</body></html>"); };
  // The bank's rates plus ARS, the one code it lacks. The added code keeps the date of its own
  // table, 6 January, apart from the bank's date.
  CambiosDelDia completo = delBanco("2024-01-05");
  completo.porEuro.emplace("ARS", d("890.25"));
  completo.otraFuente = OtraFuenteDeCambio{"2024-01-06", {"ARS"}};
  CambiosDelDia masTarde = completo;
  masTarde.fecha = "2024-01-08";
  // When the second source gives nothing, ISK is carried over from the saved copy with its old
  // date of 4 January, even though the bank's rates are of the 8th.
  CambiosDelDia conLoGuardado = delBanco("2024-01-08");
  conLoGuardado.porEuro.emplace("ISK", d("150.5"));
  conLoGuardado.otraFuente = OtraFuenteDeCambio{"2024-01-04", {"ISK"}};
  struct Fila {
    const char* que;
    std::optional<CambiosDelDia> guardado;
    std::function<Bytes()> bce;
    std::optional<std::function<Bytes()>> otras;
    std::optional<CambioEnUso> esperado;
    bool escribe;
    int consultasAOtras;
  };
  // A bank document dated before the saved copy is dropped without asking the second source, while
  // one of the same day is accepted and written again. Saved codes come back only when the second
  // source is absent or fails: in the rows where it answers, the saved ISK is gone from the
  // expected result. The flag in CambioEnUso is true just in the rows that use the new download.
  const Fila filas[] = {
      {"no saved copy, no network", std::nullopt, sinRed, kTabla, std::nullopt, false, 0},
      {"no saved copy, not the rates document", std::nullopt, noEsElDocumento, kTabla, std::nullopt, false, 0},
      {"saved copy, no network", kGuardado, sinRed, kTabla, CambioEnUso{kGuardado, false}, false, 0},
      {"saved copy, not the rates document", kGuardado, noEsElDocumento, kTabla, CambioEnUso{kGuardado, false}, false, 0},
      {"a download of an earlier day", kGuardado, documento("2024-01-04"), kTabla, CambioEnUso{kGuardado, false}, false, 0},
      {"the same day again", kGuardado, documento("2024-01-05"), kTabla, CambioEnUso{completo, true}, true, 1},
      {"a later day", kGuardado, documento("2024-01-08"), kTabla, CambioEnUso{masTarde, true}, true, 1},
      {"the first refresh", std::nullopt, documento("2024-01-05"), kTabla, CambioEnUso{completo, true}, true, 1},
      {"no second source: the saved codes come back", kGuardado, documento("2024-01-08"), std::nullopt,
       CambioEnUso{conLoGuardado, true}, true, 0},
      {"the second source fails: the saved codes come back", kGuardado, documento("2024-01-08"), sinRed,
       CambioEnUso{conLoGuardado, true}, true, 1},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.que);
    Montaje m(f.bce, f.otras);
    if (f.guardado) m.guarda.guardar(*f.guardado);
    const auto antes = m.bytes();
    EXPECT_EQ(m.servicio().actualizar(), f.esperado);
    // One request to the bank per refresh in every row: a failure is not retried.
    EXPECT_EQ(m.bce->veces, 1);
    if (m.otras) {
      EXPECT_EQ(m.otras->veces, f.consultasAOtras);
    }
    if (f.escribe) {
      EXPECT_NE(m.bytes(), antes);
      // Reading the file back shows that what was stored is what was returned, not just that the
      // bytes changed.
      EXPECT_EQ(m.guarda.leer(), f.esperado->cambios);
    } else {
      EXPECT_EQ(m.bytes(), antes);
    }
  }
}

TEST(ServicioDeCambios, AnUnreadableSavedCopyThrowsBeforeAnythingIsDownloaded) {
  {
    Montaje m(documento("2024-01-08"), kTabla);
    // Sealed with a different key from the one m.guarda holds. The refresh must throw instead of
    // treating the copy as absent, which would overwrite it.
    FicheroCifrado<CambiosDelDia>(m.fichero, Cifrado::desdeBytes(Cifrado::llaveNueva())).guardar(kGuardado);
    const auto antes = m.bytes();
    EXPECT_FALLO(m.servicio().actualizar(), ErrorCifrado::noSeAbre);
    EXPECT_EQ(m.bce->veces, 0);
    EXPECT_EQ(m.otras->veces, 0);
    EXPECT_EQ(m.bytes(), antes);
  }
  {
    // A stored rate of zero would divide a conversion by zero: the copy does not read.
    Montaje m(documento("2024-01-08"), kTabla);
    std::filesystem::create_directories(m.fichero.parent_path());
    ficheros::escribirAtomico(
        m.fichero.parent_path() / "cero.sirel",
        cifrado().cerrar(bytesDe(R"({"fecha":"2024-01-05","porEuro":{"USD":0}})")));
    // Sealed with the shared key, so it opens properly and the failure comes from the JSON inside,
    // not from the cipher.
    FicheroCifrado<CambiosDelDia> cero(m.fichero.parent_path() / "cero.sirel", cifrado());
    EXPECT_FALLO(ServicioDeCambios(m.bce, m.otras, cero, kReloj).actualizar(), plataforma::json::ErrorJSON::valorNoValido);
    EXPECT_EQ(m.bce->veces, 0);
  }
}

TEST(ServicioDeCambios, AFailedWriteThrowsAndKeepsThePreviousFile) {
  Montaje m(documento("2024-01-08"), kTabla);
  // Saved before the failure is set up, so that there is a good earlier file to lose.
  m.guarda.guardar(kGuardado);
  const auto antes = m.bytes();
  {
    // The inner braces destroy both objects before the file is read back, so the checks afterwards
    // run without them.
    ficheros::FalloEnLaVez fallo(ficheros::Operacion::escribir, 1);
    ficheros::ConFallos con(fallo);
    EXPECT_FALLO(m.servicio().actualizar(), ficheros::ErrorDeFichero::noSeEscribe);
  }
  EXPECT_EQ(m.bytes(), antes);
  EXPECT_EQ(m.guarda.leer(), kGuardado);
}

TEST(ServicioDeCambios, AgeIsCountedWithTheClock) {
  Montaje m(documento("2024-01-08"), std::nullopt);
  // From 5 to 8 January is 3 days. A date that cannot be read, such as "x" below, counts as 0
  // rather than throwing.
  EXPECT_EQ(m.servicio().antiguedad(kGuardado), 3);
  EXPECT_EQ(m.servicio().antiguedad(delBanco("2024-01-08")), 0);
  EXPECT_EQ(m.servicio().antiguedad(delBanco("x")), 0);
}

TEST(DescargaDelBCE, GivesTheBodyOfA200AndNothingElse) {
  using R = pruebas::RespuestaDePrueba;
  // One byte over the limit, the smallest body that must be refused.
  const std::string grande(descarga_de_cambios::kMaximoDelCuerpo + 1, '7');
  struct Caso {
    const char* que;
    R respuesta;
    std::optional<std::string> cuerpo;  // nothing: sinRed
  };
  const Caso casos[] = {
      {"200", respuesta(200, "<gesmes:Envelope/>"), "<gesmes:Envelope/>"},
      {"200 with a body that is no document is still a body", respuesta(200, "hola"), "hola"},
      {"404", respuesta(404, "no"), std::nullopt},
      {"500", respuesta(500), std::nullopt},
      {"a redirect to http", redireccion(301, "http://127.0.0.1:1/x"), std::nullopt},
      {"a body over 1 MiB", respuesta(200, grande), std::nullopt},
      {"silence", tardia("tarde", std::chrono::milliseconds(3000)), std::nullopt},
      {"no HTTP at all", cruda("SSH-2.0-OpenSSH\r\n"), std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    pruebas::ServidorHTTPS servidor([&](const pruebas::PeticionRecibida&) { return c.respuesta; });
    // The 500 ms limit is far below the 3,000 ms the silent server waits, so that case ends by
    // timeout without a long test.
    auto ajustes = descarga_de_cambios::ajustes(std::chrono::milliseconds(500));
    // Has to be set before the client is built from these settings; it is what lets the client
    // accept the test server.
    ajustes.certificados = servidor.certificado();
    red::ClienteHTTP cliente(ajustes);
    DescargaDelBCE descarga(cliente, *red::Url::analizar(servidor.direccion("/stats/eurofxref/eurofxref-daily.xml")));
    if (c.cuerpo) {
      EXPECT_EQ(textoDe(descarga.descargar()), *c.cuerpo);
    } else {
      EXPECT_FALLO(descarga.descargar(), ErrorMonedas::sinRed);
    }
    // Each outcome, failures included, comes from exactly one request to the server.
    ASSERT_EQ(servidor.peticiones().size(), 1u);
    EXPECT_EQ(servidor.peticiones()[0].metodo, "GET");
    EXPECT_EQ(servidor.peticiones()[0].ruta, "/stats/eurofxref/eurofxref-daily.xml");
  }
  // Compares addresses only; nothing is downloaded from the public service.
  EXPECT_EQ(DescargaDelBCE().direccion(), LectorBCE::direccion());
}

}  // namespace
