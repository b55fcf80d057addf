// The choosing half of BuscarSitio: repeat keys, merging result lists, scoring and the clear
// match.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "SirelNucleo/Viaje/BuscarSitio.h"

namespace sirel {

namespace {

// Thousandths of a degree as a whole number. Past the 64-bit range (a position far outside the
// globe) the rounded double itself is written: casting it would be undefined.
std::string milesimas(double grados) {
  // One thousandth of a degree of latitude is about 111 m; 40.4168 becomes 40417.
  const double redondeado = std::round(grados * 1000.0);
  constexpr double kLimite = 9'223'372'036'854'775'808.0;  // 2^63
  // The upper bound is strict because 2^63 itself does not fit, while -2^63 does. A NaN fails both
  // comparisons and is also written as a double.
  if (redondeado >= -kLimite && redondeado < kLimite) return std::to_string(static_cast<std::int64_t>(redondeado));
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
  // error code needs no check.
  char texto[32];
  const auto fin = std::to_chars(texto, texto + sizeof texto, redondeado).ptr;
  return std::string(texto, fin);
}

// A kind without a row gives an empty span, and then each searched word must appear in the
// candidate's own text.
std::span<const std::string_view> palabrasDelTipo(TipoDeSitio tipo) {
  for (const BuscarSitio::FilaDeTipo& fila : BuscarSitio::tipos())
    if (fila.tipo == tipo) return fila.palabras;
  return {};
}

}  // namespace

// A name with the words "museo" and "prado" at 40.4138, -3.6921 gives "museo prado|40414,-3692".
// Without coordinates the key ends in "-", so such a candidate repeats only another without them.
std::string BuscarSitio::claveDeRepeticion(const Candidato& candidato) {
  std::string clave;
  for (const std::string& p : palabras(candidato.nombre)) {
    if (!clave.empty()) clave += ' ';
    clave += p;
  }
  clave += '|';
  if (!candidato.coordenadas) return clave + '-';
  return clave + milesimas(candidato.coordenadas->latitud) + ',' + milesimas(candidato.coordenadas->longitud);
}

std::vector<Candidato> BuscarSitio::sinRepetidos(const std::vector<Candidato>& candidatos) {
  std::vector<Candidato> quedan;
  std::unordered_set<std::string> vistas;
  // insert reports false for a key already seen, so the first of each group stays and the input
  // order is kept.
  for (const Candidato& c : candidatos)
    if (vistas.insert(claveDeRepeticion(c)).second) quedan.push_back(c);
  return quedan;
}

std::vector<Candidato> BuscarSitio::juntar(const std::vector<Candidato>& lugares,
                                           const std::vector<Candidato>& direcciones) {
  // Places go before addresses, so when both share a key the place is the one that survives.
  std::vector<Candidato> todos = lugares;
  todos.insert(todos.end(), direcciones.begin(), direcciones.end());
  return sinRepetidos(todos);
}

// Counts the searched words found in the name or address. A word that only describes the kind
// neither adds a point nor rules the candidate out, while any other absent word gives nothing at
// all. No searched words gives 0.
std::optional<std::int64_t> BuscarSitio::nota(const Candidato& de, const std::vector<std::string>& buscadas) {
  const std::vector<std::string> lista = palabras(de.nombre + " " + de.direccion.value_or(""));
  const std::unordered_set<std::string> suyas(lista.begin(), lista.end());
  const std::span<const std::string_view> delTipo = palabrasDelTipo(de.tipo());
  std::int64_t puntos = 0;
  for (const std::string& p : buscadas) {
    if (suyas.contains(p)) {
      ++puntos;
    } else if (std::find(delTipo.begin(), delTipo.end(), p) == delTipo.end()) {
      return std::nullopt;
    }
  }
  return puntos;
}

Eleccion BuscarSitio::elegir(std::string_view busqueda, const std::vector<Candidato>& candidatos) {
  Eleccion eleccion;
  eleccion.mostrar = sinRepetidos(candidatos);
  // Cut before scoring, so claro always indexes a shown candidate and one beyond the limit cannot
  // affect the choice.
  if (eleccion.mostrar.size() > maximoAEnsenar) eleccion.mostrar.resize(maximoAEnsenar);
  if (eleccion.mostrar.size() <= 1) {
    if (!eleccion.mostrar.empty()) eleccion.claro = 0;
    return eleccion;
  }

  std::vector<std::string> buscadas = palabras(busqueda);
  const std::span<const std::string_view> sinPeso = enlaces();
  // A linking word missing from a candidate would otherwise rule it out. If no words are left,
  // every candidate scores 0 and the tie means no clear match.
  std::erase_if(buscadas,
                [&](const std::string& p) { return std::find(sinPeso.begin(), sinPeso.end(), p) != sinPeso.end(); });

  std::optional<std::int64_t> mejor;
  std::size_t cuantos = 0, donde = 0;
  for (std::size_t i = 0; i < eleccion.mostrar.size(); ++i) {
    const std::optional<std::int64_t> n = nota(eleccion.mostrar[i], buscadas);
    if (!n) continue;
    // A better score restarts the count. Scores 1, 2, 2 end with cuantos at 2 and no clear match;
    // 1, 2, 1 end with 1 and donde at index 1.
    if (!mejor || *n > *mejor) {
      mejor = n;
      cuantos = 1;
      donde = i;
    } else if (*n == *mejor) {
      ++cuantos;
    }
  }
  // When every candidate was ruled out cuantos is still 0, so claro stays unset and the list is
  // shown without a preferred entry.
  if (cuantos == 1) eleccion.claro = donde;
  return eleccion;
}

}  // namespace sirel
