/*
 * Checks a sealed file format from both ends: through SobreSellado::cerrar and abrir, and by
 * taking envelopes apart or building them with X25519, HKDF-SHA256 and AES-GCM calls. The fixture
 * gives each test a temporary folder and a fresh receiver key pair. The free functions restate the
 * byte layout on their own, so an error made alike in writer and reader would still show. Damaged
 * copies of a good envelope then fix which failure each kind of damage gives and what becomes of
 * the destination file.
 */
#include "SirelNucleo/Datos/SobreSellado.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "soporte/Soporte.h"

namespace {

using namespace plataforma::base;
using namespace plataforma::cripto;
using namespace plataforma::ficheros;
using sirel::SobreSellado;

constexpr std::size_t kMiB = 1'048'576;
// The largest box is a full 1 MiB piece plus 28 bytes that AES-GCM adds: a 12-byte nonce in front
// and a 16-byte tag behind.
constexpr std::size_t kCajaMaxima = kMiB + 28;

// Fills a buffer with a fixed pattern, so expected contents can be made again instead of kept.
// Byte 7 is (917 + 1) & 0xFF = 150. The pattern repeats every 1,792 bytes, which does not divide 1
// MiB, so neighbouring full pieces differ and a swap of them could not pass unseen.
Bytes muestra(std::size_t largo) {
  Bytes b(largo);
  for (std::size_t i = 0; i < largo; ++i) b[i] = static_cast<std::uint8_t>((i * 131 + i / 7) & 0xFF);
  return b;
}

// Reads four bytes, highest first: 00 10 00 1C gives 1,048,604. The caller must make sure that at
// + 3 is inside the buffer.
std::uint32_t largoEn(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

// The inverse of largoEn. It writes over existing bytes and does not grow the buffer, so the four
// bytes must already be there.
void ponerLargoEn(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 24);
  b[at + 1] = static_cast<std::uint8_t>(v >> 16);
  b[at + 2] = static_cast<std::uint8_t>(v >> 8);
  b[at + 3] = static_cast<std::uint8_t>(v);
}

// Where each record starts and how long its box is, read from the layout alone.
struct Registro {
  // Offset of the four-byte length field; the box itself begins at inicio + 4.
  std::size_t inicio;
  std::uint32_t largo;
  // One past the last byte of the box, which is also where the next record starts.
  std::size_t fin() const { return inicio + 4 + largo; }
};

std::vector<Registro> registros(const Bytes& sobre) {
  std::vector<Registro> r;
  // Records begin after the four-byte magic and the 32-byte sender key.
  std::size_t at = 36;
  while (at + 4 <= sobre.size()) {
    r.push_back({at, largoEn(sobre, at)});
    // Each step moves on by at least four bytes, so even a zero length ends the walk. A length
    // that points past the end makes `at` overshoot, and the check below then reports it. A
    // 29-byte box at 36 ends at 69.
    at = r.back().fin();
  }
  EXPECT_EQ(at, sobre.size()) << "the records do not end where the file ends";
  return r;
}

// Builds the extra data each box is authenticated with: the record index in eight bytes, highest
// first, then 1 for the last record or 0 for the others. Record 1 as the last one gives seven zero
// bytes, 01, 01. This ties a box to its place and to the end of the file.
Bytes extraA(std::uint64_t i, bool ultimo) {
  Bytes ad(9);
  for (int k = 0; k < 8; ++k) ad[k] = static_cast<std::uint8_t>(i >> (56 - 8 * k));
  ad[8] = ultimo ? 1 : 0;
  return ad;
}

// The record key as the main application computes it, from the header and its own key.
LlaveAes llaveAMano(const LlavePrivadaX25519& mia, VistaDeBytes efimera) {
  const auto secreto = mia.acordar(LlavePublicaX25519::desdeBytes(efimera));
  // The salt is the sender key followed by the receiver's public key, 64 bytes in all. The order
  // matters: the other way round HKDF gives another key and no box opens.
  Bytes sal(efimera.begin(), efimera.end());
  const LlavePublicaX25519 propia = mia.publica();
  sal.insert(sal.end(), propia.bytes().begin(), propia.bytes().end());
  return LlaveAes(hkdfSha256(secreto, sal, bytesDe("Velmoria-SSB1-sobre-1"), 32));
}

class SobreSelladoTest : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;
  LlavePrivadaX25519 privada = LlavePrivadaX25519::nueva();
  // Derived from `privada`, so it has to stay declared after it; members are initialised in order
  // of declaration.
  LlavePublicaX25519 publica = privada.publica();

