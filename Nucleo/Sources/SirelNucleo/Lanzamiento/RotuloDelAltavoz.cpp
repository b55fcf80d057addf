#include "SirelNucleo/Lanzamiento/RotuloDelAltavoz.h"

#include <array>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Lanzamiento/ColorHex.h"
#include "SirelNucleo/Lanzamiento/PasosDeCalendario.h"

namespace sirel {
namespace {

using plataforma::tiempo::Calendario;
using plataforma::tiempo::Fecha;

constexpr std::array<std::string_view, 2> kMovimientos{"lado", "caer"};
constexpr std::array<std::string_view, 4> kUnidades{"minuto", "hora", "dia", "mes"};
constexpr std::int64_t kCadaMaximo = 999;
constexpr double kContrasteMinimo = 3.0;

template <typename Caso, std::size_t N>
Caso casoDe(const plataforma::json::Json& j, const std::array<std::string_view, N>& crudos, const char* clave) {
  const auto texto = plataforma::json::comoValor<std::string>(j, clave);
  for (std::size_t i = 0; i < N; ++i)
    if (crudos[i] == texto) return static_cast<Caso>(i);
  throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido,
                                    std::string("\"") + clave + "\" desconocido");
}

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

std::string_view valorCrudo(RotuloDelAltavoz::Movimiento movimiento) {
  return kMovimientos[static_cast<std::size_t>(movimiento)];
}

std::string_view valorCrudo(RotuloDelAltavoz::Unidad unidad) { return kUnidades[static_cast<std::size_t>(unidad)]; }

void to_json(plataforma::json::Json& j, RotuloDelAltavoz::Movimiento movimiento) {
  j = std::string(valorCrudo(movimiento));
}

void from_json(const plataforma::json::Json& j, RotuloDelAltavoz::Movimiento& movimiento) {
  movimiento = casoDe<RotuloDelAltavoz::Movimiento>(j, kMovimientos, "movimiento");
}

void to_json(plataforma::json::Json& j, RotuloDelAltavoz::Unidad unidad) { j = std::string(valorCrudo(unidad)); }

void from_json(const plataforma::json::Json& j, RotuloDelAltavoz::Unidad& unidad) {
  unidad = casoDe<RotuloDelAltavoz::Unidad>(j, kUnidades, "unidad");
}

void to_json(plataforma::json::Json& j, const RotuloDelAltavoz& r) {
  j = plataforma::json::Json::object();
  j["id"] = r.id;
  j["texto"] = r.texto;
  j["color"] = r.color;
  j["movimiento"] = r.movimiento;
  j["cada"] = r.cada;
  j["unidad"] = r.unidad;
}

void from_json(const plataforma::json::Json& j, RotuloDelAltavoz& r) {
  if (!j.is_object()) plataforma::json::fallarTipo("rotulo", "un objeto");
  r.id = plataforma::json::requerido<std::string>(j, "id");
  r.texto = plataforma::json::requerido<std::string>(j, "texto");
  r.color = plataforma::json::requerido<std::string>(j, "color");
  r.movimiento = plataforma::json::requerido<RotuloDelAltavoz::Movimiento>(j, "movimiento");
  r.cada = plataforma::json::requerido<std::int64_t>(j, "cada");
  r.unidad = plataforma::json::requerido<RotuloDelAltavoz::Unidad>(j, "unidad");
}

void from_json(const plataforma::json::Json& j, ListaDeRotulos::Quizas& q) {
  try {
    q.r = j.get<RotuloDelAltavoz>();
  } catch (const plataforma::json::FalloJSON&) {
    q.r.reset();
  } catch (const nlohmann::json::exception&) {
    q.r.reset();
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
