/*
 * Builds two exports: one HTML page from several entries, and plain text from one entry. For the
 * page, pointers to the entries are sorted, each date is formatted once, and the same template
 * then runs over two sinks, the first adding up lengths and the second appending to a string
 * reserved to that sum. The template must therefore emit the same pieces on both runs, and the
 * sinks must agree on the length of each piece.
 */
#include "SirelNucleo/Diario/BlogDelViaje.h"

#include <algorithm>
#include <cstddef>

#include "Plataforma/base/Base64.h"
#include "Plataforma/texto/Locales.h"
#include "Plataforma/tiempo/FormatoDeFecha.h"

namespace sirel::BlogDelViaje {
namespace {

using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::tiempo::Estilo;

// The fixed pieces break off exactly where a value goes in: this one ends inside the open quote of
// lang, which kCabeza2 closes. Markup moved out of one piece has to reappear in its neighbour.
constexpr std::string_view kCabeza1 = "<!doctype html>\n<html lang=\"";
constexpr std::string_view kCabeza2 =
    "\"><head><meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; style-src "
    "'unsafe-inline'\">\n<title>";
constexpr std::string_view kCabeza3 =
    "</title>\n<style>body{font:17px/1.55 -apple-system,system-ui,sans-serif;max-width:680px;margin:0 "
    "auto;padding:24px 16px;color:#1d1d1f;background:#fbfbfd}h1{font-size:30px}h2{margin:40px 0 "
    "4px}.cuando{color:#6e6e73;margin-top:0}img{width:100%;border-radius:12px;margin:8px 0}@media(prefers-color-"
    "scheme:dark){body{color:#f5f5f7;background:#111}.cuando{color:#a1a1a6}}</style>\n</head><body><h1>";
constexpr std::string_view kCabeza4 = "</h1>\n";
constexpr std::string_view kPie = "\n</body></html>";

// The page is written twice through the same steps: once counting, once into the buffer.
struct Contador {
  std::size_t largo = 0;
  void operator()(std::string_view s) { largo += s.size(); }
  // Takes the length from the byte count alone, so the counting pass encodes no photo.
  void foto(const Bytes& b) { largo += plataforma::base::largoBase64(b.size()); }
};

struct Escritor {
  std::string& pagina;
  void operator()(std::string_view s) { pagina += s; }
  void foto(const Bytes& b) {
    const std::size_t antes = pagina.size();
    // The room must exist before encoding, because base64En writes through a raw pointer. That
    // pointer is taken after the resize, which could move the buffer.
    pagina.resize(antes + plataforma::base::largoBase64(b.size()));
    plataforma::base::base64En(b, pagina.data() + antes);
  }
};

// Sends runs of ordinary characters whole and breaks only at an escaped one: "a<b" goes out as
// "a", "&lt;", "b". Comparing single bytes cannot split a UTF-8 character, since the bytes of a
// multi-byte one are all above the ASCII range.
template <typename Salida>
void escapado(Salida& salida, std::string_view texto) {
  std::size_t desde = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    std::string_view en;
    switch (texto[i]) {
      case '&': en = "&amp;"; break;
      case '<': en = "&lt;"; break;
      case '>': en = "&gt;"; break;
      case '"': en = "&quot;"; break;
      case '\'': en = "&#39;"; break;
      // This continues the for loop, so an ordinary character only lengthens the pending run.
      default: continue;
    }
    salida(texto.substr(desde, i - desde));
    salida(en);
    desde = i + 1;
  }
  salida(texto.substr(desde));
}

struct Articulo {
  // Points into the caller's vector, so sorting moves no entry; valid only while that vector is
  // unchanged.
  const EntradaDeDiario* entrada;
  std::string fecha;  // formatted once for both passes
};

template <typename Salida>
void escribir(Salida& salida, std::string_view titulo, std::string_view lengua, const std::vector<Articulo>& articulos,
              const std::map<Uuid, Bytes>& fotos) {
  salida(kCabeza1);
  escapado(salida, lengua);
  salida(kCabeza2);
  escapado(salida, titulo);
  salida(kCabeza3);
  escapado(salida, titulo);
  salida(kCabeza4);
  bool primero = true;
  for (const Articulo& a : articulos) {
    const EntradaDeDiario& e = *a.entrada;
    if (!primero) salida("\n");
    primero = false;
    salida("<article>\n<h2>");
    // An entry without a title shows its date twice, here and in the line below.
    escapado(salida, e.titulo.empty() ? std::string_view(a.fecha) : std::string_view(e.titulo));
    salida("</h2>\n<p class=\"cuando\">");
    escapado(salida, a.fecha);
    if (!e.lugar.empty()) {
      salida(" \u00B7 ");
      escapado(salida, e.lugar);
    }
    salida("</p>");
    const std::string_view texto = e.texto;
    // A CR LF is one character of its own, not a line feed: it splits nothing.
    for (std::size_t desde = 0; desde <= texto.size();) {
      // With "a\r\nb\nc" the feed at 2 follows a CR and is passed over, so the first paragraph
      // runs to the feed at 4 and the second is "c".
      std::size_t hasta = texto.find('\n', desde);
      while (hasta != std::string_view::npos && hasta > 0 && texto[hasta - 1] == '\r') hasta = texto.find('\n', hasta + 1);
      if (hasta == std::string_view::npos) hasta = texto.size();
      // Two feeds in a row give an empty range and no paragraph; a line of spaces still gets one.
      if (hasta > desde) {
        salida("\n<p>");
        escapado(salida, texto.substr(desde, hasta - desde));
        salida("</p>");
      }
      // Steps past the feed. After the last line this becomes size + 1, which ends the loop, also
      // for an empty text.
      desde = hasta + 1;
    }
    for (const AdjuntoDeDiario& adjunto : e.adjuntos) {
      if (adjunto.tipo != AdjuntoDeDiario::Tipo::foto) continue;
      const auto bytes = fotos.find(adjunto.id);
      // A photo without bytes is left out, so the page has no broken image.
      if (bytes == fotos.end()) continue;
      salida("\n<img alt=\"\" src=\"data:image/jpeg;base64,");
      // Needs no escaping: the Base64 alphabet has no quote or angle bracket.
      salida.foto(bytes->second);
      salida("\">");
    }
    salida("\n</article>");
  }
  salida(kPie);
}

}  // namespace

