/*
 * Holds the built-in country rows in four tables and records, beside the data, the web address
 * each sourced field was taken from. A row starts in `fila`, which fills the fields and their
 * default sources. `conPaginaDeOficina`, `conPropina` and `espana` then work on the finished row,
 * so what they write to `fuentes` replaces or extends what `fila` wrote. The addresses are joined
 * from a host in `sedes` and a path kept here. Each table is built on its first call and handed
 * out by constant reference from then on.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "SirelNucleo/Viaje/Paises.h"
#include "SirelNucleo/Viaje/Sedes.h"

namespace sirel {

namespace {

// Marks a row without a consulate. It converts to the empty optional that `fila` takes, and `fila`
// then records no source for that field.
constexpr std::nullopt_t ninguno = std::nullopt;

// The constants down to the Tokyo page are paths without a host. Each begins with a slash because
// `en` joins the two parts without adding one.
constexpr std::string_view kListaIso4217 =
    "/dam/download/financial-information/data-center/iso-currrency/lists/list-one.xml";
// Carries no query of its own: `recomendaciones` appends "?trc=" and the country, so a "?" added
// here would give an address with two.
constexpr std::string_view kRecomendaciones = "/es/ServiciosAlCiudadano/Paginas/Detalle-recomendaciones-de-viaje.aspx";
// One article serves every row marked `Conduce::enciclopedia`, so changing this path changes the
// driving source of all of them at once.
constexpr std::string_view kTraficoPorLado = "/wiki/Left-_and_right-hand_traffic";
// Used only as the source of the Mexican consulate's data; that row sets no `web` in its
// `Consulado`, unlike the rows for Egypt and Japan.
constexpr std::string_view kPaginaDeMexico = "/Consulados/mexico/es/Paginas/index.aspx";
// Used twice in the Egyptian row, as the consulate's `web` and as the source of its data. The
// Tokyo path below is used the same way.
constexpr std::string_view kPaginaDeElCairo = "/Embajadas/ElCairo/es/Paginas/index.aspx";
constexpr std::string_view kPaginaDeTokio = "/Embajadas/tokio/es/Paginas/index.aspx";

// The adjacent literals are joined into one text with nothing between them, so the blank that ends
// the first piece is what separates "fue" from "bueno".
constexpr const char* kPropinaHungria =
    "Mirar si la factura ya incluye el servicio («service included», 10-15 %); si no está incluido y el trato fue "
    "bueno, lo habitual es un 10 %.";
// Set directly by `espana` and not through `conPropina`, which would name the ministry's
// recommendations as its source.
constexpr const char* kPropinaEspana =
    "No es obligatoria: los precios ya incluyen el servicio. Es habitual en bares, restaurantes, hoteles y taxis, "
    "entre un 5 y un 10 % de la cuenta.";

// Both views are turned into strings first because two `std::string_view` values cannot be added.
// Nothing is checked or escaped here: a query value must already have gone through `enFormulario`.
std::string en(std::string_view sede, std::string_view ruta) { return std::string(sede) + std::string(ruta); }

// A page of the ministry's site.
std::string pagina(std::string_view ruta) { return en(sedes::kExteriores, ruta); }

// `texto` as a form field's value: letters, digits and "*-._" as they are, a blank as "+",
// every other byte a percent escape in lower-case hexadecimal (the ministry's own links).
std::string enFormulario(std::string_view texto) {
  // Indexed by a value from 0 to 15. The lower-case letters give the escapes their form, as in
  // "%c3" and not "%C3".
  static constexpr char kHex[] = "0123456789abcdef";
  std::string salida;
  for (const char c : texto) {
    // Made unsigned before it is split: where `char` is signed, a byte such as 0xC3 is negative,
    // and shifting it would give a negative index into `kHex`.
    const auto b = static_cast<unsigned char>(c);
    // Spelled out as ranges and not left to `isalnum`, whose answer depends on the locale. Every
    // byte of an accented letter in UTF-8 is above 127, so it falls through to the escape.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
        c == '.' || c == '_') {
      salida += c;
    } else if (c == ' ') {
      // "Reino Unido" comes out as "Reino+Unido". A literal plus sign is not in the list above and
      // becomes "%2b", so the two cannot be confused.
      salida += '+';
    } else {
      salida += '%';
      // High half first, then low: 0xC3 gives 12 and 3, written "c3". The two UTF-8 bytes of "ñ"
      // (C3 B1) are escaped one by one, so "España" becomes "Espa%c3%b1a".
      salida += kHex[b >> 4];
      salida += kHex[b & 15];
    }
  }
  return salida;
}

// The ministry's travel recommendations for the country named `nombre`.
std::string recomendaciones(std::string_view nombre) {
  // "República Checa" ends the address with "?trc=Rep%c3%bablica+Checa". The value is the row's
  // own name, so renaming a country in the tables also changes the links built from it.
  return pagina(kRecomendaciones) + "?trc=" + enFormulario(nombre);
}

// Where the driving side was taken from: the ministry's recommendations (official) or the
// encyclopaedia.
enum class Conduce { enciclopedia, ministerio };

// A row whose currency comes from the ISO 4217 list and whose emergency numbers, consulate and,
// when official, driving side come from the ministry's recommendations for the country.
Pais fila(std::string codigo, std::string nombre, std::string moneda, Emergencias emergencias, LadoDeConducir lado,
          Conduce fuente, std::optional<Consulado> consulado) {
  // The sources are written before the fields because they read `nombre`, which is moved into the
  // row further down. Moving first would build the links from a moved-from string.
  Pais p;
  p.fuentes[CampoDePais::moneda] = en(sedes::kIso4217, kListaIso4217);
  p.fuentes[CampoDePais::emergencias] = recomendaciones(nombre);
  // The French row, marked `enciclopedia`, gets the shared article; the British one, marked
  // `ministerio`, gets the recommendations page for "Reino Unido".
  p.fuentes[CampoDePais::conduce] =
      fuente == Conduce::ministerio ? recomendaciones(nombre) : en(sedes::kWikipedia, kTraficoPorLado);
  // Written only when there is a consulate, so a row such as Morocco's has no source for a field
  // it does not fill. The test has to stay above the move of `consulado`.
  if (consulado) p.fuentes[CampoDePais::consulado] = recomendaciones(nombre);
  p.codigo = std::move(codigo);
  p.nombre = std::move(nombre);
  p.moneda = std::move(moneda);
  p.emergencias = std::move(emergencias);
  p.conduce = lado;
  // Comes from the same argument as the source address above, so the two agree when `fila`
  // returns. Code that later replaces the address does not touch this flag.
  p.conduceFuenteOficial = fuente == Conduce::ministerio;
  p.consulado = std::move(consulado);
  return p;
}

// The row with its consulate's data taken from the office's own page.
Pais conPaginaDeOficina(Pais p, std::string_view ruta) {
  // Replaces the recommendations link that `fila` stored, so this has to wrap a finished row. Only
  // the source changes; the consulate's name, city and `web` stay as given.
  p.fuentes[CampoDePais::consulado] = pagina(ruta);
  return p;
}

// The row with a tipping text from the ministry's recommendations.
Pais conPropina(Pais p, std::string texto) {
  // The row arrives by value and is returned, which lets the call wrap `fila` inside a table's
  // initialiser. The link below needs `p.nombre` already set.
  p.propina = std::move(texto);
  p.fuentes[CampoDePais::propina] = recomendaciones(p.nombre);
  return p;
}

// Spain: no consulate, and its own tourism website as the source of what the ministry's
// recommendations (written for travellers abroad) do not say.
Pais espana() {
  // `Conduce::ministerio` is passed for the flag it sets: `conduceFuenteOficial` stays true
  // although the address stored with it is replaced below. The currency keeps the ISO list as its
  // source.
  Pais p = fila("ES", "España", "EUR", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::ministerio, ninguno);
  p.propina = kPropinaEspana;
  // These three assignments have to follow `fila`. The first two overwrite links to the ministry's
  // page for Spain; the third adds a source that `fila` never sets.
  p.fuentes[CampoDePais::emergencias] = en(sedes::kTurismo, "/es/consejos-viaje/seguridad/");
  p.fuentes[CampoDePais::conduce] = en(sedes::kTurismo, "/es/consejos-viaje/conducir-normativa/");
  p.fuentes[CampoDePais::propina] = en(sedes::kTurismo, "/es/consejos-viaje/moneda-billetes/");
  return p;
}

}  // namespace

// The four emergency values go by position: in the French row 112, 17, 15 and 18 are the general,
// police, ambulance and fire numbers. `{}` leaves a position unfilled, as in the Moroccan row,
// which has no general number.
const std::vector<Pais>& Paises::paisesA() {
  // Initialised once, even when several threads make the first call together. The rows are copied
  // out of the initialiser list into the vector, a cost paid only that one time. In a `Consulado`
  // the named members must keep their declaration order, and those left out keep their defaults.
  static const std::vector<Pais> filas = {
      fila("FR", "Francia", "EUR", {"112", "17", "15", "18"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en París",
                     .ciudad = "París",
                     .direccion = "165, boulevard Malesherbes, 75017 Paris",
                     .telefono = "+33 1 44 29 40 00"}),
      fila("PT", "Portugal", "EUR", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Lisboa", .ciudad = "Lisboa"}),
      fila("IT", "Italia", "EUR", {"112", {}, "118", "115"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Roma",
                     .ciudad = "Roma",
                     .direccion = "Via Campo Marzio, 34"}),
      fila("GB", "Reino Unido", "GBP", {"999", {}, {}, {}}, LadoDeConducir::izquierda, Conduce::ministerio,
           Consulado{.nombre = "Consulado General de España en Londres",
                     .ciudad = "Londres",
                     .direccion = "20 Draycott Place, London SW3 2RZ",
                     .telefono = "+44 20 7589 8989"}),
      fila("DE", "Alemania", "EUR", {"112", "110", "112", "112"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Alemania",
                     .ciudad = "Berlín",
                     .direccion = "Lichtensteinallee 1, 10787 Berlin",
                     .telefono = "+49 30 2540070"}),
      fila("MA", "Marruecos", "MAD", {{}, "190", {}, "150"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           ninguno),
      fila("US", "Estados Unidos", "USD", {"911", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Sección Consular de la Embajada de España en Washington",
                     .ciudad = "Washington",
                     .direccion = "2375 Pennsylvania Avenue NW, Washington, DC 20037"}),
      fila("NL", "Países Bajos", "EUR", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Ámsterdam", .ciudad = "Ámsterdam"}),
      fila("BE", "Bélgica", "EUR", {"112", "101", "100", "100"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Bruselas", .ciudad = "Bruselas"}),
      fila("CH", "Suiza", "CHF", {"112", "117", "144", "118"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Berna", .ciudad = "Berna"}),
  };
  // Refers to the one vector, which is never changed after it is built, so the reference stays
  // valid and can be read from several threads.
  return filas;
}

// The emergency values are text to show, not always a single number to dial: the Irish row holds
// "999 / 112" in one position. The Mexican and Hungarian rows are wrapped, one for its consulate
// source and one for its tipping text.
const std::vector<Pais>& Paises::paisesB() {
  static const std::vector<Pais> filas = {
      fila("AD", "Andorra", "EUR", {{}, "110", "118", "118"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Andorra la Vella", .ciudad = "Andorra la Vella"}),
      fila("GR", "Grecia", "EUR", {"112", "100", "166", "199"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Grecia",
                     .ciudad = "Atenas",
                     .direccion = "Dionysiou Areopagitou 21, 117 42 Athina"}),
      fila("IE", "Irlanda", "EUR", {"999 / 112", {}, {}, {}}, LadoDeConducir::izquierda, Conduce::ministerio,
           Consulado{.nombre = "Embajada de España en Irlanda", .ciudad = "Dublín"}),
      fila("AT", "Austria", "EUR", {"112", "133", "144", "122"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Austria",
                     .ciudad = "Viena",
                     .direccion = "Argentinierstraße 34, 1040 Wien"}),
      fila("CZ", "República Checa", "CZK", {"112", "158", {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en la República Checa", .ciudad = "Praga"}),
      fila("PL", "Polonia", "PLN", {"112", "997", {}, "998"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Varsovia",
                     .ciudad = "Varsovia",
                     .direccion = "ul. Myśliwiecka 4, 00-459 Warszawa"}),
      conPaginaDeOficina(
          fila("MX", "México", "MXN", {"911", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
               Consulado{.nombre = "Consulado General de España en México", .ciudad = "Ciudad de México"}),
          kPaginaDeMexico),
      fila("TR", "Turquía", "TRY", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Ankara", .ciudad = "Ankara"}),
      fila("HR", "Croacia", "EUR", {"112", "192", "194", "193"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Zagreb", .ciudad = "Zagreb"}),
      conPropina(fila("HU", "Hungría", "HUF", {"112", "107", "104", {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
                      Consulado{.nombre = "Embajada de España en Hungría", .ciudad = "Budapest"}),
                 kPropinaHungria),
  };
  // No country code appears twice across the four tables. Keep that when adding a row, since
  // nothing here checks for duplicates.
  return filas;
}

// The source of the driving side is chosen row by row and does not follow from the side itself:
// Sweden drives on the right and is marked `ministerio`, while the other rows of this table are
// marked `enciclopedia`.
const std::vector<Pais>& Paises::paisesC() {
  static const std::vector<Pais> filas = {
      fila("DK", "Dinamarca", "DKK", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Dinamarca",
                     .ciudad = "Copenhague",
                     .direccion = "Kristianiagade 21, 2100 København Ø"}),
      fila("SE", "Suecia", "SEK", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::ministerio,
           Consulado{.nombre = "Embajada de España en Estocolmo",
                     .ciudad = "Estocolmo",
                     .direccion = "Djurgårdsvägen 21, 115 21 Stockholm"}),
      fila("NO", "Noruega", "NOK", {"112", {}, "113", {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Noruega",
                     .ciudad = "Oslo",
                     .direccion = "Oscars gate 35, 0244 Oslo"}),
      fila("RO", "Rumanía", "RON", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Bucarest", .ciudad = "Bucarest"}),
      fila("AR", "Argentina", "ARS", {{}, "101", "107", "100"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en Buenos Aires", .ciudad = "Buenos Aires"}),
      fila("CU", "Cuba", "CUP", {{}, "106", "104", "105"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Consulado General de España en La Habana", .ciudad = "La Habana"}),
      fila("DO", "República Dominicana", "DOP", {"911", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en la República Dominicana", .ciudad = "Santo Domingo"}),
      fila("CO", "Colombia", "COP", {"123", "112", {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Colombia", .ciudad = "Bogotá"}),
      fila("PE", "Perú", "PEN", {{}, "105", {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Lima", .ciudad = "Lima"}),
      fila("BR", "Brasil", "BRL", {{}, "190", "192", {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Brasil", .ciudad = "Brasilia"}),
  };
  return filas;
}

// A consulate may lie outside its country: the Maldives row names the embassy in New Delhi, so
// `ciudad` cannot be taken for a city of the row's country. Iceland has none. Spain comes last and
// from its own function because most of its sources differ.
const std::vector<Pais>& Paises::paisesD() {
  static const std::vector<Pais> filas = {
      conPaginaDeOficina(
          fila("EG", "Egipto", "EGP", {{}, "122", "123", "180"}, LadoDeConducir::derecha, Conduce::enciclopedia,
               Consulado{
                   .nombre = "Embajada de España en Egipto", .ciudad = "El Cairo", .web = pagina(kPaginaDeElCairo)}),
          kPaginaDeElCairo),
      conPaginaDeOficina(
          fila("JP", "Japón", "JPY", {{}, "110", "119", "119"}, LadoDeConducir::izquierda, Conduce::ministerio,
               Consulado{.nombre = "Embajada de España en Japón",
                         .ciudad = "Tokio",
                         .direccion = "1-3-29 Roppongi, Minato-ku, Tokyo 106-0032",
                         .web = pagina(kPaginaDeTokio)}),
          kPaginaDeTokio),
      fila("TH", "Tailandia", "THB", {{}, "1155 (policía turística)", {}, {}}, LadoDeConducir::izquierda,
           Conduce::ministerio,
           Consulado{.nombre = "Embajada de España en Tailandia", .ciudad = "Bangkok"}),
      fila("MV", "Maldivas", "MVR", {{}, "119", {}, {}}, LadoDeConducir::izquierda, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Nueva Delhi (acreditada en Maldivas)",
                     .ciudad = "Nueva Delhi",
                     .direccion = "12 Prithviraj Road, New Delhi 110011"}),
      fila("CN", "China", "CNY", {{}, "110", "120", "119"}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en China",
                     .ciudad = "Pekín",
                     .direccion = "Sanlitun Lu 9, Chaoyang, Beijing 100600"}),
      fila("IS", "Islandia", "ISK", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           ninguno),
      fila("FI", "Finlandia", "EUR", {"112", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Finlandia",
                     .ciudad = "Helsinki",
                     .direccion = "Kalliolinnantie 6, 00140 Helsinki"}),
      fila("MT", "Malta", "EUR", {"112", "191", "196", "199"}, LadoDeConducir::izquierda, Conduce::ministerio,
           Consulado{.nombre = "Embajada de España en Malta", .ciudad = "Ta´Xbiex"}),
      fila("LU", "Luxemburgo", "EUR", {"112", "113", {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Luxemburgo",
                     .ciudad = "Luxemburgo",
                     .direccion = "4, boulevard Emmanuel Servais, L-2535 Luxembourg"}),
      fila("CA", "Canadá", "CAD", {"911", {}, {}, {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Canadá",
                     .ciudad = "Ottawa",
                     .direccion = "74 Stanley Avenue, Ottawa, Ontario K1M 1P4"}),
      fila("TN", "Túnez", "TND", {{}, "197", "190", {}}, LadoDeConducir::derecha, Conduce::enciclopedia,
           Consulado{.nombre = "Embajada de España en Túnez", .ciudad = "Túnez"}),
      espana(),
  };
  return filas;
}

}  // namespace sirel
