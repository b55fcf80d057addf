/*
 * Checks a country's card: which emergency number to dial, which fields hold data, the name to
 * show, and how a consulate becomes a place. The second half checks its JSON form. There
 * `tarjetaCompleta` is compared with a literal text, then serves as the base that each reading
 * case alters in one respect, and random cards are written and read back. Much of it turns on the
 * difference between a value that is absent and one that is present but empty.
 */
#include "SirelNucleo/Viaje/Pais.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <unordered_set>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

namespace {

namespace json = plataforma::json;
using json::ErrorJSON;
using json::Json;
using sirel::CampoDePais;
using sirel::Consulado;
using sirel::Emergencias;
using sirel::LadoDeConducir;
using sirel::Pais;
using sirel::TipoDeSitio;

// Stands for an absent value in the tables below, as opposed to `""`, which is present.
constexpr std::nullopt_t no = std::nullopt;

// The choice stops at the first number that is present, even if it is empty: `""` as the general
// number wins over "17" for the police. The fire brigade is not a fall-back, so a card with that
// number alone gives nothing.
TEST(Emergencias, TheNumberToDialIsGeneralThenPoliceThenAmbulanceNeverFire) {
  struct Caso {
    const char* que;
    // In the order general, police, ambulance, fire brigade.
    Emergencias numeros;
    std::optional<std::string> marcar;
  } casos[] = {
      {"all four: the general number", {"112", "17", "15", "18"}, "112"},
      {"no general number: the police", {no, "17", "15", "18"}, "17"},
      {"only an ambulance", {no, no, "15", "18"}, "15"},
      {"only the fire brigade: nothing", {no, no, no, "18"}, no},
      {"none: nothing", {no, no, no, no}, no},
      {"an empty general number is present", {"", "17", no, no}, ""},
      {"the number as written", {no, "1155 (policía turística)", no, no}, "1155 (policía turística)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(c.numeros.aMarcar(), c.marcar);
  }
}

// An optional field counts as soon as it is set, so a voltage of 0 and an empty tipping text both
// count. The currency is a plain text, where empty is the only way to say that there is none. The
// emergency numbers count as one field, filled when a single one of them is present.
TEST(Pais, FieldsWithDataCountPresenceNotContent) {
  struct Caso {
    const char* que;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*cambiar)(Pais&);
    std::set<CampoDePais> rellenos;
  } casos[] = {
      {"an empty card has none", [](Pais&) {}, {}},
      {"a currency", [](Pais& p) { p.moneda = "EUR"; }, {CampoDePais::moneda}},
      {"an empty currency is none", [](Pais& p) { p.moneda = ""; }, {}},
      {"an empty emergency number counts", [](Pais& p) { p.emergencias.bomberos = ""; }, {CampoDePais::emergencias}},
      {"plugs", [](Pais& p) { p.enchufes = {"C"}; }, {CampoDePais::enchufes}},
      {"a voltage of zero", [](Pais& p) { p.voltaje = 0; }, {CampoDePais::voltaje}},
      {"a driving side", [](Pais& p) { p.conduce = LadoDeConducir::izquierda; }, {CampoDePais::conduce}},
      {"an empty tipping text", [](Pais& p) { p.propina = ""; }, {CampoDePais::propina}},
      {"a consulate", [](Pais& p) { p.consulado = Consulado{.nombre = "Embajada"}; }, {CampoDePais::consulado}},
      {"frequency, remark and sources play no part",
       [](Pais& p) {
         p.frecuencia = 50;
         p.notaElectricidad = "nota";
         p.fuentes[CampoDePais::propina] = "https://example.org/";
       },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Pais p;
    c.cambiar(p);
    EXPECT_EQ(p.camposRellenos(), c.rellenos);
  }
}

TEST(Pais, TheFlagIsTheCodeInSmallLetters) {
  Pais p;
  p.codigo = "FR";
  EXPECT_EQ(p.bandera(), "fr");
}

// Only the language of the locale decides: any form of "es" shows the Spanish name passed in.
// Other languages show the country's name in that language and fall back to the Spanish one when
// the code has none.
TEST(Pais, TheNameToShowIsTheSpanishOneUnderAnySpanishLocale) {
  struct Caso {
    const char* codigo;
    const char* enEspanol;
    const char* locale;
    const char* nombre;
  } casos[] = {
      {"DE", "Alemania", "es_ES", "Alemania"},
      {"DE", "Alemania", "es_MX", "Alemania"},
      {"DE", "Alemania", "es", "Alemania"},
      {"DE", "Alemania", "en_US", "Germany"},
      {"DE", "Alemania", "fr_FR", "Allemagne"},
      // Under Spanish the registry's own name, not the locale's ("Países Bajos" either way).
      {"US", "Estados Unidos", "es_ES", "Estados Unidos"},
      // Codes without a name, or that are no region code, keep the Spanish name.
      {"AA", "Nadie", "en_US", "Nadie"},
      {"FRA", "Francia", "en_US", "Francia"},
      {"", "Ninguno", "en_US", "Ninguno"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " under " + c.locale);
    EXPECT_EQ(Pais::nombreAMostrar(c.codigo, c.enEspanol, c.locale), c.nombre);
  }
}

// The address is trimmed of spaces and tabs first, and if nothing is left there is no place,
// whatever the city. The city is then added after a comma unless the address already contains it.
// That search ignores case but not accents: "ROMA" contains "Roma", while "Paris" does not contain
// "París", so the city is added there.
TEST(Consulado, AsAPlaceItCarriesItsAddressWithTheCityWhenTheAddressLacksIt) {
  struct Caso {
    const char* que;
    std::optional<std::string> direccion;
    std::optional<std::string> ciudad;
    std::optional<std::string> lugar;  // nothing: no place
  } casos[] = {
      {"the city is added", "Via Campo Marzio, 34", "Roma", "Via Campo Marzio, 34, Roma"},
      {"accents count", "165, boulevard Malesherbes, 75017 Paris", "París",
       "165, boulevard Malesherbes, 75017 Paris, París"},
      {"a city already there in other letters", "Piazza di Spagna, 00187 ROMA", "Roma", "Piazza di Spagna, 00187 ROMA"},
      {"spaces and tabs trimmed first", " \tCalle Mayor 1\t ", "Roma", "Calle Mayor 1, Roma"},
      {"line breaks are not trimmed", "\nCalle Mayor 1\n", no, "\nCalle Mayor 1\n"},
      {"no city: the address alone", "Calle Mayor 1", no, "Calle Mayor 1"},
      {"only spaces and tabs: no place", " \t\t ", "Roma", no},
      {"an empty address: no place", "", "Roma", no},
      {"no address: no place", no, "Roma", no},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const Consulado oficina{.nombre = "Consulado", .ciudad = c.ciudad, .direccion = c.direccion};
    const std::optional<sirel::Sitio> sitio = oficina.comoSitio("es_ES");
    // Stops the test if only one of the two exists, since there would be no address to compare.
    ASSERT_EQ(sitio.has_value(), c.lugar.has_value());
    if (sitio) {
      EXPECT_EQ(sitio->direccion, c.lugar);
    }
  }
}

// The consulate's second number, the one for consular emergencies, is filled in so that the
// comparison fails if it ever reaches the place.
TEST(Consulado, AsAPlaceItKeepsNamePhoneAndWebAndNothingElse) {
  const Consulado oficina{.nombre = "Embajada de España en Japón",
                          .ciudad = "Tokio",
                          .direccion = "1-3-29 Roppongi",
                          .telefono = "+81 3 0000 0000",
                          .telefonoEmergenciaConsular = "+81 90 0000 0000",
                          .web = "https://example.org/tokio"};
  const std::optional<sirel::Sitio> a = oficina.comoSitio("es_ES");
  const std::optional<sirel::Sitio> b = oficina.comoSitio();
  ASSERT_TRUE(a && b);
  // Takes the id from `a` because every call makes a new one; with it the whole place can be
  // compared at once, including the fields that must stay empty.
  sirel::Sitio esperado(a->id, TipoDeSitio::otros, "Embajada de España en Japón", "1-3-29 Roppongi, Tokio", no,
                        "+81 3 0000 0000", no, "https://example.org/tokio");
  EXPECT_EQ(*a, esperado);
  EXPECT_NE(a->id, b->id) << "each place is new";
  EXPECT_EQ(b->direccion, a->direccion);
}

// --- JSON -------------------------------------------------------------------------------------

Pais tarjetaCompleta() {
  // Some members are left out on purpose: there is no general emergency number and no frequency,
  // and `electricidadFuenteOficial` keeps its default. This shows how absent and default values
  // are written.
  Pais p;
  p.codigo = "JP";
  p.nombre = "Japón";
  p.moneda = "JPY";
  p.emergencias = {no, "110", "119", "119"};
  p.enchufes = {"A", "B"};
  p.voltaje = 100;
  p.conduce = LadoDeConducir::izquierda;
  p.conduceFuenteOficial = true;
  p.propina = "No se deja.";
  p.consulado = Consulado{.nombre = "Embajada de España en Japón", .ciudad = "Tokio"};
  // Put in with the consulate before the currency, the reverse of the field order, so that the
  // test of the written form can tell the two orders apart.
  p.fuentes[CampoDePais::consulado] = "https://example.org/c";
  p.fuentes[CampoDePais::moneda] = "https://example.org/m";
  p.notaElectricidad = "50 Hz en el este";
  return p;
}

// Both sides are parsed before the comparison, so white space does not count, but the order inside
// the lists does. An absent optional value leaves no key at all, whereas a false mark is written
// out. The sources alternate name and address in a single list.
TEST(PaisJSON, KeysAreTheFieldNamesAndSourcesAFlatListInFieldOrder) {
  const Json j = json::analizar(json::codificar(tarjetaCompleta()));
  EXPECT_EQ(j, json::analizar(R"({"codigo":"JP","nombre":"Japón","moneda":"JPY",
      "emergencias":{"policia":"110","ambulancia":"119","bomberos":"119"},"enchufes":["A","B"],"voltaje":100,
      "conduce":"izquierda","conduceFuenteOficial":true,"propina":"No se deja.",
      "consulado":{"nombre":"Embajada de España en Japón","ciudad":"Tokio"},
      "fuentes":["moneda","https://example.org/m","consulado","https://example.org/c"],
      "electricidadFuenteOficial":false,"notaElectricidad":"50 Hz en el este"})"));
}

TEST(PaisJSON, ReadingIsStrictWhereRequiredAndSourcesComeInAnyOrder) {
  using Caso = pruebas::viaje::CasoDeLectura<Pais>;
  // Each case alters a copy of the full card and names the error expected, or `no` and a check on
  // the card read. A value of the wrong JSON type gives `tipoEquivocado`, and a fraction counts as
  // one for a whole number. The right type with content that is not allowed gives `valorNoValido`:
  // an odd list of sources, an unknown name or a repeated one, where neither address wins. Names
  // must match letter for letter.
  const Caso casos[] = {
      {"the written form", [](Json&) {}, no, [](const Pais& p) { return p == tarjetaCompleta(); }},
      {"sources in another order",
       [](Json& j) { j["fuentes"] = {"consulado", "https://example.org/c", "moneda", "https://example.org/m"}; }, no,
       [](const Pais& p) { return p == tarjetaCompleta(); }},
      {"no sources", [](Json& j) { j["fuentes"] = Json::array(); }, no,
       [](const Pais& p) { return p.fuentes.direcciones.empty(); }},
      {"optional keys missing or null",
       [](Json& j) {
         for (const char* k : {"voltaje", "frecuencia", "conduce", "consulado", "notaElectricidad"}) j.erase(k);
         // For an optional field null reads like a missing key. The required sources are
         // different: there null is refused as the wrong type.
         j["propina"] = nullptr;
       },
       no,
       [](const Pais& p) {
         return !p.voltaje && !p.frecuencia && !p.conduce && !p.propina && !p.consulado && !p.notaElectricidad;
       }},
      {"every emergency number may be missing", [](Json& j) { j["emergencias"] = Json::object(); }, no,
       [](const Pais& p) { return p.emergencias == Emergencias{}; }},
      {"a consulate needs only its name", [](Json& j) { j["consulado"] = {{"nombre", "Oficina"}}; }, no,
       [](const Pais& p) { return p.consulado == Consulado{.nombre = "Oficina"}; }},
      {"unknown keys are ignored", [](Json& j) { j["otra"] = 1; }, no,
       [](const Pais& p) { return p == tarjetaCompleta(); }},
      // Broken sources.
      {"sources of odd length", [](Json& j) { j["fuentes"] = {"moneda"}; }, ErrorJSON::valorNoValido},
      {"sources of odd length after a pair", [](Json& j) { j["fuentes"] = {"moneda", "m", "conduce"}; },
       ErrorJSON::valorNoValido},
      {"an unknown field name", [](Json& j) { j["fuentes"] = {"frecuencia", "f"}; }, ErrorJSON::valorNoValido},
      {"a name in other letters", [](Json& j) { j["fuentes"] = {"Moneda", "m"}; }, ErrorJSON::valorNoValido},
      {"a repeated name", [](Json& j) { j["fuentes"] = {"moneda", "a", "moneda", "b"}; }, ErrorJSON::valorNoValido},
      {"a name that is not a text", [](Json& j) { j["fuentes"] = {1, "m"}; }, ErrorJSON::tipoEquivocado},
      {"an address that is not a text", [](Json& j) { j["fuentes"] = {"moneda", 1}; }, ErrorJSON::tipoEquivocado},
      {"an address that is null", [](Json& j) { j["fuentes"] = {"moneda", nullptr}; }, ErrorJSON::tipoEquivocado},
      {"sources as an object", [](Json& j) { j["fuentes"] = {{"moneda", "m"}}; }, ErrorJSON::tipoEquivocado},
      {"sources null", [](Json& j) { j["fuentes"] = nullptr; }, ErrorJSON::tipoEquivocado},
      // Other fields.
      {"an unknown driving side", [](Json& j) { j["conduce"] = "centro"; }, ErrorJSON::valorNoValido},
      {"a driving side in other letters", [](Json& j) { j["conduce"] = "Izquierda"; }, ErrorJSON::valorNoValido},
      {"a driving side that is not a text", [](Json& j) { j["conduce"] = true; }, ErrorJSON::tipoEquivocado},
      {"a voltage as text", [](Json& j) { j["voltaje"] = "230"; }, ErrorJSON::tipoEquivocado},
      {"a voltage with a fraction", [](Json& j) { j["voltaje"] = 230.5; }, ErrorJSON::tipoEquivocado},
      {"plugs as one text", [](Json& j) { j["enchufes"] = "C"; }, ErrorJSON::tipoEquivocado},
      {"a plug that is not a text", [](Json& j) { j["enchufes"] = {"C", 5}; }, ErrorJSON::tipoEquivocado},
      {"an emergency number as a number", [](Json& j) { j["emergencias"]["policia"] = 110; },
       ErrorJSON::tipoEquivocado},
      {"emergencies as a list", [](Json& j) { j["emergencias"] = Json::array(); }, ErrorJSON::tipoEquivocado},
      {"a consulate without its name", [](Json& j) { j["consulado"].erase("nombre"); }, ErrorJSON::faltaClave},
      {"an official mark as text", [](Json& j) { j["conduceFuenteOficial"] = "true"; }, ErrorJSON::tipoEquivocado},
      {"a card that is a list", [](Json& j) { j = Json::array(); }, ErrorJSON::tipoEquivocado},
  };
  // Starting from the written form of a card known to read back, a failure can only come from the
  // one change made.
  const Json base = json::analizar(json::codificar(tarjetaCompleta()));
  pruebas::viaje::comprobarLecturas<Pais>(base, casos);

  // The keys that must be present even when they hold nothing, such as an empty list of sources.
  // The optional ones are left out because the cases above read a card without them.
  for (const char* clave : {"codigo", "nombre", "moneda", "emergencias", "enchufes", "conduceFuenteOficial", "fuentes",
                            "electricidadFuenteOficial"}) {
    SCOPED_TRACE(clave);
    // A fresh copy each time, so that exactly one key is missing.
    Json j = base;
    j.erase(clave);
    EXPECT_FALLO(json::decodificar<Pais>(json::texto(j)), ErrorJSON::faltaClave);
  }
}

// Random texts of a few scalars, ASCII and beyond.
std::string textoAlAzar(std::mt19937& azar) {
  // Each piece is a complete piece of UTF-8, so any sequence of them is valid text. The quote, the
  // backslash and the tab need escaping in JSON, and the flag is made of two scalars beyond 16
  // bits.
  static const char* const piezas[] = {"a", "Z", "9", " ", "\"", "\\", "\t", "é", "ñ", "´", "€", "🇪🇸", "+", "/"};
  // Both ends are included, hence the `- 1` for the last index. A length of 0 gives an empty text,
  // which is a case worth having.
  std::uniform_int_distribution<int> largo(0, 6), pieza(0, static_cast<int>(std::size(piezas)) - 1);
  std::string t;
  for (int n = largo(azar); n > 0; --n) t += piezas[pieza(azar)];
  return t;
}

// Fills each optional part about half the time, so that the cards cover many combinations of
// present and absent fields.
Pais tarjetaAlAzar(std::mt19937& azar) {
  std::bernoulli_distribution hay(0.5);
  // Can give nothing or an empty text, two values that must stay different after a round trip.
  const auto opcional = [&]() -> std::optional<std::string> {
    if (hay(azar)) return textoAlAzar(azar);
    return no;
  };
  Pais p;
  p.codigo = textoAlAzar(azar);
  p.nombre = textoAlAzar(azar);
  p.moneda = textoAlAzar(azar);
  // Inside braces the calls are made from left to right, so the draws come in a fixed order; as
  // arguments in parentheses they would not.
  p.emergencias = {opcional(), opcional(), opcional(), opcional()};
  for (int n = std::uniform_int_distribution<int>(0, 3)(azar); n > 0; --n) p.enchufes.push_back(textoAlAzar(azar));
  // Includes negative numbers: reading checks that the voltage is whole, not that it makes sense.
  if (hay(azar)) p.voltaje = std::uniform_int_distribution<std::int64_t>(-1000, 100000)(azar);
  if (hay(azar)) p.frecuencia = std::uniform_int_distribution<std::int64_t>(0, 400)(azar);
  if (hay(azar)) p.conduce = hay(azar) ? LadoDeConducir::izquierda : LadoDeConducir::derecha;
  p.conduceFuenteOficial = hay(azar);
  p.propina = opcional();
  if (hay(azar))
    p.consulado = Consulado{textoAlAzar(azar), opcional(), opcional(), opcional(), opcional(), opcional()};
  // Goes through the list of all fields, so a field added there is covered here without a change.
  for (const CampoDePais campo : sirel::kCamposDePais)
    if (hay(azar)) p.fuentes[campo] = textoAlAzar(azar);
  p.electricidadFuenteOficial = hay(azar);
  p.notaElectricidad = opcional();
  return p;
}

TEST(PaisJSON, RandomCardsReadBackEqualWithTheSameHash) {
  // A fixed seed, so that a failing card turns up again on the next run with the same standard
  // library.
  std::mt19937 azar(5101);
  for (int i = 0; i < 300; ++i) {
    const Pais p = tarjetaAlAzar(azar);
    const std::string texto = json::codificar(p);
    // Shows the JSON of the card that failed, which is enough to reproduce the case.
    SCOPED_TRACE(texto);
    const Pais leida = json::decodificar<Pais>(texto);
    EXPECT_EQ(leida, p);
    // Equal cards must have equal hashes, or a hashed container would not find a card that was
    // saved and read back.
    EXPECT_EQ(std::hash<Pais>{}(leida), std::hash<Pais>{}(p));
    // Equality alone would miss a form that changes from one writing to the next.
    EXPECT_EQ(json::codificar(leida), texto) << "the same bytes again";
  }
}

}  // namespace