  // Seals through real files and returns the envelope's bytes. Each call overwrites "origen" and
  // "sobre" in the temporary folder.
  Bytes sellar(const Bytes& claro) {
    pruebas::escribir(t / "origen", claro);
    SobreSellado::cerrar(t / "origen", t / "sobre", publica);
    return pruebas::leer(t / "sobre");
  }

  // Opens an envelope given as bytes. It overwrites "sobre" too, so a test that needs an earlier
  // envelope must hold its bytes and not rely on the file.
  Bytes abrir(const Bytes& sobre) {
    pruebas::escribir(t / "sobre", sobre);
    SobreSellado::abrir(t / "sobre", t / "claro", privada);
    return pruebas::leer(t / "claro");
  }
};

TEST_F(SobreSelladoTest, LayoutFollowsThePieces) {
  struct Caso {
    std::size_t largo;
    std::vector<std::uint32_t> cajas;
  };
  // The sizes sit on both sides of the piece limit. An empty source still gets one record, with a
  // 28-byte box. Exactly 1 MiB gives one full record and no empty one after it, while one byte
  // more adds a 29-byte box.
  const Caso casos[] = {
      {0, {28}},
      {1, {29}},
      {kMiB - 1, {kCajaMaxima - 1}},
      {kMiB, {kCajaMaxima}},
      {kMiB + 1, {kCajaMaxima, 29}},
      {2 * kMiB, {kCajaMaxima, kCajaMaxima}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.largo);
    const Bytes claro = muestra(c.largo);
    const Bytes sobre = sellar(claro);
    ASSERT_GE(sobre.size(), 36u);
    EXPECT_EQ(textoDe(VistaDeBytes(sobre).first(4)), "SSB1");
    std::vector<std::uint32_t> cajas;
    for (const Registro& r : registros(sobre)) cajas.push_back(r.largo);
    EXPECT_EQ(cajas, c.cajas);
    // For 1 MiB + 1 this adds up to 36 + (4 + 1,048,604) + (4 + 29) = 1,048,677 bytes.
    std::size_t total = 36;
    for (auto l : c.cajas) total += 4 + l;
    EXPECT_EQ(sobre.size(), total);
    EXPECT_EQ(abrir(sobre), claro);
  }
  // The smallest envelope: 36 header bytes, 4 of length and an empty box of 28.
  EXPECT_EQ(sellar({}).size(), 68u);
}

TEST_F(SobreSelladoTest, RecordsOpenByHandFromTheLayoutAlone) {
  const Bytes claro = muestra(kMiB + 1);
  const Bytes sobre = sellar(claro);
  // Bytes 4 to 35 are the sender key, the only part of the header the key derivation needs.
  const LlaveAes llave = llaveAMano(privada, VistaDeBytes(sobre).subspan(4, 32));
  const auto rs = registros(sobre);
  ASSERT_EQ(rs.size(), 2u);
  Bytes juntos;
  for (std::size_t i = 0; i < rs.size(); ++i) {
    const VistaDeBytes caja = VistaDeBytes(sobre).subspan(rs[i].inicio + 4, rs[i].largo);
    const bool ultimo = i + 1 == rs.size();
    // The flag is bound: the same record under the other flag or another index does not open.
    EXPECT_FALLO(abrirGcm(llave, caja, extraA(i, !ultimo)), ErrorCripto::noSeAbre);
    // Only the index changes here, so a refusal shows that the position is authenticated as well
    // as the flag.
    EXPECT_FALLO(abrirGcm(llave, caja, extraA(i + 1, ultimo)), ErrorCripto::noSeAbre);
    const Bytes pieza = abrirGcm(llave, caja, extraA(i, ultimo));
    juntos.insert(juntos.end(), pieza.begin(), pieza.end());
  }
  EXPECT_EQ(juntos, claro);
}

