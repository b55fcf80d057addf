/*
 * Lays a dictation out in the shape a template asks for. `dar` drives the work: it renders the
 * body through `lista`, `campos` or a plain trim, and then adds title, greeting and closing around
 * it. `campos` relies on `posiciones`, whose results are word indexes and mean something only with
 * the same word list they were computed from; byte offsets are recovered from those words when
 * values are cut. Greeting and closing are checked against the rendered body, so the body has to
 * exist first.
 */
#include "SirelNucleo/Funciones/Plantillas/Formas.h"

#include <algorithm>

#include "Plataforma/texto/Unicode.h"

namespace sirel::Formas {
namespace {

namespace unicode = plataforma::texto;

// The colon and comma count as edges so that punctuation dictated after a field's name does not
// enter its value. Only the ends are trimmed: ": 3,5 horas." becomes "3,5 horas".
bool esBordeDeCampo(char32_t punto) {
  return unicode::esEspacio(punto) || punto == U'.' || punto == U',' || punto == U';' || punto == U':';
}

std::string recortarCampo(std::string_view texto) { return unicode::recortarSi(texto, esBordeDeCampo); }

// "?" and "!" do not cut, although they do close sentences in `Palabras`.
bool cortaLista(std::string_view caracter) {
  return caracter == "." || caracter == "," || caracter == ";" || caracter == "\n";
}

}  // namespace

// Entries must be written already folded, in lower case and without accents ("dias"), because
// `empieza` compares them with folded words. A single word covers longer forms: "buenas" also
// matches "buenas tardes".
const std::vector<Frase>& saludos() {
  static const std::vector<Frase> tabla = {{"hola"},    {"buenos", "dias"}, {"buenas"},  {"estimado"},
                                           {"estimada"}, {"querido"},       {"querida"}, {"hey"}};
  return tabla;
}

const std::vector<Frase>& despedidas() {
  static const std::vector<Frase> tabla = {{"un", "saludo"}, {"saludos"},    {"gracias"}, {"muchas", "gracias"},
                                           {"un", "abrazo"}, {"atentamente"}, {"un", "beso"}, {"besos"}};
  return tabla;
}

// Comparing words instead of characters makes punctuation and case irrelevant: "¡Hola, Ana!"
// starts with "hola". A text without words matches none of the phrases in the two tables.
bool empieza(std::string_view texto, const std::vector<Frase>& tabla) {
  const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto);
  return std::any_of(tabla.begin(), tabla.end(), [&](const Frase& frase) {
    // Keeps `palabras[i]` within range for a text shorter than the phrase.
    if (frase.size() > palabras.size()) return false;
    for (std::size_t i = 0; i < frase.size(); ++i) {
      if (palabras[i].normal != frase[i]) return false;
    }
    return true;
  });
}

std::string lista(std::string_view texto) {
  std::vector<std::string> lineas;
  std::size_t inicio = 0;
  // Takes the piece from `inicio`, captured by reference, up to but not including the cutting
  // character. Two cutters in a row leave a blank piece, which adds no line.
  const auto cerrar = [&](std::size_t fin) {
    const std::string pieza = unicode::recortarBlancos(texto.substr(inicio, fin - inicio));
    if (!pieza.empty()) lineas.push_back("- " + unicode::primeraEnMayuscula(pieza));
  };
  for (const unicode::Rango& caracter : unicode::caracteres(texto)) {
    if (cortaLista(caracter.en(texto))) {
      cerrar(caracter.inicio);
      inicio = caracter.fin;
    }
  }
  // The last piece has no cutter after it: in "pan, leche" this call is what adds "- Leche".
  cerrar(texto.size());
  std::string salida;
  for (const std::string& linea : lineas) {
    if (!salida.empty()) salida += '\n';
    salida += linea;
  }
  return salida;
}

