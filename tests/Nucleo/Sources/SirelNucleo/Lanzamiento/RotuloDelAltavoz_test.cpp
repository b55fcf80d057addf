/*
 * Follows a banner from JSON to the moment it is shown. Decoding one banner checks only keys,
 * types and known words; `limpio` then judges its text, period and colour, and gives a tidied copy
 * or nothing. `ListaDeRotulos` joins the two steps and skips the entries that fail either. From
 * such a list `siguiente` picks the first banner whose period has run out, given the last showings
 * by id, the current instant and a calendar.
 */
#include "SirelNucleo/Lanzamiento/RotuloDelAltavoz.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Lanzamiento/FechasDePrueba.h"
#include "soporte/Soporte.h"

namespace {

using plataforma::tiempo::Fecha;
using pruebas::utc;
using sirel::ListaDeRotulos;
using sirel::RotuloDelAltavoz;
using plataforma::json::ErrorJSON;
using Movimiento = RotuloDelAltavoz::Movimiento;
using Unidad = RotuloDelAltavoz::Unidad;

// Clean as it stands, so when a case alters one field and the banner is dropped, that field is the
// reason.
const RotuloDelAltavoz kRotulo{"aviso-1", "Hola", "#FFFFFF", Movimiento::caer, 15, Unidad::minuto};

// `veces` counts copies, not bytes: 160 copies of a three-byte piece make 480 bytes.
std::string repetido(std::string_view trozo, std::size_t veces) {
  std::string s;
  for (std::size_t i = 0; i < veces; ++i) s += trozo;
  return s;
}

TEST(RotuloDelAltavoz, CleanUpTrimsAndBoundsTheTextAndChecksPeriodAndColour) {
  struct Caso {
    const char* nombre;
    // Edits a fresh copy of `kRotulo` before it is cleaned.
    std::function<void(RotuloDelAltavoz&)> cambio;
    std::optional<std::string> texto;  // the clean text; nothing when the banner is dropped
    // Has a default so that rows about the text or the period can leave it out.
    std::string color = "#FFFFFF";     // the clean colour
  };
  // 480 bytes and 320 code points, yet 160 characters as a reader sees them. It must pass the
  // limit of 160, so the limit counts neither bytes nor code points; one "x" more makes 161 and
  // drops the banner.
  const std::string ciento60 = repetido("e\xCC\x81", 160);  // "é" as a letter and its accent
  // Only spaces and tabs are trimmed. Line breaks are controls, and a control anywhere left in the
  // text drops the banner, even at its ends. The colour needs enough contrast with the dark
  // background: #606060 reaches 3.0028 and stays, #5F5F5F reaches 2.9572 and goes. Some literals
  // are split before "adi" because "a" and "d" are hexadecimal digits and would be taken into the
  // `\xA0` escape.
  const std::vector<Caso> casos = {
      {"a clean banner stays as it is", [](auto&) {}, "Hola"},
      {"spaces and tabs at the ends go", [](auto& r) { r.texto = " \t Hola\t  "; }, "Hola"},
      {"so do other space separators", [](auto& r) { r.texto = "\xE3\x80\x80Hola\xC2\xA0"; }, "Hola"},
      {"inner spaces stay", [](auto& r) { r.texto = "  Hola  y\xC2\xA0" "adi\xC3\xB3s "; }, "Hola  y\xC2\xA0" "adi\xC3\xB3s"},
      {"160 characters after trimming", [&](auto& r) { r.texto = "  " + ciento60 + " "; }, ciento60},
      {"161 characters", [&](auto& r) { r.texto = ciento60 + "x"; }, std::nullopt},
      {"a megabyte of text", [](auto& r) { r.texto = std::string(1 << 20, 'a'); }, std::nullopt},
      {"spaces only", [](auto& r) { r.texto = " \t\xC2\xA0 "; }, std::nullopt},
      {"empty", [](auto& r) { r.texto = ""; }, std::nullopt},
      {"an inner tab", [](auto& r) { r.texto = "Ho\tla"; }, std::nullopt},
      {"a line feed at the end is not trimmed", [](auto& r) { r.texto = "Hola\n"; }, std::nullopt},
      {"nor a carriage return at the start", [](auto& r) { r.texto = "\r\nHola"; }, std::nullopt},
      {"a NUL inside", [](auto& r) { r.texto = std::string("Ho\0la", 5); }, std::nullopt},
      {"DEL", [](auto& r) { r.texto = "Ho\x7Fla"; }, std::nullopt},
      {"U+0085, next line", [](auto& r) { r.texto = "Ho\xC2\x85la"; }, std::nullopt},
      {"U+009F, last of C1", [](auto& r) { r.texto = "Ho\xC2\x9Fla"; }, std::nullopt},
      {"U+00A1 is no control", [](auto& r) { r.texto = "\xC2\xA1Hola!"; }, "\xC2\xA1Hola!"},
      {"U+2028, line separator", [](auto& r) { r.texto = "Ho\xE2\x80\xA8la"; }, std::nullopt},
      {"U+2029, paragraph separator", [](auto& r) { r.texto = "Ho\xE2\x80\xA9la"; }, std::nullopt},
      {"U+2027 is no separator", [](auto& r) { r.texto = "Ho\xE2\x80\xA7la"; }, "Ho\xE2\x80\xA7la"},
      {"ill-formed UTF-8", [](auto& r) { r.texto = "Ho\xFFla"; }, std::nullopt},
      {"cada 0", [](auto& r) { r.cada = 0; }, std::nullopt},
      {"cada 1", [](auto& r) { r.cada = 1; }, "Hola"},
      {"cada 999", [](auto& r) { r.cada = 999; }, "Hola"},
      {"cada 1000", [](auto& r) { r.cada = 1000; }, std::nullopt},
      {"cada negative", [](auto& r) { r.cada = std::numeric_limits<std::int64_t>::min(); }, std::nullopt},
      {"a colour in small letters is kept in capitals", [](auto& r) { r.color = "#ffcc00"; }, "Hola", "#FFCC00"},
      {"a colour without #", [](auto& r) { r.color = "FFFFFF"; }, std::nullopt},
      {"three digits", [](auto& r) { r.color = "#FFF"; }, std::nullopt},
      {"a digit that is not hexadecimal", [](auto& r) { r.color = "#FFFFFG"; }, std::nullopt},
      {"pure red stands out against the background", [](auto& r) { r.color = "#FF0000"; }, "Hola", "#FF0000"},
      {"grey 60 just does", [](auto& r) { r.color = "#606060"; }, "Hola", "#606060"},
      {"grey 5F just does not", [](auto& r) { r.color = "#5F5F5F"; }, std::nullopt},
      {"pure blue does not", [](auto& r) { r.color = "#0000FF"; }, std::nullopt},
      {"nor black", [](auto& r) { r.color = "#000000"; }, std::nullopt},
      {"the id is never checked", [](auto& r) { r.id = ""; }, "Hola"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    RotuloDelAltavoz r = kRotulo;
    c.cambio(r);
    const auto limpio = r.limpio();
    // Once this holds, a clean banner implies an expected text, so `*c.texto` below is never read
    // from an empty optional.
    ASSERT_EQ(limpio.has_value(), c.texto.has_value());
    if (!limpio) continue;
    // Compares all six fields: id, motion, period and unit must come out as they went in, and only
    // text and colour may be tidied.
    EXPECT_EQ(*limpio, (RotuloDelAltavoz{r.id, *c.texto, c.color, r.movimiento, r.cada, r.unidad}));
  }
}

TEST(RotuloDelAltavoz, JsonHasSixRequiredKeys) {
  const std::string texto =
      R"({"id":"aviso-1","texto":"Hola","color":"#FFFFFF","movimiento":"caer","cada":15,"unidad":"minuto"})";
  // The keys are written in the order of the fields, with no spaces.
  EXPECT_EQ(plataforma::json::codificar(kRotulo), texto);
  EXPECT_EQ(plataforma::json::decodificar<RotuloDelAltavoz>(texto), kRotulo);
  // Keys may come in any order and unknown ones are ignored. The colour "c" is accepted because
  // decoding does not clean; that is left to `limpio` or to the list.
  EXPECT_EQ(plataforma::json::decodificar<RotuloDelAltavoz>(
                R"({"unidad":"mes","cada":2,"movimiento":"lado","color":"c","texto":"t","id":"x","otro":[1]})"),
            (RotuloDelAltavoz{"x", "t", "c", Movimiento::lado, 2, Unidad::mes}));

  struct Caso {
    const char* nombre;
    const char* texto;
    ErrorJSON caso;
  };
  // Three errors to keep apart: a key that is absent, a value of the wrong JSON type, and a string
  // that is not one of the known words. A null counts as a wrong type, not as an absent key. 2^63
  // written with a fraction is a whole number that a double holds exactly, but it is one above the
  // largest signed 64-bit value, so it must be refused before any conversion.
  const std::vector<Caso> casos = {
      {"no id", R"({"texto":"t","color":"c","movimiento":"lado","cada":1,"unidad":"dia"})", ErrorJSON::faltaClave},
      {"no color", R"({"id":"x","texto":"t","movimiento":"lado","cada":1,"unidad":"dia"})", ErrorJSON::faltaClave},
      {"no unidad", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":1})", ErrorJSON::faltaClave},
      {"a number as id", R"({"id":1,"texto":"t","color":"c","movimiento":"lado","cada":1,"unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"a null text", R"({"id":"x","texto":null,"color":"c","movimiento":"lado","cada":1,"unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"cada as text", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":"1","unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"cada not whole", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":1.5,"unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"cada beyond 64 bits", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":9223372036854775808,"unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"cada 2^63 with a fraction", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":9223372036854775808.0,"unidad":"dia"})",
       ErrorJSON::tipoEquivocado},
      {"a week", R"({"id":"x","texto":"t","color":"c","movimiento":"lado","cada":1,"unidad":"semana"})",
       ErrorJSON::valorNoValido},
      {"a motion in capitals", R"({"id":"x","texto":"t","color":"c","movimiento":"LADO","cada":1,"unidad":"dia"})",
       ErrorJSON::valorNoValido},
      {"not an object", R"(["x","t","c","lado",1,"dia"])", ErrorJSON::tipoEquivocado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_FALLO(plataforma::json::decodificar<RotuloDelAltavoz>(c.texto), c.caso);
  }
}

TEST(ListaDeRotulos, SkipsWhatDoesNotReadOrIsNotCleanOneByOne) {
  // Twelve entries, of which three survive. The failures sit between good ones on purpose: a
  // skipped entry has to be consumed whole, or the reader would lose its place and miss those that
  // follow. Some fail to decode, such as the missing colour or the unit "semana"; others decode
  // but are not clean, such as #222222, too dark, and `cada` 0.
  const auto lista = plataforma::json::decodificar<ListaDeRotulos>(
      R"([{"id":"a","texto":" Uno ","color":"#ffffff","movimiento":"lado","cada":1,"unidad":"dia"},)"
      R"(5, "b", null, [], {},)"
      R"({"id":"sin color","texto":"t","movimiento":"lado","cada":1,"unidad":"dia"},)"
      R"({"id":"semana","texto":"t","color":"#FFFFFF","movimiento":"lado","cada":1,"unidad":"semana"},)"
      R"({"id":"c","texto":"Dos","color":"#FF0000","movimiento":"caer","cada":2,"unidad":"hora"},)"
      R"({"id":"oscuro","texto":"t","color":"#222222","movimiento":"lado","cada":1,"unidad":"dia"},)"
      R"({"id":"cada 0","texto":"t","color":"#FFFFFF","movimiento":"lado","cada":0,"unidad":"dia"},)"
      R"({"id":"a","texto":"Tres","color":"#FFFFFF","movimiento":"lado","cada":999,"unidad":"mes","mas":{}}])");
  // The survivors keep their order and come out tidied: " Uno " loses its spaces and #ffffff turns
  // to capitals. Both banners with the id "a" stay, as ids are not required to be unique.
  EXPECT_EQ(lista.lista, (std::vector<RotuloDelAltavoz>{
                             {"a", "Uno", "#FFFFFF", Movimiento::lado, 1, Unidad::dia},
                             {"c", "Dos", "#FF0000", Movimiento::caer, 2, Unidad::hora},
                             {"a", "Tres", "#FFFFFF", Movimiento::lado, 999, Unidad::mes},
                         }));
  EXPECT_TRUE(plataforma::json::decodificar<ListaDeRotulos>("[]").lista.empty());
  // Tolerance stops at the entries. When the value itself is not a list, reading fails instead of
  // giving an empty list.
  for (const char* otro : {"{}", "null", "\"[]\"", "1"}) {
    SCOPED_TRACE(otro);
    EXPECT_FALLO(plataforma::json::decodificar<ListaDeRotulos>(otro), ErrorJSON::tipoEquivocado);
  }
}

TEST(RotuloDelAltavoz, TheFirstDueBannerInListOrder) {
  const auto ahora = utc(2026, 5, 20, 10);
  // Only the id, the period and the unit matter to the choice, so the rest is fixed.
  const auto rotulo = [](const char* id, std::int64_t cada, Unidad unidad) {
    return RotuloDelAltavoz{id, "t", "#FFFFFF", Movimiento::lado, cada, unidad};
  };
  // The more frequent banner comes first, so rows can show the walk stopping at "a" or passing on
  // to "b".
  const std::vector<RotuloDelAltavoz> dos = {rotulo("a", 15, Unidad::minuto), rotulo("b", 1, Unidad::dia)};
  struct Caso {
    const char* nombre;
    std::vector<RotuloDelAltavoz> rotulos;
    // Last showing by banner id. A banner with no entry has never been shown and is due at once.
    std::unordered_map<std::string, Fecha> vistos;
    Fecha ahora;
    std::optional<std::string> toca;
  };
  // A banner is due when its last showing plus its period is not after now: 900 seconds suffice
  // for 15 minutes, 899 do not. Days and months follow Madrid's clock: shown on 31 January at
  // 10:00, a monthly banner is due on 28 February at 10:00, which is 09:00 UTC. A last showing in
  // the future, or a date the calendar cannot work out, makes the banner due; otherwise it could
  // stay hidden for a long time or for good.
  const std::vector<Caso> casos = {
      {"no banners", {}, {{"a", ahora.mas(-1e6)}}, ahora, std::nullopt},
      {"none shown yet: the first", dos, {}, ahora, "a"},
      {"15 minutes exactly are due", dos, {{"a", ahora.mas(-900)}, {"b", ahora}}, ahora, "a"},
      {"14:59 are not: the walk goes on", dos, {{"a", ahora.mas(-899)}}, ahora, "b"},
      {"nothing due", dos, {{"a", ahora.mas(-899)}, {"b", ahora.mas(-86399)}}, ahora, std::nullopt},
      {"list order, not how long each waited", dos, {{"a", ahora.mas(-900)}, {"b", ahora.mas(-1e8)}}, ahora, "a"},
      {"shown after now (a clock set back): due at once", dos, {{"a", ahora.mas(3600)}}, ahora, "a"},
      {"entries of banners not in the list are not looked at", {rotulo("b", 1, Unidad::dia)},
       {{"a", ahora}, {"b", ahora}}, ahora, std::nullopt},
      {"a month from 31 January: not on 28 February at 09:59:59", {rotulo("m", 1, Unidad::mes)},
       {{"m", utc(2026, 1, 31, 9)}}, utc(2026, 2, 28, 8, 59, 59), std::nullopt},
      {"but at 10:00", {rotulo("m", 1, Unidad::mes)}, {{"m", utc(2026, 1, 31, 9)}}, utc(2026, 2, 28, 9), "m"},
      {"a day over spring forward: not a second short of 23 hours", {rotulo("d", 1, Unidad::dia)}, {{"d", utc(2026, 3, 28, 9)}},
       utc(2026, 3, 29, 7, 59, 59), std::nullopt},
      {"but after 23", {rotulo("d", 1, Unidad::dia)}, {{"d", utc(2026, 3, 28, 9)}}, utc(2026, 3, 29, 8), "d"},
      {"a day over fall back: not after 24 hours", {rotulo("d", 1, Unidad::dia)}, {{"d", utc(2026, 10, 24, 8)}},
       utc(2026, 10, 25, 8), std::nullopt},
      {"but after 25", {rotulo("d", 1, Unidad::dia)}, {{"d", utc(2026, 10, 24, 8)}}, utc(2026, 10, 25, 9), "d"},
      {"24 hours over spring forward", {rotulo("h", 24, Unidad::hora)}, {{"h", utc(2026, 3, 28, 9)}},
       utc(2026, 3, 29, 8), std::nullopt},
      {"a last showing the calendar cannot place", dos,
       {{"a", Fecha{std::numeric_limits<double>::quiet_NaN()}}, {"b", ahora}}, ahora, "a"},
      {"a next showing the calendar cannot place", {rotulo("g", std::numeric_limits<std::int64_t>::max(), Unidad::mes)},
       {{"g", ahora}}, ahora, "g"},
  };
  const auto calendario = pruebas::madrid();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto elegido = RotuloDelAltavoz::siguiente(c.rotulos, c.vistos, c.ahora, calendario);
    // Comparing ids is enough, since no row repeats an id in its list.
    EXPECT_EQ(elegido ? std::optional(elegido->id) : std::nullopt, c.toca);
  }
}

}  // namespace