TEST_F(SobreSelladoTest, OpensAnEnvelopeBuiltByHand) {
  // Pieces of any size up to 1 MiB are read, not only those this writer makes.
  const LlavePrivadaX25519 efimera = LlavePrivadaX25519::nueva();
  const auto pub = efimera.publica().bytes();
  // The sealing side would combine its ephemeral private key with the receiver's public key.
  // X25519 gives the same secret from the opposite halves, so the receiver's helper serves here
  // too.
  const LlaveAes llave = llaveAMano(privada, pub);
  Bytes sobre = bytesDe("SSB1");
  sobre.insert(sobre.end(), pub.begin(), pub.end());
  // A short piece in the middle is something the writer was not seen to produce above, yet the
  // reader has to take it. The boxes come out at 1,048,604, 38 and 31 bytes.
  const Bytes piezas[] = {muestra(kMiB), muestra(10), bytesDe("fin")};
  Bytes esperado;
  for (std::size_t i = 0; i < 3; ++i) {
    const Bytes caja = sellarGcm(llave, piezas[i], extraA(i, i == 2));
    Bytes campo(4);
    ponerLargoEn(campo, 0, static_cast<std::uint32_t>(caja.size()));
    sobre.insert(sobre.end(), campo.begin(), campo.end());
    sobre.insert(sobre.end(), caja.begin(), caja.end());
    esperado.insert(esperado.end(), piezas[i].begin(), piezas[i].end());
  }
  EXPECT_EQ(abrir(sobre), esperado);
}

TEST_F(SobreSelladoTest, EachSealIsNewAndOpensToTheSameBytes) {
  const Bytes claro = muestra(5000);
  const Bytes uno = sellar(claro);
  const Bytes otro = sellar(claro);
  // Compares just the sender keys, bytes 4 to 35: sealing the same source twice must use two
  // different ephemeral keys.
  EXPECT_FALSE(std::equal(uno.begin() + 4, uno.begin() + 36, otro.begin() + 4));
  EXPECT_NE(uno, otro);
  EXPECT_EQ(abrir(uno), claro);
  EXPECT_EQ(abrir(otro), claro);
}

TEST_F(SobreSelladoTest, ReplacesTheDestinationButNeverAFolderTree) {
  pruebas::escribir(t / "origen", muestra(10));
  // A longer file and an empty folder are both replaced by the new file.
  pruebas::escribir(t / "sobre", muestra(5000));
  SobreSellado::cerrar(t / "origen", t / "sobre", publica);
  // The header, one length field, and ten bytes of content with the 28 of the box. The 5,000 bytes
  // that were there leave no tail.
  EXPECT_EQ(pruebas::leer(t / "sobre").size(), 36u + 4 + 38);
  pruebas::escribir(t / "claro", muestra(5000));
  SobreSellado::abrir(t / "sobre", t / "claro", privada);
  EXPECT_EQ(pruebas::leer(t / "claro"), muestra(10));
  crearCarpetas(t / "vacia");
  SobreSellado::abrir(t / "sobre", t / "vacia", privada);
  EXPECT_EQ(pruebas::leer(t / "vacia"), muestra(10));

  // A folder with something in it stays, and so does what it holds.
  crearCarpetas(t / "llena");
  pruebas::escribir(t / "llena" / "dentro", "x");
  EXPECT_FALLO(SobreSellado::cerrar(t / "origen", t / "llena", publica), ErrorDeFichero::escrituraDesconocida);
  EXPECT_FALLO(SobreSellado::abrir(t / "sobre", t / "llena", privada), ErrorDeFichero::escrituraDesconocida);
  EXPECT_EQ(textoDe(pruebas::leer(t / "llena" / "dentro")), "x");
  // A destination folder that does not exist.
  EXPECT_FALLO(SobreSellado::cerrar(t / "origen", t / "no" / "sobre", publica), ErrorDeFichero::escrituraDesconocida);
  EXPECT_FALLO(SobreSellado::abrir(t / "sobre", t / "no" / "claro", privada), ErrorDeFichero::escrituraDesconocida);
}

TEST_F(SobreSelladoTest, AMissingSourceTouchesNothing) {
  pruebas::escribir(t / "destino", "viejo");
  EXPECT_FALLO(SobreSellado::cerrar(t / "nada", t / "destino", publica), ErrorDeFichero::noExiste);
  EXPECT_FALLO(SobreSellado::abrir(t / "nada", t / "destino", privada), ErrorDeFichero::noExiste);
  // The old text survives both calls, so a source that cannot be opened must be noticed before the
  // destination is replaced.
  EXPECT_EQ(textoDe(pruebas::leer(t / "destino")), "viejo");
}

