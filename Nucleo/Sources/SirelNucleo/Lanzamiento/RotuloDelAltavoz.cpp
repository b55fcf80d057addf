#include "SirelNucleo/Lanzamiento/RotuloDelAltavoz.h"

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Lanzamiento/ColorHex.h"
#include "SirelNucleo/Lanzamiento/PasosDeCalendario.h"

namespace sirel {
namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

constexpr std::int64_t kCadaMaximo = 999;
constexpr double kContrasteMinimo = 3.0;

// A control character (C0, DEL, C1) or U+2028/U+2029 in well-formed UTF-8. In such text every
// byte below 0x80 is a character of its own and a lead byte never follows another, so looking
// at the bytes finds exactly those scalars: C1 is C2 80-9F, the two separators E2 80 A8-A9.
bool tieneControles(std::string_view t) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9F) return true;
    if (c == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) return true;
  }
  return false;
}

PasoDeCalendario pasoDe(RotuloDelAltavoz::Unidad unidad) {
  switch (unidad) {
    case RotuloDelAltavoz::Unidad::minuto: return PasoDeCalendario::minuto;
    case RotuloDelAltavoz::Unidad::hora: return PasoDeCalendario::hora;
    case RotuloDelAltavoz::Unidad::dia: return PasoDeCalendario::dia;
    case RotuloDelAltavoz::Unidad::mes: break;
  }
  return PasoDeCalendario::mes;
}

bool toca(const RotuloDelAltavoz& rotulo, const std::unordered_map<std::string, Fecha>& vistos, Fecha ahora,
          const Calendario& calendario) {
  const auto visto = vistos.find(rotulo.id);
  if (visto == vistos.end() || visto->second > ahora) return true;
  const auto proxima = sumarAlCalendario(calendario, visto->second, pasoDe(rotulo.unidad), rotulo.cada);
  return !proxima || *proxima <= ahora;
}

}  // namespace

std::optional<RotuloDelAltavoz> RotuloDelAltavoz::limpio() const {
  namespace unicode = plataforma::texto;
  std::string recortado = unicode::recortarBlancos(texto);
  if (recortado.empty() || !unicode::esUtf8(recortado) || tieneControles(recortado)) return std::nullopt;
  // No text of `largo` bytes or fewer can hold more characters than that.
  if (recortado.size() > largo && unicode::contarCaracteres(recortado) > largo) return std::nullopt;
  if (cada < 1 || cada > kCadaMaximo) return std::nullopt;
  auto leido = ColorHex::desdeTexto(color);
  if (!leido || ColorHex::contraste(*leido, ColorHex::rejilla()) < kContrasteMinimo) return std::nullopt;
  return RotuloDelAltavoz{id, std::move(recortado), std::move(leido->texto), movimiento, cada, unidad};
}

std::optional<RotuloDelAltavoz> RotuloDelAltavoz::siguiente(const std::vector<RotuloDelAltavoz>& rotulos,
                                                            const std::unordered_map<std::string, Fecha>& vistos,
                                                            Fecha ahora, const Calendario& calendario) {
  for (const auto& rotulo : rotulos)
    if (toca(rotulo, vistos, ahora, calendario)) return rotulo;
  return std::nullopt;
}

void from_json(const plataforma::json::Json& j, ListaDeRotulos::Quizas& q) {
  try {
    q.r = plataforma::json::leer<RotuloDelAltavoz>(j);
  } catch (const plataforma::json::FalloJSON&) {
    q.r.reset();  // an element that is not a banner is skipped, never fails the list
  } catch (const nlohmann::json::exception&) {
    q.r.reset();  // the same, from the JSON library
  }
}

void from_json(const plataforma::json::Json& j, ListaDeRotulos& l) {
  if (!j.is_array()) plataforma::json::fallarTipo("rotulos", "una lista");
  l.lista.clear();
  for (const auto& elemento : j) {
    const auto quizas = elemento.get<ListaDeRotulos::Quizas>();
    if (!quizas.r) continue;
    if (auto limpio = quizas.r->limpio()) l.lista.push_back(std::move(*limpio));
  }
}

}  // namespace sirel
