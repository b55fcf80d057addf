/*
 * Turns a spoken request into search text, comparing words in folded form while keeping them as
 * spoken. `entender` holds two parallel lists, the spoken words and their folded forms, and
 * narrows one window over both: the courtesy goes from the end, the order from the start, and what
 * stays inside is the search. `alternativa` thins a search by its link words, and `tipo` finds a
 * category's kind through the table. All of them fold through `palabras`, so the word tables must
 * be written without capitals or accents.
 */
#include "SirelNucleo/Viaje/BuscarSitio.h"

#include <algorithm>
#include <array>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace unicode = plataforma::texto;

namespace {

using Palabra = std::string_view;

// Take-me phrases, tried in this order ("ir" last, after "quiero ir").
constexpr std::array<Palabra, 1> kLlevame{"llevame"}, kLleveme{"lleveme"}, kLlevanos{"llevanos"}, kGuiame{"guiame"},
    kGuianos{"guianos"}, kVamos{"vamos"}, kNavega{"navega"}, kIr{"ir"};
constexpr std::array<Palabra, 2> kQuieroIr{"quiero", "ir"}, kComoLlego{"como", "llego"};
constexpr std::array<Palabra, 3> kComoSeLlega{"como", "se", "llega"};
// No phrase here is the beginning of another, so at most one fits a request. A new phrase that
// begins with an existing one must stand before it, or the shorter one would win and leave the
// rest in the search.
constexpr std::array<std::span<const Palabra>, 11> kOrdenesDeIr{
    kLlevame, kLleveme, kLlevanos, kQuieroIr, kComoLlego, kComoSeLlega, kGuiame, kGuianos, kVamos, kNavega, kIr};

// Folded forms: "anade" is what the spoken "añade" becomes.
constexpr std::array<Palabra, 6> kOrdenesDeBuscar{"busca", "buscar", "busco", "encuentra", "anade", "guarda"};
constexpr std::array<Palabra, 4> kPreposiciones{"a", "al", "hasta", "hacia"};
constexpr std::array<Palabra, 4> kArticulos{"el", "la", "los", "las"};
constexpr std::array<Palabra, 10> kEnlaces{"de", "del", "la", "el", "los", "las", "en", "y", "a", "al"};

// `palabras` keeps "_" inside a word, so "bus_station" is a single word that "station" does not
// match; it needs its own entry.
constexpr std::array<Palabra, 11> kCategoriasTransporte{"airport",     "aerodrome", "aeroway", "publictransport",
                                                        "station",     "railway",   "ferry",   "ferry_terminal",
                                                        "bus_station", "terminal",  "marina"};
constexpr std::array<Palabra, 8> kPalabrasTransporte{"aeropuerto", "aerodromo", "estacion", "terminal",
                                                     "puerto",     "metro",     "tren",     "autobus"};
constexpr std::array<Palabra, 8> kCategoriasHotel{"hotel",     "hostel", "motel",      "guest_house",
                                                  "apartment", "resort", "campground", "lodging"};
constexpr std::array<Palabra, 7> kPalabrasHotel{"hotel",        "hostal", "albergue", "apartamento",
                                                "apartamentos", "resort", "camping"};
constexpr std::array<Palabra, 10> kCategoriasRestaurante{"restaurant", "cafe",    "bar",    "pub",        "fast_food",
                                                         "bakery",     "brewery", "winery", "foodmarket", "nightlife"};
constexpr std::array<Palabra, 6> kPalabrasRestaurante{"restaurante", "bar", "cafeteria", "cafe", "taberna", "pizzeria"};
constexpr std::array<Palabra, 2> kCategoriasMuseo{"museum", "gallery"};
constexpr std::array<Palabra, 2> kPalabrasMuseo{"museo", "galeria"};
constexpr std::array<Palabra, 1> kCategoriasPlaya{"beach"};
constexpr std::array<Palabra, 2> kPalabrasPlaya{"playa", "cala"};
constexpr std::array<Palabra, 13> kCategoriasTuristicas{
    "landmark", "nationalmonument", "monument",      "castle", "tower",        "attraction", "viewpoint",
    "zoo",      "aquarium",         "amusementpark", "park",   "nationalpark", "theme_park"};
constexpr std::array<Palabra, 9> kPalabrasTuristicas{"torre",   "monumento", "castillo", "catedral", "palacio",
                                                     "mirador", "parque",    "zoo",      "acuario"};

constexpr std::array<BuscarSitio::FilaDeTipo, 6> kTipos{{
    {TipoDeSitio::transporte, kCategoriasTransporte, kPalabrasTransporte},
    {TipoDeSitio::hotel, kCategoriasHotel, kPalabrasHotel},
    {TipoDeSitio::restaurante, kCategoriasRestaurante, kPalabrasRestaurante},
    {TipoDeSitio::museo, kCategoriasMuseo, kPalabrasMuseo},
    {TipoDeSitio::playa, kCategoriasPlaya, kPalabrasPlaya},
    {TipoDeSitio::zonaTuristica, kCategoriasTuristicas, kPalabrasTuristicas},
}};

bool esta(std::span<const Palabra> lista, std::string_view palabra) {
  return std::find(lista.begin(), lista.end(), palabra) != lista.end();
}

// A spoken word by its folded letters and numbers alone: "¿Cómo" is "como", "..." is "".
std::string formaNormal(std::string_view dicha) {
  // Cutting and joining again drops whatever lay between the parts: "bar-café" becomes "barcafe",
  // which matches neither "bar" nor "cafe".
  std::string forma;
  for (const std::string& p : BuscarSitio::palabras(dicha)) forma += p;
  return forma;
}

// Gives one form per spoken word, empty ones included. `entender` uses the same index in both
// lists, so leaving out an empty form would shift every word after it.
std::vector<std::string> formasNormales(const std::vector<std::string_view>& dichas) {
  std::vector<std::string> formas;
  formas.reserve(dichas.size());
  for (std::string_view d : dichas) formas.push_back(formaNormal(d));
  return formas;
}

std::string unidas(std::span<const std::string_view> dichas) {
  std::string texto;
  for (std::string_view d : dichas) {
    if (!texto.empty()) texto += ' ';
    texto += d;
  }
  return texto;
}

// Trimmed from both ends of a search, besides spaces and tabs: . , ; : ! ? ¡ ¿ « » " '
constexpr std::u32string_view kSignosDeLosExtremos = U".,;:!?\u00A1\u00BF\u00AB\u00BB\"'";

bool seRecortaEnLosExtremos(char32_t c) {
  return unicode::esBlanco(c) || kSignosDeLosExtremos.find(c) != std::u32string_view::npos;
}

}  // namespace

