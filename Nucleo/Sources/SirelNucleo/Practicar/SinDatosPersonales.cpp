#include "SirelNucleo/Practicar/SinDatosPersonales.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "Plataforma/texto/BuscadorDeVarios.h"
#include "Plataforma/texto/Patron.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/DatosDeNota.h"
#include "SirelNucleo/Viaje/Foto/ContactoFoto.h"

namespace sirel::SinDatosPersonales {
namespace {

namespace unicode = plataforma::texto;
using unicode::Patron;

constexpr std::string_view kNumeros = R"re(\d(?:[ .-]?\d){7,}[A-Za-z]?)re";
constexpr std::string_view kCorreosDichos =
    R"re((?i)[\p{L}\d._-]+(?:\s+(?:arroba|at)\s+|\s*\(\s*(?:arroba|at)\s*\)\s*|\s*@\s*)[\p{L}\d-]+(?:(?:\s+(?:punto|dot)\s+|\s*\(\s*(?:punto|dot)\s*\)\s*|\.)\p{L}{2,})+)re";

// Compiled once: a Patron is shared safely between threads.
const std::optional<Patron>& patronDeNumeros() {
  static const std::optional<Patron> patron = Patron::compilar(kNumeros);
  return patron;
}

// The spelt-out pattern tried only where its name can begin: at the end of the previous match
// (or the start), or after a character that cannot stand in a name. A match from further inside
// a run of name characters has one from the run's first character too, which find() meets
// first; so the matches are the same, without reading every word again from each of its letters.
constexpr std::string_view kAlEmpezarNombre = R"re((?:\G|(?<![\p{L}\d._-])))re";

const std::optional<Patron>& patronDeCorreosDichos() {
  static const std::optional<Patron> patron =
      Patron::compilar(std::string(kAlEmpezarNombre).append(kCorreosDichos));
  return patron;
}

bool esAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool soloAscii(std::string_view texto) { return std::all_of(texto.begin(), texto.end(), esAscii); }

// Whether byte `i` (at most the text's size) is known to start a user-perceived character
// without asking ICU: the ends of the text, and between two ASCII bytes but inside "\r\n".
bool limiteSeguro(std::string_view t, std::size_t i) {
  if (i == 0 || i >= t.size()) return true;
  return esAscii(t[i - 1]) && esAscii(t[i]) && !(t[i - 1] == '\r' && t[i] == '\n');
}

// `r` widened to the user-perceived characters it touches: a pattern that stops before a
// combining accent must not leave the accent behind on its own.
RangoDeTexto aCaracteres(std::string_view t, RangoDeTexto r) {
  if (!limiteSeguro(t, r.inicio)) r.inicio = unicode::caracterAntesDe(t, r.inicio + 1).inicio;
  if (!limiteSeguro(t, r.fin)) r.fin = unicode::caracterAntesDe(t, r.fin).fin;
  return r;
}

std::vector<RangoDeTexto> coincidencias(const std::optional<Patron>& patron, std::string_view texto) {
  if (!patron) return {};
  std::vector<RangoDeTexto> rangos = patron->coincidencias(texto);
  for (RangoDeTexto& r : rangos) r = aCaracteres(texto, r);
  return rangos;
}

// A text with each user-perceived character in NFD, so that stretches that are canonically
// equivalent and start and end at characters are equal bytes. A character that is not
// well-formed UTF-8 keeps its bytes: such text is canonically equal only byte for byte.
class FormaCanonica {
 public:
  explicit FormaCanonica(std::string_view texto) {
    if (soloAscii(texto)) {  // its own NFD; every byte a character but inside "\r\n"
      forma_.assign(texto);
      for (std::size_t i = 0; i < texto.size(); ++i)
        if (limiteSeguro(texto, i)) limites_.push_back({i, i});
    } else {
      forma_.reserve(texto.size() + texto.size() / 8);
      for (const unicode::Rango& c : unicode::caracteres(texto)) {
        limites_.push_back({forma_.size(), c.inicio});
        const std::string_view caracter = c.en(texto);
        if (soloAscii(caracter) || !unicode::esUtf8(caracter))
          forma_ += caracter;
        else
          forma_ += unicode::nfd(caracter);
      }
    }
    limites_.push_back({forma_.size(), texto.size()});
  }

