/*
 * Packs the latest notes, shortened, into a dictionary for the watch and reads such a dictionary
 * back; it also describes a recording by id, date and language, written either as metadata or as a
 * file name. The small lookup helpers serve every dictionary reader, turning a missing key and a
 * value of the wrong kind alike into nothing. Both ways of reading a recording pass the language
 * through `idiomaValido`, which the constructor does not call.
 */
#include "SirelNucleo/Reloj/NotasParaElReloj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Plataforma/base/Numero.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace propiedades = plataforma::propiedades;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;

namespace {

// Shared by the writer and the reader of file names: after a change, files already named with the
// old ending are no longer recognised.
constexpr std::string_view kExtension = ".reloj";

// Gives nothing in three cases: the key is missing, its value is not text, or the text does not
// parse as a UUID.
std::optional<Uuid> uuidEn(const propiedades::Diccionario& d, std::string_view clave) {
  const propiedades::Valor* v = propiedades::buscar(d, clave);
  const std::string* t = v ? v->texto() : nullptr;
  return t ? Uuid::desdeTexto(*t) : std::nullopt;
}

std::optional<double> realEn(const propiedades::Diccionario& d, std::string_view clave) {
  const propiedades::Valor* v = propiedades::buscar(d, clave);
  return v ? v->real() : std::nullopt;
}

// The string still belongs to the dictionary: use or copy it while `d` is alive and unchanged.
const std::string* textoEn(const propiedades::Diccionario& d, std::string_view clave) {
  const propiedades::Valor* v = propiedades::buscar(d, clave);
  return v ? v->texto() : nullptr;
}

}  // namespace

propiedades::Diccionario NotasParaElReloj::empaquetar(const std::vector<Nota>& notas) {
  // Pointers are sorted, not notes: no note is copied and the caller's order stays as it was. They
  // hold because `notas` outlives this call.
  std::vector<const Nota*> orden;
  orden.reserve(notas.size());
  for (const Nota& n : notas) orden.push_back(&n);
  // The swapped comparison puts the newest first, and notes of equal date keep their order. It has
  // to come before the resize, which drops the tail and so the oldest.
  std::stable_sort(orden.begin(), orden.end(), [](const Nota* a, const Nota* b) { return b->fecha < a->fecha; });
  if (orden.size() > cuantas) orden.resize(cuantas);

  propiedades::Lista lista;
  for (const Nota* n : orden) {
    // An improved text wins whenever there is one, even if it is empty.
    const std::string& elegido = n->mejorado ? *n->mejorado : n->texto;
    // One character beyond the limit is enough to tell that the text is too long, without counting
    // all of a long note. Were the limit 3, "abcdef" would be cut to "abcd", count 4 and go out as
    // "abc…", while "abc" would go unchanged. The ellipsis comes on top of the limit.
    std::string texto = plataforma::texto::primerosCaracteres(elegido, maximoLetras + 1);
    if (plataforma::texto::contarCaracteres(texto) > maximoLetras) {
      texto = plataforma::texto::primerosCaracteres(texto, maximoLetras) + "…";
    }
    lista.emplace_back(propiedades::Diccionario{
        {"id", n->id.texto()}, {"fecha", n->fecha.unix()}, {"texto", std::move(texto)}});
  }
  return {{"notas", std::move(lista)}};
}

std::vector<NotaEnElReloj> NotasParaElReloj::desempaquetar(const propiedades::Diccionario& paquete) {
  const propiedades::Valor* notas = propiedades::buscar(paquete, "notas");
  const propiedades::Lista* lista = notas ? notas->lista() : nullptr;
  if (!lista) return {};
  // A list holding anything other than dictionaries is no list of notes at all.
  for (const propiedades::Valor& v : *lista)
    if (!v.diccionario()) return {};
  std::vector<NotaEnElReloj> leidas;
  for (const propiedades::Valor& v : *lista) {
    const propiedades::Diccionario& d = *v.diccionario();
    const auto id = uuidEn(d, "id");
    const auto fecha = realEn(d, "fecha");
    const std::string* texto = textoEn(d, "texto");
    // A dictionary with a bad or missing field loses only its own note; the others are still read.
    if (!id || !fecha || !texto) continue;
    leidas.push_back(NotaEnElReloj{*id, Fecha::desdeUnix(*fecha), *texto});
  }
  return leidas;
}

