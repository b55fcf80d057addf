// Madrid wall-clock times turned into instants, and the calendar days between two of them,
// by Python's zoneinfo on its own: the oracle of the day counts of documents and vaccinations.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "soporte/Soporte.h"

namespace pruebas::viaje {

struct DiasEntre {
  plataforma::tiempo::Fecha desde;
  plataforma::tiempo::Fecha hasta;
  long dias;  // from the calendar date of `desde` to that of `hasta`, in Madrid
};

// Each pair is two "YYYY-MM-DD HH:MM" Madrid wall-clock times. Nothing without python3.
inline std::optional<std::vector<DiasEntre>> diasDeMadrid(const std::vector<std::pair<std::string, std::string>>& pares) {
  constexpr const char* kPrograma = R"(import sys, json, datetime
from zoneinfo import ZoneInfo
madrid = ZoneInfo('Europe/Madrid')
def instante(t):
    return datetime.datetime.strptime(t, '%Y-%m-%d %H:%M').replace(tzinfo=madrid)
salida = []
for a, c in json.load(open(sys.argv[1])):
    ia, ic = instante(a), instante(c)
    salida.append([ia.timestamp(), ic.timestamp(), (ic.date() - ia.date()).days])
print(json.dumps(salida))
)";
  plataforma::json::Json entrada = plataforma::json::Json::array();
  for (const auto& [a, b] : pares) entrada.push_back({a, b});
  const auto salida = conPython(kPrograma, entrada.dump());
  if (!salida) return std::nullopt;
  std::vector<DiasEntre> r;
  for (const auto& fila : plataforma::json::Json::parse(*salida))
    r.push_back({plataforma::tiempo::Fecha::desdeUnix(fila[0].get<double>()),
                 plataforma::tiempo::Fecha::desdeUnix(fila[1].get<double>()), fila[2].get<long>()});
  return r;
}

}  // namespace pruebas::viaje
