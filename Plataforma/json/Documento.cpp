#include <algorithm>
#include <cstdint>
#include <map>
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

// Where a value is in the tree: its index at each level, from the root's children down (an
// object's members in their order).
using Ruta = std::vector<std::size_t>;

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
  // A repeated key puts its value in the first one's place: then each text is kept by its
  // place in the tree instead, and matched with the tree at once.
  std::map<Ruta, Trozo> porRuta;
  bool repetidas = false;

  std::once_flag casado;
  std::unordered_map<const Json*, Trozo> porNodo;

  std::string_view texto(Trozo t) const { return std::string_view(cifras).substr(t.inicio, t.largo); }
  void casarEnOrden(const Json& arbol);
  void casarPorRuta(const Json& arbol);
};

namespace {

// The library's tree builder, event by event as its own, that also keeps the texts of the
// numbers a double may not hold, in the order they come or by their place in the tree.
class Constructor {
 public:
  Constructor(Json& raiz, Documento::Numeros& numeros, bool porRuta)
      : raiz_(raiz), numeros_(numeros), porRuta_(porRuta) {}

  bool null() { return colocar(nullptr); }
  bool boolean(bool v) { return colocar(v); }
  bool number_integer(std::int64_t v) { return colocar(v); }
  bool number_unsigned(std::uint64_t v) { return colocar(v); }
  bool number_float(double v, const std::string& texto) {
    colocar(v);
    if (guardar(texto)) {
      const Documento::Numeros::Trozo trozo{numeros_.cifras.size(), texto.size()};
      numeros_.cifras += texto;
      if (porRuta_) {
        numeros_.porRuta.insert_or_assign(rutaDelUltimo(), trozo);
      } else {
        numeros_.enOrden.push_back({ordinal_, trozo});
      }
    }
    ++ordinal_;
    return true;
  }
  bool string(std::string& v) { return colocar(std::move(v)); }
  bool binary(Json::binary_t& v) { return colocar(std::move(v)); }
  bool start_object(std::size_t) { return abrir(Json::value_t::object); }
  bool key(std::string& clave) {
    Json::object_t& objeto = *abiertos_.back()->get_ptr<Json::object_t*>();
    // A repeated key names its first place, whose value the new one replaces.
    const auto [it, nueva] = objeto.emplace(clave, Json());
    miembro_ = &it->second;
    indiceDelMiembro_ = static_cast<std::size_t>(it - objeto.begin());
    if (!nueva) {
      numeros_.repetidas = true;
      if (porRuta_) olvidarDebajo();
    }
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
  template <typename V>
  bool colocar(V&& v) {
    if (abiertos_.empty()) {
      raiz_ = Json(std::forward<V>(v));
      ultimo_ = &raiz_;
    } else if (Json::array_t* arreglo = abiertos_.back()->get_ptr<Json::array_t*>()) {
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

  // While a container is open its parent takes nothing more, so its node stays put.
  bool abrir(Json::value_t tipo) {
    colocar(tipo);
    if (!abiertos_.empty()) ruta_.push_back(indiceDelUltimo_);
    abiertos_.push_back(ultimo_);
    return true;
  }
  bool cerrar() {
    abiertos_.pop_back();
    if (!abiertos_.empty()) ruta_.pop_back();
    return true;
  }

  Ruta rutaDelUltimo() const {
    Ruta r = ruta_;
    if (!abiertos_.empty()) r.push_back(indiceDelUltimo_);
    return r;
  }

  // The texts kept for the value a repeated key is replacing go with it.
  void olvidarDebajo() {
    Ruta prefijo = ruta_;
    prefijo.push_back(indiceDelMiembro_);
    auto t = numeros_.porRuta.lower_bound(prefijo);
    while (t != numeros_.porRuta.end() && t->first.size() >= prefijo.size() &&
           std::equal(prefijo.begin(), prefijo.end(), t->first.begin()))
      t = numeros_.porRuta.erase(t);
  }

  Json& raiz_;
  Documento::Numeros& numeros_;
  const bool porRuta_;
  std::uint64_t ordinal_ = 0;
  std::vector<Json*> abiertos_;  // the arrays and objects being filled, innermost last
  Ruta ruta_;                    // the place of the innermost one (empty for the root)
  Json* miembro_ = nullptr;      // in the innermost object, the member whose key came last
  std::size_t indiceDelMiembro_ = 0;
  Json* ultimo_ = nullptr;  // the value placed last, and its index in its container
  std::size_t indiceDelUltimo_ = 0;
};

void construir(std::string_view texto, Json& arbol, Documento::Numeros& numeros, bool porRuta) {
  traducirFallos([&] {
    Constructor constructor(arbol, numeros, porRuta);
    Json::sax_parse(texto.begin(), texto.end(), &constructor);
  });
}

}  // namespace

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
    std::size_t hijo;
  };
  std::vector<Marco> pila;
  if (arbol.is_structured()) {
    pila.push_back({&arbol, 0});
  } else {
    mirar(arbol);
  }
  while (!pila.empty()) {
    Marco& m = pila.back();
    if (m.hijo == m.contenedor->size()) {
      pila.pop_back();
      continue;
    }
    const std::size_t i = m.hijo++;
    const Json* hijo;
    if (const auto* arreglo = m.contenedor->get_ptr<const Json::array_t*>()) {
      hijo = &(*arreglo)[i];
    } else {
      hijo = &(m.contenedor->get_ptr<const Json::object_t*>()->begin() + static_cast<std::ptrdiff_t>(i))->second;
    }
    if (hijo->is_structured()) {
      pila.push_back({hijo, 0});  // `m` is not used past this point
    } else {
      mirar(*hijo);
    }
  }
}

void Documento::Numeros::casarPorRuta(const Json& arbol) {
  for (const auto& [ruta, trozo] : porRuta) {
    const Json* nodo = &arbol;
    for (const std::size_t i : ruta) {
      if (const auto* arreglo = nodo->get_ptr<const Json::array_t*>()) {
        nodo = &(*arreglo)[i];
      } else {
        nodo = &(nodo->get_ptr<const Json::object_t*>()->begin() + static_cast<std::ptrdiff_t>(i))->second;
      }
    }
    porNodo.emplace(nodo, trozo);
  }
  porRuta.clear();
}

Documento::Documento(std::string_view texto) : numeros_(std::make_unique<Numeros>()) {
  construir(texto, arbol_, *numeros_, false);
  if (numeros_->repetidas && !numeros_->enOrden.empty()) {
    // Rare: read again, keeping each text by its place.
    numeros_ = std::make_unique<Numeros>();
    arbol_ = Json();
    construir(texto, arbol_, *numeros_, true);
    numeros_->casarPorRuta(arbol_);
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