std::span<const BuscarSitio::FilaDeTipo> BuscarSitio::tipos() { return kTipos; }

std::span<const std::string_view> BuscarSitio::enlaces() { return kEnlaces; }

std::vector<std::string> BuscarSitio::palabras(std::string_view texto) {
  const std::string plegado = unicode::plegar(texto);
  std::vector<std::string> lista;
  std::size_t inicio = 0;
  bool dentro = false;
  // `inicio` holds the byte where the current word began, and the first code point outside the
  // word closes it. The offsets belong to the folded text, so the pieces are cut from `plegado`
  // and not from `texto`. "¿Cómo llego?" gives "como" and "llego".
  for (const unicode::Punto& p : unicode::puntos(plegado)) {
    const bool deLaPalabra = p.valor == U'_' || unicode::esLetraONumero(p.valor);
    if (deLaPalabra && !dentro) inicio = p.rango.inicio;
    if (!deLaPalabra && dentro) lista.emplace_back(plegado.substr(inicio, p.rango.inicio - inicio));
    dentro = deLaPalabra;
  }
  // A word that reaches the end of the text meets no closing code point, so it is added here.
  if (dentro) lista.emplace_back(plegado.substr(inicio));
  return lista;
}

PeticionDeSitio BuscarSitio::entender(std::string_view texto) {
  const std::vector<std::string_view> dichas = unicode::trocearEnEspacios(texto);
  const std::vector<std::string> formas = formasNormales(dichas);
  std::size_t inicio = 0, fin = dichas.size();
  // The size test comes first because `fin` is unsigned and `fin - 2` would wrap with fewer than
  // two words. "por favor" alone leaves an empty window, and so no search.
  if (fin >= 2 && formas[fin - 2] == "por" && formas[fin - 1] == "favor") fin -= 2;

  const auto abre = [&](std::span<const Palabra> frase) {
    // std::equal reads as many forms as the phrase has words, so a phrase longer than the window
    // must be refused before it.
    if (frase.size() > fin - inicio) return false;
    return std::equal(frase.begin(), frase.end(), formas.begin() + static_cast<std::ptrdiff_t>(inicio));
  };
  const auto quitarSiEsta = [&](std::span<const Palabra> lista) {
    if (inicio < fin && esta(lista, formas[inicio])) ++inicio;
  };

  PeticionDeSitio peticion;
  const auto ir = std::find_if(kOrdenesDeIr.begin(), kOrdenesDeIr.end(), abre);
  if (ir != kOrdenesDeIr.end()) {
    inicio += ir->size();
    peticion.llevame = true;
    // The preposition must go before the article. In "llévame a la playa Larga" the order moves
    // `inicio` to 1, "a" to 2 and "la" to 3, leaving "playa Larga"; with the calls swapped, "la"
    // would stay in the search.
    quitarSiEsta(kPreposiciones);
    quitarSiEsta(kArticulos);
  } else if (inicio < fin && esta(kOrdenesDeBuscar, formas[inicio])) {
    ++inicio;
    // Only an article is dropped after a search order: "busca al norte" still searches for "al
    // norte".
    quitarSiEsta(kArticulos);
  }

  // Trimming after the join also removes closing words made only of signs: "museo ..." becomes
  // "museo". Signs between words stay.
  std::string busqueda = unicode::recortarSi(unidas(std::span(dichas).subspan(inicio, fin - inicio)), seRecortaEnLosExtremos);
  if (!busqueda.empty()) peticion.busqueda = std::move(busqueda);
  return peticion;
}

std::optional<std::string> BuscarSitio::alternativa(std::string_view texto) {
  const std::vector<std::string_view> dichas = unicode::trocearEnEspacios(texto);
  std::vector<std::string_view> quedan;
  for (std::string_view d : dichas)
    if (!esta(kEnlaces, formaNormal(d))) quedan.push_back(d);
  // Equal sizes mean that no link word was there, so the result would only repeat the first
  // search. "museo del Mar" gives "museo Mar"; "de la" leaves nothing.
  if (quedan.empty() || quedan.size() == dichas.size()) return std::nullopt;
  return unidas(quedan);
}

TipoDeSitio BuscarSitio::tipo(const std::optional<std::string>& categoria) {
  if (!categoria) return TipoDeSitio::otros;
  const std::vector<std::string> suyas = palabras(*categoria);
  // The rows are the outer loop, so their order decides and not that of the words: "museum cafe"
  // is restaurante, whose row comes before museo.
  for (const FilaDeTipo& fila : kTipos)
    for (const std::string& p : suyas)
      if (esta(fila.categorias, p)) return fila.tipo;
  return TipoDeSitio::otros;
}

}  // namespace sirel
