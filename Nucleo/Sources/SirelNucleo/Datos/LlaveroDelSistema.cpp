#include "SirelNucleo/Datos/LlaveroDelSistema.h"

#include "Plataforma/texto/Textos.h"

namespace sirel {

namespace secretos = plataforma::secretos;

namespace {
constexpr std::int32_t kSinPermiso = -34018;

std::string etiqueta(const std::string& servicio, const std::string& cuenta) { return servicio + " (" + cuenta + ")"; }
}  // namespace

namespace {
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
    default:
      return plataforma::texto::traducirCon(
          kDominioNucleo, "El Llavero del aparato no respondió (código %d). Reinicia Velmoria y vuelve a intentarlo.",
          {static_cast<long long>(estado_)});
  }
}

LlaveroDelSistema::LlaveroDelSistema(std::string servicio_, std::optional<std::string> grupo_, bool sincronizada_,
                                     std::shared_ptr<secretos::Secretos> secretos)
    : servicio(std::move(servicio_)),
      grupo(std::move(grupo_)),
      sincronizada(sincronizada_),
      secretos_(std::move(secretos)) {}

secretos::Atributos LlaveroDelSistema::atributos(const std::string& cuenta) const {
  // The synchronisation mark is always named, the group only when there is one: items match
  // on exactly these attributes, so neither kind of store sees the other's items.
  secretos::Atributos a{{"servicio", servicio}, {"cuenta", cuenta}, {"sincronizada", sincronizada ? "true" : "false"}};
  if (grupo) a.emplace("grupo", *grupo);
  return a;
}

std::optional<Bytes> LlaveroDelSistema::leer(const std::string& cuenta) {
  Bytes bytes;
  const std::int32_t estado = secretos_->buscar(atributos(cuenta), bytes);
  if (estado == secretos::kNoEncontrado) return std::nullopt;
  if (estado != secretos::kBien) throw ErrorLlavero(estado);
  return bytes;
}

void LlaveroDelSistema::guardar(const Bytes& bytes, const std::string& cuenta) {
  const auto a = atributos(cuenta);
  Bytes anterior;
  const std::int32_t leido = secretos_->buscar(a, anterior);
  if (leido != secretos::kBien && leido != secretos::kNoEncontrado) throw ErrorLlavero(leido);

  const std::int32_t borrado = secretos_->borrar(a);
  if (borrado != secretos::kBien && borrado != secretos::kNoEncontrado) throw ErrorLlavero(borrado);

  const std::int32_t anadido = secretos_->anadir(a, etiqueta(servicio, cuenta), bytes);
  if (anadido != secretos::kBien) {
    // The old key may be the only way into a store's files: put it back before failing.
    if (leido == secretos::kBien) (void)secretos_->anadir(a, etiqueta(servicio, cuenta), anterior);
    throw ErrorLlavero(anadido);
  }
}

void LlaveroDelSistema::borrar(const std::string& cuenta) {
  const std::int32_t estado = secretos_->borrar(atributos(cuenta));
  if (estado != secretos::kBien && estado != secretos::kNoEncontrado) throw ErrorLlavero(estado);
}

}  // namespace sirel
