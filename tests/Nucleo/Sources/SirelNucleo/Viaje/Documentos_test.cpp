/*
 * Exercises the personal documents of a trip from their parts up to the store: the stored names of
 * the kinds, the JSON form, the expiry state and the proposals, then saving, reading and deleting.
 * The store tests share a fixture with a temporary folder and a key store in memory. Injected file
 * failures pin the order of the steps: a save writes the photo before the list, a deletion
 * rewrites the list before removing the photo. Python recounts the calendar days and decrypts the
 * files independently, and those two tests are skipped where it is missing.
 */
#include "SirelNucleo/Viaje/Documentos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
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

TEST(TipoDeDocumento, RawValuesAreTheCaseNamesExactlyAndLabelsAreTheTables) {
  // The second column is what the JSON stores, so a renamed raw value would make lists already
  // saved unreadable; the third is the label, which also opens the names that paraEntrar proposes.
  const std::vector<std::tuple<TipoDeDocumento, const char*, const char*>> filas = {
      {TipoDeDocumento::dni, "dni", "DNI"},
      {TipoDeDocumento::pasaporte, "pasaporte", "Pasaporte"},
      {TipoDeDocumento::tarjetaSanitaria, "tarjetaSanitaria", "Tarjeta sanitaria"},
      {TipoDeDocumento::seguro, "seguro", "Seguro de viaje"},
      {TipoDeDocumento::carneDeConducir, "carneDeConducir", "Carné de conducir"},
      {TipoDeDocumento::visado, "visado", "Visado o autorización"},
      {TipoDeDocumento::certificadoDeVacunacion, "certificadoDeVacunacion", "Certificado de vacunación"},
      {TipoDeDocumento::otro, "otro", "Otro"},
  };
  for (const auto& [tipo, crudo, etiqueta] : filas) {
    EXPECT_EQ(valorCrudo(tipo), crudo);
    EXPECT_EQ(tipoDeDocumento(crudo), tipo);
    EXPECT_EQ(nombre(tipo), etiqueta);
  }
  // Matching is exact: another case, an extra letter, a leading space or an empty text gives
  // nullopt and no nearest guess.
  for (const char* otro : {"DNI", "pasaportes", "Otro", "", " dni", "tarjetasanitaria"}) {
    EXPECT_EQ(tipoDeDocumento(otro), std::nullopt) << otro;
  }
}

TEST(DocumentoPersonal, JsonLeavesOutAbsentFieldsAndReadsStrictly) {
  const DocumentoPersonal d{uuid(0xabc), TipoDeDocumento::carneDeConducir, "Carné", Fecha{86'400.5}, "es"};
  EXPECT_EQ(plataforma::json::codificar(d),
            R"({"id":"00000000-0000-4000-8000-000000000ABC","tipo":"carneDeConducir","nombre":"Carné","caduca":86400.5,"pais":"es"})");
  const DocumentoPersonal sin{uuid(1), TipoDeDocumento::dni, "", std::nullopt, std::nullopt};
  EXPECT_EQ(plataforma::json::codificar(sin), R"({"id":"00000000-0000-4000-8000-000000000001","tipo":"dni","nombre":""})");
  EXPECT_EQ(plataforma::json::decodificar<DocumentoPersonal>(plataforma::json::codificar(d)), d);

  // Each text is a list because one bad record refuses the whole of it: in the last row the first
  // record is good, and reading still fails on the capital P of the second.
  const std::vector<std::pair<const char*, ErrorJSON>> malos = {
      {R"([{"tipo":"dni","nombre":"a"}])", ErrorJSON::faltaClave},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","nombre":"a"}])", ErrorJSON::faltaClave},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","tipo":"dni"}])", ErrorJSON::faltaClave},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","tipo":"dnis","nombre":"a"}])", ErrorJSON::valorNoValido},
      {R"([{"id":"no-es-un-uuid","tipo":"dni","nombre":"a"}])", ErrorJSON::valorNoValido},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","tipo":"dni","nombre":"a","caduca":"2025"}])", ErrorJSON::tipoEquivocado},
      {R"([{"id":"00000000-0000-4000-8000-000000000001","tipo":"dni","nombre":"a"},{"id":"00000000-0000-4000-8000-000000000002","tipo":"Pasaporte","nombre":"b"}])", ErrorJSON::valorNoValido},
  };
  for (const auto& fila : malos) {
    ErrorJSON error = fila.second;
    EXPECT_FALLO(plataforma::json::decodificar<std::vector<DocumentoPersonal>>(fila.first), error);
  }
}