GrabacionDelReloj::GrabacionDelReloj(Uuid id, Fecha fecha, std::string idioma)
    : id_(id), fecha_(fecha), idioma_(std::move(idioma)) {}

// The length is in bytes, from 1 to 35. The ranges are spelt out so that the answer does not
// depend on the C locale: "es-ES" passes, while "español" fails because the bytes of "ñ" lie
// outside them.
bool GrabacionDelReloj::idiomaValido(std::string_view idioma) {
  if (idioma.empty() || idioma.size() > 35) return false;
  return std::all_of(idioma.begin(), idioma.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::optional<GrabacionDelReloj> GrabacionDelReloj::desdeMetadatos(const propiedades::Diccionario& metadatos) {
  const auto id = uuidEn(metadatos, "id");
  if (!id) return std::nullopt;
  const auto fecha = realEn(metadatos, "fecha");
  if (!fecha) return std::nullopt;
  const std::string* idioma = textoEn(metadatos, "idioma");
  if (!idioma || !idiomaValido(*idioma)) return std::nullopt;
  return GrabacionDelReloj(*id, Fecha::desdeUnix(*fecha), *idioma);
}

std::optional<GrabacionDelReloj> GrabacionDelReloj::desdeNombreDeFichero(std::string_view nombre) {
  if (!nombre.ends_with(kExtension)) return std::nullopt;
  nombre.remove_suffix(kExtension.size());
  std::vector<std::string_view> piezas;
  // When no separator is left, `hasta` becomes the size and `desde` goes one past it, which ends
  // the loop. Empty pieces are dropped, so doubled underscores count as one.
  for (std::size_t desde = 0; desde <= nombre.size();) {
    std::size_t hasta = nombre.find('_', desde);
    if (hasta == std::string_view::npos) hasta = nombre.size();
    if (hasta > desde) piezas.push_back(nombre.substr(desde, hasta - desde));
    desde = hasta + 1;
  }
  // Exactly id, seconds and language, in that order; the checks below rely on these positions.
  if (piezas.size() != 3) return std::nullopt;
  const auto id = Uuid::desdeTexto(piezas[0]);
  if (!id) return std::nullopt;
  const auto segundos = plataforma::base::numeroDecimal(piezas[1]);
  if (!segundos) return std::nullopt;
  if (!idiomaValido(piezas[2])) return std::nullopt;
  return GrabacionDelReloj(*id, Fecha::desdeUnix(*segundos), std::string(piezas[2]));
}

propiedades::Diccionario GrabacionDelReloj::metadatos() const {
  // The date keeps its fraction of a second here, whereas the file name cuts it: 1700000000.75 is
  // written there as 1700000000.
  return {{"id", id_.texto()}, {"fecha", fecha_.unix()}, {"idioma", idioma_}};
}

std::string GrabacionDelReloj::nombreDeFichero() const {
  const double segundos = std::trunc(fecha_.unix());
  std::int64_t entero = 0;
  // Casting a double that int64 cannot hold is undefined behaviour, so NaN, infinities and values
  // out of range leave 0. The upper bound is strict because 2^63 itself is already one too many.
  if (std::isfinite(segundos) && segundos >= -9223372036854775808.0 && segundos < 9223372036854775808.0)
    entero = static_cast<std::int64_t>(segundos);
  return id_.texto() + "_" + std::to_string(entero) + "_" + idioma_ + std::string(kExtension);
}

}  // namespace sirel
