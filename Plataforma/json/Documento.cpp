#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Plataforma/json/Json.h"

namespace plataforma::json {
namespace {

// Up to 15 digits and no exponent, a double holds the number written: such texts need not be
// kept. Anything longer, or with an exponent (which may leave a double's range), is.
bool guardar(std::string_view texto) { return texto.size() > 15 || texto.find_first_of("eE") != std::string_view::npos; }

constexpr std::size_t kNinguno = static_cast<std::size_t>(-1);

// From this many members on, an object being built finds its keys through a hash index: one by
// one, a document of many keys would cost the square of them.
constexpr std::size_t kMiembrosSinIndice = 16;

// The members of an object being built, by key: an open-addressed table of their indices with
// their keys' hashes, so that no key is copied and growing reads no key again.
class IndiceDeClaves {
 public:
  explicit IndiceDeClaves(const Json::object_t& objeto) : objeto_(objeto) {
    crecer(4 * objeto.size());
    for (std::size_t i = 0; i < objeto.size(); ++i) poner(hash(clave(i)), i);
  }
  // The index of the member named `clave`, or kNinguno.
  std::size_t buscar(std::string_view buscada) const {
    const std::size_t h = hash(buscada);
    for (std::size_t p = h & mascara_;; p = (p + 1) & mascara_) {
      const Hueco& hueco = huecos_[p];
      if (hueco.indice == kNinguno) return kNinguno;
      if (hueco.hash == h && clave(hueco.indice) == buscada) return hueco.indice;
    }
  }
  // Takes in the member just added at `i`, whose key is not in the index yet.
  void anadir(std::size_t i) {
    if (2 * (usados_ + 1) > huecos_.size()) crecer(2 * huecos_.size());
    poner(hash(clave(i)), i);
  }

 private:
  struct Hueco {
    std::size_t hash = 0;
    std::size_t indice = kNinguno;
  };

  static std::size_t hash(std::string_view clave) { return std::hash<std::string_view>{}(clave); }
  std::string_view clave(std::size_t i) const { return (objeto_.begin() + static_cast<std::ptrdiff_t>(i))->first; }

  void poner(std::size_t h, std::size_t i) {
    std::size_t p = h & mascara_;
    while (huecos_[p].indice != kNinguno) p = (p + 1) & mascara_;
    huecos_[p] = {h, i};
    ++usados_;
  }
  // A table of at least `minimo` slots (a power of two), holding what the old one held.
  void crecer(std::size_t minimo) {
    std::size_t n = 16;
    while (n < minimo) n *= 2;
    std::vector<Hueco> viejos(n);
    viejos.swap(huecos_);
    mascara_ = n - 1;
    usados_ = 0;
    for (const Hueco& h : viejos)
      if (h.indice != kNinguno) poner(h.hash, h.indice);
  }

  const Json::object_t& objeto_;
  std::vector<Hueco> huecos_;
  std::size_t mascara_ = 0;
  std::size_t usados_ = 0;
};

// A place in the tree being built: the index of a value in a container, itself known by its
// number among the containers in the order they were opened (kNinguno: the value is the root).
struct Lugar {
  std::size_t contenedor;
  std::size_t indice;
};

struct Lugares;

}  // namespace

struct Documento::Numeros {
  // A kept text, in `cifras`.
  struct Trozo {
    std::size_t inicio, largo;
  };
  std::string cifras;  // the kept texts, one after another
  // Without repeated keys the tree holds the numbers in the order they were read: each kept
  // text with its number's place in that order, to be matched with the tree when first needed.
  struct EnOrden {
    std::uint64_t ordinal;  // among the document's numbers with a fraction or an exponent
    Trozo trozo;
  };
  std::vector<EnOrden> enOrden;
  // A repeated key puts its value in the first one's place: then the document is read again,
  // keeping each text by its place in the tree, and matched with the tree at once.
  bool repetidas = false;

  std::once_flag casado;
  std::unordered_map<const Json*, Trozo> porNodo;

