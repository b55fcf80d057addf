/*
 * Recognised phrases become a note's text here. The constructor derives a lookup map and the set
 * of its key beginnings from the vocabulary; corregido reads both, and editor feeds the corrected
 * sentences to a fresh voice editor. The montar overloads and enVivo take their text from that
 * editor, and montar then tries templates before reminders, while segmentos goes round the editor
 * and applies spoken signs directly. The caption helpers at the end share none of this state.
 */
#include "SirelNucleo/Texto/MontajeDelDictado.h"

#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Plantillas/Formas.h"

namespace sirel {

namespace unicode = plataforma::texto;

// claves_ is built from the member vocabulario_, because the parameter has already been moved
// from; vocabulario_ therefore has to stay declared before claves_ in the class.
MontajeDelDictado::MontajeDelDictado(Vocabulario vocabulario, Plantillas plantillas, Signos signos,
                                     plataforma::tiempo::Zona zona, Reloj reloj)
    : vocabulario_(std::move(vocabulario)),
      claves_(vocabulario_.diccionario()),
      plantillas_(std::move(plantillas)),
      signos_(signos),
      reloj_(std::move(reloj)),
      zona_(std::move(zona)) {
  for (const auto& [clave, escrito] : claves_) {
    // Both ends count: the key "sol" adds "", "s", "so" and "sol", so a one-word key is found as
    // its own beginning.
    for (std::size_t largo = 0; largo <= clave.size(); ++largo) comienzosDeClave_.insert(clave.substr(0, largo));
  }
}

std::string MontajeDelDictado::corregido(std::string_view texto) const {
  if (claves_.empty()) return std::string(texto);
  const std::vector<PalabraEnTexto> palabras = Palabras::trocear(texto);
  std::string salida;
  std::size_t hecho = 0;
  for (std::size_t i = 0; i < palabras.size();) {
    // Every key a window here could give starts with this word's folded form.
    std::optional<std::pair<std::size_t, std::string>> hallada;
    if (comienzosDeClave_.contains(palabras[i].normal)) hallada = Vocabulario::casa(palabras, i, texto, claves_);
    if (!hallada) {
      ++i;
      continue;
    }
    const auto& [n, escrito] = *hallada;
    // The text between replacements is copied byte for byte. With "uno dos tres" and a key for
    // "dos", this appends "uno ", hecho becomes 7, and the last append adds " tres".
    salida.append(texto.substr(hecho, palabras[i].rango.inicio - hecho));
    salida += escrito;
    hecho = palabras[i + n - 1].rango.fin;
    // Jumps past the whole matched window, so a replaced word is not matched again and the
    // replacement itself is not searched.
    i += n;
  }
  salida.append(texto.substr(hecho));
  return salida;
}

EditorPorVoz MontajeDelDictado::editor(const std::vector<std::string>& frases) const {
  EditorPorVoz editor(std::string(), signos_);
  for (const std::string& frase : frases) {
    // The sentence ranges index the corrected text, whose length may differ from that of frase, so
    // both the cutting and the views use corregida.
    const std::string corregida = corregido(frase);
    for (const RangoDeTexto& r : Palabras::frases(corregida))
      editor.recibir(std::string_view(corregida).substr(r.inicio, r.fin - r.inicio));
  }
  return editor;
}

DictadoMontado MontajeDelDictado::montar(const std::vector<std::string>& frases) const {
  std::string texto = editor(frases).texto();
  const plataforma::tiempo::Fecha ahora = reloj_();
  if (auto resultado = plantillas_.aplicar(texto, ahora, zona_)) {
    std::string rendido = resultado->texto;
    return DictadoMontado{std::move(rendido), std::move(resultado), std::nullopt};
  }
  std::optional<Aviso> aviso;
  if (esCorto(texto)) aviso = InterpreteDeAvisos{zona_, reloj_}.entender(texto);
  return DictadoMontado{std::move(texto), std::nullopt, std::move(aviso)};
}

DictadoMontado MontajeDelDictado::montar(const std::vector<std::string>& frases,
                                         const std::optional<Plantilla>& plantilla) const {
  if (!plantilla) return montar(frases);
  std::string dictado = editor(frases).texto();
  if (auto dicha = plantillas_.detectar(dictado)) dictado = std::move(dicha->resto);
  const std::string fecha = Madrid::fechaCorta(reloj_(), zona_);
  std::string texto = Formas::dar(*plantilla, dictado, fecha);
  // Formas::dar has to run before this line, which moves dictado away; texto is copied because the
  // returned struct needs it too.
  ResultadoPlantilla resultado{*plantilla, std::move(dictado), texto, std::nullopt};
  if (plantilla->encargoIA) resultado.encargo = EncargoIA::propio(*plantilla->encargoIA);
  return DictadoMontado{std::move(texto), std::move(resultado), std::nullopt};
}

std::string MontajeDelDictado::enVivo(const std::vector<std::string>& finales, std::string_view provisional) const {
  EditorPorVoz vivo = editor(finales);
  if (unicode::recortarBlancos(provisional).empty()) return vivo.texto();
  vivo.recibir(corregido(provisional));
  return vivo.texto();
}

std::vector<Segmento> MontajeDelDictado::segmentos(const std::vector<Segmento>& segmentos) const {
  std::vector<Segmento> limpios;
  limpios.reserve(segmentos.size());
  for (const Segmento& s : segmentos)
    limpios.push_back(Segmento{s.inicio, s.fin, signos_.aplicar(corregido(s.texto))});
  return limpios;
}

bool MontajeDelDictado::esCorto(std::string_view texto) {
  if (Palabras::trocear(texto).size() > 30) return false;
  return Palabras::frases(texto).size() < 3;
}

namespace Subtitulos {

std::vector<std::size_t> comienzosDePalabra(std::string_view texto) {
  std::vector<std::size_t> comienzos;
  bool trasEspacio = true;
  std::size_t indice = 0;
  for (const auto& c : unicode::caracteres(texto)) {
    const bool espacio = unicode::esEspacio(unicode::primerPunto(texto.substr(c.inicio, c.fin - c.inicio)));
    if (!espacio && trasEspacio) comienzos.push_back(indice);
    trasEspacio = espacio;
    ++indice;
  }
  return comienzos;
}

std::string cola(std::string_view texto, std::int64_t maximo) {
  const std::string recortado = unicode::recortarEspacios(texto);
  const auto caracteres = unicode::caracteres(recortado);
  const auto total = static_cast<std::int64_t>(caracteres.size());
  if (maximo >= total) return recortado;
  const auto comienzos = comienzosDePalabra(recortado);
  // An empty text with a negative maximo gets this far, and back() needs at least one start.
  if (comienzos.empty()) return recortado;
  std::size_t elegido = comienzos.back();
  // Starts come in ascending order, so the first that fits gives the longest tail. "uno dos tres"
  // has 12 characters and starts 0, 4 and 8: a maximum of 8 picks 4 (12 - 4 = 8) and gives "dos
  // tres", while 3 fits none and leaves "tres".
  for (std::size_t c : comienzos) {
    if (total - static_cast<std::int64_t>(c) <= maximo) {
      elegido = c;
      break;
    }
  }
  // elegido counts characters, so it is turned into a byte offset before cutting.
  return recortado.substr(caracteres[elegido].inicio);
}

}  // namespace Subtitulos

}  // namespace sirel
