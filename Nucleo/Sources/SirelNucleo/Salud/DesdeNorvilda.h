// The import of a password-protected backup of the pill-reminder app Norvilda: its medicines
// become medicine cards, each with the photo of its box when the backup holds one, ready for
// AlmacenDeSalud::guardar. Only reads; stores nothing.
//
// The file, offsets from the first byte handed in:
//
//   0       8   magic "NVCOPIA1"
//   8       4   header length L, unsigned, big-endian, 1 <= L <= 4096
//   12      L   header: a UTF-8 JSON object (Cabecera), naming the key derivation
//   12 + L  ... an AES-256-GCM box in combined form (12-byte nonce, ciphertext, 16-byte tag),
//               at least 29 bytes, whose associated data is the first 12 + L bytes
//
// The key is PBKDF2-HMAC-SHA256 of the password in NFC (its UTF-8 bytes) with the header's salt
// and iteration count, 32 bytes; the box's plaintext is the payload, a UTF-8 JSON object (Copia).
//
// Every failure is one Fallo<DesdeNorvilda::Fallo>, thrown by the first check that fails, and
// nothing else is thrown (but std::bad_alloc, or the system failing to give random ids); no
// partial list is ever given. The header length and the iteration count are checked before
// anything is derived, so a hostile file costs at most one derivation of 10,000,000
// iterations. The password and the derived key are held only in storage that is wiped when
// freed.
//
// No state: every function may run on any thread, and at the same time as any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/BytesSecretos.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Salud/Medicina.h"

namespace sirel {

using plataforma::base::Bytes;

struct DesdeNorvilda {
  static constexpr std::string_view magia = "NVCOPIA1";
  static constexpr std::size_t largoMaximoDeCabecera = 4096;
  // The shortest box: nonce, one byte of ciphertext, tag.
  static constexpr std::size_t cajaMinima = 29;
  static constexpr std::int64_t iteracionesMinimas = 600'000;
  static constexpr std::int64_t iteracionesMaximas = 10'000'000;
  static constexpr std::size_t largoDeSal = 16;

  // Without texts: the caller words them.
  enum class Fallo {
    noEsUnaCopia,  // not a backup of this kind: magic, lengths, header shape or "formato"
    contrasena,    // the box does not open with the key of this password and header: wrong
                   // password, unusable derivation parameters, damaged bytes
    versionNueva,  // the header's "version" is not 1
    danada,        // the box opened, but its content is not a valid payload
  };
  using FalloDeNorvilda = plataforma::base::Fallo<Fallo>;

  // The header. Every key required with a value of its kind, others ignored; "sal" as strict
  // Base64, integers as integral numbers within 64 bits.
  struct Cabecera {
    std::string formato;  // "norvilda-copia"
    std::int64_t version = 0;
    std::string kdf;  // "pbkdf2-sha256"
    std::int64_t iteraciones = 0;
    Bytes sal;

    friend bool operator==(const Cabecera&, const Cabecera&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("cabecera", campo("formato", &Cabecera::formato),
                                        campo("version", &Cabecera::version), campo("kdf", &Cabecera::kdf),
                                        campo("iteraciones", &Cabecera::iteraciones), campo("sal", &Cabecera::sal));
    }
  };

  // The payload, read strictly: a value of the wrong kind, a missing required key, a malformed
  // UUID (read in either letter case) or invalid Base64 anywhere fails the whole payload. Keys
  // not named here are ignored.
  struct Momento {
    plataforma::base::Uuid id;
    std::optional<std::string> nombre;
    std::string hora;  // a time of day as text, never parsed

    friend bool operator==(const Momento&, const Momento&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("momento", campo("id", &Momento::id), campo("nombre", &Momento::nombre),
                                        campo("hora", &Momento::hora));
    }
  };
  struct Medicamento {
    std::string nombre;
    std::int64_t cantidad = 0;  // the dose in quarter units
    std::vector<plataforma::base::Uuid> momentos;
    std::optional<std::string> nota;  // what it is for
    std::optional<plataforma::base::Uuid> fotoCaja;

