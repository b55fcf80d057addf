/*
 * Builds a search index over the country rows when a table is constructed and answers queries from
 * it without changing it again. The constructor prepares the currency names first, then each row's
 * forms, then one sorted list of views that start at the word beginnings of those forms. A search
 * normalises its text, takes a contiguous range of that list as candidate rows, and leaves the
 * decision and the score to the static puntos. The list filters by bytes only, while the
 * whole-character rule is applied in scoring. Lookups by currency code upper-case their argument
 * first, so they accept either letter case.
 */
#include "SirelNucleo/Viaje/DineroDePaises.h"

#include <algorithm>
#include <utility>

#include "Plataforma/texto/FormaDeComparacion.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Pais.h"
#include "SirelNucleo/Viaje/Recursos.h"

namespace sirel {

namespace texto = plataforma::texto;

namespace {

// `nombre` begins with `prefijo` character by character: the bytes match and the cut falls
// between two user-perceived characters of `nombre`.
bool empiezaPor(std::string_view nombre, std::string_view prefijo) {
  if (prefijo.size() > nombre.size() || nombre.compare(0, prefijo.size(), prefijo) != 0) return false;
  // An empty prefix matches here, which also keeps size() - 1 below from wrapping around; equal
  // lengths mean equal strings, with no byte after the cut to inspect.
  if (prefijo.empty() || prefijo.size() == nombre.size()) return true;
  const auto antes = static_cast<unsigned char>(nombre[prefijo.size() - 1]);
  const auto despues = static_cast<unsigned char>(nombre[prefijo.size()]);
  if (antes < 0x80 && despues < 0x80) return true;  // no ASCII letter or digit joins a neighbour
  // The character that covers the first byte after the cut must also start at the cut. With "e"
  // followed by a combining accent, that character starts at 0 and not at 1, so "e" alone is no
  // prefix of it.
  return texto::caracterAntesDe(nombre, prefijo.size() + 1).inicio == prefijo.size();
}

// Some word of `forma` (split at its single spaces) begins with `prefijo`.
bool algunaPalabraEmpiezaPor(std::string_view forma, std::string_view prefijo) {
  std::size_t inicio = 0;
  // The comparison includes the end, so an empty form still gets one pass with an empty word.
  // After the last word fin is size(), inicio becomes size() + 1 and the loop stops.
  while (inicio <= forma.size()) {
    std::size_t fin = forma.find(' ', inicio);
    if (fin == std::string_view::npos) fin = forma.size();
    if (empiezaPor(forma.substr(inicio, fin - inicio), prefijo)) return true;
    inicio = fin + 1;
  }
  return false;
}

// Touches the bytes A to Z only and leaves all others as they are, so the result does not depend
// on a locale.
std::string minusculasAscii(std::string_view codigo) {
  std::string r(codigo);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace

std::string PaisConDinero::nombreVisible() const { return nombreVisible(texto::localeActual()); }

std::string PaisConDinero::nombreVisible(std::string_view locale) const {
  return Pais::nombreAMostrar(codigo, nombre, locale);
}

TablaDeDinero::Fichero TablaDeDinero::decodificar(std::string_view bytes) {
  return plataforma::json::decodificar<Fichero>(bytes);
}

// The normalised currency names must be complete before the first call to formas, which reads
// them; otherwise currencies would fall back to their codes. Keys stay as the document writes them
// while lookups upper-case the code, so a currency's name is found only under an upper-case key.
TablaDeDinero::TablaDeDinero(Fichero fichero) : fichero_(std::move(fichero)) {
  for (const auto& [codigo, nombre] : fichero_.nombresDeMoneda)
    nombresNormales_.emplace(codigo, texto::formaDeComparacion(nombre));
  formas_.reserve(fichero_.paises.size());
  for (const PaisConDinero& p : fichero_.paises) formas_.push_back(formas(p));
  // Adds the rest of the form from each word start, not the single word. "reino unido" gives
  // "reino unido" and "unido", so both "reino un" and "uni" find an entry that begins with them.
  const auto anadirComienzos = [this](std::string_view forma, std::size_t fila) {
    std::size_t i = 0;
    while (i < forma.size()) {
      comienzos_.emplace_back(forma.substr(i), fila);
      const std::size_t espacio = forma.find(' ', i);
      if (espacio == std::string_view::npos) break;
      i = espacio + 1;
    }
  };
  for (std::size_t fila = 0; fila < formas_.size(); ++fila) {
    for (const std::string& n : formas_[fila].nombres) anadirComienzos(n, fila);
    for (const auto& [codigo, nombre] : formas_[fila].monedas) {
      // The code goes in whole, although scoring wants it equal to the query. "us" therefore
      // reaches the rows that hold "usd", and puntos then turns them down unless another form
      // matches.
      comienzos_.emplace_back(codigo, fila);
      anadirComienzos(nombre, fila);
    }
  }
  // Sorting by bytes puts all entries that share a beginning next to each other, which the binary
  // search in buscar relies on.
  std::sort(comienzos_.begin(), comienzos_.end());
}

TablaDeDinero::Formas TablaDeDinero::formas(const PaisConDinero& pais) const {
  Formas f;
  f.nombres.reserve(1 + pais.otrosNombres.size());
  // The main name always goes first, so nombres is never empty and front() is the key that breaks
  // ties in buscar.
  f.nombres.push_back(texto::formaDeComparacion(pais.nombre));
  for (const std::string& otro : pais.otrosNombres) f.nombres.push_back(texto::formaDeComparacion(otro));
  f.monedas.reserve(pais.monedas.size());
  for (const std::string& moneda : pais.monedas) {
    std::string codigo = minusculasAscii(moneda);
    const auto it = nombresNormales_.find(texto::mayusculas(moneda));
    // A currency without a name is matched by its code in both tests.
    std::string nombre = it == nombresNormales_.end() ? codigo : it->second;
    f.monedas.emplace_back(std::move(codigo), std::move(nombre));
  }
  return f;
}

std::string TablaDeDinero::nombre(std::string_view moneda) const {
  std::string codigo = texto::mayusculas(moneda);
  const auto it = fichero_.nombresDeMoneda.find(codigo);
  return it == fichero_.nombresDeMoneda.end() ? codigo : it->second;
}

std::optional<std::string> TablaDeDinero::bandera(std::string_view moneda) const {
  const auto it = fichero_.banderaDeMoneda.find(texto::mayusculas(moneda));
  if (it == fichero_.banderaDeMoneda.end()) return std::nullopt;
  return it->second;
}

std::string TablaDeDinero::etiqueta(std::string_view moneda) const {
  std::string codigo = texto::mayusculas(moneda);
  // Looks the name up here instead of calling nombre, whose fallback to the code would hide that
  // the name is missing and repeat the code on both sides of the dot.
  const auto it = fichero_.nombresDeMoneda.find(codigo);
  if (it == fichero_.nombresDeMoneda.end()) return codigo;
  return codigo + " \u00B7 " + texto::primeraEnMayuscula(it->second);
}

// Recognises a row by its address, not its value: an equal copy, such as one returned by buscar,
// gives null and has its forms made anew by the caller.
const TablaDeDinero::Formas* TablaDeDinero::formasDe(const PaisConDinero& pais) const {
  const std::vector<PaisConDinero>& filas = fichero_.paises;
  if (filas.empty()) return nullptr;
  // A row of this table (the usual caller hands back what paises() gave) takes the forms made
  // at load; any other row has its names normalised now.
  const auto* p = &pais;
  // std::less orders pointers into unrelated objects consistently, which the built-in < does not
  // promise; a row from elsewhere is a normal argument here.
  if (std::less<const PaisConDinero*>{}(p, filas.data()) || !std::less<const PaisConDinero*>{}(p, filas.data() + filas.size()))
    return nullptr;
  // The offset is valid in formas_ because the constructor adds one entry per row in the same
  // order.
  return &formas_[static_cast<std::size_t>(p - filas.data())];
}

std::optional<std::int64_t> TablaDeDinero::puntos(const PaisConDinero& pais, std::string_view consulta) const {
  const bool masDeDos = texto::contarCaracteres(consulta) > 2;
  if (const Formas* f = formasDe(pais)) return puntos(*f, consulta, masDeDos);
  return puntos(formas(pais), consulta, masDeDos);
}

// Each level is tried on all the names before the next one, so a strong match in a later name
// beats a weak one in an earlier name. With the names "estados unidos" and "unidos", the query
// "unidos" scores 0 and not 2.
std::optional<std::int64_t> TablaDeDinero::puntos(const Formas& formas, std::string_view consulta, bool masDeDos) {
  const auto& nombres = formas.nombres;
  if (std::any_of(nombres.begin(), nombres.end(), [&](const std::string& n) { return n == consulta; })) return 0;
  if (std::any_of(nombres.begin(), nombres.end(), [&](const std::string& n) { return empiezaPor(n, consulta); }))
    return 1;
  if (std::any_of(nombres.begin(), nombres.end(),
                  [&](const std::string& n) { return algunaPalabraEmpiezaPor(n, consulta); }))
    return 2;
  for (const auto& [codigo, nombre] : formas.monedas) {
    // The first currency that matches settles the result. Query length is the same for the whole
    // row, so going on after a short query could not change the answer: for a currency named
    // "euro", "eu" gives nothing and "eur" gives 3.
    if (codigo == consulta || algunaPalabraEmpiezaPor(nombre, consulta)) {
      if (masDeDos) return 3;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::vector<PaisConDinero> TablaDeDinero::buscar(std::string_view texto) const {
  const std::string consulta = texto::formaDeComparacion(texto);
  // Every entry begins with an empty string, so without this return an empty query would match the
  // whole table.
  if (consulta.empty()) return {};
  struct Hallado {
    std::int64_t puntos;
    std::size_t fila;
  };
  // Only the rows with a form that begins with the query's bytes can score; they are scored in
  // table order, as a scan of every row would.
  std::vector<std::size_t> candidatas;
  // Row 0 is the lowest second member, so the search lands on the first entry not below the query,
  // even among entries with equal text. The walk ends at the first entry that no longer begins
  // with it.
  for (auto it = std::lower_bound(comienzos_.begin(), comienzos_.end(), std::pair<std::string_view, std::size_t>(consulta, 0));
       it != comienzos_.end() && it->first.starts_with(consulta); ++it)
    candidatas.push_back(it->second);
  // A row can appear several times, once for each matching word or currency. Sorting groups the
  // repeats for unique and restores table order, which the stable sort below keeps for full ties.
  std::sort(candidatas.begin(), candidatas.end());
  candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());
  std::vector<Hallado> hallados;
  const std::vector<PaisConDinero>& filas = fichero_.paises;
  const bool masDeDos = !candidatas.empty() && texto::contarCaracteres(consulta) > 2;
  for (const std::size_t i : candidatas)
    if (const auto p = puntos(formas_[i], consulta, masDeDos)) hallados.push_back({*p, i});
  std::stable_sort(hallados.begin(), hallados.end(), [&](const Hallado& a, const Hallado& b) {
    if (a.puntos != b.puntos) return a.puntos < b.puntos;
    // UTF-8 byte order is code point order.
    return formas_[a.fila].nombres.front() < formas_[b.fila].nombres.front();
  });
  std::vector<PaisConDinero> r;
  // The cut to 10 comes after sorting, so the rows dropped are the worst ones and only the
  // returned rows are copied.
  const std::size_t cuantos = std::min<std::size_t>(hallados.size(), 10);
  r.reserve(cuantos);
  for (std::size_t i = 0; i < cuantos; ++i) r.push_back(filas[hallados[i].fila]);
  return r;
}

const TablaDeDinero& DineroDePaises::tabla() {
  static const TablaDeDinero t(
      recursos::cargar("dinero", TablaDeDinero::decodificar, "Falta o está mal Viaje/Recursos/dinero.json"));
  return t;
}

std::string DineroDePaises::normalizar(std::string_view texto) { return texto::formaDeComparacion(texto); }

std::string DineroDePaises::banderaDePais(std::string_view pais) {
  std::string l = texto::minusculas(pais);
  if (l == "ea") return "es";
  if (l == "ac" || l == "ta") return "sh";
  return l;
}

std::vector<PaisConDinero> DineroDePaises::buscar(std::string_view texto) {
  // The text is normalised again inside the table's search; this first pass keeps an empty query
  // from triggering the load.
  if (normalizar(texto).empty()) return {};
  return tabla().buscar(texto);
}

}  // namespace sirel
