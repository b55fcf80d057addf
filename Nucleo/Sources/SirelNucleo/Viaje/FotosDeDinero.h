// The banknote and coin catalogue: for each currency it covers, which pieces have free photos
// (files on Wikimedia Commons), which values in circulation have none, and the issuer's pages;
// the currency chooser's order and steps, three notices, and the photos' addresses, credit
// line, cache names and cache eviction.
//
// The shipped catalogue is the resource "fotos-dinero" (Viaje/Recursos/fotos-dinero.json),
// decoded strictly once on first use and never changed: any thread may be first (exactly one
// decodes, the others wait). A resource that is missing or does not decode stops the program
// at that first use. Texts compared exactly (codes, values, file names) are compared in NFC.
// Nothing here fails or has a side effect beyond that first load; every member may be called
// from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/json/Json.h"

namespace sirel {

enum class TipoDePieza { billete, moneda };
inline constexpr auto kTiposDePieza =
    plataforma::json::casos<TipoDePieza>({{TipoDePieza::billete, "billete"}, {TipoDePieza::moneda, "moneda"}});
constexpr const auto& casosDe(TipoDePieza) { return kTiposDePieza; }

// The records of the catalogue. Read strictly: every non-optional field is required, a value
// of the wrong kind or a kind other than "billete" and "moneda" fails the whole document;
// unknown keys are ignored, an absent or null optional reads as absent.

struct FotoDeDinero {
  std::string fichero;   // the file's name on Wikimedia Commons, without "File:"
  std::string autor;     // may be empty or blank
  std::string licencia;  // the licence's name

  friend bool operator==(const FotoDeDinero&, const FotoDeDinero&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("foto", campo("fichero", &FotoDeDinero::fichero),
                                      campo("autor", &FotoDeDinero::autor),
                                      campo("licencia", &FotoDeDinero::licencia));
  }
};

struct PiezaDeDinero {
  TipoDePieza tipo = TipoDePieza::billete;
  std::string valor;  // the face value as written; compared as text only
  std::vector<FotoDeDinero> fotos;

  // The kind's text, one space, `valor`: "billete 20".
  std::string id() const;

  friend bool operator==(const PiezaDeDinero&, const PiezaDeDinero&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("pieza", campo("tipo", &PiezaDeDinero::tipo),
                                      campo("valor", &PiezaDeDinero::valor), campo("fotos", &PiezaDeDinero::fotos));
  }
};

// The face values in circulation, in the catalogue's order.
struct EnCurso {
  std::vector<std::string> billetes;
  std::vector<std::string> monedas;

  const std::vector<std::string>& valores(TipoDePieza tipo) const {
    return tipo == TipoDePieza::moneda ? monedas : billetes;
  }

  friend bool operator==(const EnCurso&, const EnCurso&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("enCurso", campo("billetes", &EnCurso::billetes),
                                      campo("monedas", &EnCurso::monedas));
  }
};

// The issuer's information pages.
struct PaginaOficial {
  std::optional<std::string> billetes;
  std::optional<std::string> monedas;

  friend bool operator==(const PaginaOficial&, const PaginaOficial&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("oficial", campo("billetes", &PaginaOficial::billetes),
                                      campo("monedas", &PaginaOficial::monedas));
  }
};

struct MonedaConFotos {
  std::string codigo;  // ISO 4217, upper case
  std::string nombre;  // shown, and the chooser's sort key
  std::optional<EnCurso> enCurso;
  std::vector<PiezaDeDinero> piezas;  // in catalogue order
  std::optional<PaginaOficial> oficial;

  const std::string& id() const { return codigo; }

  // The pieces of one kind, in catalogue order.
  std::vector<PiezaDeDinero> billetes() const { return conFoto(TipoDePieza::billete); }
  std::vector<PiezaDeDinero> monedas() const { return conFoto(TipoDePieza::moneda); }
  std::vector<PiezaDeDinero> conFoto(TipoDePieza tipo) const;
  // The values of that kind in circulation that no piece has, in order and with repetitions.
  std::vector<std::string> sinFoto(TipoDePieza tipo) const;
  // conFoto plus sinFoto of that kind.
  std::int64_t cuantas(TipoDePieza tipo) const;
  // The page of that kind, else of the other; only an address whose scheme is exactly "https".
  std::optional<std::string> paginaOficial(TipoDePieza tipo) const;
  // `billete` when the currency has a banknote piece, else `moneda`.
  TipoDePieza abrirEn() const;

  friend bool operator==(const MonedaConFotos&, const MonedaConFotos&) = default;
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("moneda", campo("codigo", &MonedaConFotos::codigo),
                                      campo("nombre", &MonedaConFotos::nombre),
                                      campo("enCurso", &MonedaConFotos::enCurso),
                                      campo("piezas", &MonedaConFotos::piezas),
                                      campo("oficial", &MonedaConFotos::oficial));
  }
};

// A catalogue over one document. The shipped one is FotosDeDinero::catalogo(); tests build
// their own. Immutable.
class CatalogoDeDinero {
 public:
  struct Fichero {
    std::string fuente;  // the source named at the end of every credit line
    std::vector<MonedaConFotos> monedas;