TEST_F(SobreSelladoTest, ALinkIsNotFollowedAndTouchesNothing) {
  pruebas::escribir(t / "sobre", sellar(muestra(10)));
  // The link leads to a good envelope, so the refusal can only come from the link itself; the last
  // two checks open the target directly to prove it.
  std::filesystem::create_symlink(t / "sobre", t / "enlace");
  pruebas::escribir(t / "claro", "viejo");
  EXPECT_FALLO(SobreSellado::abrir(t / "enlace", t / "claro", privada), ErrorDeFichero::noSeLee);
  EXPECT_EQ(textoDe(pruebas::leer(t / "claro")), "viejo");
  SobreSellado::abrir(t / "sobre", t / "claro", privada);  // the envelope itself opens
  EXPECT_EQ(pruebas::leer(t / "claro"), muestra(10));
}

// No sealer writes a sender key that agrees on no secret: such a file is not an envelope, not
// one sealed for another key.
TEST_F(SobreSelladoTest, ALowOrderSenderKeyIsNotAnEnvelopeAndTouchesNothing) {
  Bytes sobre = sellar(muestra(10));
  // Only the sender key field is overwritten. The magic and the record stay as sealed, and the
  // case expected is noEsUnSobre, unlike a flipped key bit, which gives roto.
  std::fill(sobre.begin() + 4, sobre.begin() + 36, 0);
  pruebas::escribir(t / "sobre", sobre);
  pruebas::escribir(t / "claro", "viejo");
  EXPECT_FALLO(SobreSellado::abrir(t / "sobre", t / "claro", privada), SobreSellado::Fallo::noEsUnSobre);
  EXPECT_EQ(textoDe(pruebas::leer(t / "claro")), "viejo");
}