std::string html(std::string_view titulo, const std::vector<EntradaDeDiario>& entradas,
                 const std::map<Uuid, Bytes>& fotos, const plataforma::tiempo::Zona& zona, std::string_view idioma,
                 std::string_view calendario) {
  std::vector<Articulo> articulos;
  articulos.reserve(entradas.size());
  for (const EntradaDeDiario& e : entradas) articulos.push_back({&e, {}});
  std::stable_sort(articulos.begin(), articulos.end(),
                   [](const Articulo& a, const Articulo& b) { return a.entrada->fecha < b.entrada->fecha; });
  const std::string cal = plataforma::texto::calendarioOActual(calendario);
  for (Articulo& a : articulos) {
    a.fecha = plataforma::tiempo::conEstilos(a.entrada->fecha, zona, Estilo::largo, Estilo::corto, idioma, cal);
  }
  std::string lengua = plataforma::texto::idiomaDe(idioma);
  // Keeps the lang attribute from being empty.
  if (lengua.empty()) lengua = "es";

  Contador contador;
  escribir(contador, titulo, lengua, articulos, fotos);
  std::string pagina;
  pagina.reserve(contador.largo);
  Escritor escritor{pagina};
  escribir(escritor, titulo, lengua, articulos, fotos);
  return pagina;
}

std::string texto(const EntradaDeDiario& entrada, const plataforma::tiempo::Zona& zona, std::string_view idioma,
                  std::string_view calendario) {
  std::string fecha = plataforma::tiempo::conEstilos(entrada.fecha, zona, Estilo::medio, Estilo::ninguno, idioma,
                                                     plataforma::texto::calendarioOActual(calendario));
  if (!entrada.lugar.empty()) {
    fecha += " \u00B7 ";
    fecha += entrada.lugar;
  }
  std::string salida;
  // The views point into entrada and the local fecha, so the date line must be complete before
  // this loop.
  for (const std::string_view parte : {std::string_view(entrada.titulo), std::string_view(fecha), std::string_view(entrada.texto)}) {
    if (parte.empty()) continue;
    if (!salida.empty()) salida += "\n\n";
    salida += parte;
  }
  return salida;
}

}  // namespace sirel::BlogDelViaje
