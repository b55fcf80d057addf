/*
 * Tests of a cache that answers network queries from entries kept in memory and, when it is given
 * one, in an encrypted file. A test typically stores entries in a temporary folder, scripts the
 * network's reply, builds the cache and asks for a key. It then checks the body returned, the
 * requests recorded and what the file holds. The two services share these steps but differ in how
 * long an entry lasts, in revalidation and in when an entry is dropped.
 */
#include "SirelNucleo/Viaje/Tiempo/ConsultaGuardada.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "SirelNucleo/Viaje/Tiempo/Mareas.h"
#include "SirelNucleo/Viaje/Tiempo/ReglasMET.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::tiempo::Fecha;
using plataforma::base::bytesDe;
using plataforma::base::textoDe;
namespace red = plataforma::red;

// 2024-01-02T10:00:00Z
const Fecha kAhora = Fecha::desdeUnix(1704189600);
const std::string kAntes = "Mon, 01 Jan 2024 08:00:00 GMT";
const std::string kDespues = "Tue, 02 Jan 2024 09:00:00 GMT";
const Fecha kExpires = Fecha::desdeUnix(1704193200);  // Tue, 02 Jan 2024 11:00:00 GMT
const Bytes kViejo = bytesDe("{\"viejo\":1}");
const Bytes kNuevo = bytesDe("{\"nuevo\":2}");

struct Pedida {
  std::string direccion;
  red::CamposHTTP cabeceras;
  std::chrono::milliseconds plazo{};
};

// Answers with what `responder` gives (or throws), and keeps what was asked.
class RedFalsa final : public red::RedHTTP {
 public:
  // Must be set before the first request, since calling an empty std::function throws
  // std::bad_function_call. It runs on the asking thread, outside the mutex.
  std::function<red::RespuestaHTTP(const Pedida&)> responder;

