/*
 * Keeps one secret per account in the system's key store and turns its status numbers into
 * ErrorLlavero. Each operation describes its item with the same attribute set, then reads the
 * status: not found is an ordinary answer in most places, and other failures are thrown. Changes
 * first take a turn, held until the method returns, because replacing an item needs several calls
 * to the service. Reading takes no turn.
 */
#include "SirelNucleo/Datos/LlaveroDelSistema.h"

#include <mutex>
#include <utility>

#include "Plataforma/ficheros/Coordinacion.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/texto/Textos.h"

namespace sirel {

namespace secretos = plataforma::secretos;

namespace {
constexpr std::int32_t kSinPermiso = -34018;

std::string etiqueta(const std::string& servicio, const std::string& cuenta) { return servicio + " (" + cuenta + ")"; }
}  // namespace

namespace {
// The views point at string literals, so they stay valid for as long as the program runs.
std::string_view nombreDelEstado(std::int32_t estado) {
  switch (estado) {
    case kSinPermiso: return "sinPermiso";
    case secretos::kNoEncontrado: return "noEncontrado";
    case secretos::kSinServicio: return "sinServicio";
    case secretos::kBloqueado: return "bloqueado";
    case secretos::kParametro: return "parametro";
    case secretos::kFalloDelServicio: return "falloDelServicio";
    default: return "estado";
  }
}
}  // namespace

ErrorLlavero::ErrorLlavero(std::int32_t estado)
    : FalloBase("sirel::ErrorLlavero", nombreDelEstado(estado), estado,
                "system key store status " + std::to_string(estado), estado),
      estado_(estado) {}

std::string ErrorLlavero::errorDescription() const {
  using plataforma::texto::kDominioNucleo;
  switch (estado_) {
    case kSinPermiso:
    case secretos::kSinServicio:
      return plataforma::texto::traducir(
          kDominioNucleo,
          "Esta copia de Velmoria no tiene permiso para usar el Llavero. Instálala de nuevo desde la tienda.");
    case secretos::kBloqueado:
      return plataforma::texto::traducir(kDominioNucleo,
                                         "El aparato está bloqueado: desbloquéalo y vuelve a intentarlo.");
    // Also takes in named statuses without a sentence of their own, such as kParametro; the number
    // in the text is then what tells them apart.
    default:
      return plataforma::texto::traducirCon(
          kDominioNucleo, "El Llavero del aparato no respondió (código %d). Reinicia Velmoria y vuelve a intentarlo.",
          {static_cast<long long>(estado_)});
  }
}

LlaveroDelSistema::LlaveroDelSistema(std::string servicio_, std::optional<std::string> grupo_, bool sincronizada_,
                                     std::shared_ptr<secretos::Secretos> secretos,
                                     std::optional<std::filesystem::path> turno)
    : servicio(std::move(servicio_)),
      grupo(std::move(grupo_)),
      sincronizada(sincronizada_),
      secretos_(std::move(secretos)),
      turno_(std::move(turno)) {}

namespace {
// One mutex for the whole process, whatever the store's service or group, so that stores without a
// turn file also wait for each other. As a local static it is initialised once, even when threads
// race to the first call.
std::mutex& turnoDelProceso() {
  static std::mutex m;
  return m;
}
}  // namespace

std::optional<std::filesystem::path> LlaveroDelSistema::turnoDelUsuario() {
  namespace ficheros = plataforma::ficheros;
  std::optional<std::filesystem::path> carpeta = ficheros::rutaDelEntorno("XDG_RUNTIME_DIR");
  if (!carpeta) carpeta = ficheros::rutaDelEntorno("XDG_CACHE_HOME");
  if (!carpeta) {
    if (auto casa = ficheros::carpetaPersonal()) carpeta = *casa / ".cache";
  }
  // With neither variable set and a home of /home/u, the result is
  // /home/u/.cache/velmoria/llavero; with no home either there is no path, and turns hold within
  // the process only.
  if (!carpeta) return std::nullopt;
  return *carpeta / "velmoria" / "llavero";
}

// The lock between processes when there is a file for it, the process's own otherwise.
class LlaveroDelSistema::Turno {
 public:
  explicit Turno(std::optional<plataforma::ficheros::Cerrojo> cerrojo) : cerrojo_(std::move(cerrojo)) {
    // Exactly one of the two locks is held. The mutex is not recursive, so a method holding a turn
    // must not call another that takes one; the changes below talk to secretos_ directly instead.
    if (!cerrojo_) local_ = std::unique_lock<std::mutex>(turnoDelProceso());
  }

