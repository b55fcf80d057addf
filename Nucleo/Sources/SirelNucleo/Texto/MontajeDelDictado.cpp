#include "SirelNucleo/Texto/MontajeDelDictado.h"

#include <utility>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/Avisos/InterpreteDeAvisos.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Funciones/Palabras.h"
#include "SirelNucleo/Funciones/Plantillas/Formas.h"

namespace sirel {

namespace unicode = plataforma::texto;

namespace {

std::string conVocabulario(std::string_view texto, const Vocabulario::Claves& claves) {
  if (claves.empty()) return std::string(texto);
  return Vocabulario::reemplazar(texto, claves);
}

}  // namespace

MontajeDelDictado::MontajeDelDictado(Vocabulario vocabulario, Plantillas plantillas, Signos signos,
                                     plataforma::tiempo::Zona zona, Reloj reloj)
    : vocabulario_(std::move(vocabulario)),
      claves_(vocabulario_.diccionario()),
      plantillas_(std::move(plantillas)),
      signos_(signos),
      reloj_(std::move(reloj)),
      zona_(std::move(zona)) {}

EditorPorVoz MontajeDelDictado::editor(const std::vector<std::string>& frases) const {
  return editor(frases, claves_);
}

EditorPorVoz MontajeDelDictado::editor(const std::vector<std::string>& frases, const Vocabulario::Claves& claves) const {
  EditorPorVoz editor(std::string(), signos_);
  for (const std::string& frase : frases) {
    const std::string corregida = conVocabulario(frase, claves);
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
  ResultadoPlantilla resultado{*plantilla, std::move(dictado), texto, std::nullopt};
  if (plantilla->encargoIA) resultado.encargo = EncargoIA::propio(*plantilla->encargoIA);
  return DictadoMontado{std::move(texto), std::move(resultado), std::nullopt};
}

std::string MontajeDelDictado::enVivo(const std::vector<std::string>& finales, std::string_view provisional) const {
  EditorPorVoz vivo = editor(finales, claves_);
  if (unicode::recortarBlancos(provisional).empty()) return vivo.texto();
  vivo.recibir(conVocabulario(provisional, claves_));
  return vivo.texto();
}

std::vector<Segmento> MontajeDelDictado::segmentos(const std::vector<Segmento>& segmentos) const {
  const Vocabulario::Claves& claves = claves_;
  std::vector<Segmento> limpios;
  limpios.reserve(segmentos.size());
  for (const Segmento& s : segmentos)
    limpios.push_back(Segmento{s.inicio, s.fin, signos_.aplicar(conVocabulario(s.texto, claves))});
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
  if (comienzos.empty()) return recortado;
  std::size_t elegido = comienzos.back();
  for (std::size_t c : comienzos) {
    if (total - static_cast<std::int64_t>(c) <= maximo) {
      elegido = c;
      break;
    }
  }
  return recortado.substr(caracteres[elegido].inicio);
}

}  // namespace Subtitulos

}  // namespace sirel
