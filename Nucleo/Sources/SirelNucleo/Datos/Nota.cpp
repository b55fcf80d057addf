#include "SirelNucleo/Datos/Nota.h"

#include <array>
#include <utility>

#include "Plataforma/Hash.h"

namespace sirel {
namespace {

constexpr std::array<std::string_view, 4> kCrudosDeOrigen{"aparato", "reloj", "conversacion", "lectura"};

// A list of numbers, strictly: "marcas".
std::optional<std::vector<double>> numeros(const json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) json::fallarTipo(clave, "una lista");
  std::vector<double> lista;
  lista.reserve(it->size());
  for (const auto& valor : *it) lista.push_back(json::comoValor<double>(valor, clave));
  return lista;
}

// Speaker numbers to names: "personas".
std::optional<std::map<std::string, std::string>> nombres(const json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_object()) json::fallarTipo(clave, "un objeto");
  std::map<std::string, std::string> mapa;
  for (const auto& [numero, nombre] : it->items()) mapa.emplace(numero, json::comoValor<std::string>(nombre, clave));
  return mapa;
}

template <typename T>
std::optional<std::vector<T>> lista(const json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) json::fallarTipo(clave, "una lista");
  return it->get<std::vector<T>>();
}

}  // namespace

Nota::Nota(plataforma::Uuid id_, plataforma::Fecha fecha_, std::string texto_, std::optional<std::string> mejorado_,
           std::optional<std::string> traduccion_, std::optional<std::string> idiomaTraduccion_,
           std::optional<std::string> audio_, Origen origen_, std::optional<std::vector<Segmento>> segmentos_)
    : id(id_),
      fecha(fecha_),
      texto(std::move(texto_)),
      mejorado(std::move(mejorado_)),
      traduccion(std::move(traduccion_)),
      idiomaTraduccion(std::move(idiomaTraduccion_)),
      audio(std::move(audio_)),
      origen(origen_),
      segmentos(std::move(segmentos_)) {}

std::string_view valorCrudo(Nota::Origen origen) { return kCrudosDeOrigen[static_cast<std::size_t>(origen)]; }

std::optional<Nota::Origen> origenDeNota(std::string_view crudo) {
  for (std::size_t i = 0; i < kCrudosDeOrigen.size(); ++i)
    if (kCrudosDeOrigen[i] == crudo) return static_cast<Nota::Origen>(i);
  return std::nullopt;
}

void to_json(json::Json& j, Nota::Origen origen) { j = std::string(valorCrudo(origen)); }

void from_json(const json::Json& j, Nota::Origen& origen) {
  const auto leido = origenDeNota(json::comoValor<std::string>(j, "origen"));
  if (!leido) throw json::FalloJSON(json::ErrorJSON::valorNoValido, "\"origen\" desconocido");
  origen = *leido;
}

void to_json(json::Json& j, const Nota& n) {
  j = json::Json::object();
  j["id"] = n.id;
  j["fecha"] = n.fecha;
  j["texto"] = n.texto;
  json::poner(j, "mejorado", n.mejorado);
  json::poner(j, "traduccion", n.traduccion);
  json::poner(j, "idiomaTraduccion", n.idiomaTraduccion);
  json::poner(j, "audio", n.audio);
  j["origen"] = n.origen;
  json::poner(j, "segmentos", n.segmentos);
  json::poner(j, "marcas", n.marcas);
  json::poner(j, "turnos", n.turnos);
  json::poner(j, "personas", n.personas);
  json::poner(j, "libreta", n.libreta);
  json::poner(j, "seccion", n.seccion);
  json::poner(j, "titulo", n.titulo);
  json::poner(j, "charla", n.charla);
}

void from_json(const json::Json& j, Nota& n) {
  if (!j.is_object()) json::fallarTipo("nota", "un objeto");
  n.id = json::requerido<plataforma::Uuid>(j, "id");
  n.fecha = json::requerido<plataforma::Fecha>(j, "fecha");
  n.texto = json::requerido<std::string>(j, "texto");
  n.mejorado = json::opcional<std::string>(j, "mejorado");
  n.traduccion = json::opcional<std::string>(j, "traduccion");
  n.idiomaTraduccion = json::opcional<std::string>(j, "idiomaTraduccion");
  n.audio = json::opcional<std::string>(j, "audio");
  n.origen = json::requerido<Nota::Origen>(j, "origen");
  n.segmentos = lista<Segmento>(j, "segmentos");
  n.marcas = numeros(j, "marcas");
  n.turnos = lista<Turno>(j, "turnos");
  n.personas = nombres(j, "personas");
  n.libreta = json::opcional<plataforma::Uuid>(j, "libreta");
  n.seccion = json::opcional<plataforma::Uuid>(j, "seccion");
  n.titulo = json::opcional<std::string>(j, "titulo");
  n.charla = json::opcional<CharlaGuardada>(j, "charla");
}

}  // namespace sirel

std::size_t std::hash<sirel::Nota>::operator()(const sirel::Nota& n) const noexcept {
  using namespace plataforma;
  const auto lista = [](std::size_t& h, const auto& l) { mezclarHashDeLista(h, l); };
  std::size_t h = 0;
  mezclarHash(h, n.id);
  mezclarHash(h, n.fecha);
  mezclarHash(h, n.texto);
  mezclarHashDeOpcional(h, n.mejorado);
  mezclarHashDeOpcional(h, n.traduccion);
  mezclarHashDeOpcional(h, n.idiomaTraduccion);
  mezclarHashDeOpcional(h, n.audio);
  mezclarHash(h, n.origen);
  mezclarHashDeOpcional(h, n.segmentos, lista);
  mezclarHashDeOpcional(h, n.marcas, lista);
  mezclarHashDeOpcional(h, n.turnos, lista);
  mezclarHashDeOpcional(h, n.personas, [](std::size_t& s, const auto& mapa) {
    mezclarHash(s, mapa.size());
    for (const auto& [numero, nombre] : mapa) {
      mezclarHash(s, numero);
      mezclarHash(s, nombre);
    }
  });
  mezclarHashDeOpcional(h, n.libreta);
  mezclarHashDeOpcional(h, n.seccion);
  mezclarHashDeOpcional(h, n.titulo);
  mezclarHashDeOpcional(h, n.charla);
  return h;
}
