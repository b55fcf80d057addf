/*
 * Holds two constant tables, the phrases by theme and the main language tag of each country, plus
 * the lookup that joins the second to the supported languages. Both tables are function-local
 * statics, built on the first call and then handed out by reference, so callers share one copy. A
 * country passes through two steps, code to tag and tag to Idioma, and a miss in either gives
 * nothing.
 */
#include "SirelNucleo/Viaje/FrasesDeViaje.h"

#include <algorithm>

#include "Plataforma/base/Hash.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

std::string_view nombre(TemaDeFrase tema) {
  switch (tema) {
    case TemaDeFrase::urgencias: return "Urgencias";
    case TemaDeFrase::saludo: return "Saludar y entenderse";
    case TemaDeFrase::comer: return "Comer";
    case TemaDeFrase::moverse: return "Moverse";
    case TemaDeFrase::alojamiento: return "Alojamiento";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast; it yields an
  // empty label.
  return {};
}

const std::vector<FraseDeViaje>& FrasesDeViaje::todas() {
  using enum TemaDeFrase;
  // Each text must stay unique, because id() returns the text itself.
  static const std::vector<FraseDeViaje> frases = {
      {urgencias, "Necesito un médico."},
      {urgencias, "Llame a una ambulancia, por favor."},
      {urgencias, "Me han robado."},
      {urgencias, "¿Dónde está la comisaría más cercana?"},
      {urgencias, "Soy alérgico a la penicilina."},
      {urgencias, "¿Dónde está la farmacia más cercana?"},
      {saludo, "Hola, buenos días."},
      {saludo, "Gracias."},
      {saludo, "No hablo su idioma. ¿Habla español o inglés?"},
      {saludo, "¿Puede repetirlo más despacio, por favor?"},
      {comer, "Una mesa para dos, por favor."},
      {comer, "La cuenta, por favor."},
      {comer, "¿Este plato lleva frutos secos?"},
      {comer, "Agua sin gas, por favor."},
      {moverse, "¿Cómo llego a esta dirección?"},
      {moverse, "¿Cuánto cuesta el billete?"},
      {moverse, "Lléveme a esta dirección, por favor."},
      {alojamiento, "Tengo una reserva a mi nombre."},
      {alojamiento, "¿A qué hora hay que dejar la habitación?"},
      {alojamiento, "¿Cuál es la clave del wifi?"},
  };
  return frases;
}

const std::map<std::string, std::string, std::less<>>& FrasesDeViaje::idiomaPrincipal() {
  // Keys must be upper case, since lookups upper-case the code before searching.
  static const std::map<std::string, std::string, std::less<>> mapa = {
      {"ES", "es-ES"}, {"FR", "fr-FR"}, {"PT", "pt-PT"}, {"IT", "it-IT"}, {"GB", "en-US"}, {"DE", "de-DE"},
      {"MA", "ar-SA"}, {"US", "en-US"}, {"NL", "nl-NL"}, {"BE", "fr-FR"}, {"CH", "de-DE"}, {"IE", "en-US"},
      {"AT", "de-DE"}, {"PL", "pl-PL"}, {"MX", "es-ES"}, {"TR", "tr-TR"}, {"AR", "es-ES"}, {"CU", "es-ES"},
      {"DO", "es-ES"}, {"CO", "es-ES"}, {"PE", "es-ES"}, {"BR", "pt-BR"}, {"EG", "ar-SA"}, {"JP", "ja-JP"},
      {"TH", "th-TH"}, {"CN", "zh-CN"}, {"LU", "fr-FR"}, {"CA", "en-US"}, {"TN", "ar-SA"}, {"MT", "en-US"},
  };
  return mapa;
}

std::optional<Idioma> FrasesDeViaje::idioma(std::string_view pais) {
  const auto& mapa = idiomaPrincipal();
  // "ma" becomes "MA", which finds "ar-SA"; that tag is then sought among the supported languages.
  const auto entrada = mapa.find(plataforma::texto::mayusculas(pais));
  if (entrada == mapa.end()) return std::nullopt;
  const std::vector<Idioma>& todos = Idiomas::todos();
  // Tags are compared exactly, so one spelled differently from its Idioma's codigo would give
  // nothing.
  const auto idioma = std::find_if(todos.begin(), todos.end(), [&](const Idioma& i) { return i.codigo == entrada->second; });
  if (idioma == todos.end()) return std::nullopt;
  return *idioma;
}

}  // namespace sirel

std::size_t std::hash<sirel::FraseDeViaje>::operator()(const sirel::FraseDeViaje& frase) const noexcept {
  std::size_t h = 0;
  // Mixes the same two fields that equality compares, so equal phrases hash alike.
  plataforma::base::mezclarHash(h, sirel::valorCrudo(frase.tema));
  plataforma::base::mezclarHash(h, frase.texto);
  return h;
}