  std::string_view texto(Trozo t) const { return std::string_view(cifras).substr(t.inicio, t.largo); }
  void casarEnOrden(const Json& arbol);
  void casarPorLugar(const Json& arbol, const Lugares& lugares);
};

namespace {

// The second reading of a document with repeated keys and kept texts: where each text's number
// is, and which of the texts a repeated key threw away with the value it replaced.
struct Lugares {
  struct Texto {
    Lugar lugar;
    Documento::Numeros::Trozo trozo;
  };
  std::vector<Texto> textos;
  std::vector<Lugar> contenedores;  // where each container is
  struct Tramo {
    std::size_t desde, hasta;  // a run of `textos`
  };
  std::vector<Tramo> olvidados;
};

// The library's tree builder, event by event as its own (a repeated key keeps the first one's
// place and takes the last value), in time linear in the document. With `numeros`, it also
// keeps the texts of the numbers a double may not hold, in the order they come or, with
// `lugares`, by their place in the tree.
class Constructor {
 public:
  Constructor(Json& raiz, Documento::Numeros* numeros, Lugares* lugares)
      : raiz_(raiz), numeros_(numeros), lugares_(lugares) {}

  bool null() { return colocar(nullptr); }
  bool boolean(bool v) { return colocar(v); }
  bool number_integer(std::int64_t v) { return colocar(v); }
  bool number_unsigned(std::uint64_t v) { return colocar(v); }
  bool number_float(double v, const std::string& texto) {
    colocar(v);
    if (numeros_ && guardar(texto)) {
      const Documento::Numeros::Trozo trozo{numeros_->cifras.size(), texto.size()};
      numeros_->cifras += texto;
      if (lugares_) {
        lugares_->textos.push_back({lugarDelUltimo(), trozo});
      } else {
        numeros_->enOrden.push_back({ordinal_, trozo});
      }
    }
    ++ordinal_;
    return true;
  }
  bool string(std::string& v) { return colocar(std::move(v)); }
  bool binary(Json::binary_t& v) { return colocar(std::move(v)); }
  bool start_object(std::size_t) { return abrir(Json::value_t::object); }
  bool key(std::string& clave) {
    Abierto& abierto = abiertos_.back();
    Json::object_t& objeto = *abierto.nodo->get_ptr<Json::object_t*>();
    std::size_t i = buscar(abierto, objeto, clave);
    const bool nueva = i == kNinguno;
    if (nueva) {
      i = objeto.size();
      objeto.emplace_back(std::move(clave), Json());  // the vector's own: the key is known to be new
      if (abierto.indice) abierto.indice->anadir(i);
    } else if (numeros_) {
      numeros_->repetidas = true;
    }
    miembro_ = &(objeto.begin() + static_cast<std::ptrdiff_t>(i))->second;
    indiceDelMiembro_ = i;
    if (lugares_) seguirTextos(abierto, i, nueva);
    return true;
  }
  bool end_object() { return cerrar(); }
  bool start_array(std::size_t) { return abrir(Json::value_t::array); }
  bool end_array() { return cerrar(); }
  template <typename Excepcion>
  bool parse_error(std::size_t, const std::string&, const Excepcion& e) {
    throw e;
  }

 private:
  struct Abierto {
    Json* nodo = nullptr;
    std::size_t numero = kNinguno;  // among the containers, with `lugares`
    std::unique_ptr<IndiceDeClaves> indice;  // an object's, once it has many members
    // With `lugares`, an object's: for each member, the run of texts its value kept, and the
    // member whose key came last (whose run is still growing).
    std::vector<Lugares::Tramo> tramos;
    std::size_t ultimo = kNinguno;
  };

  std::size_t buscar(Abierto& abierto, const Json::object_t& objeto, std::string_view clave) {
    if (!abierto.indice && objeto.size() >= kMiembrosSinIndice) abierto.indice = std::make_unique<IndiceDeClaves>(objeto);
    if (abierto.indice) return abierto.indice->buscar(clave);
    for (std::size_t i = 0; i < objeto.size(); ++i)
      if ((objeto.begin() + static_cast<std::ptrdiff_t>(i))->first == clave) return i;
    return kNinguno;
  }

