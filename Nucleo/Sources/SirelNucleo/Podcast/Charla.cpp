/*
 * Carries a talk's settings to and from JSON and hashes the saved values. The answer length is
 * written in two forms: `largo`, which the settings hold, and the yes/no `largas` derived from it,
 * which reading consults only when `largo` is absent. The hashes take in only what equality
 * compares, so equal values hash alike.
 */
#include "SirelNucleo/Podcast/Charla.h"

#include "Plataforma/base/Hash.h"

namespace sirel {

AjusteDeCharla AjusteDeCharla::deLargas(bool largas, std::string propias) {
  return AjusteDeCharla(largas ? LargoDeRespuesta::larga : LargoDeRespuesta::corta, std::move(propias));
}

void AjusteDeCharla::ponerLargas(bool largas) { largo = largas ? LargoDeRespuesta::larga : LargoDeRespuesta::corta; }

void to_json(plataforma::json::Json& j, const AjusteDeCharla& a) {
  j = plataforma::json::Json::object();
  j["largo"] = a.largo;
  // Both `rapida` and `corta` are written here as false; only `largo` tells them apart.
  j["largas"] = a.largas();
  j["propias"] = a.propias;
}

void from_json(const plataforma::json::Json& j, AjusteDeCharla& a) {
  if (!j.is_object()) plataforma::json::fallarTipo("ajuste", "un objeto");
  a.propias = plataforma::json::opcional<std::string>(j, "propias").value_or("");
  if (auto largo = plataforma::json::opcional<LargoDeRespuesta>(j, "largo")) {
    a.largo = *largo;
  } else {
    // Reached when `largo` is absent or null: "largas" true becomes `larga`, and an object with
    // neither key becomes `corta`.
    a.ponerLargas(plataforma::json::opcional<bool>(j, "largas").value_or(false));
  }
}

TurnoDePodcast::TurnoDePodcast(Quien quien_, std::string texto_)
    : id(plataforma::base::Uuid::nuevo()), quien(quien_), texto(std::move(texto_)) {}

}  // namespace sirel

std::size_t std::hash<sirel::LargoDeRespuesta>::operator()(sirel::LargoDeRespuesta largo) const noexcept {
  return std::hash<std::string_view>{}(sirel::valorCrudo(largo));
}

// `largas` needs no place in the hash, because it follows from `largo`.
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
