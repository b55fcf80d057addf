#include "SirelNucleo/Datos/Nota.h"

#include <array>
#include <utility>

#include "Plataforma/base/Hash.h"

namespace sirel {
namespace {

constexpr std::array<std::string_view, 4> kCrudosDeOrigen{"aparato", "reloj", "conversacion", "lectura"};

// A list of numbers, strictly: "marcas".
std::optional<std::vector<double>> numeros(const plataforma::json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) plataforma::json::fallarTipo(clave, "una lista");
  std::vector<double> lista;
  lista.reserve(it->size());
  for (const auto& valor : *it) lista.push_back(plataforma::json::comoValor<double>(valor, clave));
  return lista;
}

// Speaker numbers to names: "personas".
std::optional<std::map<std::string, std::string>> nombres(const plataforma::json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_object()) plataforma::json::fallarTipo(clave, "un objeto");
  std::map<std::string, std::string> mapa;
  for (const auto& [numero, nombre] : it->items())
    mapa.emplace(numero, plataforma::json::comoValor<std::string>(nombre, clave));
  return mapa;
}

template <typename T>
std::optional<std::vector<T>> lista(const plataforma::json::Json& j, const char* clave) {
  auto it = j.find(clave);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) plataforma::json::fallarTipo(clave, "una lista");
  return it->get<std::vector<T>>();
}

}  // namespace

Nota::Nota(plataforma::base::Uuid id_, plataforma::tiempo::Fecha fecha_, std::string texto_,
           std::optional<std::string> mejorado_, std::optional<std::string> traduccion_,
           std::optional<std::string> idiomaTraduccion_, std::optional<std::string> audio_, Origen origen_,
           std::optional<std::vector<Segmento>> segmentos_)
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

void to_json(plataforma::json::Json& j, Nota::Origen origen) { j = std::string(valorCrudo(origen)); }

void from_json(const plataforma::json::Json& j, Nota::Origen& origen) {
  const auto leido = origenDeNota(plataforma::json::comoValor<std::string>(j, "origen"));
  if (!leido) throw plataforma::json::FalloJSON(plataforma::json::ErrorJSON::valorNoValido, "\"origen\" desconocido");
  origen = *leido;
}

void to_json(plataforma::json::Json& j, const Nota& n) {
  j = plataforma::json::Json::object();
  j["id"] = n.id;
  j["fecha"] = n.fecha;
  j["texto"] = n.texto;
  plataforma::json::poner(j, "mejorado", n.mejorado);
  plataforma::json::poner(j, "traduccion", n.traduccion);
  plataforma::json::poner(j, "idiomaTraduccion", n.idiomaTraduccion);
  plataforma::json::poner(j, "audio", n.audio);
  j["origen"] = n.origen;
  plataforma::json::poner(j, "segmentos", n.segmentos);
  plataforma::json::poner(j, "marcas", n.marcas);
  plataforma::json::poner(j, "turnos", n.turnos);
  plataforma::json::poner(j, "personas", n.personas);
  plataforma::json::poner(j, "libreta", n.libreta);
  plataforma::json::poner(j, "seccion", n.seccion);
  plataforma::json::poner(j, "titulo", n.titulo);
  plataforma::json::poner(j, "charla", n.charla);
}

void from_json(const plataforma::json::Json& j, Nota& n) {
  if (!j.is_object()) plataforma::json::fallarTipo("nota", "un objeto");
  n.id = plataforma::json::requerido<plataforma::base::Uuid>(j, "id");
  n.fecha = plataforma::json::requerido<plataforma::tiempo::Fecha>(j, "fecha");
  n.texto = plataforma::json::requerido<std::string>(j, "texto");
  n.mejorado = plataforma::json::opcional<std::string>(j, "mejorado");
  n.traduccion = plataforma::json::opcional<std::string>(j, "traduccion");
  n.idiomaTraduccion = plataforma::json::opcional<std::string>(j, "idiomaTraduccion");
  n.audio = plataforma::json::opcional<std::string>(j, "audio");
  n.origen = plataforma::json::requerido<Nota::Origen>(j, "origen");
  n.segmentos = lista<Segmento>(j, "segmentos");
  n.marcas = numeros(j, "marcas");
  n.turnos = lista<Turno>(j, "turnos");
  n.personas = nombres(j, "personas");
  n.libreta = plataforma::json::opcional<plataforma::base::Uuid>(j, "libreta");
  n.seccion = plataforma::json::opcional<plataforma::base::Uuid>(j, "seccion");
  n.titulo = plataforma::json::opcional<std::string>(j, "titulo");
  n.charla = plataforma::json::opcional<CharlaGuardada>(j, "charla");
}

}  // namespace sirel

std::size_t std::hash<sirel::Nota>::operator()(const sirel::Nota& n) const noexcept {
  using namespace plataforma::base;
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