// Each row's instants are Madrid wall-clock times; Python's zoneinfo turns them into instants
// and counts the days between their calendar dates on its own.
struct FilaDeCaducidad {
  const char* que;
  const char* ahora;   // Madrid wall clock
  const char* caduca;  // Madrid wall clock
  // Days ahead, the last one included, for which a document counts as expiring soon; with -1 not
  // even today does.
  int avisoDias;
  EstadoDeCaducidad esperado;
};

TEST(DocumentoPersonal, ExpiryCountsMadridCalendarDays) {
  using E = EstadoDeCaducidad;
  const std::vector<FilaDeCaducidad> filas = {
      {"expiring on the day itself is soon", "2025-06-10 12:00", "2025-06-10 08:00", 30, E::caducaPronto},
      {"the day before is expired", "2025-06-10 00:00", "2025-06-09 23:59", 30, E::caducado},
      {"exactly 30 days later is soon", "2025-06-10 23:00", "2025-07-10 01:00", 30, E::caducaPronto},
      {"31 days later is valid", "2025-06-10 01:00", "2025-07-11 00:00", 30, E::vigente},
      {"a negative window: today is valid", "2025-06-10 10:00", "2025-06-10 11:00", -1, E::vigente},
      {"a negative window: the past is expired", "2025-06-10 10:00", "2025-06-09 11:00", -1, E::caducado},
      {"an hour apart across midnight is one day", "2025-06-10 23:30", "2025-06-11 00:30", 1, E::caducaPronto},
      {"the same with no window is valid", "2025-06-10 23:30", "2025-06-11 00:30", 0, E::vigente},
      {"across the spring change: one day of 23 hours", "2025-03-29 12:00", "2025-03-30 12:00", 0, E::vigente},
      {"the spring change day itself", "2025-03-30 00:30", "2025-03-30 23:30", 0, E::caducaPronto},
      {"across the autumn change: 25-hour day counts once", "2025-10-25 23:30", "2025-10-26 23:30", 1, E::caducaPronto},
      {"a week over the autumn change", "2025-10-20 00:10", "2025-10-27 00:05", 7, E::caducaPronto},
      {"the autumn change day is not two", "2025-10-26 00:00", "2025-10-27 00:00", 0, E::vigente},
      {"late evening after the autumn change", "2025-10-27 00:30", "2025-10-26 23:59", 5, E::caducado},
  };
  std::vector<std::pair<std::string, std::string>> pares;
  for (const auto& f : filas) pares.emplace_back(f.ahora, f.caduca);
  const auto dias = pruebas::viaje::diasDeMadrid(pares);
  if (!dias) GTEST_SKIP() << "needs python3";
  ASSERT_EQ(dias->size(), filas.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    const FilaDeCaducidad& f = filas[i];
    SCOPED_TRACE(f.que);
    const auto& [ahora, caduca, d] = (*dias)[i];
    // The table agrees with the rule on Python's count, and the vault with both.
    const E porPython = d < 0 ? E::caducado : d <= f.avisoDias ? E::caducaPronto : E::vigente;
    // A past day is ruled out before the window is looked at. With a window of -1 and d = -1,
    // testing d <= avisoDias first would say soon instead of expired. From 23:30 to 00:30 is one
    // hour but d = 1: soon with a window of 1, valid with 0.
    EXPECT_EQ(porPython, f.esperado) << "days by zoneinfo: " << d;
    DocumentoPersonal doc{uuid(1), TipoDeDocumento::pasaporte, "P", caduca, std::nullopt};
    EXPECT_EQ(doc.estado(ahora, f.avisoDias), f.esperado);
    doc.caduca.reset();
    EXPECT_EQ(doc.estado(ahora, f.avisoDias), E::sinCaducidad);
  }
}

TEST(DocumentoPersonal, AProposalForEnteringACountryNamesTheKindAndTheCountry) {
  const auto entrada = [](std::string codigo) {
    EntradaDePais e;
    e.codigo = std::move(codigo);
    return e;
  };
  // The country's name is looked up without regard to case, but pais keeps the code as it was
  // given, so fr yields Francia and stays fr. An unknown code stands in for the name, and an empty
  // one leaves the separator with nothing after it.
  const std::vector<std::tuple<const char*, TipoDeDocumento, std::string>> filas = {
      {"FR", TipoDeDocumento::pasaporte, "Pasaporte \u00B7 Francia"},
      {"fr", TipoDeDocumento::visado, "Visado o autorizaci\u00F3n \u00B7 Francia"},
      {"ZZ", TipoDeDocumento::dni, "DNI \u00B7 ZZ"},
      {"", TipoDeDocumento::otro, "Otro \u00B7 "},
  };
  for (const auto& [codigo, tipo, esperado] : filas) {
    SCOPED_TRACE(codigo);
    const DocumentoPersonal a = DocumentoPersonal::paraEntrar(entrada(codigo), tipo);
    // The same input twice, because each proposal needs an id of its own: guardar replaces by id,
    // and a shared one would make the second document overwrite the first.
    const DocumentoPersonal b = DocumentoPersonal::paraEntrar(entrada(codigo), tipo);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.tipo, tipo);
    EXPECT_EQ(a.nombre, esperado);
    EXPECT_EQ(a.caduca, std::nullopt);
    EXPECT_EQ(a.pais, std::string(codigo));
  }
}

