// The hour and the part of the day of FraseDicha.
#include "SirelNucleo/Funciones/Avisos/FraseDicha.h"
#include "SirelNucleo/Funciones/Avisos/Numeros.h"

namespace sirel {
namespace {

// An integer of the phrase's numbers between `menor` and `mayor`, as an int.
std::optional<int> entre(std::optional<std::int64_t> numero, int menor, int mayor) {
  // Both bounds are included, and the check comes before the cast so that a large number is never
  // narrowed.
  if (!numero || *numero < menor || *numero > mayor) return std::nullopt;
  return static_cast<int>(*numero);
}

// Compares through es, so a taken word or the end of the phrase makes it false. An empty list
// matches anywhere.
bool estaEn(const FraseDicha& frase, std::ptrdiff_t desde, const FraseDicha::Palabras& lista) {
  for (std::size_t j = 0; j < lista.size(); ++j) {
    if (!frase.es(desde + static_cast<std::ptrdiff_t>(j), lista[j])) return false;
  }
  return true;
}

// The day-part rules: an opener followed by each of its parts of the day, in the order tried,
// flattened into the word lists searched.
struct ListaDeFranja {
  FraseDicha::Palabras palabras;
  Franja franja;
  bool hoy;
};

const std::vector<ListaDeFranja>& listasDeFranja() {
  // Built once by a lambda called on the spot. The four openers with four parts each and the three
  // "mediodia" rules give 19 lists, tried in this order by sacarFranja.
  static const std::vector<ListaDeFranja> tabla = [] {
    struct Regla {
      FraseDicha::Palabras abre;
      std::vector<std::pair<std::string_view, Franja>> partes;
      bool hoy;
    };
    const std::vector<std::pair<std::string_view, Franja>> partes = {
        {"manana", Franja::manana}, {"tarde", Franja::tarde}, {"noche", Franja::noche}, {"madrugada", Franja::madrugada}};
    const std::vector<std::pair<std::string_view, Franja>> mediodia = {{"mediodia", Franja::mediodia}};
    // The rule without an opener comes last, so that "al mediodia" is taken whole instead of
    // leaving "al" free.
    const std::vector<Regla> reglas = {
        {{"de", "la"}, partes, false}, {{"por", "la"}, partes, false}, {{"en", "la"}, partes, false},
        {{"esta"}, partes, true},      {{"a"}, mediodia, false},        {{"al"}, mediodia, false},
        {{}, mediodia, false},
    };
    std::vector<ListaDeFranja> listas;
    for (const Regla& regla : reglas) {
      for (const auto& [nombre, franja] : regla.partes) {
        // A copy, because the same opener is used again for the next part.
        FraseDicha::Palabras palabras = regla.abre;
        palabras.push_back(nombre);
        listas.push_back({std::move(palabras), franja, regla.hoy});
      }
    }
    return listas;
  }();
  return tabla;
}

}  // namespace

const std::unordered_map<std::string_view, Franja>& nombresDeFranjas() {
  static const std::unordered_map<std::string_view, Franja> tabla = {
      {"manana", Franja::manana}, {"mediodia", Franja::mediodia}, {"tarde", Franja::tarde},
      {"noche", Franja::noche},   {"madrugada", Franja::madrugada},
  };
  return tabla;
}

int horaPorDefecto(Franja franja) {
  // Without a default case a compiler can warn about an enumerator that has no hour; the return
  // after the switch serves values outside the enumeration.
  switch (franja) {
    case Franja::manana: return 9;
    case Franja::mediodia: return 14;
    case Franja::tarde: return 17;
    case Franja::noche: return 21;
    case Franja::madrugada: return 6;
  }
  return 9;
}

const std::vector<FraseDicha::Palabras>& FraseDicha::antesDeHora() {
  static const std::vector<Palabras> tabla = {{"a", "las"},     {"a", "la"},     {"sobre", "las"}, {"sobre", "la"},
                                              {"hacia", "las"}, {"para", "las"}, {"para", "la"}};
  return tabla;
}

// Cuts the word at each colon and keeps the pieces that are not empty. Exactly two must remain:
// "10:30" passes, while "10:" and "10:30:15" give nothing.
std::optional<HoraDicha> FraseDicha::conDosPuntos(std::string_view palabra) {
  std::vector<std::string_view> piezas;
  while (true) {
    const std::size_t dos = palabra.find(':');
    // When no colon is left, dos is npos and substr gives the whole remainder, which is the last
    // piece.
    const std::string_view pieza = palabra.substr(0, dos);
    if (!pieza.empty()) piezas.push_back(pieza);
    if (dos == std::string_view::npos) break;
    palabra.remove_prefix(dos + 1);
  }
  if (piezas.size() != 2) return std::nullopt;
  // Read with entero, so number words such as "diez:30" are not accepted.
  const std::optional<int> hora = entre(Numeros::entero(piezas[0]), 0, 24);
  const std::optional<int> minuto = entre(Numeros::entero(piezas[1]), 0, 59);
  if (!hora || !minuto) return std::nullopt;
  return HoraDicha{*hora, *minuto};
}

// Gives a signed offset and the count of words it used: "menos cuarto" is -15 with 2 words, "y
// veinte minutos" is 20 with 3. The count lets leerHora go on right after them.
std::optional<FraseDicha::MinutosLeidos> FraseDicha::leerMinutos(std::ptrdiff_t j) const {
  int signo = 0;
  if (es(j, "y")) signo = 1;
  else if (es(j, "menos")) signo = -1;
  else return std::nullopt;
  if (!libre(j + 1)) return std::nullopt;
  const std::string& palabra = normales[static_cast<std::size_t>(j + 1)];
  std::optional<int> minutos;
  if (palabra == "media") minutos = 30;
  else if (palabra == "cuarto") minutos = 15;
  else minutos = entre(Numeros::valor(palabra), 1, signo < 0 ? 30 : 59);
  if (!minutos) return std::nullopt;
  return MinutosLeidos{signo * *minutos, es(j + 2, "minutos") ? 3u : 2u};
}

// Reads forward from i and marks nothing, so sacarHora can try a position and drop it at no cost.
// The words used are counted in leida.palabras.
std::optional<FraseDicha::HoraLeida> FraseDicha::leerHora(std::ptrdiff_t i) const {
  if (!libre(i)) return std::nullopt;
  std::string_view palabra = normales[static_cast<std::size_t>(i)];
  HoraLeida leida;
  if (const std::optional<HoraDicha> escrita = conDosPuntos(palabra)) {
    leida.hora = escrita->hora;
    leida.minuto = escrita->minuto;
  } else {
    // Lets "8h" read as 8. A lone "h" becomes empty, which Numeros::valor turns into nothing.
    if (!palabra.empty() && palabra.back() == 'h') palabra.remove_suffix(1);
    const std::optional<int> hora = entre(Numeros::valor(palabra), 0, 24);
    if (!hora) return std::nullopt;
    leida.hora = *hora;
  }
  leida.palabras = 1;
  if (const std::optional<MinutosLeidos> minutos = leerMinutos(i + 1)) {
    if (minutos->minutos < 0) {
      // "8 menos cuarto" gives (8 + 23) % 24 = 7 and -15 + 60 = 45, that is 7:45. Adding 23
      // instead of taking 1 away keeps hour 0 from going negative: it becomes 23.
      leida.hora = (leida.hora + 23) % 24;
      leida.minuto = minutos->minutos + 60;
    } else {
      leida.minuto = minutos->minutos;
    }
    leida.palabras += minutos->palabras;
  }
  static const std::vector<Palabras> kCierres = {{"en", "punto"}, {"horas"}, {"h"}};
  for (const Palabras& cierre : kCierres) {
    // Each closer is looked for right after the words counted so far, including a closer just
    // accepted.
    if (estaEn(*this, i + static_cast<std::ptrdiff_t>(leida.palabras), cierre)) leida.palabras += cierre.size();
  }
  return leida;
}

// Makes two passes, so an hour after an opener wins over a bare "10:30" that stands earlier in the
// sentence. An opener with no hour after it, as in "a la tienda", is skipped and stays free. A
// plain number without an opener is not taken as an hour.
std::optional<HoraDicha> FraseDicha::sacarHora() {
  const auto n = static_cast<std::ptrdiff_t>(normales.size());
  for (std::ptrdiff_t s = 0; s < n; ++s) {
    for (const Palabras& abre : antesDeHora()) {
      if (!estaEn(*this, s, abre)) continue;
      const std::ptrdiff_t desde = s + static_cast<std::ptrdiff_t>(abre.size());
      if (const std::optional<HoraLeida> leida = leerHora(desde)) {
        // The last position is included in the marking, hence the 1 taken away.
        marcar(s, desde + static_cast<std::ptrdiff_t>(leida->palabras) - 1);
        return HoraDicha{leida->hora, leida->minuto};
      }
    }
  }
  for (std::ptrdiff_t p = 0; p < n; ++p) {
    if (!libre(p)) continue;
    if (const std::optional<HoraDicha> hora = conDosPuntos(normales[static_cast<std::size_t>(p)])) {
      marcar(p, p);
      return hora;
    }
  }
  return std::nullopt;
}

std::optional<FranjaDicha> FraseDicha::sacarFranja() {
  for (const ListaDeFranja& lista : listasDeFranja()) {
    if (const std::optional<std::size_t> donde = buscar(lista.palabras)) {
      const auto desde = static_cast<std::ptrdiff_t>(*donde);
      // The opener is marked along with the part of the day, so neither reaches the title.
      marcar(desde, desde + static_cast<std::ptrdiff_t>(lista.palabras.size()) - 1);
      return FranjaDicha{lista.franja, lista.hoy};
    }
  }
  return std::nullopt;
}

}  // namespace sirel