  const std::string& forma() const { return forma_; }

  // For each of `buscadas` (forms of other texts), every stretch of the text whose form it is
  // and which starts and ends at characters: the first, then each time the first one from the
  // end of the previous. All of them in one walk of the form, in no particular order.
  std::vector<RangoDeTexto> todas(const std::vector<std::string>& buscadas) const {
    std::vector<RangoDeTexto> rangos;
    std::vector<std::size_t> libreDesde(buscadas.size(), 0);  // in the form
    unicode::BuscadorDeVarios(buscadas).recorrer(forma_, [&](std::size_t k, std::size_t p) {
      if (p < libreDesde[k]) return;  // overlaps this text's previous find
      const std::optional<std::size_t> inicio = enTexto(p);
      if (!inicio) return;
      const std::optional<std::size_t> fin = enTexto(p + buscadas[k].size());
      if (!fin) return;
      rangos.push_back({*inicio, *fin});
      libreDesde[k] = p + buscadas[k].size();
    });
    return rangos;
  }

 private:
  struct Limite {
    std::size_t forma;  // where a character starts in the form
    std::size_t texto;  // and in the text
  };

  std::optional<std::size_t> enTexto(std::size_t enForma) const {
    const auto l = std::lower_bound(limites_.begin(), limites_.end(), enForma,
                                    [](const Limite& a, std::size_t f) { return a.forma < f; });
    if (l == limites_.end() || l->forma != enForma) return std::nullopt;
    return l->texto;
  }

