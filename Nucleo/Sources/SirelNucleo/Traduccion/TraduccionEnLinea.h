// Online translation through the public MyMemory service: the text is cut into pieces the
// service takes, one GET is sent per piece, strictly one after another, and the translated
// pieces are joined. The request builder, the cutting rule and the reply reader are pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/red/Peticion.h"
#include "Plataforma/red/RedHTTP.h"
#include "Plataforma/red/Url.h"
#include "SirelNucleo/Idiomas/Idioma.h"

namespace sirel {

// Why a reply is not a usable translation. Thrown as FalloTraduccion; `servicioCaido` carries
// the HTTP status (200 for an unreadable success reply, 0 for what is no HTTP reply) as the
// failure's `estado`.
enum class ErrorTraduccionEnLinea {
  servicioCaido,  // the service did not answer usefully
  limiteDelDia,   // the day's allowance is used up
  noTraduce,      // the service refused this language pair or text
};
using FalloTraduccion = plataforma::base::Fallo<ErrorTraduccionEnLinea>;

// The failure of `caso`; `estado` only for `servicioCaido`.
FalloTraduccion falloTraduccion(ErrorTraduccionEnLinea caso, std::int64_t estado = 0);
// Same case and same payload.
bool operator==(const FalloTraduccion& a, const FalloTraduccion& b);
// The user's sentence for the failure, from the core's text table for the current locale.
std::string mensaje(const FalloTraduccion& fallo);

struct TraduccionEnLinea {
  // The service's endpoint: "https://api.mymemory.translated.net/get".
  static const plataforma::red::Url& direccion();
  // The most user-perceived characters one request carries.
  static constexpr std::size_t maximo = 480;

  // The service's name of the language: the whole code for Chinese and Portuguese ("zh-CN",
  // "pt-BR"), the language part alone for the others ("en").
  static std::string codigo(const Idioma& idioma);

  // GET `base`?q=<texto>&langpair=<de>|<a>, every byte of both values outside the unreserved
  // characters percent-encoded ("|", "&", "=", "+", "#", "%" and spaces included), so the text
  // can neither add nor cut fields; 20 s time-out, no headers, no body.
  static plataforma::red::Peticion peticion(std::string_view texto, const Idioma& de, const Idioma& a,
                                            const plataforma::red::Url& base = direccion());

  // The trimmed text in pieces of at most `maximo` characters, none empty, in order: each cut
  // falls after the window's last ".", "!", "?", ";", line feed or "。", else at its last space,
  // else after `maximo` characters; white space at the cut is dropped. One pass over the text.
  static std::vector<std::string> trozos(std::string_view texto);

  // The translation in a reply, with "&#39;", "&quot;", "&lt;", "&gt;" and "&amp;" decoded once,
  // in that order. Throws FalloTraduccion: servicioCaido(estado) for a status other than 200,
  // servicioCaido(200) for a body without a "responseData" object holding a "translatedText"
  // text, limiteDelDia when "quotaFinished" is true or the service's status is 429, noTraduce
  // for any other service status than 200 (an absent or unreadable one included).
  static std::string leer(std::int64_t estado, plataforma::base::VistaDeBytes datos);

  // Translates `texto` piece by piece over `sesion`, each request sent only after the previous
  // reply was read, and bounded by the request's 20 s; joins the pieces with a space; the empty
  // text, with no request, when there is nothing to translate. The first failure ends it: the
  // client's own (FalloDeRed, ...) passes unchanged, except that what is no HTTP reply counts as
  // status 0 (servicioCaido(0)); a reply that is no translation throws as `leer`; nothing
  // partial is returned and no further piece is sent.
  static std::string traducir(std::string_view texto, const Idioma& de, const Idioma& a,
                              plataforma::red::RedHTTP& sesion, const plataforma::red::Url& base = direccion());
};

}  // namespace sirel
