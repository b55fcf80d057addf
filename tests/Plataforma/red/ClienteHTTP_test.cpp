/*
 * Runs the HTTPS client against test servers on the loopback address. A test gives its server a
 * handler that turns each recorded request into a reply, builds a client that trusts the server's
 * certificate, and calls pedir with an address, fields and a time limit. It then checks the reply
 * or the kind of error thrown, and often the server's list of requests, which shows what was
 * really sent. Any HTTP status counts as a reply, while broken transport, limits and malformed
 * answers are errors.
 */
#include "Plataforma/red/ClienteHTTP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "Plataforma/red/ErrorDePeticion.h"
#include "soporte/ServidorHTTPS.h"
#include "soporte/Soporte.h"

namespace {

using namespace plataforma::red;
using plataforma::red::Url;
using pruebas::PeticionRecibida;
using pruebas::RespuestaDePrueba;
using pruebas::ServidorHTTPS;

// The text must be one that Url::analizar accepts, since the result is dereferenced without a
// check. Even the addresses that pedir is meant to refuse have to parse here.
Url url(const std::string& texto) { return *Url::analizar(texto); }

// Long enough for every exchange of these tests; the tests of the limit set their own.
constexpr std::chrono::milliseconds kPlazo{20'000};

// Members not set here keep their defaults, so a test can add pauses or piece sizes to the result
// afterwards.
RespuestaDePrueba respuesta(int estado, std::string cuerpo,
                            std::vector<std::pair<std::string, std::string>> cabeceras = {}) {
  RespuestaDePrueba r;
  r.estado = estado;
  r.cuerpo = std::move(cuerpo);
  r.cabeceras = std::move(cabeceras);
  return r;
}

ClienteHTTP clientePara(const ServidorHTTPS& servidor, AjustesDelCliente ajustes = {}) {
  if (ajustes.agente.empty()) ajustes.agente = "Prueba/1.0 https://ejemplo.invalid";
  // Overwrites any certificate path the caller set. A test that needs other trust, such as two
  // servers or the system's certificates, has to build its client directly.
  ajustes.certificados = servidor.certificado();
  return ClienteHTTP(ajustes);
}

TEST(ClienteHTTP, EveryStatusComesBackAsAReplyWithItsBodyAndHeaders) {
  struct Caso {
    const char* nombre;
    int estado;
    std::string cuerpo;
  };
  // The binary body is built with its length, 5, because its first byte is NUL and would otherwise
  // end the string at once. Its CR and LF must also arrive untranslated.
  const Caso casos[] = {
      {"ok", 200, "{\"a\":1}"},
      {"not modified, no body", 304, ""},
      {"not found", 404, "no hay"},
      {"server error", 500, "roto"},
      {"binary body kept byte for byte", 200, std::string("\0\xff\r\n\x01", 5)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ServidorHTTPS servidor([&](const PeticionRecibida&) {
      return respuesta(c.estado, c.estado == 304 ? "" : c.cuerpo,
                       {{"X-Marca", "uno"}, {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}});
    });
    const RespuestaHTTP r = clientePara(servidor).pedir(url(servidor.direccion("/recurso")), {}, kPlazo);
    EXPECT_EQ(r.estado, c.estado);
    EXPECT_EQ(plataforma::base::textoDe(r.cuerpo), c.cuerpo);
    // The lookups use a different case from the names sent, so they don't depend on how the server
    // or the client spells them.
    EXPECT_EQ(valor(r.cabeceras, "x-marca"), "uno");
    EXPECT_EQ(valor(r.cabeceras, "LAST-MODIFIED"), "Mon, 01 Jan 2024 00:00:00 GMT");
  }
}

TEST(ClienteHTTP, SendsTheAgentAndTheCallersHeadersUnchanged) {
  ServidorHTTPS servidor([](const PeticionRecibida&) { return RespuestaDePrueba{}; });
  AjustesDelCliente ajustes;
  ajustes.agente = "Velmoria/2.3 (beta) https://ejemplo.invalid";
  ClienteHTTP cliente = clientePara(servidor, ajustes);

  cliente.pedir(url(servidor.direccion("/a?lat=1.0000&lon=2.0000")), {}, kPlazo);
  // A field with an empty value must still be sent: at("x-vacia") below throws if it is missing.
  cliente.pedir(url(servidor.direccion("/b")), {{"If-Modified-Since", "Tue, 02 Jan 2024 10:00:00 GMT"}, {"X-Vacia", ""}},
                kPlazo);
  // A User-Agent among the request's own fields takes the place of the one in the settings.
  cliente.pedir(url(servidor.direccion("/c")), {{"User-Agent", "Otro/1"}}, kPlazo);

  const auto p = servidor.peticiones();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].metodo, "GET");
  // The query goes out as written: "1.0000" is not shortened to "1".
  EXPECT_EQ(p[0].ruta, "/a?lat=1.0000&lon=2.0000");
  EXPECT_EQ(p[0].cabeceras.at("user-agent"), "Velmoria/2.3 (beta) https://ejemplo.invalid");
  EXPECT_EQ(p[0].cabeceras.count("if-modified-since"), 0u);
  EXPECT_EQ(p[1].cabeceras.at("if-modified-since"), "Tue, 02 Jan 2024 10:00:00 GMT");
  EXPECT_EQ(p[1].cabeceras.at("x-vacia"), "");
  EXPECT_EQ(p[1].cabeceras.at("user-agent"), "Velmoria/2.3 (beta) https://ejemplo.invalid");
  EXPECT_EQ(p[2].cabeceras.at("user-agent"), "Otro/1");
  for (const auto& x : p) EXPECT_EQ(x.cabeceras.count("cookie"), 0u);
}

TEST(ClienteHTTP, RefusesWithoutSendingAnythingWhatItMustNotSend) {
  ServidorHTTPS servidor([](const PeticionRecibida&) { return RespuestaDePrueba{}; });
  ClienteHTTP cliente = clientePara(servidor);
  // The refused addresses carry the port of a running server, so a refusal can't be mistaken for a
  // failed connection.
  const std::string puerto = std::to_string(servidor.puerto());

  EXPECT_FALLO(cliente.pedir(url("http://127.0.0.1:" + puerto + "/"), {}, kPlazo), ErrorDeRed::direccion);
  // The scheme is expected in lower case; this spelling is refused like a foreign scheme.
  EXPECT_FALLO(cliente.pedir(url("HTTPS://127.0.0.1:" + puerto + "/"), {}, kPlazo), ErrorDeRed::direccion);
  EXPECT_FALLO(cliente.pedir(url("//127.0.0.1:" + puerto + "/"), {}, kPlazo), ErrorDeRed::direccion);
  EXPECT_FALLO(cliente.pedir(url("ftp://127.0.0.1:" + puerto + "/"), {}, kPlazo), ErrorDeRed::direccion);

  // Each row has one bad field, in its name or its value, and the error tells which. The NUL row
  // gives its length, 7, so that "def" after the NUL is part of the value.
  const std::pair<CamposHTTP, ErrorDePeticion> malas[] = {
      {{{"X-Clave", "abc\r\nX-Otra: 1"}}, ErrorDePeticion::valorDeCabecera},
      {{{"X-Clave", "abc\ndef"}}, ErrorDePeticion::valorDeCabecera},
      {{{"X-Clave", std::string("abc\0def", 7)}}, ErrorDePeticion::valorDeCabecera},
      {{{"X-Clave", "abc\vdef"}}, ErrorDePeticion::valorDeCabecera},
      {{{"X-Clave", "abc\x7f"}}, ErrorDePeticion::valorDeCabecera},
      {{{"X-Clave", "\x1b[31m"}}, ErrorDePeticion::valorDeCabecera},
      {{{"X Clave", "abc"}}, ErrorDePeticion::nombreDeCabecera},
      {{{"", "abc"}}, ErrorDePeticion::nombreDeCabecera},
      {{{"X-Clave:", "abc"}}, ErrorDePeticion::nombreDeCabecera},
  };
  for (const auto& [campos, caso] : malas) {
    ErrorDePeticion esperado = caso;
    EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/")), campos, kPlazo), esperado);
  }

  // Covers all the refusals above at once: a client that checked the fields only after sending
  // would leave an entry here.
  EXPECT_TRUE(servidor.peticiones().empty());
}

TEST(ClienteHTTP, AnAgentTextThatWouldAddHeaderLinesIsRefusedAtOnce) {
  for (const char* agente : {"Velmoria/1\r\nX-Inyectada: 1", "Velmoria/1\n", "Velmoria/1\v", "Velmoria/\x7f"}) {
    SCOPED_TRACE(agente);
    AjustesDelCliente ajustes;
    ajustes.agente = agente;
    // The constructor itself throws, so a bad agent is found before there is any request to send.
    EXPECT_FALLO(ClienteHTTP(ajustes), ErrorDePeticion::valorDeCabecera);
  }
  // A tab and text beyond ASCII are field content.
  ServidorHTTPS servidor([](const PeticionRecibida&) { return RespuestaDePrueba{}; });
  AjustesDelCliente ajustes;
  ajustes.agente = "Velmoria/1\tañadido";
  clientePara(servidor, ajustes).pedir(url(servidor.direccion("/")), {{"X-Texto", "uno\tdós"}}, kPlazo);
  ASSERT_EQ(servidor.peticiones().size(), 1u);
  EXPECT_EQ(servidor.peticiones()[0].cabeceras.at("user-agent"), "Velmoria/1\tañadido");
  EXPECT_EQ(servidor.peticiones()[0].cabeceras.at("x-texto"), "uno\tdós");
}

TEST(ClienteHTTP, FollowsUpToFiveRedirectsOverHttpsOnly) {
  ServidorHTTPS servidor([](const PeticionRecibida& p) {
    // /saltos/N redirects N more times, then answers.
    if (p.ruta.starts_with("/saltos/")) {
      // "/saltos/" has 8 characters, so substr(8) leaves the number: "/saltos/5" gives 5, and the
      // reply points to "/saltos/4".
      const int n = std::stoi(p.ruta.substr(8));
      if (n == 0) return respuesta(200, "fin", {{"X-Final", "si"}});
      return respuesta(302, "", {{"Location", "/saltos/" + std::to_string(n - 1)}, {"X-Salto", "si"}});
    }
    // Any other path is "/a-http?" followed by an address, which is sent back as the target. The
    // test thus picks the target through the request.
    return respuesta(301, "", {{"Location", p.ruta.substr(std::string("/a-http?").size())}});
  });
  ClienteHTTP cliente = clientePara(servidor);

  // Five redirects lead from 5 down to 0, so the sixth request gets the 200. Starting at 6 needs
  // one redirect more than the limit.
  const RespuestaHTTP r = cliente.pedir(url(servidor.direccion("/saltos/5")), {{"X-Propia", "1"}}, kPlazo);
  EXPECT_EQ(r.estado, 200);
  EXPECT_EQ(plataforma::base::textoDe(r.cuerpo), "fin");
  EXPECT_EQ(valor(r.cabeceras, "X-Final"), "si");
  EXPECT_EQ(valor(r.cabeceras, "X-Salto"), std::nullopt) << "only the final reply's fields";
  // Every hop stayed on one origin, so the caller's field is still there on the last request.
  EXPECT_EQ(servidor.peticiones().back().cabeceras.at("x-propia"), "1");

  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/saltos/6")), {}, kPlazo), ErrorDeRed::redirecciones);
  // The target is one hop away and would redirect no further, so the scheme is what causes the
  // refusal, not the number of hops.
  const std::string http = "http://127.0.0.1:" + std::to_string(servidor.puerto()) + "/saltos/0";
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/a-http?" + http)), {}, kPlazo), ErrorDeRed::redirecciones);
}

TEST(ClienteHTTP, GivesUpOnASilentServerButNotOnASlowWholeTransfer) {
  using namespace std::chrono_literals;
  ServidorHTTPS servidor([](const PeticionRecibida& p) {
    RespuestaDePrueba r = respuesta(200, p.ruta == "/mudo" ? "tarde" : "[1,2]");
    if (p.ruta == "/mudo") {
      // Longer than both the inactivity limit of 3 s and the request's limit of 300 s, so the
      // server can't be the one to end the wait.
      r.pausa = 600s;
    } else {  // 2 s in all, never more than 0.5 s without a byte
      r.pausaAntesDelCuerpo = 500ms;
      // The five bytes of "[1,2]" go out as pieces of 2, 2 and 1.
      r.trozo = 2;
      r.pausaEntreTrozos = 500ms;
    }
    return r;
  });
  AjustesDelCliente ajustes;
  ajustes.inactividad = 3000ms;  // six times the trickle's gaps, for a busy machine
  ClienteHTTP cliente = clientePara(servidor, ajustes);

  EXPECT_EQ(plataforma::base::textoDe(cliente.pedir(url(servidor.direccion("/lento")), {}, kPlazo).cuerpo), "[1,2]");

  // Only the silence can end it this soon: the whole exchange's limit is 300 s away.
  const auto antes = std::chrono::steady_clock::now();
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/mudo")), {}, 300s), ErrorDeRed::plazo);
  // Both limits fail with the same error, plazo, so the time taken is what tells them apart.
  EXPECT_LT(std::chrono::steady_clock::now() - antes, 60s);
}

TEST(ClienteHTTP, TheRequestsLimitBoundsTheWholeExchange) {
  using namespace std::chrono_literals;
  // Captures nothing, so the same handler can serve the shared server and the separate ones made
  // in the loop.
  const auto servir = [](const PeticionRecibida& p) {
    RespuestaDePrueba r = respuesta(200, std::string(30, 'x'));
    if (p.ruta == "/gotea") {  // a byte every 5 s: never idle, done after 150 s
      r.trozo = 1;
      r.pausaEntreTrozos = 5000ms;
    } else if (p.ruta == "/cabeza-lenta") {
      r.pausa = 600s;
    }
    return r;
  };
  ServidorHTTPS servidor(servir);
  AjustesDelCliente ajustes;
  ajustes.inactividad = 300s;  // the silence is never what ends these
  ClienteHTTP cliente = clientePara(servidor, ajustes);
  EXPECT_EQ(cliente.pedir(url(servidor.direccion("/")), {}, kPlazo).cuerpo.size(), 30u);

  // A limit of 1.2 s ends each well within a minute, whatever the load; nothing else would.
  // Each slow exchange has a server of its own, which serves one connection at a time.
  for (const char* ruta : {"/gotea", "/cabeza-lenta"}) {
    SCOPED_TRACE(ruta);
    ServidorHTTPS lento(servir);
    ClienteHTTP paraLento = clientePara(lento, ajustes);
    const auto antes = std::chrono::steady_clock::now();
    EXPECT_FALLO(paraLento.pedir(url(lento.direccion(ruta)), {}, 1200ms), ErrorDeRed::plazo);
    EXPECT_LT(std::chrono::steady_clock::now() - antes, 60s);
  }

  // Counted after the request that succeeded, so the comparison at the end shows that the zero and
  // negative limits added nothing.
  const std::size_t enviadas = servidor.peticiones().size();
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/")), {}, 0ms), ErrorDeRed::plazo);
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/")), {}, -5ms), ErrorDeRed::plazo);
  EXPECT_EQ(servidor.peticiones().size(), enviadas) << "no limit left: nothing is sent";
}

TEST(ClienteHTTP, WhatCannotBeReadAsOneHTTPReplyIsRespuesta) {
  struct Caso {
    const char* nombre;
    std::string crudo;
    // A value means the reply must be accepted with exactly this body.
    std::optional<std::string> cuerpo;  // else refused as `respuesta`
  };
  // Ends without the blank line that closes a header block, so each row can add its own length
  // fields before closing it.
  const std::string cabeza = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
  // With lengths 5 and 6 over the six bytes "hola!!", either could be true, so the end of the body
  // is unknown and the reply is refused. Repeating the same 5 leaves no doubt, and "hola!" is
  // accepted whether the repeat is a second field or a list in one. "5x" must not be read as 5.
  const Caso casos[] = {
      {"HTTP/0.9: a body with no status line", "hola mundo\n", std::nullopt},
      {"garbage", "\x16\x03\x01 nada\r\n\r\n", std::nullopt},
      {"status that is no number", "HTTP/1.1 abc OK\r\n\r\n", std::nullopt},
      {"two different lengths", cabeza + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhola!!", std::nullopt},
      {"two different lengths in one field", cabeza + "Content-Length: 5, 6\r\n\r\nhola!!", std::nullopt},
      {"a length that is no number", cabeza + "Content-Length: 5x\r\n\r\nhola!", std::nullopt},
      {"the same length twice", cabeza + "Content-Length: 5\r\ncontent-length: 5\r\n\r\nhola!", "hola!"},
      {"the same length twice in one field", cabeza + "Content-Length: 5, 5\r\n\r\nhola!", "hola!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ServidorHTTPS servidor([&](const PeticionRecibida&) {
      RespuestaDePrueba r;
      r.crudo = c.crudo;
      return r;
    });
    ClienteHTTP cliente = clientePara(servidor);
    if (c.cuerpo) {
      EXPECT_EQ(plataforma::base::textoDe(cliente.pedir(url(servidor.direccion("/")), {}, kPlazo).cuerpo), *c.cuerpo);
    } else {
      EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/")), {}, kPlazo), ErrorDeRed::respuesta);
    }
  }
}

TEST(ClienteHTTP, TrailersOfAChunkedBodyAreNotTheRepliesFields) {
  ServidorHTTPS servidor([](const PeticionRecibida&) {
    RespuestaDePrueba r;
    // Chunks of 4 and 6 bytes make "hola mundo", and the chunk of size 0 ends the body. What
    // follows is the trailer, which gives X-Marca a second value and holds the one actual
    // Last-Modified field.
    r.crudo =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Marca: uno\r\nTrailer: Last-Modified, X-Marca\r\n"
        "Connection: close\r\n\r\n"
        "4\r\nhola\r\n6\r\n mundo\r\n0\r\n"
        "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT\r\nX-Marca: dos\r\n\r\n";
    return r;
  });
  const RespuestaHTTP r = clientePara(servidor).pedir(url(servidor.direccion("/")), {}, kPlazo);
  EXPECT_EQ(r.estado, 200);
  EXPECT_EQ(plataforma::base::textoDe(r.cuerpo), "hola mundo");
  // Finding this field would mean that the trailer had been merged into the header fields.
  EXPECT_EQ(valor(r.cabeceras, "Last-Modified"), std::nullopt);
  EXPECT_EQ(valor(r.cabeceras, "X-Marca"), "uno");
}

TEST(ClienteHTTP, FailsABodyPastTheLimitWhetherAnnouncedOrNot) {
  ServidorHTTPS servidor([](const PeticionRecibida& p) {
    // "/justo" gets exactly the 1000 bytes allowed below and must pass, so the limit is inclusive.
    // The other paths get 200 times as much.
    RespuestaDePrueba r = respuesta(200, std::string(p.ruta == "/justo" ? 1000 : 200'000, 'x'));
    // Without an announced length the client can't refuse from the header fields and has to count
    // the bytes as they arrive.
    r.sinLargo = p.ruta == "/sin-largo";
    return r;
  });
  AjustesDelCliente ajustes;
  ajustes.maximoDelCuerpo = 1000;
  ClienteHTTP cliente = clientePara(servidor, ajustes);

  EXPECT_EQ(cliente.pedir(url(servidor.direccion("/justo")), {}, kPlazo).cuerpo.size(), 1000u);
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/con-largo")), {}, kPlazo), ErrorDeRed::tamano);
  EXPECT_FALLO(cliente.pedir(url(servidor.direccion("/sin-largo")), {}, kPlazo), ErrorDeRed::tamano);
}

TEST(ClienteHTTP, TransportFailuresAreFailuresNotReplies) {
  ServidorHTTPS servidor([](const PeticionRecibida&) { return RespuestaDePrueba{}; });

  // Built without clientePara, which would install the test server's certificate and make the
  // connection succeed.
  AjustesDelCliente delSistema;  // the system's certificates only
  delSistema.agente = "Prueba/1";
  ClienteHTTP sinConfianza(delSistema);
  EXPECT_FALLO(sinConfianza.pedir(url(servidor.direccion("/")), {}, kPlazo), ErrorDeRed::seguridad);

  ClienteHTTP cliente = clientePara(servidor);
  // This client trusts the test server, so the closed port is left as the cause of the failure.
  EXPECT_FALLO(cliente.pedir(url("https://127.0.0.1:" + std::to_string(pruebas::puertoCerrado()) + "/"), {}, kPlazo),
               ErrorDeRed::conexion);
  // The untrusted certificate stopped the exchange before any request went out.
  EXPECT_TRUE(servidor.peticiones().empty());
}

TEST(ClienteHTTP, TheCallersFieldsNeverFollowARedirectToAnotherOrigin) {
  // Two servers on two ports: two origins. "/vuelta?<address>" redirects to the address.
  ServidorHTTPS otro([](const PeticionRecibida& p) {
    // "/vuelta?" has 8 characters, so the rest of the path is the full address to redirect to.
    if (p.ruta.starts_with("/vuelta?")) return respuesta(302, "", {{"Location", p.ruta.substr(8)}});
    return respuesta(200, "alli");
  });
  // The handler refers to servidor inside its own initializer. That works because it runs when a
  // request arrives, after construction has finished. otro is declared first and so is destroyed
  // last, which keeps it alive for as long as this handler may use it.
  ServidorHTTPS servidor([&](const PeticionRecibida& p) {
    if (p.ruta == "/fuera") return respuesta(302, "", {{"Location", otro.direccion("/recibe")}});
    if (p.ruta == "/ida-y-vuelta")
      return respuesta(302, "", {{"Location", otro.direccion("/vuelta?" + servidor.direccion("/final"))}});
    if (p.ruta == "/dentro") return respuesta(302, "", {{"Location", "/final"}});
    // A full address back to the same origin must be treated like the relative one above: the
    // origin decides, not the form of the Location.
    if (p.ruta == "/dentro-entera") return respuesta(307, "", {{"Location", servidor.direccion("/final")}});
    return respuesta(200, "aqui");
  });
  // One file that trusts both servers.
  pruebas::CarpetaTemporal t;
  const std::filesystem::path ambos = t / "ambos.pem";
  // A PEM file may hold several certificates one after another, so joining the two texts is
  // enough.
  pruebas::escribir(ambos, plataforma::base::textoDe(pruebas::leer(servidor.certificado())) +
                               plataforma::base::textoDe(pruebas::leer(otro.certificado())));
  AjustesDelCliente ajustes;
  ajustes.agente = "Prueba/1.0";
  ajustes.certificados = ambos;
  ClienteHTTP cliente(ajustes);
  // One of the three names has nothing to do with keys: all the caller's fields are withheld from
  // another origin, not just those that look secret.
  const CamposHTTP claves = {{"x-api-key", "clave-uno"}, {"xi-api-key", "clave-dos"}, {"X-Propia", "1"}};

  struct Caso {
    const char* ruta;
    const char* cuerpo;
    bool alOtro;     // where the last request goes
    bool conCampos;  // whether it carries the caller's fields
  };
  // "/ida-y-vuelta" goes from servidor to otro and back to "/final" on servidor. The last request
  // is at the starting origin again, yet must lack the fields, so comparing just the first and
  // last origins would not do.
  const Caso casos[] = {
      {"/fuera", "alli", true, false},
      {"/ida-y-vuelta", "aqui", false, false},  // once away, never again
      {"/dentro", "aqui", false, true},
      {"/dentro-entera", "aqui", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ruta);
    const RespuestaHTTP r = cliente.pedir(url(servidor.direccion(c.ruta)), claves, kPlazo);
    EXPECT_EQ(r.estado, 200);
    EXPECT_EQ(plataforma::base::textoDe(r.cuerpo), c.cuerpo);
    // Copied, so it doesn't depend on how long the list returned by peticiones() lives.
    const PeticionRecibida ultima = (c.alOtro ? otro : servidor).peticiones().back();
    EXPECT_EQ(ultima.ruta, c.alOtro ? "/recibe" : "/final");
    // The agent comes from the client's settings, not from the caller's fields, so it is sent to
    // either origin.
    EXPECT_EQ(ultima.cabeceras.at("user-agent"), "Prueba/1.0");
    for (const char* campo : {"x-api-key", "xi-api-key", "x-propia"})
      EXPECT_EQ(ultima.cabeceras.count(campo), c.conCampos ? 1u : 0u) << campo;
  }
  // Nothing of the caller's ever reached the other origin.
  for (const PeticionRecibida& p : otro.peticiones())
    for (const char* campo : {"x-api-key", "xi-api-key", "x-propia"}) EXPECT_EQ(p.cabeceras.count(campo), 0u) << p.ruta;
}

TEST(CamposHTTP, ValorLooksNamesUpIgnoringCase) {
  const CamposHTTP campos = {{"expires", "0"}, {"Last-Modified", "ayer"}, {"X-Vacio", ""}};
  EXPECT_EQ(valor(campos, "Expires"), "0");
  EXPECT_EQ(valor(campos, "last-modified"), "ayer");
  // A field that is present but empty gives "", which callers can tell from the nullopt of a
  // missing one.
  EXPECT_EQ(valor(campos, "x-vacio"), "");
  EXPECT_EQ(valor(campos, "Expire"), std::nullopt);
  EXPECT_EQ(valor({}, "Expires"), std::nullopt);
}

}  // namespace
