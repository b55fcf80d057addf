/*
 * Turns the bytes of a password-protected backup into medicines with their box photos. abrir runs
 * the whole path: comprobar checks the container and splits it into views, descifrar derives the
 * key and opens the box, leerCopia decodes the plaintext, and traer joins each medicine with its
 * moments and photo. Each step relies on the checks of the one before, and lower-level crypto and
 * JSON failures are translated to a Fallo case where they arise. Photos travel apart from the rest
 * of the JSON and are moved rather than copied where possible.
 */
#include "SirelNucleo/Salud/DesdeNorvilda.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/json/Apartar.h"
#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace cripto = plataforma::cripto;
namespace json = plataforma::json;
using plataforma::base::BytesSecretos;
using plataforma::base::Uuid;
using plataforma::base::VistaDeBytes;

namespace {

constexpr std::size_t kCampoDeLargo = 8;  // the header length field follows the magic
constexpr std::size_t kInicioCabecera = kCampoDeLargo + 4;
constexpr std::string_view kFormato = "norvilda-copia";
constexpr std::string_view kKdf = "pbkdf2-sha256";

[[noreturn]] void fallar(DesdeNorvilda::Fallo caso) { throw DesdeNorvilda::FalloDeNorvilda(caso); }

std::string_view comoTexto(VistaDeBytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

class Pbkdf2 final : public DesdeNorvilda::Derivacion {
 public:
  BytesSecretos derivar(VistaDeBytes contrasena, VistaDeBytes sal, std::uint32_t iteraciones) override {
    return cripto::pbkdf2Sha256(contrasena, sal, iteraciones, cripto::kLlaveAes);
  }
};

// The photos are most of a payload, and the JSON library reads long strings slowly: they are
// taken out of the text and decoded first, and the library reads the rest.
DesdeNorvilda::Copia copiaDe(std::string_view claro) {
  std::optional<json::BinariosApartados> apartados = json::apartarBinarios(claro, "fotos");
  if (!apartados) return json::decodificar<DesdeNorvilda::Copia>(claro);
  // leerCopia turns only FalloJSON into danada, so whatever fails while the tree is parsed and
  // walked has to leave here as that type.
  return json::traducirFallos([&] {
    json::Json arbol = json::analizar(apartados->texto);
    if (!arbol.is_object()) json::fallarTipo("copia", "un objeto");
    // Stays without a value when "fotos" is missing or null; an empty object gives an empty map
    // instead.
    std::optional<std::map<std::string, Bytes>> fotos;
    if (const auto it = arbol.find("fotos"); it != arbol.end()) {
      if (!it->is_null()) {
        if (!it->is_object()) json::fallarTipo("fotos", "un objeto");
        fotos.emplace();
        for (auto foto = it->begin(); foto != it->end(); ++foto) {
          auto apartada = apartados->binarios.find(foto.key());
          // A null with an entry of its key in `binarios` marks a photo that was taken out of the
          // text; its decoded bytes are moved back in under that key.
          if (foto->is_null() && apartada != apartados->binarios.end()) {
            fotos->emplace(foto.key(), std::move(apartada->second));
          } else {
            // Nothing was set apart for this key, so the value still in the tree goes through the
            // ordinary reader, whose failure rejects the payload.
            fotos->emplace(foto.key(), json::bytesDesdeJson(*foto, "fotos"));
          }
        }
      }
      // Removed before the tree is read as a Copia, or the nulls left in place of the photos would
      // be read as photo values. The map built above is put in afterwards.
      arbol.erase(it);
    }
    DesdeNorvilda::Copia copia = json::leer<DesdeNorvilda::Copia>(arbol);
    copia.fotos = std::move(fotos);
    return copia;
  });
}

// Needed because Uuid::texto writes upper case while the photo map is keyed in lower case; UUID
// text is ASCII, so no other letters matter.
std::string enMinusculasAscii(std::string texto) {
  for (char& c : texto)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return texto;
}

std::string cuandoDe(const DesdeNorvilda::Medicamento& medicamento,
                     const std::unordered_map<Uuid, const DesdeNorvilda::Momento*>& momentos) {
  // Sorted as text, hours follow the clock only when padded alike: "08:00" comes before "21:30",
  // but "9:00" comes after it.
  std::vector<const DesdeNorvilda::Momento*> suyos;
  for (const Uuid& id : medicamento.momentos)
    if (const auto it = momentos.find(id); it != momentos.end()) suyos.push_back(it->second);
  // UTF-8 bytes compare in code point order.
  std::stable_sort(suyos.begin(), suyos.end(), [](const auto* a, const auto* b) { return a->hora < b->hora; });
  std::string cuando;
  for (std::size_t i = 0; i < suyos.size(); ++i) {
    // Two moments, one named, give "08:00 Desayuno · 21:30"; a medicine with no known moment gives
    // an empty text.
    if (i > 0) cuando += " \u00B7 ";
    cuando += suyos[i]->hora;
    if (suyos[i]->nombre) (cuando += ' ') += *suyos[i]->nombre;
  }
  return cuando;
}

}  // namespace

DesdeNorvilda::Derivacion& DesdeNorvilda::pbkdf2() {
  static Pbkdf2 real;
  return real;
}

std::string DesdeNorvilda::dosis(std::int64_t cuartos) {
  // Must come before the remainder: in C++ -1 % 4 is -1, which would index ahead of the table.
  if (cuartos < 0) return "0";
  static constexpr std::string_view kFracciones[] = {"", "\u00BC", "\u00BD", "\u00BE"};
  // For 6 quarters the remainder 2 picks "½" and the whole part is 1, giving "1 ½"; 3 gives "¾", 8
  // gives "2" and 0 gives "0".
  const std::string_view fraccion = kFracciones[cuartos % 4];
  const std::int64_t enteras = cuartos / 4;
  if (enteras == 0) return fraccion.empty() ? "0" : std::string(fraccion);
  std::string texto = std::to_string(enteras);
  if (!fraccion.empty()) (texto += ' ') += fraccion;
  return texto;
}

DesdeNorvilda::Contenedor DesdeNorvilda::comprobar(VistaDeBytes copia) {
  // The size is tested first, so that taking the magic and reading the four length bytes stay
  // within the input.
  if (copia.size() <= kInicioCabecera || comoTexto(copia.first(magia.size())) != magia) fallar(Fallo::noEsUnaCopia);
  const std::uint32_t largo = plataforma::base::leerBigEndian<std::uint32_t>(copia.data() + kCampoDeLargo);
  if (largo < 1 || largo > largoMaximoDeCabecera) fallar(Fallo::noEsUnaCopia);
  // `largo` is at most 4096 by now, so the sum cannot overflow. The shortest input accepted has 12
  // + 1 + 29 = 42 bytes.
  if (copia.size() < kInicioCabecera + largo + cajaMinima) fallar(Fallo::noEsUnaCopia);

  Contenedor c;
  try {
    c.cabecera = json::decodificar<Cabecera>(comoTexto(copia.subspan(kInicioCabecera, largo)));
  } catch (const json::FalloJSON&) {
    fallar(Fallo::noEsUnaCopia);
  }
  if (c.cabecera.formato != kFormato) fallar(Fallo::noEsUnaCopia);
  // Tested ahead of the derivation fields, so a later version that also changes those is reported
  // as versionNueva and not as a wrong password.
  if (c.cabecera.version != 1) fallar(Fallo::versionNueva);
  if (c.cabecera.kdf != kKdf) fallar(Fallo::contrasena);
  if (c.cabecera.iteraciones < iteracionesMinimas || c.cabecera.iteraciones > iteracionesMaximas)
    fallar(Fallo::contrasena);
  if (c.cabecera.sal.size() != largoDeSal) fallar(Fallo::contrasena);
  // Takes in the header as well as the magic and length, so a header altered after sealing makes
  // the box fail to open in descifrar.
  c.autenticado = copia.first(kInicioCabecera + largo);
  c.caja = copia.subspan(kInicioCabecera + largo);
  return c;
}

Bytes DesdeNorvilda::descifrar(VistaDeBytes copia, std::string_view contrasena, Derivacion& derivacion) {
  const Contenedor c = comprobar(copia);
  std::optional<cripto::LlaveAes> llave;
  try {
    // The same password can reach here in different code points, "é" as U+00E9 or as "e" and
    // U+0301; NFC makes both derive the same key.
    const BytesSecretos clave = plataforma::texto::nfcSecreto(contrasena);
    // The narrowing cast loses nothing, since comprobar has limited the count to 10,000,000.
    const BytesSecretos derivada =
        derivacion.derivar(clave, c.cabecera.sal, static_cast<std::uint32_t>(c.cabecera.iteraciones));
    llave.emplace(derivada);  // a key of another length than 32 is a failed derivation too
  } catch (const cripto::FalloCripto&) {
    fallar(Fallo::contrasena);
  }
  try {
    return cripto::abrirGcm(*llave, c.caja, c.autenticado);
  } catch (const cripto::FalloCripto&) {
    // GCM reports only that the tag does not match, so a wrong password and damaged bytes cannot
    // be told apart.
    fallar(Fallo::contrasena);
  }
}

DesdeNorvilda::Copia DesdeNorvilda::leerCopia(std::string_view claro) {
  try {
    return copiaDe(claro);
  } catch (const json::FalloJSON&) {
    fallar(Fallo::danada);
  }
}

std::vector<DesdeNorvilda::Traida> DesdeNorvilda::traer(Copia copia) {
  std::unordered_map<Uuid, const Momento*> momentos;
  // The map points into `copia`, so the plan must stay unmoved and unchanged until the last
  // cuandoDe call below.
  for (const Momento& m : copia.plan.momentos) momentos.try_emplace(m.id, &m);

  // Each medicine's photo key, and how many medicines take each photo: the last one takes the
  // bytes themselves, the others a copy.
  std::vector<std::map<std::string, Bytes>::iterator> suyas;
  std::unordered_map<std::string, std::size_t> usos;
  suyas.reserve(copia.plan.medicamentos.size());
  for (const Medicamento& medicamento : copia.plan.medicamentos) {
    // Without photos there is no end iterator to take, so a placeholder keeps `suyas` in step with
    // the medicines; the loop below tests copia.fotos before comparing it.
    auto foto = copia.fotos ? copia.fotos->end() : std::map<std::string, Bytes>::iterator{};
    if (medicamento.fotoCaja && copia.fotos) {
      foto = copia.fotos->find(enMinusculasAscii(medicamento.fotoCaja->texto()));
      if (foto != copia.fotos->end()) ++usos[foto->first];
    }
    suyas.push_back(foto);
  }

  std::vector<Traida> traidas;
  traidas.reserve(copia.plan.medicamentos.size());
  for (std::size_t i = 0; i < copia.plan.medicamentos.size(); ++i) {
    const Medicamento& medicamento = copia.plan.medicamentos[i];
    std::optional<Bytes> foto;
    if (copia.fotos && suyas[i] != copia.fotos->end()) {
      // Counts down the medicines still to be served: of two sharing a photo, the first brings 2
      // to 1 and copies, the second reaches 0 and moves. Moving sooner would leave the later ones
      // without the bytes.
      if (--usos[suyas[i]->first] == 0) {
        foto = std::move(suyas[i]->second);
      } else {
        foto = suyas[i]->second;
      }
    }
    // The id is new on each import, so saving the same backup twice adds its medicines again, as
    // AlmacenDeSalud::guardar replaces only by id.
    Medicina medicina{Uuid::nuevo(),       medicamento.nombre, medicamento.nota.value_or(""),
                      dosis(medicamento.cantidad), cuandoDe(medicamento, momentos), foto.has_value()};
    traidas.push_back(Traida{std::move(medicina), std::move(foto)});
  }
  return traidas;
}

std::vector<DesdeNorvilda::Traida> DesdeNorvilda::traer(std::string_view claro) { return traer(leerCopia(claro)); }

std::vector<DesdeNorvilda::Traida> DesdeNorvilda::abrir(VistaDeBytes copia, std::string_view contrasena) {
  return abrir(copia, contrasena, pbkdf2());
}

std::vector<DesdeNorvilda::Traida> DesdeNorvilda::abrir(VistaDeBytes copia, std::string_view contrasena,
                                                        Derivacion& derivacion) {
  const Bytes claro = descifrar(copia, contrasena, derivacion);
  // The text is a view into `claro`, which has to live until traer returns.
  return traer(comoTexto(claro));
}

}  // namespace sirel
