#include "SirelNucleo/Practicar/PerfilDePractica.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Funciones/Madrid.h"

namespace sirel {
namespace {

namespace textos = plataforma::texto;

constexpr std::array<std::string_view, 6> kCrudosDeNivel{"a1", "a2", "b1", "b2", "c1", "c2"};
constexpr std::array<const char*, 6> kNombresDeNivel{"A1 · Empiezo",  "A2 · Lo básico", "B1 · Me defiendo",
                                                     "B2 · Hablo con soltura", "C1 · Avanzado", "C2 · Casi nativo"};
constexpr std::array<std::string_view, 4> kCrudosDeFranja{"hasta9", "de10a13", "de14a17", "adulto"};
constexpr std::array<const char*, 4> kNombresDeFranja{"Hasta 9 años", "De 10 a 13 años", "De 14 a 17 años",
                                                      "18 años o más"};

constexpr double kSegundosDelDia = 86'400;
constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinimo = std::numeric_limits<std::int64_t>::min();

std::int64_t sumaAcotada(std::int64_t a, std::int64_t b) {
  std::int64_t suma = 0;
  if (__builtin_add_overflow(a, b, &suma)) return b > 0 ? kMaximo : kMinimo;
  return suma;
}

std::int64_t restaAcotada(std::int64_t a, std::int64_t b) {
  std::int64_t resta = 0;
  if (__builtin_sub_overflow(a, b, &resta)) return b < 0 ? kMaximo : kMinimo;
  return resta;
}

// The minutes begun in `segundos`: 0 for nothing, a negative span or NaN; the largest count
// for a span too long to count.
std::int64_t minutosEmpezados(double segundos) {
  if (!(segundos > 0)) return 0;
  const double minutos = std::ceil(segundos / 60);
  if (minutos >= static_cast<double>(kMaximo)) return kMaximo;
  return static_cast<std::int64_t>(minutos);
}

template <typename Enum, std::size_t N>
std::optional<Enum> desdeCrudo(const std::array<std::string_view, N>& crudos, std::string_view crudo) {
  for (std::size_t i = 0; i < N; ++i)
    if (crudos[i] == crudo) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view valorCrudo(NivelMCER nivel) { return kCrudosDeNivel[static_cast<std::size_t>(nivel)]; }

std::optional<NivelMCER> nivelMCER(std::string_view crudo) { return desdeCrudo<NivelMCER>(kCrudosDeNivel, crudo); }

std::string nombre(NivelMCER nivel) {
  return textos::traducir(textos::kDominioNucleo, kNombresDeNivel[static_cast<std::size_t>(nivel)]);
}

void to_json(plataforma::json::Json& j, NivelMCER nivel) { j = std::string(valorCrudo(nivel)); }

void from_json(const plataforma::json::Json& j, NivelMCER& nivel) {
  const auto leido = nivelMCER(plataforma::json::comoValor<std::string>(j, "nivel"));
  if (!leido) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"nivel\" desconocido");
  nivel = *leido;
}

std::string_view valorCrudo(FranjaDeEdad franja) { return kCrudosDeFranja[static_cast<std::size_t>(franja)]; }

std::optional<FranjaDeEdad> franjaDeEdad(std::string_view crudo) {
  return desdeCrudo<FranjaDeEdad>(kCrudosDeFranja, crudo);
}

std::string nombre(FranjaDeEdad franja) {
  return textos::traducir(textos::kDominioNucleo, kNombresDeFranja[static_cast<std::size_t>(franja)]);
}

void to_json(plataforma::json::Json& j, FranjaDeEdad franja) { j = std::string(valorCrudo(franja)); }

void from_json(const plataforma::json::Json& j, FranjaDeEdad& franja) {
  const auto leida = franjaDeEdad(plataforma::json::comoValor<std::string>(j, "franja"));
  if (!leida) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"franja\" desconocida");
  franja = *leida;
}

std::string claveDelDia(plataforma::tiempo::Fecha fecha) {
  const plataforma::tiempo::ComponentesDeFecha dia =
      plataforma::tiempo::Calendario(zonaMadrid()).componentes(fecha).value_or(plataforma::tiempo::ComponentesDeFecha{});
  return std::to_string(dia.anio) + "-" + std::to_string(dia.mes) + "-" + std::to_string(dia.dia);
}

PerfilDePractica PerfilDePractica::restrictivo() {
  PerfilDePractica perfil;
  perfil.franja = FranjaDeEdad::hasta9;
  perfil.elegido = true;
  return perfil;
}

void PerfilDePractica::sumar(std::int64_t minutos, plataforma::tiempo::Fecha ahora) {
  std::int64_t& deHoy = minutosPorDia[claveDelDia(ahora)];
  deHoy = sumaAcotada(deHoy, std::max<std::int64_t>(minutos, 0));

  std::array<std::string, 7> semana;
  for (std::size_t atras = 0; atras < semana.size(); ++atras)
    semana[atras] = claveDelDia(ahora.mas(-static_cast<double>(atras) * kSegundosDelDia));
  std::erase_if(minutosPorDia, [&](const auto& entrada) {
    return std::find(semana.begin(), semana.end(), entrada.first) == semana.end();
  });
}

std::int64_t PerfilDePractica::minutosHoy(plataforma::tiempo::Fecha ahora) const {
  const auto it = minutosPorDia.find(claveDelDia(ahora));
  return it == minutosPorDia.end() ? 0 : it->second;
}

std::int64_t PerfilDePractica::apuntar(plataforma::tiempo::Fecha desde, std::int64_t apuntados, plataforma::tiempo::Fecha ahora) {
  const std::int64_t total = minutosEmpezados(ahora.desde2001 - desde.desde2001);
  if (total > apuntados) sumar(restaAcotada(total, apuntados), ahora);
  return std::max(total, apuntados);
}

void to_json(plataforma::json::Json& j, const PerfilDePractica& p) {
  j = plataforma::json::Json::object();
  j["idioma"] = p.idioma;
  j["nivel"] = p.nivel;
  j["franja"] = p.franja;
  j["elegido"] = p.elegido;
  j["adultoPermiteIAExterna"] = p.adultoPermiteIAExterna;
  plataforma::json::Json minutos = plataforma::json::Json::object();
  for (const auto& [dia, cuantos] : p.minutosPorDia) minutos[dia] = cuantos;
  j["minutosPorDia"] = std::move(minutos);
}

void from_json(const plataforma::json::Json& j, PerfilDePractica& p) {
  if (!j.is_object()) plataforma::json::fallarTipo("perfil", "un objeto");
  p.idioma = plataforma::json::requerido<Idioma>(j, "idioma");
  p.nivel = plataforma::json::requerido<NivelMCER>(j, "nivel");
  p.franja = plataforma::json::requerido<FranjaDeEdad>(j, "franja");
  p.elegido = plataforma::json::requerido<bool>(j, "elegido");
  p.adultoPermiteIAExterna = plataforma::json::requerido<bool>(j, "adultoPermiteIAExterna");
  const auto& minutos = plataforma::json::requerido<plataforma::json::Json>(j, "minutosPorDia");
  if (!minutos.is_object()) plataforma::json::fallarTipo("minutosPorDia", "un objeto");
  p.minutosPorDia.clear();
  for (const auto& [dia, cuantos] : minutos.items())
    p.minutosPorDia[dia] = plataforma::json::comoValor<std::int64_t>(cuantos, "minutosPorDia");
}

}  // namespace sirel