  red::RespuestaHTTP pedir(const plataforma::red::Url& direccion, const red::CamposHTTP& cabeceras,
                           std::chrono::milliseconds plazo) override {
    Pedida p{direccion.texto(), cabeceras, plazo};
    {
      // Recorded before the responder runs, so a request that fails or is still waiting counts
      // too. The lock ends with this block: held during responder(p), it would block pedidas() and
      // hang the test with two threads.
      std::lock_guard<std::mutex> l(mutex_);
      pedidas_.push_back(p);
    }
    return responder(p);
  }
  std::vector<Pedida> pedidas() const {
    std::lock_guard<std::mutex> l(mutex_);
    return pedidas_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Pedida> pedidas_;
};

red::RespuestaHTTP respuesta(std::int64_t estado, const Bytes& cuerpo, red::CamposHTTP cabeceras = {}) {
  return red::RespuestaHTTP{estado, cuerpo, std::move(cabeceras)};
}

const plataforma::red::Url kDireccion = *plataforma::red::Url::analizar("https://servicio.invalid/datos?x=1");

Cifrado cifrado() {
  // Made once per run, so a file sealed through one Cifrado from here opens through another. A new
  // key on each call would make the entries a test stores unreadable to the cache.
  static const Bytes llave = Cifrado::llaveNueva();
  return Cifrado::desdeBytes(llave);
}

enum class Servicio { tiempo, mareas };
// The clock is captured as a pointer, so the variable must outlive the cache and its copies; a
// test moves time by assigning to it.
ConsultaGuardada crear(Servicio s, red::RedHTTP& r, std::optional<ConsultaGuardada::Fichero> f, Fecha* reloj) {
  auto ahora = [reloj] { return *reloj; };
  return s == Servicio::tiempo ? ConsultaGuardada::delTiempo(r, std::move(f), ahora)
                               : ConsultaGuardada::deMareas(r, std::move(f), ahora);
}

TEST(ConsultaGuardada, FollowsTheDecisionTable) {
  enum class Llega { falla, json200, noJson200, r304, r500 };
  // One row: the entry under "k" beforehand, what the network does and what must follow. An absent
  // previa leaves the key out of the file; an absent devuelto means that datos gives no body.
  struct Fila {
    const char* nombre;
    Servicio servicio;
    std::optional<GuardadoDeRed> previa;
    Llega llega;
    bool envia;
    // The If-Modified-Since the request must carry. Absent means the header must not be sent, as
    // for an entry with no Last-Modified and for the tides.
    std::optional<std::string> validador;
    std::optional<Bytes> devuelto;
    // What the file must hold under "k" afterwards. On a 304 the entry keeps its own body and
    // validator, though the reply also carries kDespues; only the expiry moves.
    std::optional<GuardadoDeRed> queda;
    bool escribe;
  };
  // An entry serves while now is before its expiry, so one second ahead is still fresh and an
  // expiry equal to now is already stale.
  const GuardadoDeRed fresca{kViejo, kAhora.mas(1), kAntes};
  const GuardadoDeRed justo{kViejo, kAhora, kAntes};
  const GuardadoDeRed vieja{kViejo, kAhora.mas(-600), kAntes};
  const GuardadoDeRed viejaSinFecha{kViejo, kAhora.mas(-600), std::nullopt};
  // Tides ignore the Expires header: 10:00 plus 43200 s gives 22:00, not the 11:00 the reply
  // names.
  const Fecha doceHoras = kAhora.mas(43'200);
  const Fila filas[] = {
      {"first call stores a JSON reply", Servicio::tiempo, std::nullopt, Llega::json200, true, std::nullopt, kNuevo,
       GuardadoDeRed{kNuevo, kExpires, kDespues}, true},
      {"fresh entry: nothing sent", Servicio::tiempo, fresca, Llega::falla, false, std::nullopt, kViejo, fresca, false},
      {"exactly at expiry counts as stale", Servicio::tiempo, justo, Llega::r304, true, kAntes, kViejo,
       GuardadoDeRed{kViejo, kExpires, kAntes}, true},
      {"304 keeps the body, moves the expiry", Servicio::tiempo, vieja, Llega::r304, true, kAntes, kViejo,
       GuardadoDeRed{kViejo, kExpires, kAntes}, true},
      {"stale without Last-Modified: no validator", Servicio::tiempo, viejaSinFecha, Llega::r304, true, std::nullopt,
       kViejo, GuardadoDeRed{kViejo, kExpires, std::nullopt}, true},
      {"200 replaces a stale entry", Servicio::tiempo, vieja, Llega::json200, true, kAntes, kNuevo,
       GuardadoDeRed{kNuevo, kExpires, kDespues}, true},
      {"200 not JSON: stale body", Servicio::tiempo, vieja, Llega::noJson200, true, kAntes, kViejo, vieja, false},
      {"200 not JSON, no entry: nothing", Servicio::tiempo, std::nullopt, Llega::noJson200, true, std::nullopt,
       std::nullopt, std::nullopt, false},
      {"500: stale body", Servicio::tiempo, vieja, Llega::r500, true, kAntes, kViejo, vieja, false},
      {"no reply: stale body", Servicio::tiempo, vieja, Llega::falla, true, kAntes, kViejo, vieja, false},
      {"no reply, no entry: nothing", Servicio::tiempo, std::nullopt, Llega::falla, true, std::nullopt, std::nullopt,
       std::nullopt, false},
      {"304 without an entry: nothing", Servicio::tiempo, std::nullopt, Llega::r304, true, std::nullopt, std::nullopt,
       std::nullopt, false},
      {"tides: 12 hours whatever the headers", Servicio::mareas, std::nullopt, Llega::json200, true, std::nullopt,
       kNuevo, GuardadoDeRed{kNuevo, doceHoras, kDespues}, true},
      {"tides never revalidate, but a 304 still moves the expiry", Servicio::mareas, vieja, Llega::r304, true,
       std::nullopt, kViejo, GuardadoDeRed{kViejo, doceHoras, kAntes}, true},
      {"tides: fresh entry", Servicio::mareas, fresca, Llega::falla, false, std::nullopt, kViejo, fresca, false},
  };
  for (const Fila& f : filas) {
    SCOPED_TRACE(f.nombre);
    pruebas::CarpetaTemporal carpeta;
    const ConsultaGuardada::Fichero fichero(carpeta / "cache" / "tiempo.sirel", cifrado());
    // A second key that no call asks for. It expired five seconds ago, too recently to be dropped,
    // and must come through unchanged whatever happens to "k".
    const GuardadoDeRed otra{bytesDe("[0]"), kAhora.mas(-5), std::nullopt};
    GuardadosDeRed inicial = {{"otra", otra}};
    if (f.previa) inicial["k"] = *f.previa;
    fichero.guardar(inicial);
    const Bytes selladoAntes = pruebas::leer(fichero.fichero());

    RedFalsa r;
    r.responder = [&](const Pedida&) -> red::RespuestaHTTP {
      // Header names match in any letter case: even with these spellings the rows expect the
      // expiry and the validator to be found. The 500 and the non-JSON reply carry both headers
      // too, so only the status or the body can be the reason for refusing them.
      const red::CamposHTTP cabeceras = {{"expires", "Tue, 02 Jan 2024 11:00:00 GMT"}, {"LAST-MODIFIED", kDespues}};
      switch (f.llega) {
        case Llega::falla: throw red::FalloDeRed(red::ErrorDeRed::conexion);
        case Llega::json200: return respuesta(200, kNuevo, cabeceras);
        case Llega::noJson200: return respuesta(200, bytesDe("<html>"), cabeceras);
        case Llega::r304: return respuesta(304, {}, cabeceras);
        case Llega::r500: return respuesta(500, kNuevo, cabeceras);
      }
      return {};
    };
    Fecha ahora = kAhora;
    ConsultaGuardada cache = crear(f.servicio, r, fichero, &ahora);

    EXPECT_EQ(cache.datos(kDireccion, "k"), f.devuelto);

    const auto pedidas = r.pedidas();
    // Stops here on a mismatch, since pedidas[0] below needs a request to exist. In the fresh rows
    // this count is what proves that nothing was sent: a failed request would give the old body
    // too.
    ASSERT_EQ(pedidas.size(), f.envia ? 1u : 0u);
    if (f.envia) {
      EXPECT_EQ(pedidas[0].direccion, kDireccion.texto());
      EXPECT_EQ(red::valor(pedidas[0].cabeceras, "If-Modified-Since"), f.validador);
      EXPECT_EQ(pedidas[0].cabeceras.size(), f.validador ? 1u : 0u);
      EXPECT_EQ(pedidas[0].plazo, ConsultaGuardada::plazo) << "every request is bounded in time";
    }
    EXPECT_EQ(pruebas::leer(fichero.fichero()) != selladoAntes, f.escribe);
    const GuardadosDeRed guardado = fichero.leer().value();
    const auto it = guardado.find("k");
    EXPECT_EQ(it == guardado.end() ? std::nullopt : std::optional(it->second), f.queda);
    EXPECT_EQ(guardado.at("otra"), otra);
  }
}

TEST(ConsultaGuardada, ExpiresWithoutADateGivesHalfAnHourAndOneInThePastIsStaleAtOnce) {
  struct Caso {
    const char* nombre;
    red::CamposHTTP cabeceras;
    Fecha expira;
  };
  // Without a usable date the entry lasts 1800 s, to 10:30. A date in the past is kept as given,
  // 34 hours before now, and not replaced by that default.
  const Caso casos[] = {
      {"a bare 0", {{"Expires", "0"}}, kAhora.mas(1800)},
      {"no Expires", {}, kAhora.mas(1800)},
      {"in the past", {{"Expires", "Mon, 01 Jan 2024 00:00:00 GMT"}}, Fecha::desdeUnix(1704067200)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::CarpetaTemporal carpeta;
    const ConsultaGuardada::Fichero fichero(carpeta / "t.sirel", cifrado());
    RedFalsa r;
    r.responder = [&](const Pedida&) { return respuesta(200, kNuevo, c.cabeceras); };
    Fecha ahora = kAhora;
    ConsultaGuardada cache = crear(Servicio::tiempo, r, fichero, &ahora);
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
    EXPECT_EQ(fichero.leer().value().at("k").expira, c.expira);
    cache.datos(kDireccion, "k");
    EXPECT_EQ(r.pedidas().size(), c.expira > kAhora ? 1u : 2u);
  }
}

TEST(ConsultaGuardada, AFreshEntryIsAnsweredFromMemoryUntilItsExpiry) {
  pruebas::CarpetaTemporal carpeta;
  const ConsultaGuardada::Fichero fichero(carpeta / "t.sirel", cifrado());
  RedFalsa r;
  r.responder = [](const Pedida&) { return respuesta(200, kNuevo, {{"Expires", "Tue, 02 Jan 2024 11:00:00 GMT"}}); };
  Fecha ahora = kAhora;
  ConsultaGuardada cache = crear(Servicio::tiempo, r, fichero, &ahora);
  ConsultaGuardada copia = cache;  // the same cache

  EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
  std::filesystem::remove(fichero.fichero());  // the file is read once: memory answers from now on
  // One second before the expiry the copy answers without a request; at the expiry itself, below,
  // it asks again. The copy sees both the entry and the clock of the original.
  ahora = kExpires.mas(-1);
  EXPECT_EQ(copia.datos(kDireccion, "k"), kNuevo);
  EXPECT_EQ(r.pedidas().size(), 1u);
  ahora = kExpires;
  EXPECT_EQ(copia.datos(kDireccion, "k"), kNuevo);
  EXPECT_EQ(r.pedidas().size(), 2u);
}

TEST(ConsultaGuardada, AnUnreadableFileIsAnEmptyCacheAndIsOverwritten) {
  struct Caso {
    const char* nombre;
    std::function<void(const std::filesystem::path&)> preparar;
  };
  // Each way of spoiling the file must lead to a request, a new body and a readable file. The
  // entry sealed with another key has an hour left, so if it were read the old body would come
  // back with no request.
  const Caso casos[] = {
      {"garbage", [](const std::filesystem::path& p) { pruebas::escribir(p, "no es un fichero sellado"); }},
      {"another key",
       [](const std::filesystem::path& p) {
         ConsultaGuardada::Fichero(p, Cifrado::desdeBytes(Cifrado::llaveNueva()))
             .guardar({{"k", {kViejo, kAhora.mas(3600), std::nullopt}}});
       }},
      {"not the map", [](const std::filesystem::path& p) { FicheroCifrado<std::vector<int>>(p, cifrado()).guardar({1, 2}); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::CarpetaTemporal carpeta;
    const ConsultaGuardada::Fichero fichero(carpeta / "t.sirel", cifrado());
    c.preparar(fichero.fichero());
    RedFalsa r;
    r.responder = [](const Pedida&) { return respuesta(200, kNuevo); };
    Fecha ahora = kAhora;
    ConsultaGuardada cache = crear(Servicio::tiempo, r, fichero, &ahora);
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
    EXPECT_EQ(r.pedidas().size(), 1u);
    EXPECT_EQ(fichero.leer().value().at("k").cuerpo, kNuevo);
  }
}

TEST(ConsultaGuardada, WithoutAFileOrWhenItCannotBeWrittenMemoryKeepsTheChange) {
  pruebas::CarpetaTemporal carpeta;
  pruebas::escribir(carpeta / "ocupado", "un fichero donde haría falta una carpeta");
  const std::optional<ConsultaGuardada::Fichero> ficheros[] = {
      std::nullopt, ConsultaGuardada::Fichero(carpeta / "ocupado" / "t.sirel", cifrado())};
  for (const auto& fichero : ficheros) {
    SCOPED_TRACE(fichero ? "write fails" : "no file");
    RedFalsa r;
    // This bool does not hide the namespace alias of the same name: lookup before `::` skips
    // variables, so red::FalloDeRed below still resolves.
    bool red = true;
    r.responder = [&](const Pedida&) {
      if (!red) throw red::FalloDeRed(red::ErrorDeRed::plazo);
      return respuesta(200, kNuevo, {{"Last-Modified", kDespues}});
    };
    Fecha ahora = kAhora;
    ConsultaGuardada cache = crear(Servicio::tiempo, r, fichero, &ahora);
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
    EXPECT_EQ(r.pedidas().size(), 1u);
    // The reply had no Expires, so the entry lasted 1800 s; after 7200 s it is stale and the cache
    // must ask again, with the validator it holds in memory.
    ahora = kAhora.mas(7200);
    red = false;
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo) << "stale body when the network fails";
    EXPECT_EQ(red::valor(r.pedidas().back().cabeceras, "If-Modified-Since"), kDespues);
  }
  EXPECT_FALSE(std::filesystem::exists(carpeta / "ocupado" / "t.sirel"));
}

TEST(ConsultaGuardada, ALaterReplyIsAppliedToTheMapAsItIsThen) {
  pruebas::CarpetaTemporal carpeta;
  const ConsultaGuardada::Fichero fichero(carpeta / "t.sirel", cifrado());
  std::mutex m;
  std::condition_variable cv;
  bool bTerminada = false;
  RedFalsa r;
  r.responder = [&](const Pedida& p) {
    if (p.direccion.ends_with("a")) {
      // The request for "a" is out while the call for "b" runs and stores its entry.
      std::unique_lock<std::mutex> l(m);
      // The predicate covers a spurious wake-up and a flag set before the wait began. If the cache
      // held its lock while asking, the call for "b" would never finish, and the test would hang
      // instead of failing.
      cv.wait(l, [&] { return bTerminada; });
      return respuesta(200, bytesDe("[\"a\"]"));
    }
    return respuesta(200, bytesDe("[\"b\"]"));
  };
  Fecha ahora = kAhora;
  ConsultaGuardada cache = crear(Servicio::tiempo, r, fichero, &ahora);
  const auto a = *plataforma::red::Url::analizar("https://servicio.invalid/a");
  const auto b = *plataforma::red::Url::analizar("https://servicio.invalid/b");

  std::optional<Bytes> deA;
  // The loop that follows waits until the request for "a" is recorded, so "b" starts while "a" is
  // out. This thread writes deA, which may be read only after join.
  std::thread hilo([&] { deA = cache.datos(a, "a"); });
  while (r.pedidas().empty()) std::this_thread::yield();
  EXPECT_EQ(cache.datos(b, "b"), bytesDe("[\"b\"]")) << "the lock is not held while a request is out";
  {
    std::lock_guard<std::mutex> l(m);
    bTerminada = true;
  }
  cv.notify_all();
  hilo.join();
  EXPECT_EQ(deA, bytesDe("[\"a\"]"));
  // Both entries must be there: had the call for "a" written back the map as it stood before its
  // request, the entry for "b" would be lost.
  const GuardadosDeRed guardado = fichero.leer().value();
  EXPECT_EQ(guardado.size(), 2u);
  EXPECT_EQ(guardado.at("a").cuerpo, bytesDe("[\"a\"]"));
  EXPECT_EQ(guardado.at("b").cuerpo, bytesDe("[\"b\"]"));
}

TEST(ConsultaGuardada, EntriesThatCanNeverServeAgainAreDropped) {
  const auto entrada = [](Fecha expira) { return GuardadoDeRed{kViejo, expira, std::nullopt}; };
  struct Caso {
    const char* nombre;
    Servicio servicio;
    GuardadosDeRed inicial;
    std::vector<std::string> quedan;
  };
  // Forecasts go by expiry: at exactly ten days an entry stays, one second more drops it. Tides go
  // by the date in the key: at 10:00 UTC on 2 January it is still 22:00 on the 1st twelve hours
  // behind, so that day stays, while 31 December goes although its entry has an hour left.
  const Caso casos[] = {
      {"forecasts: expired more than ten days ago",
       Servicio::tiempo,
       {{"1.0000,2.0000", entrada(kAhora.mas(-10 * 86400 - 1))},
        {"3.0000,4.0000", entrada(kAhora.mas(-10 * 86400))},
        {"5.0000,6.0000", entrada(kAhora.mas(-86400))}},
       {"3.0000,4.0000", "5.0000,6.0000", "k"}},
      {"tides: the key's day is over everywhere",
       Servicio::mareas,
       {{"1.0000,2.0000,2023-12-31", entrada(kAhora.mas(3600))},
        {"1.0000,2.0000,2024-01-01", entrada(kAhora.mas(-3600))},
        {"1.0000,2.0000,2024-01-02", entrada(kAhora.mas(-3600))},
        {"sin fecha", entrada(kAhora.mas(-11 * 86400))}},
       {"1.0000,2.0000,2024-01-01", "1.0000,2.0000,2024-01-02", "k"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::CarpetaTemporal carpeta;
    const ConsultaGuardada::Fichero fichero(carpeta / "t.sirel", cifrado());
    fichero.guardar(c.inicial);
    RedFalsa r;
    bool red = false;
    r.responder = [&](const Pedida&) {
      if (!red) throw red::FalloDeRed(red::ErrorDeRed::conexion);
      // Expired eleven days ago: droppable, but not the entry this very call stores.
      return respuesta(200, kNuevo, {{"Expires", "Fri, 22 Dec 2023 10:00:00 GMT"}});
    };
    Fecha ahora = kAhora;
    ConsultaGuardada cache = crear(c.servicio, r, fichero, &ahora);
    // Dropped on load: no stale body for them.
    for (const auto& [clave, _] : c.inicial) {
      const bool queda = std::find(c.quedan.begin(), c.quedan.end(), clave) != c.quedan.end();
      EXPECT_EQ(cache.datos(kDireccion, clave).has_value(), queda) << clave;
    }
    red = true;
    EXPECT_EQ(cache.datos(kDireccion, "k"), kNuevo);
    std::vector<std::string> guardadas;
    const GuardadosDeRed guardado = fichero.leer().value();
    for (const auto& [clave, _] : guardado) guardadas.push_back(clave);
    EXPECT_EQ(guardadas, c.quedan);
  }
}

TEST(ConsultaGuardada, TheFileHoldsEachKeysEntryAsBase64BodyExpiryAndValidator) {
  const GuardadosDeRed mapa = {{"1.0000,2.0000", {bytesDe("{}"), kAhora, kAntes}},
                               {"sin validador", {bytesDe("[]"), Fecha{1.5}, std::nullopt}}};
  const std::string texto = plataforma::json::codificar(mapa);
  // The expiry is written in seconds since 2001: 1704189600 - 978307200 = 725882400. An absent
  // validator leaves its key out instead of writing null.
  EXPECT_EQ(texto,
            "{\"1.0000,2.0000\":{\"cuerpo\":\"e30=\",\"expira\":725882400.0,\"modificado\":\"Mon, 01 Jan 2024 08:00:00 GMT\"},"
            "\"sin validador\":{\"cuerpo\":\"W10=\",\"expira\":1.5}}");
  EXPECT_EQ(plataforma::json::decodificar<GuardadosDeRed>(texto), mapa);
}

}  // namespace