std::vector<PosicionDeCampo> posiciones(const std::vector<std::string>& nombres,
                                        const std::vector<PalabraEnTexto>& palabras) {
  std::vector<PosicionDeCampo> halladas;
  // Marks words already claimed by a field, so that two names sharing a word cannot overlap.
  std::vector<bool> tomadas(palabras.size(), false);
  for (std::size_t campo = 0; campo < nombres.size(); ++campo) {
    const std::vector<PalabraEnTexto> delNombre = Palabras::trocear(nombres[campo]);
    // A name without words would match at every position, and one longer than the text cannot
    // match at all.
    if (delNombre.empty() || delNombre.size() > palabras.size()) continue;
    for (std::size_t desde = 0; desde + delNombre.size() <= palabras.size(); ++desde) {
      bool esta = true;
      for (std::size_t j = 0; j < delNombre.size() && esta; ++j) {
        esta = !tomadas[desde + j] && palabras[desde + j].normal == delNombre[j].normal;
      }
      if (!esta) continue;
      for (std::size_t j = 0; j < delNombre.size(); ++j) tomadas[desde + j] = true;
      halladas.push_back({static_cast<int>(campo), static_cast<int>(desde), static_cast<int>(desde + delNombre.size())});
      // Only the first free occurrence counts; a later repetition of the name stays in the text as
      // part of some value.
      break;
    }
  }
  // Fields are found in template order, but `campos` ends each value where the next entry begins,
  // so text order is needed. No two entries share a start, since no word is taken twice.
  std::sort(halladas.begin(), halladas.end(),
            [](const PosicionDeCampo& a, const PosicionDeCampo& b) { return a.desde < b.desde; });
  return halladas;
}

std::string campos(const std::vector<std::string>& nombres, std::string_view texto) {
  const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto);
  const std::vector<PosicionDeCampo> halladas = posiciones(nombres, palabras);
  std::vector<std::string> valores(nombres.size());
  for (std::size_t i = 0; i < halladas.size(); ++i) {
    // `hasta` is exclusive, so the name's last word is one before it. In "Cliente Ana horas tres",
    // with fields Cliente and Horas, the first value is bytes 7 to 12, trimmed to "Ana", and the
    // second runs from 17 to the end, "tres".
    const std::size_t desde = palabras[static_cast<std::size_t>(halladas[i].hasta) - 1].rango.fin;
    const std::size_t hasta = i + 1 < halladas.size()
                                  ? palabras[static_cast<std::size_t>(halladas[i + 1].desde)].rango.inicio
                                  : texto.size();
    valores[static_cast<std::size_t>(halladas[i].campo)] = recortarCampo(texto.substr(desde, hasta - desde));
  }
  std::string salida;
  for (std::size_t campo = 0; campo < nombres.size(); ++campo) {
    if (campo > 0) salida += '\n';
    salida += nombres[campo] + ": " + (valores[campo].empty() ? "\u2014" : valores[campo]);
  }
  // With no name found, the whole dictation goes to the notes, so what was said is still there.
  const std::size_t finDeNotas =
      halladas.empty() ? texto.size() : palabras[static_cast<std::size_t>(halladas.front().desde)].rango.inicio;
  const std::string notas = recortarCampo(texto.substr(0, finDeNotas));
  if (!notas.empty()) {
    if (!salida.empty()) salida += '\n';
    salida += "Notas: " + notas;
  }
  return salida;
}

std::string dar(const Plantilla& plantilla, std::string_view dictado, std::string_view fecha) {
  std::string cuerpo;
  switch (plantilla.cuerpo.caso()) {
    case Plantilla::Cuerpo::Caso::parrafos:
      cuerpo = unicode::primeraEnMayuscula(unicode::recortarEspacios(dictado));
      break;
    case Plantilla::Cuerpo::Caso::lista: cuerpo = lista(dictado); break;
    case Plantilla::Cuerpo::Caso::campos: cuerpo = campos(plantilla.cuerpo.nombres(), dictado); break;
  }
  std::vector<std::string> bloques;
  if (std::optional<std::string> titulo = plantilla.tituloCon(fecha)) bloques.push_back(std::move(*titulo));
  if (plantilla.saludo && !empieza(cuerpo, saludos())) bloques.push_back(*plantilla.saludo);
  // Copied, not moved, because the closing check below still reads `cuerpo`.
  bloques.push_back(cuerpo);
  if (plantilla.despedida) {
    const std::vector<RangoDeTexto> frases = Palabras::frases(cuerpo);
    // Only the start of the last sentence is compared: "Nos vemos mañana. Gracias, Ana" already
    // has its closing. An empty body has no sentences, so the closing is added.
    const std::string_view ultima = frases.empty() ? std::string_view() : frases.back().en(cuerpo);
    if (!empieza(ultima, despedidas())) bloques.push_back(*plantilla.despedida);
  }
  std::string salida;
  for (const std::string& bloque : bloques) {
    // Skipping empty blocks avoids stray blank lines: an empty dictation in "correo" gives just
    // "Hola:" and "Un saludo."
    if (bloque.empty()) continue;
    if (!salida.empty()) salida += "\n\n";
    salida += bloque;
  }
  return salida;
}

}  // namespace sirel::Formas