 private:
  std::optional<plataforma::ficheros::Cerrojo> cerrojo_;
  std::unique_lock<std::mutex> local_;
};

LlaveroDelSistema::Turno LlaveroDelSistema::tomarTurno() const {
  if (!turno_) return Turno(std::nullopt);
  try {
    plataforma::ficheros::crearCarpetas(turno_->parent_path());
  } catch (const plataforma::ficheros::FalloDeFichero& e) {
    // A folder that cannot be made means the lock cannot be had, so callers get the same kind of
    // failure for both, with the original text and status kept.
    throw plataforma::ficheros::FalloDeCoordinacion(plataforma::ficheros::ErrorDeCoordinacion::sinCerrojo, e.what(),
                                                    e.estado());
  }
  return Turno(plataforma::ficheros::Cerrojo::tomar(*turno_, plataforma::ficheros::Acceso::exclusivo));
}

secretos::Atributos LlaveroDelSistema::atributos(const std::string& cuenta) const {
  // The synchronisation mark is always named, the group only when there is one: items match
  // on exactly these attributes, so neither kind of store sees the other's items.
  secretos::Atributos a{{"servicio", servicio}, {"cuenta", cuenta}, {"sincronizada", sincronizada ? "true" : "false"}};
  if (grupo) a.emplace("grupo", *grupo);
  return a;
}

std::optional<BytesSecretos> LlaveroDelSistema::leer(const std::string& cuenta) {
  BytesSecretos bytes;
  const std::int32_t estado = secretos_->buscar(atributos(cuenta), bytes);
  // Must come before the general check, or an empty account would be thrown as an error instead of
  // answering nothing.
  if (estado == secretos::kNoEncontrado) return std::nullopt;
  if (estado != secretos::kBien) throw ErrorLlavero(estado);
  return bytes;
}

void LlaveroDelSistema::guardar(VistaDeBytes bytes, const std::string& cuenta) {
  const auto a = atributos(cuenta);
  // Needs a name: an unnamed temporary would release the lock at the end of this line, before the
  // read, delete and add it has to cover.
  const Turno turno = tomarTurno();
  BytesSecretos anterior;
  const std::int32_t leido = secretos_->buscar(a, anterior);
  // Stops before anything is deleted. With a status such as kBloqueado the old value is unknown
  // and could not be put back later.
  if (leido != secretos::kBien && leido != secretos::kNoEncontrado) throw ErrorLlavero(leido);

  const std::int32_t borrado = secretos_->borrar(a);
  if (borrado != secretos::kBien && borrado != secretos::kNoEncontrado) throw ErrorLlavero(borrado);

  const std::int32_t anadido = secretos_->anadir(a, etiqueta(servicio, cuenta), bytes);
  if (anadido != secretos::kBien) {
    // The old key may be the only way into a store's files: put it back before failing.
    if (leido == secretos::kBien) (void)secretos_->anadir(a, etiqueta(servicio, cuenta), anterior);
    // The status of the failed add is thrown whether or not the old value went back, so the caller
    // sees the original cause.
    throw ErrorLlavero(anadido);
  }
}

void LlaveroDelSistema::borrar(const std::string& cuenta) {
  const Turno turno = tomarTurno();
  const std::int32_t estado = secretos_->borrar(atributos(cuenta));
  if (estado != secretos::kBien && estado != secretos::kNoEncontrado) throw ErrorLlavero(estado);
}

// The first value stored wins: if two processes offer different keys for an empty account, the
// second finds the first one's item once it gets its turn, and returns that instead of its own.
BytesSecretos LlaveroDelSistema::guardarSiFalta(VistaDeBytes bytes, const std::string& cuenta) {
  const auto a = atributos(cuenta);
  const Turno turno = tomarTurno();
  BytesSecretos guardado;
  const std::int32_t leido = secretos_->buscar(a, guardado);
  if (leido == secretos::kBien) return guardado;
  if (leido != secretos::kNoEncontrado) throw ErrorLlavero(leido);

  const std::int32_t anadido = secretos_->anadir(a, etiqueta(servicio, cuenta), bytes);
  // Nothing was deleted on this path, so there is no old value to restore.
  if (anadido != secretos::kBien) throw ErrorLlavero(anadido);
  // What the service holds now is what every later reader gets: give exactly that.
  const std::int32_t releido = secretos_->buscar(a, guardado);
  // Not found would mean an empty account, which cannot be the answer just after a successful add,
  // so it is reported as a failure of the service.
  if (releido == secretos::kNoEncontrado) throw ErrorLlavero(secretos::kFalloDelServicio);
  if (releido != secretos::kBien) throw ErrorLlavero(releido);
  return guardado;
}

}  // namespace sirel