// Gives each test a fresh folder, key store and vault. The vault is built from the other two and
// goes on using the key store, so it has to be declared last: members are built in this order and
// destroyed in reverse.
class AlmacenDeDocumentosTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeDocumentos almacen{t.ruta(), llaves};

  // The id comes from n alone, so two documents with the same n are one record to the vault.
  static DocumentoPersonal doc(int n, std::string nombre) {
    return {uuid(n), TipoDeDocumento::pasaporte, std::move(nombre), std::nullopt, std::nullopt};
  }
  std::vector<std::string> nombres() const {
    std::vector<std::string> r;
    for (const auto& d : almacen.lista()) r.push_back(d.nombre);
    return r;
  }
  fs::path foto(int n) const { return t / "documentos" / (uuid(n).texto() + ".foto"); }
  fs::path lista() const { return t / "documentos" / "lista.sirel"; }
};

TEST_F(AlmacenDeDocumentosTest, SavingAgainMovesLastWithTheLastPhotoAndDeletingTakesBoth) {
  EXPECT_EQ(almacen.carpeta(), t / "documentos");
  EXPECT_TRUE(almacen.lista().empty());
  ASSERT_TRUE(llaves.leer("documentos"));
  const DocumentoPersonal a = doc(1, "A");
  EXPECT_EQ(almacen.guardar(a, bytesDe("foto A1")), a);
  almacen.guardar(doc(2, "B"), bytesDe("foto B"));
  DocumentoPersonal a2 = a;
  a2.nombre = "A2";
  a2.caduca = Fecha{1000};
  almacen.guardar(a2, bytesDe("foto A2"));
  // Saving an id that exists takes its record out and appends the new one: A, B becomes B, A2. The
  // photo is overwritten under the same id.
  EXPECT_EQ(almacen.lista(), (std::vector<DocumentoPersonal>{doc(2, "B"), a2}));
  EXPECT_EQ(almacen.foto(uuid(1)), bytesDe("foto A2"));
  EXPECT_EQ(almacen.foto(uuid(7)), std::nullopt);

  almacen.borrar(uuid(1));
  EXPECT_EQ(nombres(), std::vector<std::string>{"B"});
  EXPECT_FALSE(fs::exists(foto(1)));
  almacen.borrar(uuid(9));  // never saved: no error, the list as it was
  EXPECT_EQ(nombres(), std::vector<std::string>{"B"});
  EXPECT_EQ(std::distance(fs::directory_iterator(t / "documentos"), fs::directory_iterator{}), 2);  // the list and B's photo
}

TEST_F(AlmacenDeDocumentosTest, AKeyStoreFailureOnSaveWritesNothing) {
  // The exception leaves guardar as it was thrown. The folder is absent afterwards, so the key is
  // obtained before anything touches the disk.
  llaves.averiar([](const std::string&, const std::string&) { throw std::runtime_error("llavero caído"); });
  EXPECT_THROW(almacen.guardar(doc(1, "A"), bytesDe("x")), std::runtime_error);
  EXPECT_FALSE(fs::exists(t / "documentos"));
  EXPECT_EQ(almacen.foto(uuid(1)), std::nullopt);
}