// Broken envelopes: each must fail with its case, leave an earlier destination in place when
// the envelope is refused before any record, and leave no destination once records were tried.
TEST_F(SobreSelladoTest, BrokenEnvelopesKit) {
  // Two full pieces and one of 100 bytes give three records. Several cases below count on this,
  // since records 0 and 1 have the same length and record 2 is the last.
  const Bytes bueno = sellar(muestra(2 * kMiB + 100));
  const auto rs = registros(bueno);
  ASSERT_EQ(rs.size(), 3u);
  const LlaveAes llave = llaveAMano(privada, VistaDeBytes(bueno).subspan(4, 32));

  using Cambio = std::function<Bytes(Bytes)>;
  const auto cortar = [](std::size_t largo) { return Cambio([=](Bytes b) { b.resize(largo); return b; }); };
  // Flips the lowest bit of one byte, so the size and every other byte stay the same.
  const auto voltear = [](std::size_t at) { return Cambio([=](Bytes b) { b[at] ^= 0x01; return b; }); };
  // A last record that would authenticate at its own place but whose length is `largo`.
  const auto ultimoDeLargo = [&](std::uint32_t largo) {
    // `largo` is captured by value because it belongs to the outer call, which has returned by the
    // time the change runs. `rs` and `llave` outlive every use, so references do for them.
    return Cambio([&, largo](Bytes b) {
      b.resize(rs[2].inicio);
      // `largo` must be at least 28, or the unsigned subtraction wraps round to a huge size.
      // Asking for 1,048,605 seals a piece of 1,048,577 bytes, one over the limit, with a valid
      // tag, so only the length can be to blame.
      const Bytes caja = sellarGcm(llave, muestra(largo - 28), extraA(2, true));
      Bytes campo(4);
      ponerLargoEn(campo, 0, largo);
      b.insert(b.end(), campo.begin(), campo.end());
      b.insert(b.end(), caja.begin(), caja.end());
      return b;
    });
  };
  const auto sin = [&](std::size_t r) {
    return Cambio([&, r](Bytes b) {
      // Takes out the length field along with the box, so the records that remain still line up
      // and only their indexes are wrong.
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(rs[r].inicio), b.begin() + static_cast<std::ptrdiff_t>(rs[r].fin()));
      return b;
    });
  };

  using F = SobreSellado::Fallo;
  struct Caso {
    std::string nombre;
    Cambio cambio;
    F fallo;
  };
  // The border between the two failures is the 36-byte header: a shorter file or a wrong magic is
  // noEsUnSobre, while damage found after a complete header is roto.
  const std::vector<Caso> casos = {
      {"empty file", cortar(0), F::noEsUnSobre},
      {"short magic", cortar(3), F::noEsUnSobre},
      {"wrong magic", voltear(0), F::noEsUnSobre},
      {"magic only", cortar(4), F::noEsUnSobre},
      {"short sender key", cortar(35), F::noEsUnSobre},
      {"header only", cortar(36), F::roto},
      {"cut inside the first length", cortar(38), F::roto},
      {"cut after record 0", cortar(rs[1].inicio), F::roto},
      {"cut inside the second length", cortar(rs[1].inicio + 2), F::roto},
      {"cut after record 1 (last dropped)", cortar(rs[2].inicio), F::roto},
      {"cut inside the last box", cortar(rs[2].fin() - 1), F::roto},
      {"flipped sender key", voltear(4 + 17), F::roto},
      {"flipped top bit of the sender key", Cambio([](Bytes b) { b[35] ^= 0x80; return b; }), F::roto},
      {"flipped length", voltear(rs[0].inicio + 3), F::roto},
      {"flipped length, top byte", voltear(rs[0].inicio), F::roto},
      {"flipped nonce", voltear(rs[0].inicio + 4), F::roto},
      {"flipped ciphertext", voltear(rs[1].inicio + 4 + 12 + 1000), F::roto},
      {"flipped tag", voltear(rs[0].fin() - 1), F::roto},
      {"flipped last tag", voltear(bueno.size() - 1), F::roto},
      {"appended byte", Cambio([](Bytes b) { b.push_back(0); return b; }), F::roto},
      {"appended empty length", Cambio([](Bytes b) { b.insert(b.end(), 4, 0); return b; }), F::roto},
      {"swapped records 0 and 1", Cambio([&](Bytes b) {
         // swap_ranges needs ranges of equal length that do not overlap. Both records take 4 +
         // 1,048,604 bytes, and the first ends where the second starts.
         std::swap_ranges(b.begin() + static_cast<std::ptrdiff_t>(rs[0].inicio),
                          b.begin() + static_cast<std::ptrdiff_t>(rs[0].fin()),
                          b.begin() + static_cast<std::ptrdiff_t>(rs[1].inicio));
         return b;
       }), F::roto},
      {"dropped middle record", sin(1), F::roto},
      {"dropped first record", sin(0), F::roto},
      {"box too short to parse", Cambio([&](Bytes b) {
         b.resize(rs[2].inicio + 4 + 27);
         // The length agrees with the bytes present but is one short of the 28 that even an empty
         // box needs.
         ponerLargoEn(b, rs[2].inicio, 27);
         return b;
       }), F::roto},
      {"length zero", Cambio([&](Bytes b) {
         b.resize(rs[2].inicio + 4);
         ponerLargoEn(b, rs[2].inicio, 0);
         return b;
       }), F::roto},
      {"length 1,048,605", ultimoDeLargo(1'048'605), F::roto},
  };

  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pruebas::escribir(t / "roto", c.cambio(bueno));
    // Put back on each turn, because a roto case removes the destination and the next case needs
    // an old file to judge by.
    pruebas::escribir(t / "claro", "viejo");
    EXPECT_FALLO(SobreSellado::abrir(t / "roto", t / "claro", privada), c.fallo);
    if (c.fallo == F::noEsUnSobre) {
      EXPECT_EQ(textoDe(pruebas::leer(t / "claro")), "viejo");
    } else {
      EXPECT_FALSE(existe(t / "claro"));
    }
  }

  // The same tools leave a sound envelope sound: a hand-made last record of the largest length
  // opens, and the untouched envelope opens with the right key only.
  pruebas::escribir(t / "grande", ultimoDeLargo(1'048'604)(bueno));
  SobreSellado::abrir(t / "grande", t / "claro", privada);
  // The last box of 1,048,604 bytes holds exactly 1 MiB, so together with the two full pieces the
  // result is 3 MiB.
  EXPECT_EQ(pruebas::leer(t / "claro").size(), 2 * kMiB + kMiB);

  pruebas::escribir(t / "bueno", bueno);
  pruebas::escribir(t / "claro", "viejo");
  // A wrong receiver key cannot be told from damage: both give roto, and both take the old
  // destination away.
  EXPECT_FALLO(SobreSellado::abrir(t / "bueno", t / "claro", LlavePrivadaX25519::nueva()), F::roto);
  EXPECT_FALSE(existe(t / "claro"));
  SobreSellado::abrir(t / "bueno", t / "claro", privada);
  EXPECT_EQ(pruebas::leer(t / "claro"), muestra(2 * kMiB + 100));
}

}  // namespace
