#include "SirelNucleo/Voz/VozVelmoria.h"

#include <algorithm>
#include <chrono>

#include "Plataforma/json/JsonOrdenado.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {
namespace {

using plataforma::texto::Rango;

// Scalars in a well-formed stretch: every byte that does not continue a sequence starts one.
std::size_t escalares(std::string_view texto) {
  return static_cast<std::size_t>(
      std::count_if(texto.begin(), texto.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool esMarcaDeCorte(std::string_view caracter) {
  return caracter == "." || caracter == "!" || caracter == "?" || caracter == ";" || caracter == "\n" ||
         caracter == "\u0964";
}

bool empiezaConEspacio(std::string_view caracter) {
  return plataforma::texto::esEspacio(plataforma::texto::primerPunto(caracter));
}

}  // namespace

plataforma::red::Url VozVelmoria::direccion(const AnfitrionesDeVoz& anfitriones) {
  return *plataforma::red::Url::analizar("https://" + anfitriones.velmoria + "/api/voz");
}

const std::vector<VozVelmoria::Voz>& VozVelmoria::voces() {
  static const std::vector<Voz> lista = {{"Ximena", false}, {"Álvaro", true}, {"Jorge", true}, {"Tomás", true}};
  return lista;
}

int VozVelmoria::ritmo(double velocidad) { return ritmoDeLectura(velocidad); }

double VozVelmoria::factorDeReproduccion(double pedido, double ahora) {
  return (1 + ritmo(ahora) / 100.0) / (1 + ritmo(pedido) / 100.0);
}

plataforma::red::Peticion VozVelmoria::peticion(const std::string& texto, const Idioma& idioma, double velocidad,
                                                int voz, const AnfitrionesDeVoz& anfitriones) {
  plataforma::red::Peticion p;
  p.direccion = direccion(anfitriones);
  p.metodo = "POST";
  p.plazo = std::chrono::seconds(30);
  p.cabeceras.anadir("Content-Type", "application/json");
  const int numero = voz >= 0 && static_cast<std::size_t>(voz) < voces().size() ? voz : 0;
  // The writer turns ill-formed UTF-8 into U+FFFD, so it never refuses the body.
  const plataforma::json::Json cuerpo = {
      {"idioma", idioma.codigo}, {"texto", texto}, {"velocidad", ritmo(velocidad)}, {"voz", numero}};
  p.cuerpo = plataforma::base::bytesDe(plataforma::json::textoOrdenado(cuerpo));
  return p;
}

std::vector<std::string> VozVelmoria::trozos(std::string_view entrada) {
  const std::string texto = plataforma::texto::recortarEspacios(plataforma::texto::conReemplazos(entrada));
  const std::vector<Rango> caracteres = plataforma::texto::caracteres(texto);
  const std::size_t n = caracteres.size();
  // antes[i]: scalars of the characters before i.
  std::vector<std::size_t> antes(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) antes[i + 1] = antes[i] + escalares(caracteres[i].en(texto));
  const auto desdeCaracter = [&](std::size_t i) { return i < n ? caracteres[i].inicio : texto.size(); };

  std::vector<std::string> lista;
  std::size_t i = 0;  // first character of the rest
  while (true) {
    const std::size_t limite = lista.empty() ? primero : lista.size() == 1 ? segundo : maximo;
    if (antes[n] - antes[i] <= limite) break;
    // The head: characters [i, fin) within the limit.
    std::size_t fin = i;
    while (fin < n && antes[fin + 1] - antes[i] <= limite) ++fin;
    std::size_t corte = fin;  // the piece is [i, corte)
    std::size_t siguiente = fin;
    bool hallado = false;
    for (std::size_t k = fin; k > i; --k) {
      if (esMarcaDeCorte(caracteres[k - 1].en(texto))) {
        corte = siguiente = k;
        hallado = true;
        break;
      }
    }
    if (!hallado) {
      for (std::size_t k = fin; k > i; --k) {
        if (caracteres[k - 1].en(texto) == " ") {
          corte = k - 1;
          siguiente = k;  // the space goes to no piece
          hallado = true;
          break;
        }
      }
    }
    // A first character longer than the limit on its own: cut after it, so the cut advances.
    if (siguiente == i) corte = siguiente = i + 1;
    lista.push_back(plataforma::texto::recortarEspacios(
        std::string_view(texto).substr(desdeCaracter(i), desdeCaracter(corte) - desdeCaracter(i))));
    i = siguiente;
    while (i < n && empiezaConEspacio(caracteres[i].en(texto))) ++i;
  }
  if (i < n) lista.emplace_back(std::string_view(texto).substr(desdeCaracter(i)));
  std::erase_if(lista, [](const std::string& t) { return t.empty(); });
  return lista;
}

std::string VozVelmoria::resto(std::string_view texto, std::int64_t desde) {
  if (desde < 1) return std::string(texto);
  const auto puntos = plataforma::texto::puntos(texto);
  const auto unidades = [](const plataforma::texto::Punto& p) { return p.valor > 0xFFFF ? 2u : 1u; };
  // k: the code point at UTF-16 position `desde`.
  std::size_t k = 0;
  std::uint64_t posicion = 0;
  while (k < puntos.size() && posicion < static_cast<std::uint64_t>(desde)) posicion += unidades(puntos[k++]);
  const auto pedida = static_cast<std::uint64_t>(desde);
  if (posicion < pedida || (posicion == pedida && k == puntos.size())) return {};  // at or past the end
  std::size_t inicio = 0;
  // A position between the halves of a surrogate pair is no boundary: from the start.
  if (posicion == pedida) {
    // Walk back while the code unit before is neither white space nor half of a surrogate pair.
    while (k > 0 && !plataforma::texto::esEspacio(puntos[k - 1].valor) && puntos[k - 1].valor <= 0xFFFF) --k;
    inicio = k == 0 ? 0 : puntos[k - 1].rango.fin;
    if (inicio != 0) {
      // Not at a character boundary: from the start.
      const auto caracteres = plataforma::texto::caracteres(texto);
      const bool enBorde = std::any_of(caracteres.begin(), caracteres.end(),
                                       [&](const Rango& r) { return r.inicio == inicio; });
      if (!enBorde) inicio = 0;
    }
  }
  return plataforma::texto::recortarEspacios(texto.substr(inicio));
}

plataforma::base::Bytes VozVelmoria::audio(std::int64_t estado, plataforma::base::VistaDeBytes datos) {
  if (estado == 429) throw FalloVozNube(ErrorVozNube::limiteVelmoria);
  if (estado == 200 && !datos.empty()) return plataforma::base::Bytes(datos.begin(), datos.end());
  throw FalloVozNube(ErrorVozNube::servicioCaido, estado);
}

}  // namespace sirel