// The n-th operation of one kind failing, and what the vault holds afterwards.
TEST_F(AlmacenDeDocumentosTest, FileFaultsLeaveWhatTheOrderOfTheStepsSays) {
  almacen.guardar(doc(1, "A"), bytesDe("foto A"));
  struct Fila {
    const char* que;
    Operacion operacion;
    // Which operation of that kind fails, counted from 1 within the call under test. A save
    // renames twice, first the photo and then the list, so 2 hits the list.
    int vez;
    bool deGuardar;
    std::vector<std::string> lista;
    std::optional<Bytes> foto2;  // the photo of document 2 afterwards
  };
  const std::vector<Fila> filas = {
      {"the photo's rename fails: nothing changes", Operacion::renombrar, 1, true, {"A"}, std::nullopt},
      {"the photo's write fails: nothing changes", Operacion::escribir, 1, true, {"A"}, std::nullopt},
      {"the list's rename fails: the photo stays without its record", Operacion::renombrar, 2, true, {"A"},
       bytesDe("foto B")},
      {"the photo's removal fails: the list is already without it", Operacion::quitar, 1, false, {"A"},
       bytesDe("foto B")},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.que);
    // A deletion needs document 2 in place, and it is saved before the fault is armed so that its
    // own file operations are not counted.
    if (!f.deGuardar) almacen.guardar(doc(2, "B"), bytesDe("foto B"));
    {
      FalloEnLaVez fallo(f.operacion, f.vez, ENOSPC);
      ConFallos con(fallo);
      if (f.deGuardar) {
        EXPECT_THROW(almacen.guardar(doc(2, "B"), bytesDe("foto B")), plataforma::ficheros::FalloDeFichero);
      } else {
        EXPECT_FALLO(almacen.borrar(uuid(2)), ErrorDeFichero::noSeBorra);
      }
    }
    EXPECT_EQ(nombres(), f.lista);
    EXPECT_EQ(almacen.foto(uuid(2)), f.foto2);
    EXPECT_EQ(almacen.foto(uuid(1)), bytesDe("foto A"));
    // All rows share one vault. Removing a leftover photo returns it to document 1 alone;
    // fs::remove does not complain if there is none.
    fs::remove(foto(2));
  }
}

// Debian's python3-cryptography opens the list and a photo with the key from the key store;
// Python's json checks the keys, the upper-case ids and the dates counted from 2001.
constexpr const char* kLectorPython = R"(import sys, json, re, datetime
try:
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
except ImportError:
    print(json.dumps({"sinModulo": True}))
    sys.exit(0)
p = json.load(open(sys.argv[1], encoding='utf-8'))
caja = AESGCM(bytes.fromhex(p['llave']))
def abrir(ruta):
    s = open(ruta, 'rb').read()
    assert s[:6] == b'SIREL1', 'no SIREL1 header'
    return caja.decrypt(s[6:18], s[18:], None)
errores = []
lista = json.loads(abrir(p['lista']).decode('utf-8'))
mayusculas = re.compile(r'[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$')
epoca = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)
claves = []
for d in lista:
    claves.append(sorted(d))
    if not mayusculas.match(d['id']):
        errores.append('id not in upper case: ' + d['id'])
    if 'caduca' in d:
        f = epoca + datetime.timedelta(seconds=d['caduca'])
        if f.isoformat() != '2030-06-01T22:00:00+00:00':
            errores.append('expiry read as ' + f.isoformat())
foto = abrir(p['foto'])
print(json.dumps({"errores": errores, "claves": claves, "foto": foto.hex(), "tipos": [d['tipo'] for d in lista]}))
)";

// The script fixes the file layout: the 6 bytes SIREL1, 12 bytes of nonce, then the AES-GCM
// ciphertext with its tag, and no associated data. A change to any of these shows up here first.
TEST_F(AlmacenDeDocumentosTest, AnIndependentReaderOpensTheListAndAPhoto) {
  const Bytes fotoGrande = [] {
    // The length passes 65,536, so a photo cut at 64 KiB would show. The bytes run 5, 36, 67 and
    // so on modulo 256, and a lost or shifted piece changes the hex.
    Bytes b(70'000);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 31 + 5);
    return b;
  }();
  // The date is 2030-06-01 22:00 UTC, midnight of 2 June in Madrid. In the JSON it is
  // 1,906,581,600 - 978,307,200 = 928,274,400 seconds from 2001, which the script adds back to its
  // epoch.
  almacen.guardar({uuid(0xfeed), TipoDeDocumento::tarjetaSanitaria, "Tarjeta", Fecha::desdeUnix(1'906'581'600), "PT"},
                  fotoGrande);
  almacen.guardar(doc(2, "Pasaporte"), bytesDe("p"));
  plataforma::json::Json p;
  p["llave"] = pruebas::aHex(*llaves.leer("documentos"));
  p["lista"] = lista().string();
  p["foto"] = foto(0xfeed).string();
  const auto salida = pruebas::conPython(kLectorPython, p.dump());
  if (!salida) GTEST_SKIP() << "needs python3";
  const auto r = plataforma::json::Json::parse(*salida);
  // The script catches the missing import and exits normally with this mark, so it is a skip and
  // not a failure.
  if (r.contains("sinModulo")) GTEST_SKIP() << "needs python3-cryptography";
  EXPECT_EQ(r["errores"], plataforma::json::Json::array());
  EXPECT_EQ(r["claves"].dump(), R"([["caduca","id","nombre","pais","tipo"],["id","nombre","tipo"]])");
  EXPECT_EQ(r["tipos"].dump(), R"(["tarjetaSanitaria","pasaporte"])");
  EXPECT_EQ(r["foto"].get<std::string>(), pruebas::aHex(fotoGrande));
}

}  // namespace