    friend bool operator==(const Fichero&, const Fichero&) = default;
    static constexpr auto describir() {
      using plataforma::json::campo;
      return plataforma::json::registro("fotos-dinero", campo("fuente", &Fichero::fuente),
                                        campo("monedas", &Fichero::monedas));
    }
  };

  // The document decoded strictly. Throws plataforma::json::FalloJSON.
  static Fichero decodificar(std::string_view bytes);

  explicit CatalogoDeDinero(Fichero fichero) : fichero_(std::move(fichero)) {}

  const Fichero& fichero() const { return fichero_; }
  const std::vector<MonedaConFotos>& monedas() const { return fichero_.monedas; }

  // The first currency whose code equals `codigo` upper-cased (full Unicode upper-casing).
  const MonedaConFotos* moneda(std::string_view codigo) const;
  // That currency's own code when it has pieces, else "EUR".
  std::string inicial(std::string_view codigo) const;
  // The codes of every currency but `primera` (exact text, not upper-cased), stably sorted by
  // name under `locale`'s collation; `primera` as given in front when moneda(primera) finds one.
  std::vector<std::string> paraElegir(std::string_view primera, std::string_view locale) const;

 private:
  Fichero fichero_;
};

// One file of the image cache, as the application reports it.
struct GuardadaDeDinero {
  std::string nombre;
  std::int64_t bytes = 0;
  double usado = 0;  // when last used, on the caller's clock: the smallest is the oldest

  friend bool operator==(const GuardadaDeDinero&, const GuardadaDeDinero&) = default;
};

struct FotosDeDinero {
  using Fichero = CatalogoDeDinero::Fichero;
  using Guardada = GuardadaDeDinero;

  static constexpr std::int64_t anchoCuadricula = 500;
  static constexpr std::int64_t anchoGrande = 1280;
  static constexpr std::int64_t topeDeCache = 200LL * 1024 * 1024;
  static constexpr std::string_view carpetaDentro = "FotosDeDinero";

  static const CatalogoDeDinero& catalogo();
  static const std::vector<MonedaConFotos>& monedas() { return catalogo().monedas(); }
  static const MonedaConFotos* moneda(std::string_view codigo) { return catalogo().moneda(codigo); }
  static std::string inicial(std::string_view codigo) { return catalogo().inicial(codigo); }
  // Under the process's locale (localeActual()).
  static std::vector<std::string> paraElegir(std::string_view primera);

  // `posicion` + `paso` when it lies in [0, de); nothing otherwise, and nothing when the sum
  // does not fit in 64 bits.
  static std::optional<std::int64_t> vecina(std::int64_t posicion, std::int64_t de, std::int64_t paso);

  // The notices, translated under the locale of their first read and kept.
  static const std::string& avisoSinFotos();
  static const std::string& avisoSinBilletes();
  static const std::string& avisoSinMonedas();

  // --- Photo addresses and the image cache ---

  // The name in NFC, spaces as "_", every UTF-8 byte but ASCII letters, digits and "-._~"
  // as "%XX" (upper-case hexadecimal).
  static std::string codificado(std::string_view fichero);
  // "https://commons.wikimedia.org/wiki/Special:FilePath/<codificado>?width=<ancho>".
  static std::string direccion(std::string_view fichero, std::int64_t ancho);
  // "https://commons.wikimedia.org/wiki/File:<codificado>".
  static std::string pagina(std::string_view fichero);
  // "Foto: <autor trimmed> · Licencia: <licencia> · <fuente>", without the first part for a
  // blank author. The first form loads the shipped catalogue for its `fuente`.
  static std::string credito(const FotoDeDinero& foto);
  static std::string credito(const FotoDeDinero& foto, std::string_view fuente);
  // The first 32 lower-case hexadecimal digits of SHA-256("<ancho>|<NFC name>"), then ".img".
  static std::string nombreEnCache(std::string_view fichero, std::int64_t ancho);
  // The first 32 digits of SHA-256("dentro|<NFC name>").
  static std::string nombreDentro(std::string_view fichero);
  // The names to delete, least recently used first (ties by NFC name in code point order,
  // then as given), taken while the total left is above `tope`. The total saturates instead
  // of overflowing; a `usado` that is not a number sorts last.
  static std::vector<std::string> aBorrar(const std::vector<Guardada>& guardadas, std::int64_t tope);
};

}  // namespace sirel

template <>
struct std::hash<sirel::FotoDeDinero> : plataforma::json::HashPorCampos<sirel::FotoDeDinero> {};
template <>
struct std::hash<sirel::PiezaDeDinero> : plataforma::json::HashPorCampos<sirel::PiezaDeDinero> {};
template <>
struct std::hash<sirel::EnCurso> : plataforma::json::HashPorCampos<sirel::EnCurso> {};
template <>
struct std::hash<sirel::PaginaOficial> : plataforma::json::HashPorCampos<sirel::PaginaOficial> {};
template <>
struct std::hash<sirel::MonedaConFotos> : plataforma::json::HashPorCampos<sirel::MonedaConFotos> {};