    friend bool operator==(const Medicamento&, const Medicamento&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("medicamento", campo("nombre", &Medicamento::nombre),
                                        campo("cantidad", &Medicamento::cantidad),
                                        campo("momentos", &Medicamento::momentos), campo("nota", &Medicamento::nota),
                                        campo("fotoCaja", &Medicamento::fotoCaja));
    }
  };
  struct Plan {
    std::vector<Momento> momentos;
    std::vector<Medicamento> medicamentos;  // in the backup's order

    friend bool operator==(const Plan&, const Plan&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("plan", campo("momentos", &Plan::momentos),
                                        campo("medicamentos", &Plan::medicamentos));
    }
  };
  struct Copia {
    Plan plan;
    // The box photos, keyed by the photo id as lower-case hyphenated UUID text.
    std::optional<std::map<std::string, Bytes>> fotos;

    friend bool operator==(const Copia&, const Copia&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("copia", campo("plan", &Copia::plan), campo("fotos", &Copia::fotos));
    }
  };

  // One imported medicine and the photo of its box exactly as the backup stores it.
  struct Traida {
    Medicina medicina;
    std::optional<Bytes> foto;

    friend bool operator==(const Traida&, const Traida&) = default;
  };

  // The key derivation, apart so that tests can stand in for its cost. derivar gives the key
  // of `contrasena` (the password's NFC bytes) under `sal` and `iteraciones`; a failure is
  // thrown as plataforma::cripto::FalloCripto. The real one may be used from any thread.
  class Derivacion {
   public:
    virtual ~Derivacion() = default;
    virtual plataforma::base::BytesSecretos derivar(plataforma::base::VistaDeBytes contrasena,
                                                    plataforma::base::VistaDeBytes sal, std::uint32_t iteraciones) = 0;
  };
  // PBKDF2 with HMAC-SHA256, 32 bytes.
  static Derivacion& pbkdf2();

  // The medicines of the backup `copia` opened with `contrasena`, one per medicine of its plan
  // in the backup's order, each with a new random id: descifrar, then traer.
  static std::vector<Traida> abrir(plataforma::base::VistaDeBytes copia, std::string_view contrasena);
  static std::vector<Traida> abrir(plataforma::base::VistaDeBytes copia, std::string_view contrasena,
                                   Derivacion& derivacion);

  // The dose text of a count of quarter units: the whole part in decimal digits, then a blank
  // and "¼", "½" or "¾" for the rest ("1 ½"); the sign alone below one unit ("¾"), "0" for none.
  // A negative count, which only a damaged or foreign backup holds, gives "0".
  static std::string dosis(std::int64_t cuartos);

  // --- The steps, each on its own ---

  // The header and the two parts of a backup whose container and header checks passed.
  // `autenticado` and `caja` are views into the bytes checked.
  struct Contenedor {
    Cabecera cabecera;
    plataforma::base::VistaDeBytes autenticado;  // magic, length field and header
    plataforma::base::VistaDeBytes caja;
  };
  // Checks the container and the header, in this order: longer than 12 bytes and the magic, L
  // within 1 to 4096, more than 12 + L + 28 bytes, the header decodes, "formato"
  // (noEsUnaCopia each); "version" (versionNueva); "kdf", "iteraciones" within 600,000 to
  // 10,000,000, a salt of 16 bytes (contrasena each). Derives nothing.
  static Contenedor comprobar(plataforma::base::VistaDeBytes copia);

  // The payload's plaintext: comprobar, then the key from the password in NFC through
  // `derivacion`, then the box opened with the first 12 + L bytes as associated data. A failed
  // derivation and a box that does not open are both contrasena.
  static Bytes descifrar(plataforma::base::VistaDeBytes copia, std::string_view contrasena,
                         Derivacion& derivacion = pbkdf2());

  // The medicines of a payload's plaintext. Throws danada when it does not decode as Copia.
  // Each medicine's moments are those its ids name in the plan (the first moment of an id
  // wins; an id of none is skipped, one listed twice counts twice), sorted by `hora` as text,
  // stably, each written as its `hora` and, when it has a name, a blank and the name, joined
  // with " · ". Its photo is the entry of `fotos` under `fotoCaja` in lower-case UUID text.
  static std::vector<Traida> traer(std::string_view claro);
  // The same from a payload already decoded (whose photos are moved into the result).
  static std::vector<Traida> traer(Copia copia);
  // The payload's plaintext decoded. Throws danada.
  static Copia leerCopia(std::string_view claro);
};

}  // namespace sirel
