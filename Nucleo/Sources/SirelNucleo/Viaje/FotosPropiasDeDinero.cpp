/*
 * Merges added photos with those of the catalogue and leaves out catalogue photos that were set
 * aside. FotosPropiasDeDinero is the index in memory: propias holds the ids of added photos and
 * apartadas the names of hidden ones, both under the key made by clave. AlmacenDeFotosDeDinero
 * keeps that index and the photo files on disk, encrypted with cifrado_. Each change reads the
 * index, alters it, saves it and then sweeps the folder against the ids still named.
 */
#include "SirelNucleo/Viaje/FotosPropiasDeDinero.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"

namespace sirel {

namespace texto = plataforma::texto;
namespace ficheros = plataforma::ficheros;

// For "eur", a banknote and "20" the key is "EUR|billete|20". The kind keeps a coin and a banknote
// of the same value apart.
std::string FotosPropiasDeDinero::clave(std::string_view codigo, TipoDePieza tipo, std::string_view valor) {
  return texto::nfc(texto::mayusculas(codigo)) + "|" + std::string(kTiposDePieza.crudo(tipo)) + "|" + texto::nfc(valor);
}

bool FotosPropiasDeDinero::esPropia(std::string_view fichero) { return fichero.starts_with(prefijo); }

std::optional<std::string> FotosPropiasDeDinero::id(std::string_view fichero) {
  if (!esPropia(fichero)) return std::nullopt;
  return std::string(fichero.substr(prefijo.size()));
}

namespace {

// The list under `clave`, found by the NFC form of the stored keys (an index read from disk
// may hold keys in another form).
template <typename Mapa>
auto buscar(Mapa& mapa, const std::string& clave) -> decltype(mapa.begin()) {
  // Keys made by clave are found directly; the linear scan runs only after a miss.
  if (auto it = mapa.find(clave); it != mapa.end()) return it;
  for (auto it = mapa.begin(); it != mapa.end(); ++it)
    if (texto::nfc(it->first) == clave) return it;
  return mapa.end();
}

// The second argument must already be in NFC, since only the list's elements are converted here.
bool contiene(const std::vector<std::string>& lista, const std::string& nfc) {
  return std::any_of(lista.begin(), lista.end(), [&](const std::string& e) { return texto::nfc(e) == nfc; });
}

}  // namespace

std::vector<FotoDeDinero> FotosPropiasDeDinero::fotos(std::string_view codigo, TipoDePieza tipo, std::string_view valor,
                                                      const std::vector<FotoDeDinero>& origen) const {
  const std::string k = clave(codigo, tipo, valor);
  const auto ocultas = buscar(apartadas, k);
  std::vector<FotoDeDinero> r;
  for (const FotoDeDinero& f : origen)
    if (ocultas == apartadas.end() || !contiene(ocultas->second, texto::nfc(f.fichero))) r.push_back(f);
  // Added photos come after the catalogue's. The prefix is what lets esPropia and id recognise
  // them later, and author and licence stay empty.
  if (const auto suyas = buscar(propias, k); suyas != propias.end())
    for (const std::string& i : suyas->second) r.push_back({std::string(prefijo) + i, "", ""});
  return r;
}

FotosPropiasDeDinero::Piezas FotosPropiasDeDinero::piezas(const MonedaConFotos& moneda, TipoDePieza tipo) const {
  const std::vector<PiezaDeDinero> delCatalogo = moneda.conFoto(tipo);
  // Circulating values come first, then catalogue values that do not circulate: 5 and 10 in
  // circulation with pieces 10 and 500 give 5, 10, 500.
  std::vector<std::string> valores;
  if (moneda.enCurso) valores = moneda.enCurso->valores(tipo);
  for (const PiezaDeDinero& p : delCatalogo) {
    const std::string v = texto::nfc(p.valor);
    if (!std::any_of(valores.begin(), valores.end(), [&](const std::string& e) { return texto::nfc(e) == v; }))
      valores.push_back(p.valor);
  }
  Piezas r;
  for (const std::string& v : valores) {
    const std::string forma = texto::nfc(v);
    std::vector<FotoDeDinero> origen;
    for (const PiezaDeDinero& p : delCatalogo) {
      if (texto::nfc(p.valor) != forma) continue;
      // The first piece of this value supplies the photos. When there is none, origen stays empty
      // and only added photos can show.
      origen = p.fotos;
      break;
    }
    std::vector<FotoDeDinero> vistas = fotos(moneda.codigo, tipo, v, origen);
    // Unlike MonedaConFotos::sinFoto, this looks at visible photos: a value whose catalogue photos
    // are all set aside lands here, and one without a piece but with an added photo does not.
    if (vistas.empty()) {
      r.sin.push_back(v);
    } else {
      r.con.push_back({tipo, v, std::move(vistas)});
    }
  }
  return r;
}

bool FotosPropiasDeDinero::hayApartadas(std::string_view codigo, TipoDePieza tipo, std::string_view valor) const {
  const auto it = buscar(apartadas, clave(codigo, tipo, valor));
  return it != apartadas.end() && !it->second.empty();
}

// The id is stored bare, without the prefix that fotos puts in front, and is not checked for
// duplicates.
void FotosPropiasDeDinero::anadir(std::string_view id, std::string_view codigo, TipoDePieza tipo,
                                  std::string_view valor) {
  const std::string k = clave(codigo, tipo, valor);
  auto it = buscar(propias, k);
  if (it == propias.end()) it = propias.emplace(k, std::vector<std::string>{}).first;
  it->second.emplace_back(id);
}

// The prefix decides what removal means. An added photo is dropped from propias and its id
// returned, even if no entry held it, so that the store can delete the file. A catalogue photo is
// only noted in apartadas, and nothing is returned because there is no file to delete.
std::optional<std::string> FotosPropiasDeDinero::quitar(std::string_view fichero, std::string_view codigo,
                                                        TipoDePieza tipo, std::string_view valor) {
  const std::string k = clave(codigo, tipo, valor);
  if (auto i = id(fichero)) {
    if (auto it = buscar(propias, k); it != propias.end()) {
      std::erase(it->second, *i);
      if (it->second.empty()) propias.erase(it);
    }
    return i;
  }
  auto it = buscar(apartadas, k);
  if (it == apartadas.end()) it = apartadas.emplace(k, std::vector<std::string>{}).first;
  std::string forma = texto::nfc(fichero);
  // Hiding the same photo twice leaves one entry.
  if (!contiene(it->second, forma)) it->second.push_back(std::move(forma));
  return std::nullopt;
}

void FotosPropiasDeDinero::devolverOrigen(std::string_view codigo, TipoDePieza tipo, std::string_view valor) {
  const std::string k = clave(codigo, tipo, valor);
  // Every stored key of that form goes.
  for (auto it = apartadas.begin(); it != apartadas.end();) {
    if (it->first == k || texto::nfc(it->first) == k) {
      it = apartadas.erase(it);
    } else {
      ++it;
    }
  }
}

AlmacenDeFotosDeDinero::AlmacenDeFotosDeDinero(const ficheros::Ruta& carpeta, Cifrado cifrado)
    : carpeta_(carpeta / "fotos-dinero"), cifrado_(std::move(cifrado)) {}

ficheros::Ruta AlmacenDeFotosDeDinero::indice() const { return carpeta_ / "indice.sirel"; }

// For display only: any failure reads as an empty index. A change must start from leerParaCambiar
// instead, because saving an index emptied by a failure would lose every entry.
FotosPropiasDeDinero AlmacenDeFotosDeDinero::leer() const {
  try {
    return leerParaCambiar();
  } catch (...) {
    return {};
  }
}

// Having nothing to read gives an empty index, while a failure is thrown and stops the change
// before anything is written.
FotosPropiasDeDinero AlmacenDeFotosDeDinero::leerParaCambiar() const {
  return FicheroCifrado<FotosPropiasDeDinero>(indice(), cifrado_).leer().value_or(FotosPropiasDeDinero{});
}

void AlmacenDeFotosDeDinero::guardar(const FotosPropiasDeDinero& valor) const {
  FicheroCifrado<FotosPropiasDeDinero>(indice(), cifrado_).guardar(valor);
}

void AlmacenDeFotosDeDinero::barrer(const FotosPropiasDeDinero& valor) const {
  std::set<std::string> nombradas;
  for (const auto& [clave, ids] : valor.propias) nombradas.insert(ids.begin(), ids.end());
  ficheros::barrer(carpeta_, ".foto", ficheros::Registro::fichero, nombradas);
}

// The id must be a UUID in exactly the form texto() gives. Text such as "../x" therefore never
// becomes part of a path, and one id cannot stand for two spellings of a file name.
std::optional<ficheros::Ruta> AlmacenDeFotosDeDinero::ficheroDeFoto(std::string_view id) const {
  const auto uuid = plataforma::base::Uuid::desdeTexto(id);
  if (!uuid || uuid->texto() != id) return std::nullopt;
  return carpeta_ / (std::string(id) + ".foto");
}

FotosPropiasDeDinero AlmacenDeFotosDeDinero::anadir(VistaDeBytes foto, std::string_view codigo, TipoDePieza tipo,
                                                    std::string_view valor) const {
  // The index is read first: when it cannot be, no photo file is left without an entry.
  FotosPropiasDeDinero indice = leerParaCambiar();
  ficheros::crearCarpetas(carpeta_);
  const std::string id = ficheros::uuidNuevo();
  // The photo is written before the index, so an interruption in between leaves a file without an
  // entry, not an entry whose file is missing.
  ficheros::escribirAtomico(carpeta_ / (id + ".foto"), cifrado_.cerrar(foto));
  indice.anadir(id, codigo, tipo, valor);
  guardar(indice);
  barrer(indice);
  return indice;
}

FotosPropiasDeDinero AlmacenDeFotosDeDinero::quitar(std::string_view fichero, std::string_view codigo,
                                                    TipoDePieza tipo, std::string_view valor) const {
  FotosPropiasDeDinero indice = leerParaCambiar();
  const std::optional<std::string> id = indice.quitar(fichero, codigo, tipo, valor);
  // The reverse order of adding: the entry goes first, so if saving throws, the photo file is
  // still there for the index on disk.
  guardar(indice);
  if (id)
    if (const auto ruta = ficheroDeFoto(*id)) fichero_cifrado::quitarSiExiste(*ruta);
  barrer(indice);
  return indice;
}

FotosPropiasDeDinero AlmacenDeFotosDeDinero::devolverOrigen(std::string_view codigo, TipoDePieza tipo,
                                                            std::string_view valor) const {
  FotosPropiasDeDinero indice = leerParaCambiar();
  // Only apartadas changes, so added photos of the same value stay.
  indice.devolverOrigen(codigo, tipo, valor);
  guardar(indice);
  barrer(indice);
  return indice;
}

// A malformed id and a file that cannot be opened both give nothing, so the caller cannot tell
// them apart.
std::optional<Bytes> AlmacenDeFotosDeDinero::foto(std::string_view id) const {
  const auto ruta = ficheroDeFoto(id);
  if (!ruta) return std::nullopt;
  try {
    return fichero_cifrado::leerAbierto(*ruta, cifrado_);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace sirel
