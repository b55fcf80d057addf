#include "SirelNucleo/Datos/SobreSellado.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Plataforma/base/BigEndian.h"

namespace sirel {
namespace {

namespace cripto = plataforma::cripto;
namespace ficheros = plataforma::ficheros;
using plataforma::base::Bytes;
using plataforma::base::VistaDeBytes;
using FalloSobre = plataforma::base::Fallo<SobreSellado::Fallo>;

constexpr std::size_t kCampo = 4;
// The largest box a record may hold: a whole piece plus nonce and tag.
constexpr std::size_t kCajaMaxima = SobreSellado::kTrozo + cripto::kSobrecargaGcm;
static_assert(kCajaMaxima == 1'048'604);

// The associated data of record `indice`: the index, big-endian, then the last-record flag.
std::array<std::uint8_t, 9> extra(std::uint64_t indice, bool ultimo) {
  std::array<std::uint8_t, 9> ad{};
  plataforma::base::ponerBigEndian(ad.data(), indice);
  ad[8] = ultimo ? 0x01 : 0x00;
  return ad;
}

// HKDF-SHA256 over the X25519 secret of `mia` and `suya`, salted with the ephemeral key and
// then the recipient's, whichever side computes it.
cripto::LlaveAes llaveDeRegistros(const cripto::LlavePrivadaX25519& mia, const cripto::LlavePublicaX25519& suya,
                                  const cripto::LlavePublicaX25519& efimera,
                                  const cripto::LlavePublicaX25519& destinatario) {
  const plataforma::base::BytesSecretos secreto = mia.acordar(suya);
  std::array<std::uint8_t, 2 * cripto::kLlaveX25519> sal{};
  std::copy(efimera.bytes().begin(), efimera.bytes().end(), sal.begin());
  std::copy(destinatario.bytes().begin(), destinatario.bytes().end(), sal.begin() + cripto::kLlaveX25519);
  const auto* etiqueta = reinterpret_cast<const std::uint8_t*>(SobreSellado::kEtiqueta.data());
  return cripto::LlaveAes(cripto::hkdfSha256(secreto, sal, VistaDeBytes(etiqueta, SobreSellado::kEtiqueta.size()),
                                             cripto::kLlaveAes));
}

// Replaces whatever is at `ruta` with a new empty file. Only a file or an empty folder is ever
// removed; anything else left there makes the creation fail.
ficheros::Escritor abrirParaEscribir(const ficheros::Ruta& ruta) {
  ficheros::quitarSiHay(ruta);
  return ficheros::Escritor::crearNuevo(ruta);
}

void cerrarSinFallo(ficheros::Escritor& escritor) noexcept {
  try {
    escritor.cerrar();
  } catch (...) {
    // Only called on the way out of another failure, which is the one reported; the file is
    // removed next whatever the close did.
  }
}

// The reader's record loop. `caja` holds one whole box; each box is opened in place, so the
// plaintext is written straight out of it.
void volcar(ficheros::Lector& lector, ficheros::Escritor& escritor, const cripto::LlaveAes& llave,
            std::span<std::uint8_t> caja) {
  std::array<std::uint8_t, kCampo> campo{};
  std::size_t leidos = lector.leer(campo);
  for (std::uint64_t i = 0;; ++i) {
    if (leidos != kCampo) throw FalloSobre(SobreSellado::Fallo::roto, "campo de largo incompleto");
    const auto largo = plataforma::base::leerBigEndian<std::uint32_t>(campo.data());
    if (largo > kCajaMaxima) throw FalloSobre(SobreSellado::Fallo::roto, "registro demasiado largo");
    const auto cuerpo = caja.first(largo);
    if (largo == 0 || lector.leer(cuerpo) != largo) throw FalloSobre(SobreSellado::Fallo::roto, "registro corto");
    leidos = lector.leer(campo);
    const bool ultimo = leidos == 0;
    if (largo < cripto::kSobrecargaGcm) throw FalloSobre(SobreSellado::Fallo::roto, "caja demasiado corta");
    const auto claro = cuerpo.subspan(cripto::kNonceGcm, largo - cripto::kSobrecargaGcm);
    cripto::abrirGcmEn(llave, cuerpo, extra(i, ultimo), claro);
    escritor.escribir(claro);
    if (ultimo) return;
  }
}

}  // namespace

const std::array<std::uint8_t, 4>& SobreSellado::marca() {
  static const std::array<std::uint8_t, 4> m{'S', 'S', 'B', '1'};
  return m;
}

void SobreSellado::cerrar(const ficheros::Ruta& origen, const ficheros::Ruta& destino,
                          const cripto::LlavePublicaX25519& para) {
  const auto efimera = cripto::LlavePrivadaX25519::nueva();
  const auto publica = efimera.publica();
  const cripto::LlaveAes llave = llaveDeRegistros(efimera, para, publica, para);

  ficheros::Lector lector = ficheros::Lector::abrir(origen);
  ficheros::Escritor escritor = abrirParaEscribir(destino);

  std::array<std::uint8_t, kCabecera> cabecera{};
  std::copy(marca().begin(), marca().end(), cabecera.begin());
  std::copy(publica.bytes().begin(), publica.bytes().end(), cabecera.begin() + marca().size());
  escritor.escribir(cabecera);

  // The current piece and the one read ahead, and one record (length field and box).
  std::vector<std::uint8_t> piezas(2 * kTrozo);
  std::vector<std::uint8_t> registro(kCampo + kCajaMaxima);
  std::span<std::uint8_t> actual(piezas.data(), kTrozo);
  std::span<std::uint8_t> siguiente(piezas.data() + kTrozo, kTrozo);

  std::size_t enActual = lector.leer(actual);
  for (std::uint64_t i = 0;; ++i) {
    const std::size_t enSiguiente = lector.leer(siguiente);
    const bool ultimo = enSiguiente == 0;
    const std::size_t largo = enActual + cripto::kSobrecargaGcm;
    plataforma::base::ponerBigEndian(registro.data(), static_cast<std::uint32_t>(largo));
    cripto::sellarGcmEn(llave, actual.first(enActual), extra(i, ultimo),
                        std::span<std::uint8_t>(registro.data() + kCampo, largo));
    escritor.escribir(VistaDeBytes(registro.data(), kCampo + largo));
    if (ultimo) break;
    std::swap(actual, siguiente);
    enActual = enSiguiente;
  }
  cerrarSinFallo(escritor);
  lector.cerrar();
}

void SobreSellado::abrir(const ficheros::Ruta& sobre, const ficheros::Ruta& destino,
                         const cripto::LlavePrivadaX25519& con) {
  ficheros::Lector lector = ficheros::Lector::abrirSinSeguirEnlace(sobre);

  std::array<std::uint8_t, 4> magia{};
  if (lector.leer(magia) != magia.size() || magia != marca())
    throw FalloSobre(Fallo::noEsUnSobre, "sin la marca SSB1");
  std::array<std::uint8_t, cripto::kLlaveX25519> bytesRemitente{};
  if (lector.leer(bytesRemitente) != bytesRemitente.size())
    throw FalloSobre(Fallo::noEsUnSobre, "llave del remitente incompleta");
  const cripto::LlavePublicaX25519 remitente = [&] {
    try {
      return cripto::LlavePublicaX25519::desdeBytes(bytesRemitente);
    } catch (const cripto::FalloCripto&) {
      throw FalloSobre(Fallo::noEsUnSobre, "llave del remitente rechazada");
    }
  }();
  // A sender key of low order (all zeros, say) agrees on no secret: no sealer writes one.
  const cripto::LlaveAes llave = [&] {
    try {
      return llaveDeRegistros(con, remitente, remitente, con.publica());
    } catch (const cripto::FalloCripto& f) {
      if (f.caso() != cripto::ErrorCripto::acuerdoNulo) throw;
      throw FalloSobre(Fallo::noEsUnSobre, "llave del remitente sin acuerdo posible");
    }
  }();

  std::vector<std::uint8_t> caja(kCajaMaxima);
  ficheros::Escritor escritor = abrirParaEscribir(destino);
  try {
    volcar(lector, escritor, llave, caja);
  } catch (...) {
    // Nothing half-opened may stay behind; the cause is not passed on.
    cerrarSinFallo(escritor);
    ficheros::quitarSiHay(destino);
    lector.cerrar();
    throw FalloSobre(Fallo::roto, "sobre roto");
  }
  cerrarSinFallo(escritor);
  lector.cerrar();
}

}  // namespace sirel
