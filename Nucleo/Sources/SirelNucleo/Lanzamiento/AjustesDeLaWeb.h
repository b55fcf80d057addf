// The settings document the application fetches from its own server, and its reader. The core
// fetches and keeps nothing: the application downloads `direccion()`, hands the bytes to leer()
// and, when they read, keeps them; at start it reads its kept copy with guardados() and falls
// back to porDefecto() without one. Pure functions; callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/red/Url.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Lanzamiento/RotuloDelAltavoz.h"

namespace sirel {

enum class ErrorAjustes {
  versionDesconocida,  // a well-formed document of a format version other than 1
};
using FalloAjustes = plataforma::base::Fallo<ErrorAjustes>;

struct AjustesDeLaWeb {
  // The one format version this reader takes.
  static constexpr std::int64_t kVersion = 1;
  // Longer documents are refused before they are parsed: a real one is a few kilobytes.
  static constexpr std::size_t kLargoMaximo = std::size_t{1} << 20;

  std::int64_t version = kVersion;
  std::vector<RotuloDelAltavoz> rotulos;

  // "https://" + kServidorDeLaApp + "/api/app/ajustes.json". Built once; a host setting that
  // does not make that URL is a broken build and ends the program.
  static const plataforma::red::Url& direccion();

  // Version 1 and no banners. Built once.
  static const AjustesDeLaWeb& porDefecto();

  // The settings of a document: a JSON object with an integer "version" and, optionally, an
  // array "rotulos" (absent or null is no banners), other keys ignored. The banners are read
  // leniently (see ListaDeRotulos): bad ones are dropped one by one and never fail the document.
  // Throws plataforma::json::FalloJSON when the bytes are not a JSON object of that shape (including bytes
  // that are not UTF-8 and documents longer than kLargoMaximo, as ErrorJSON::malFormado), and
  // FalloAjustes(versionDesconocida) when such a document's version is not 1.
  static AjustesDeLaWeb leer(plataforma::base::VistaDeBytes bytes);

  // leer() of a copy kept from an earlier fetch; nothing when it would fail, whatever the reason.
  static std::optional<AjustesDeLaWeb> guardados(plataforma::base::VistaDeBytes bytes);

  friend bool operator==(const AjustesDeLaWeb&, const AjustesDeLaWeb&) = default;
};

// {"version", "rotulos"}, both always written, every banner with all its keys. Reading is the
// lenient reading of leer() without its version test.
void aJson(plataforma::json::Json& j, const AjustesDeLaWeb& a, const plataforma::json::Forma& forma);
void desdeJson(const plataforma::json::Json& j, AjustesDeLaWeb& a, const plataforma::json::Forma& forma);

}  // namespace sirel
