/*
 * Counts practice minutes per Madrid day and translates the names of levels and age bands. A
 * session reports through apuntar, which turns its elapsed seconds into begun minutes and hands
 * only the part not yet recorded to sumar; sumar adds that to the day's entry and drops old days.
 * Writing, pruning and reading share the keys built by claveDelDia, so a change in their spelling
 * would orphan stored entries.
 */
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

// Indexed by the enum's value: the order must follow NivelMCER, one name per level.
constexpr std::array<const char*, 6> kNombresDeNivel{"A1 · Empiezo",  "A2 · Lo básico", "B1 · Me defiendo",
                                                     "B2 · Hablo con soltura", "C1 · Avanzado", "C2 · Casi nativo"};
constexpr std::array<const char*, 4> kNombresDeFranja{"Hasta 9 años", "De 10 a 13 años", "De 14 a 17 años",
                                                      "18 años o más"};

constexpr double kSegundosDelDia = 86'400;
constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinimo = std::numeric_limits<std::int64_t>::min();

std::int64_t sumaAcotada(std::int64_t a, std::int64_t b) {
  std::int64_t suma = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which end
  // was passed.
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
  // Negated so that NaN, which fails every comparison, also gives 0.
  if (!(segundos > 0)) return 0;
  const double minutos = std::ceil(segundos / 60);
  // As a double kMaximo rounds up to 2^63, so equality must stop here too: casting that value
  // would be undefined.
  if (minutos >= static_cast<double>(kMaximo)) return kMaximo;
  return static_cast<std::int64_t>(minutos);
}

}  // namespace

std::string nombre(NivelMCER nivel) {
  return textos::traducir(textos::kDominioNucleo, kNombresDeNivel[static_cast<std::size_t>(nivel)]);
}

std::string nombre(FranjaDeEdad franja) {
  return textos::traducir(textos::kDominioNucleo, kNombresDeFranja[static_cast<std::size_t>(franja)]);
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
  // Unpadded keys do not sort as dates ("2026-3-10" comes before "2026-3-7"), so entries are
  // matched against the seven names; days later than today go too.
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
  // With 150 seconds elapsed and 2 minutes recorded, total is 3, 1 is added and 3 returned. The
  // caller passes that result as the next `apuntados`, or minutes would count twice.
  if (total > apuntados) sumar(restaAcotada(total, apuntados), ahora);
  return std::max(total, apuntados);
}

}  // namespace sirel
