/*
 * Checks how a destination sent by someone else is merged into the user's own. The builders at the
 * top make the two sides, what the user keeps and what arrives in a file, and the table combines
 * them with the three ways of saving: into an existing destination, into a new one, or as it came.
 * Each case calls importar on a copy, then builds the expected store from the id it returned and
 * compares everything. The last two tests look at the pieces on their own: the sender's text and
 * the filling of gaps in a single place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Viaje/Destinos.h"
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using pruebas::viaje::uuid;

constexpr Coordenadas kAqui{38.7077, -9.1365};
constexpr Coordenadas kCerca{38.7079, -9.1365};  // about 22 m

// A place as the user keeps it: planned, visited, with a photo, no address.
Sitio guardado(int id, std::string nombre) {
  Sitio s(uuid(id), TipoDeSitio::restaurante, std::move(nombre), std::nullopt, kAqui);
  // The day, the visited mark and the photos belong to the user. They are set here so that a merge
  // that touched them would fail the comparison.
  s.dia = 2;
  s.visitado = true;
  s.fotos = std::vector<Uuid>{uuid(900)};
  return s;
}

// The same place as a friend sent it: another id, another spelling, nearly the same spot, with
// the address and an empty note.
Sitio recibido(int id, std::string nombre) {
  Sitio s(uuid(id), TipoDeSitio::restaurante, std::move(nombre), "Calle 1", kCerca);
  s.nota = "";
  return s;
}

// Adds a detail that the places from recibido() lack, so that a second import has a gap to fill.
Sitio conHorario(Sitio s) {
  s.horario = "8-20";
  return s;
}

// What a place from guardado() must look like once recibido() has been merged into it: the address
// and note were missing and are filled in, while the id, the spelling and the position stay the
// user's.
Sitio completado(Sitio s) {
  s.direccion = "Calle 1";
  s.nota = "";
  return s;
}

FicheroDeDestino fichero(Destino d, std::optional<std::string> enviadoPor = "Ana") {
  return FicheroDeDestino{1, std::move(enviadoPor), plataforma::tiempo::Fecha{700'000'000}, std::move(d)};
}

const Uuid kMio = uuid(100), kSuyo = uuid(200);

// Mine: Lisboa (100) with "Café Nicola" (1); a destination received from Luis (300).
MisDestinos mios() {
  return MisDestinos{{Destino(kMio, "Lisboa", {guardado(1, "Café Nicola")}), Destino(uuid(300), "Oporto", {}, "Luis")}};
}

// What Ana sends: "Lisboa, de Ana" (200) with the same café and a new place.
Destino deAna() {
  // The spaces round the name are deliberate: they show which ways of saving trim it and which
  // keep it as sent.
  return Destino(kSuyo, " Lisboa, de Ana ", {recibido(11, "CAFE NICOLA"), recibido(12, "Pastéis de Belém")});
}

// Mine after taking Ana's as it came.
MisDestinos conLoDeAna() {
  MisDestinos d = mios();
  // Ana's destination goes last, at index 2, which the case that imports it again relies on.
  d.destinos.emplace_back(kSuyo, " Lisboa, de Ana ", deAna().sitios, "Ana");
  return d;
}

// Mine: a "Café" 1 km away, a "Café" here, and a bar.
MisDestinos enTres() {
  Sitio lejos(uuid(1), TipoDeSitio::restaurante, "Café", std::nullopt, Coordenadas{38.7167, -9.1365});
  Sitio aqui(uuid(2), TipoDeSitio::restaurante, "Café", std::nullopt, kAqui);
  Sitio bar(uuid(3), TipoDeSitio::restaurante, "Bar", std::nullopt, kAqui);
  return MisDestinos{{Destino(kMio, "Lisboa", {lejos, aqui, bar})}};
}

// despues is a plain function pointer, so its lambdas cannot capture anything. That is why they
// call mios() and the other builders afresh instead of using the case's own store.
struct Caso {
  const char* que;
  MisDestinos antes;
  FicheroDeDestino llega;
  ComoGuardar como;
  // What the store must hold afterwards, given the id importar gave (nothing: it gave none).
  MisDestinos (*despues)(const std::optional<Uuid>& dado);
};

TEST(ImportarDestino, MergesReceivedDestinations) {
  const Caso casos[] = {
      {"into a destination that is not there: nothing", mios(), fichero(deAna()), ComoGuardar::enMiDestino(uuid(9)),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, std::nullopt);
         return mios();
       }},
      {"into mine: the same place completed, the new one last", mios(), fichero(deAna()),
       ComoGuardar::enMiDestino(kMio),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, kMio);
         MisDestinos d = mios();
         // The café matches in spite of its capitals and missing accent, and keeps id 1. The
         // pastry shop matches nothing, so it is added with the id it came with.
         d.destinos[0].sitios = {completado(guardado(1, "Café Nicola")), recibido(12, "Pastéis de Belém")};
         return d;
       }},
      {"a new one under a blank name takes the received name, trimmed, and no sender", mios(), fichero(deAna()),
       ComoGuardar::enDestinoNuevo(" \n"),
       [](const std::optional<Uuid>& dado) {
         // A new destination must not reuse the sender's id.
         EXPECT_TRUE(dado && *dado != kSuyo);
         MisDestinos d = mios();
         // With no id returned, value_or puts in a default one, so the case fails in the
         // comparison instead of throwing.
         d.destinos.emplace_back(dado.value_or(Uuid{}), "Lisboa, de Ana", deAna().sitios);
         return d;
       }},
      {"a new one under the name given", mios(), fichero(deAna()), ComoGuardar::enDestinoNuevo("Viaje de Ana"),
       [](const std::optional<Uuid>& dado) {
         MisDestinos d = mios();
         d.destinos.emplace_back(dado.value_or(Uuid{}), "Viaje de Ana", deAna().sitios);
         return d;
       }},
      {"a new one when no name is usable: nothing", mios(), fichero(Destino(kSuyo, "\t", deAna().sitios)),
       ComoGuardar::enDestinoNuevo(),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, std::nullopt);
         return mios();
       }},
      {"as it came: its id, its name untrimmed, the sender", mios(), fichero(deAna(), "  Ana María \n"),
       ComoGuardar::talCual(),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, kSuyo);
         MisDestinos d = mios();
         d.destinos.push_back(deAna());
         // Unlike the name of the destination, the sender's name is trimmed.
         d.destinos.back().compartidoPor = "Ana María";
         return d;
       }},
      {"as it came again: completed, not doubled, the sender replaced, the name kept", conLoDeAna(),
       fichero(Destino(kSuyo, "Lisboa", {conHorario(recibido(12, "Pastéis de Belém")), recibido(11, "CAFE NICOLA")}),
               "Beatriz"),
       ComoGuardar::talCual(),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, kSuyo);
         MisDestinos d = conLoDeAna();
         // The file lists the pastry shop first this time, but the stored order stays, so its new
         // opening hours land at index 1.
         d.destinos[2].sitios[1].horario = "8-20";
         d.destinos[2].compartidoPor = "Beatriz";
         return d;
       }},
      {"a sender's destination taken again from nobody", mios(),
       fichero(Destino(uuid(300), "Porto", {recibido(12, "Pastéis de Belém")}), std::nullopt), ComoGuardar::talCual(),
       [](const std::optional<Uuid>&) {
         MisDestinos d = mios();
         // The destination already had a sender, Luis. A file that names nobody still replaces
         // him, with "Alguien", while the name "Oporto" is kept.
         d.destinos[1] = Destino(uuid(300), "Oporto", {recibido(12, "Pastéis de Belém")}, "Alguien");
         return d;
       }},
      {"one I sent, come back: it keeps no sender and its name", mios(),
       fichero(Destino(kMio, "Lisboa (de vuelta)", {recibido(11, "Café Nicola")}), "Ana"), ComoGuardar::talCual(),
       [](const std::optional<Uuid>& dado) {
         EXPECT_EQ(dado, kMio);
         MisDestinos d = mios();
         // This destination had no sender, so it was the user's own to begin with, and Ana does
         // not become its sender by returning it.
         d.destinos[0].sitios[0] = completado(d.destinos[0].sitios[0]);
         return d;
       }},
      {"two alike in one file are one place; a blank name is dropped", MisDestinos{},
       fichero(Destino(kSuyo, "Lisboa", {recibido(11, "Café"), recibido(12, " café "), recibido(13, " \n")})),
       ComoGuardar::talCual(),
       [](const std::optional<Uuid>&) {
         // Places in the file are also compared with those just added from it: " café " finds
         // "Café" and is not added, so the first id and spelling remain.
         return MisDestinos{{Destino(kSuyo, "Lisboa", {recibido(11, "Café")}, "Ana")}};
       }},
      {"spaces and tabs round a name aside it is the same; a line break at its end makes another", mios(),
       fichero(Destino(kSuyo, "x", {recibido(11, "\u3000Café Nicola\t"), recibido(12, "Café Nicola\n")})),
       ComoGuardar::enMiDestino(kMio),
       [](const std::optional<Uuid>&) {
         MisDestinos d = mios();
         // The line break makes the second name differ when compared, yet the place is stored
         // without it. The result is two places with the same name.
         d.destinos[0].sitios = {completado(guardado(1, "Café Nicola")), recibido(12, "Café Nicola")};
         return d;
       }},
      {"the same id completes whatever its name and kind", mios(),
       fichero(Destino(kSuyo, "x", {Sitio(uuid(1), TipoDeSitio::museo, "Otro nombre", "Calle 1")})),
       ComoGuardar::enMiDestino(kMio),
       [](const std::optional<Uuid>&) {
         MisDestinos d = mios();
         // With equal ids, neither the other name nor the other kind prevents the match, and
         // neither is copied over. Only the missing address is filled in.
         d.destinos[0].sitios[0].direccion = "Calle 1";
         return d;
       }},
      {"the first that qualifies, by name or by id, in list order", enTres(), fichero(Destino(kSuyo, "x", {
           Sitio(uuid(3), TipoDeSitio::restaurante, "café", "Calle 1", kCerca)})),
       ComoGuardar::enMiDestino(kMio),
       [](const std::optional<Uuid>&) {
         // The list is walked once, and either test, near with the same name or the same id,
         // settles it. The first "Café" is too far away, the second matches by name, and the bar
         // with id 3 is not reached; looking for ids first would pick the bar.
         MisDestinos d = enTres();
         d.destinos[0].sitios[1].direccion = "Calle 1";  // not the far one, nor the later one with its id
         return d;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // importar changes the store in place, so it works on a copy of the case's own.
    MisDestinos d = c.antes;
    const std::optional<Uuid> dado = d.importar(c.llega, c.como);
    // despues also holds checks of its own on the returned id, so calling it does more than build
    // the expected store.
    EXPECT_EQ(d, c.despues(dado));
  }
}

// The text is trimmed, then cut to 60 characters, and a blank or absent one becomes "Alguien". In
// the last case the n and its combining tilde count as one, so 59 + 1 fills the limit and "bc" is
// cut. Counting code points would already give 61 there and lose the tilde.
TEST(ImportarDestino, TheSenderText) {
  const std::string ochenta(80, 'x');
  std::string cincuentaYNueve(59, 'a');
  struct Remitente {
    std::optional<std::string> enviadoPor;
    std::string quien;
  } casos[] = {
      {std::nullopt, "Alguien"},
      {"", "Alguien"},
      {" \n\t\u3000", "Alguien"},
      {" Ana \n", "Ana"},
      {ochenta, ochenta.substr(0, 60)},
      {cincuentaYNueve + "n\u0303" + "bc", cincuentaYNueve + "n\u0303"},  // counted as seen, not as bytes
  };
  for (const Remitente& c : casos) EXPECT_EQ(MisDestinos::quien(c.enviadoPor), c.quien) << c.enviadoPor.value_or("(none)");
}

TEST(ImportarDestino, CompletingFillsGapsOnly) {
  Sitio mio(uuid(1), TipoDeSitio::hotel, "Hotel", "", std::nullopt, std::nullopt, "yo@example.com");
  mio.dia = 1;
  Sitio otro(uuid(2), TipoDeSitio::playa, "Playa", "Calle 1", kAqui, "+351 1", "otro@example.com", "https://x.example",
             "9-18", "nota");
  // None of these three may pass to the other place, not even the photo list, although the
  // receiving place has none.
  otro.dia = 5;
  otro.visitado = true;
  otro.fotos = std::vector<Uuid>{};
  // Copied before completar runs, so the fields not set below are checked to be unchanged.
  Sitio esperado = mio;
  esperado.coordenadas = kAqui;
  esperado.telefono = "+351 1";
  esperado.web = "https://x.example";
  esperado.horario = "9-18";
  esperado.nota = "nota";
  mio.completar(otro);
  EXPECT_EQ(mio, esperado);  // the empty address and the e-mail stay; id, kind, name, day, visited, photos too
}

}  // namespace