  std::string forma_;
  std::vector<Limite> limites_;  // in order, both offsets rising; the last one is the end
};

// What comes off the ends of a piece that may be an address: punctuation, and when that leaves
// no address, symbols too ("<…>", "+…+"); "@" never does.
bool seQuitaDelCorreo(char32_t punto) { return punto != U'@' && unicode::esPuntuacion(punto); }
bool seQuitaDelCorreoConSimbolos(char32_t punto) {
  return punto != U'@' && (unicode::esPuntuacion(punto) || unicode::esSimbolo(punto));
}

// The stretch of `pieza` (a view into `texto`) left after trimming by `quitar`, as a range of
// `texto`, when it has the shape of an address.
std::optional<RangoDeTexto> correoEn(std::string_view texto, std::string_view pieza, bool (*quitar)(char32_t)) {
  const std::string_view resto = unicode::sinDelanteSi(pieza, quitar);
  const std::string correo = unicode::recortarSi(resto, quitar);  // only its end trimmed now
  if (!ContactoFoto::esCorreo(correo)) return std::nullopt;
  const auto inicio = static_cast<std::size_t>(resto.data() - texto.data());
  return RangoDeTexto{inicio, inicio + correo.size()};
}

std::vector<RangoDeTexto> correos(std::string_view texto) {
  std::vector<RangoDeTexto> rangos;
  if (texto.find('@') == std::string_view::npos) return rangos;  // every address holds one
  for (const std::string_view pieza : unicode::trocearEnEspacios(texto)) {
    std::optional<RangoDeTexto> r = correoEn(texto, pieza, seQuitaDelCorreo);
    if (!r) r = correoEn(texto, pieza, seQuitaDelCorreoConSimbolos);
    // Taken where it stands: the same address written before may sit inside a piece that the
    // test did not take.
    if (r) rangos.push_back(aCaracteres(texto, *r));
  }
  return rangos;
}

void anadir(std::vector<RangoDeTexto>& a, const std::vector<RangoDeTexto>& b) { a.insert(a.end(), b.begin(), b.end()); }

// Every occurrence of every phone number and postal address the detector finds, composed and
// decomposed forms counting as equal.
void datos(std::string_view texto, const plataforma::detector::DetectorDeDatos& detector,
           std::vector<RangoDeTexto>& rangos) {
  std::vector<std::string> formas;
  std::unordered_set<std::string> vistos;
  for (const DatosDeNota::Dato& dato : DatosDeNota::buscar(texto, detector)) {
    if (dato.tipo == DatosDeNota::Tipo::fecha || dato.trozo.empty()) continue;
    // The same number twice is searched for once: every occurrence is found anyway.
    if (vistos.insert(dato.trozo).second)
      formas.push_back(soloAscii(dato.trozo) ? dato.trozo : FormaCanonica(dato.trozo).forma());
  }
  if (!formas.empty()) anadir(rangos, FormaCanonica(texto).todas(formas));
}

}  // namespace

Limpio limpiar(std::string_view texto, const std::vector<std::string>& nombresPropios,
               const plataforma::detector::DetectorDeDatos& detector) {
  std::vector<RangoDeTexto> rangos = rangosDeNombres(texto, nombresPropios);
  anadir(rangos, correos(texto));
  anadir(rangos, rangosDeNumeros(texto));
  anadir(rangos, rangosDeCorreosDichos(texto));
  datos(texto, detector, rangos);
  const std::vector<RangoDeTexto> unidos = unir(std::move(rangos));
  if (unidos.empty()) return {std::string(texto), 0};
  // Built from the front: the same text as replacing from the last range back.
  std::string salida;
  salida.reserve(texto.size());
  std::size_t copiado = 0;
  for (const RangoDeTexto& r : unidos) {
    salida.append(texto.substr(copiado, r.inicio - copiado));
    salida.append(tapado);
    copiado = r.fin;
  }
  salida.append(texto.substr(copiado));
  return {std::move(salida), static_cast<std::int64_t>(unidos.size())};
}

Limpio limpiar(std::string_view texto, const std::vector<std::string>& nombresPropios) {
  return limpiar(texto, nombresPropios, DatosDeNota::detectorSinFechas());
}

std::vector<RangoDeTexto> rangosDeNombres(std::string_view texto, const std::vector<std::string>& nombres) {
  std::unordered_set<std::string> formas;
  for (const std::string& nombre : nombres) {
    for (PalabraEnTexto& palabra : Palabras::trocear(nombre)) {
      // An initial alone would take every "a" of the text.
      if (unicode::contarCaracteres(palabra.normal) >= 2) formas.insert(std::move(palabra.normal));
    }
  }
  std::vector<RangoDeTexto> rangos;
  if (formas.empty()) return rangos;
  for (const PalabraEnTexto& palabra : Palabras::trocear(texto)) {
    if (formas.contains(palabra.normal)) rangos.push_back(palabra.rango);
  }
  return rangos;
}

std::vector<RangoDeTexto> rangosDeCorreos(std::string_view texto) { return correos(texto); }

std::vector<RangoDeTexto> rangosDeNumeros(std::string_view texto) { return coincidencias(patronDeNumeros(), texto); }

std::vector<RangoDeTexto> rangosDeCorreosDichos(std::string_view texto) {
  return coincidencias(patronDeCorreosDichos(), texto);
}

std::vector<RangoDeTexto> unir(std::vector<RangoDeTexto> rangos) {
  std::stable_sort(rangos.begin(), rangos.end(),
                   [](const RangoDeTexto& a, const RangoDeTexto& b) { return a.inicio < b.inicio; });
  std::vector<RangoDeTexto> unidos;
  for (const RangoDeTexto& r : rangos) {
    if (unidos.empty() || r.inicio > unidos.back().fin)
      unidos.push_back(r);
    else
      unidos.back().fin = std::max(unidos.back().fin, r.fin);
  }
  return unidos;
}

}  // namespace sirel::SinDatosPersonales
