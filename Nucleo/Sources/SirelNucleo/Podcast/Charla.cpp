#include "SirelNucleo/Podcast/Charla.h"

#include "Plataforma/base/Hash.h"

namespace sirel {
namespace {

constexpr std::array<std::string_view, 3> kCrudosDeLargo{"rapida", "corta", "larga"};

}  // namespace

std::string_view valorCrudo(LargoDeRespuesta largo) { return kCrudosDeLargo[static_cast<std::size_t>(largo)]; }

std::optional<LargoDeRespuesta> largoDeRespuesta(std::string_view crudo) {
  for (auto largo : kLargosDeRespuesta)
    if (valorCrudo(largo) == crudo) return largo;
  return std::nullopt;
}

void to_json(plataforma::json::Json& j, LargoDeRespuesta largo) { j = std::string(valorCrudo(largo)); }

void from_json(const plataforma::json::Json& j, LargoDeRespuesta& largo) {
  const auto leido = largoDeRespuesta(plataforma::json::comoValor<std::string>(j, "largo"));
  if (!leido) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"largo\" desconocido");
  largo = *leido;
}

AjusteDeCharla AjusteDeCharla::deLargas(bool largas, std::string propias) {
  return AjusteDeCharla(largas ? LargoDeRespuesta::larga : LargoDeRespuesta::corta, std::move(propias));
}

void AjusteDeCharla::ponerLargas(bool largas) { largo = largas ? LargoDeRespuesta::larga : LargoDeRespuesta::corta; }

void to_json(plataforma::json::Json& j, const AjusteDeCharla& a) {
  j = plataforma::json::Json::object();
  j["largo"] = a.largo;
  j["largas"] = a.largas();
  j["propias"] = a.propias;
}

void from_json(const plataforma::json::Json& j, AjusteDeCharla& a) {
  if (!j.is_object()) plataforma::json::fallarTipo("ajuste", "un objeto");
  a.propias = plataforma::json::opcional<std::string>(j, "propias").value_or("");
  if (auto largo = plataforma::json::opcional<LargoDeRespuesta>(j, "largo")) {
    a.largo = *largo;
  } else {
    a.ponerLargas(plataforma::json::opcional<bool>(j, "largas").value_or(false));
  }
}

TurnoDePodcast::TurnoDePodcast(Quien quien_, std::string texto_)
    : id(plataforma::base::Uuid::nuevo()), quien(quien_), texto(std::move(texto_)) {}

std::string_view valorCrudo(TurnoDePodcast::Quien quien) {
  return quien == TurnoDePodcast::Quien::persona ? "persona" : "ia";
}

std::optional<TurnoDePodcast::Quien> quienDeTurno(std::string_view crudo) {
  if (crudo == "persona") return TurnoDePodcast::Quien::persona;
  if (crudo == "ia") return TurnoDePodcast::Quien::ia;
  return std::nullopt;
}

void to_json(plataforma::json::Json& j, const TurnoDePodcast& t) {
  j = plataforma::json::Json::object();
  j["id"] = t.id;
  j["quien"] = std::string(valorCrudo(t.quien));
  j["texto"] = t.texto;
}

void from_json(const plataforma::json::Json& j, TurnoDePodcast& t) {
  if (!j.is_object()) plataforma::json::fallarTipo("turno", "un objeto");
  t.id = plataforma::json::requerido<plataforma::base::Uuid>(j, "id");
  const auto quien = quienDeTurno(plataforma::json::requerido<std::string>(j, "quien"));
  if (!quien) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"quien\" desconocido");
  t.quien = *quien;
  t.texto = plataforma::json::requerido<std::string>(j, "texto");
}

void to_json(plataforma::json::Json& j, const CharlaGuardada& c) {
  j = plataforma::json::Json::object();
  j["turnos"] = c.turnos;
  j["ajuste"] = c.ajuste;
}

void from_json(const plataforma::json::Json& j, CharlaGuardada& c) {
  if (!j.is_object()) plataforma::json::fallarTipo("charla", "un objeto");
  const auto& turnos = plataforma::json::requerido<plataforma::json::Json>(j, "turnos");
  if (!turnos.is_array()) plataforma::json::fallarTipo("turnos", "una lista");
  c.turnos = turnos.get<std::vector<TurnoDePodcast>>();
  c.ajuste = plataforma::json::requerido<AjusteDeCharla>(j, "ajuste");
}

}  // namespace sirel

std::size_t std::hash<sirel::LargoDeRespuesta>::operator()(sirel::LargoDeRespuesta largo) const noexcept {
  return std::hash<std::string_view>{}(sirel::valorCrudo(largo));
}

std::size_t std::hash<sirel::AjusteDeCharla>::operator()(const sirel::AjusteDeCharla& a) const noexcept {
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, a.largo);
  plataforma::base::mezclarHash(h, a.propias);
  return h;
}

std::size_t std::hash<sirel::CharlaGuardada>::operator()(const sirel::CharlaGuardada& c) const noexcept {
  // Ids and speakers stay out: equality ignores ids, and a hash may ignore what equality reads.
  std::size_t h = 0;
  plataforma::base::mezclarHash(h, c.turnos.size());
  for (const auto& turno : c.turnos) plataforma::base::mezclarHash(h, turno.texto);
  plataforma::base::mezclarHash(h, c.ajuste.largo);
  plataforma::base::mezclarHash(h, c.ajuste.propias);
  return h;
}