  // The texts kept for the value a repeated key is replacing go with it: they are the run
  // kept since its key came, up to the next key of the object.
  void seguirTextos(Abierto& abierto, std::size_t i, bool nueva) {
    const std::size_t ahora = lugares_->textos.size();
    if (abierto.ultimo != kNinguno) abierto.tramos[abierto.ultimo].hasta = ahora;
    if (nueva) {
      abierto.tramos.push_back({ahora, ahora});
    } else {
      lugares_->olvidados.push_back(abierto.tramos[i]);
      abierto.tramos[i] = {ahora, ahora};
    }
    abierto.ultimo = i;
  }

  template <typename V>
  bool colocar(V&& v) {
    if (abiertos_.empty()) {
      raiz_ = Json(std::forward<V>(v));
      ultimo_ = &raiz_;
    } else if (Json::array_t* arreglo = abiertos_.back().nodo->get_ptr<Json::array_t*>()) {
      arreglo->emplace_back(std::forward<V>(v));
      ultimo_ = &arreglo->back();
      indiceDelUltimo_ = arreglo->size() - 1;
    } else {
      *miembro_ = Json(std::forward<V>(v));
      ultimo_ = miembro_;
      indiceDelUltimo_ = indiceDelMiembro_;
    }
    return true;
  }

  Lugar lugarDelUltimo() const {
    if (abiertos_.empty()) return {kNinguno, 0};
    return {abiertos_.back().numero, indiceDelUltimo_};
  }

  // While a container is open its parent takes nothing more, so its node stays put.
  bool abrir(Json::value_t tipo) {
    colocar(tipo);
    Abierto abierto;
    abierto.nodo = ultimo_;
    if (lugares_) {
      abierto.numero = lugares_->contenedores.size();
      lugares_->contenedores.push_back(lugarDelUltimo());
    }
    abiertos_.push_back(std::move(abierto));
    return true;
  }
  bool cerrar() {
    abiertos_.pop_back();
    return true;
  }

  Json& raiz_;
  Documento::Numeros* const numeros_;
  Lugares* const lugares_;
  std::uint64_t ordinal_ = 0;
  std::vector<Abierto> abiertos_;  // the arrays and objects being filled, innermost last
  Json* miembro_ = nullptr;        // in the innermost object, the member whose key came last
  std::size_t indiceDelMiembro_ = 0;
  Json* ultimo_ = nullptr;  // the value placed last, and its index in its container
  std::size_t indiceDelUltimo_ = 0;
};

void construir(std::string_view texto, Json& arbol, Documento::Numeros* numeros, Lugares* lugares) {
  traducirFallos([&] {
    Constructor constructor(arbol, numeros, lugares);
    Json::sax_parse(texto.begin(), texto.end(), &constructor);
  });
}

const Json& hijo(const Json& contenedor, std::size_t i) {
  if (const auto* arreglo = contenedor.get_ptr<const Json::array_t*>()) return (*arreglo)[i];
  return (contenedor.get_ptr<const Json::object_t*>()->begin() + static_cast<std::ptrdiff_t>(i))->second;
}

}  // namespace

Json analizar(std::string_view textoJson) {
  Json arbol;
  construir(textoJson, arbol, nullptr, nullptr);
  return arbol;
}

// The tree's numbers with a fraction or an exponent, walked in document order (members in
// their order), the n-th of them taking the text kept with ordinal n.
void Documento::Numeros::casarEnOrden(const Json& arbol) {
  if (enOrden.empty()) return;
  std::size_t siguiente = 0;
  std::uint64_t ordinal = 0;
  const auto mirar = [&](const Json& nodo) {
    if (!nodo.is_number_float()) return;
    if (siguiente < enOrden.size() && enOrden[siguiente].ordinal == ordinal) porNodo.emplace(&nodo, enOrden[siguiente++].trozo);
    ++ordinal;
  };
  struct Marco {
    const Json* contenedor;
    std::size_t vistos;  // its children already walked
  };
  std::vector<Marco> pila;
  if (arbol.is_structured()) {
    pila.push_back({&arbol, 0});
  } else {
    mirar(arbol);
  }
  while (!pila.empty()) {
    Marco& m = pila.back();
    if (m.vistos == m.contenedor->size()) {
      pila.pop_back();
      continue;
    }
    const Json* h = &hijo(*m.contenedor, m.vistos++);
    if (h->is_structured()) {
      pila.push_back({h, 0});  // `m` is not used past this point
    } else {
      mirar(*h);
    }
  }
}

// Each text not thrown away, at its place; each container found once, from its parent's node.
void Documento::Numeros::casarPorLugar(const Json& arbol, const Lugares& lugares) {
  std::vector<std::ptrdiff_t> bordes(lugares.textos.size() + 1, 0);
  for (const Lugares::Tramo& t : lugares.olvidados) {
    ++bordes[t.desde];
    --bordes[t.hasta];
  }
  std::vector<const Json*> nodos(lugares.contenedores.size(), nullptr);
  std::vector<std::size_t> pendientes;
  const auto nodoDe = [&](const Lugar& lugar) -> const Json& {
    if (lugar.contenedor == kNinguno) return arbol;
    for (std::size_t c = lugar.contenedor; !nodos[c]; c = lugares.contenedores[c].contenedor) {
      pendientes.push_back(c);
      if (lugares.contenedores[c].contenedor == kNinguno) break;
    }
    for (; !pendientes.empty(); pendientes.pop_back()) {
      const Lugar& suyo = lugares.contenedores[pendientes.back()];
      nodos[pendientes.back()] = suyo.contenedor == kNinguno ? &arbol : &hijo(*nodos[suyo.contenedor], suyo.indice);
    }
    return hijo(*nodos[lugar.contenedor], lugar.indice);
  };
  std::ptrdiff_t olvidado = 0;
  for (std::size_t k = 0; k < lugares.textos.size(); ++k) {
    olvidado += bordes[k];
    if (olvidado == 0) porNodo.emplace(&nodoDe(lugares.textos[k].lugar), lugares.textos[k].trozo);
  }
}

Documento::Documento(std::string_view texto) : numeros_(std::make_unique<Numeros>()) {
  construir(texto, arbol_, numeros_.get(), nullptr);
  if (numeros_->repetidas && !numeros_->enOrden.empty()) {
    // Rare: read again, keeping each text by its place.
    numeros_ = std::make_unique<Numeros>();
    arbol_ = Json();
    Lugares lugares;
    construir(texto, arbol_, numeros_.get(), &lugares);
    numeros_->casarPorLugar(arbol_, lugares);
  }
}

Documento::~Documento() = default;

std::optional<std::string_view> Documento::textoDeNumero(const Json& nodo) const {
  if (numeros_->enOrden.empty() && numeros_->porNodo.empty()) return std::nullopt;
  std::call_once(numeros_->casado, [&] { numeros_->casarEnOrden(arbol_); });
  const auto it = numeros_->porNodo.find(&nodo);
  if (it == numeros_->porNodo.end()) return std::nullopt;
  return numeros_->texto(it->second);
}

namespace {
thread_local const Documento::Leyendo* tLeyendo = nullptr;
}  // namespace

Documento::Leyendo::Leyendo(const Documento& documento) : documento_(documento), anterior_(tLeyendo) { tLeyendo = this; }

Documento::Leyendo::~Leyendo() { tLeyendo = anterior_; }

std::optional<std::string_view> Documento::Leyendo::textoDeNumero(const Json& nodo) {
  for (const Leyendo* l = tLeyendo; l; l = l->anterior_)
    if (const auto t = l->documento_.textoDeNumero(nodo)) return t;
  return std::nullopt;
}

}  // namespace plataforma::json
