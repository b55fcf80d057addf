// One dictated sentence while the spoken-date grammar reads it: the words as spoken, their
// folded forms, and the positions already taken by a recognised expression.
//
// This is the grammar's entry point for any reader of spoken Spanish dates (the reminder
// interpreter, a date finder). Every sacar… operation looks only at free words, takes the words
// of the first expression it recognises (marking them used, so that no word serves two
// expressions), and gives the raw value read, or nothing and marks nothing. The order in which
// a reader calls them decides words that could belong to two expressions; InterpreteDeAvisos
// uses: sacarOrden, sacarDentro, sacarHora, sacarFranja, sacarDia. resto() then gives the words
// nobody took. Resolver turns the values into an instant.
//
// A word here is a run of characters between white space ("10:30", "e-mail" and "2h" are one
// word each), trimmed of punctuation and symbols at both ends. Nothing fails; positions outside
// the phrase count as not free. A value confined to one thread; the tables are built once,
// safely under concurrent first use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Funciones/Avisos/LoDicho.h"

namespace sirel {

struct FraseDicha {
  // A list of folded words, as the tables and buscar() hold them.
  using Palabras = std::vector<std::string_view>;

  // The phrase of `texto`; a text without words gives empty lists.
  explicit FraseDicha(std::string_view texto);

  // The words as spoken, trimmed of punctuation and symbols (general categories P and S).
  std::vector<std::string> palabras;
  // Each word folded for case and diacritics (as Spanish text is compared), then trimmed of
  // punctuation; same count and order as `palabras`.
  std::vector<std::string> normales;
  // The set of positions already taken: usadas[p] for the word at p. Only ever grows.
  std::vector<bool> usadas;

  // Position p is in the phrase and not taken.
  bool libre(std::ptrdiff_t p) const;
  // Position p is free and its folded word is `palabra`.
  bool es(std::ptrdiff_t p, std::string_view palabra) const;
  // Marks the positions from `desde` to `hasta`, both included.
  void marcar(std::ptrdiff_t desde, std::ptrdiff_t hasta);

  // The first position from which `lista` stands word after word among free words, or nothing.
  // Marks nothing.
  std::optional<std::size_t> buscar(const Palabras& lista) const;

  // The free words in spoken form joined by single spaces, without the link words at either
  // end (enlacesDelante at the start, enlacesDetras at the end), the first character in upper
  // case; empty when no word is left. Changes nothing.
  std::string resto() const;

  // --- The order to remind ---------------------------------------------------------------------

  // Whether the sentence opens with an order to remind ("recuérdame", "avísame de que", "pon un
  // recordatorio para", …: ordenes(), the longest first). A first word "tengo" followed by
  // "cita" or "reunion" is taken first (it is no order and stops any order from matching).
  bool sacarOrden();

  // --- Days ------------------------------------------------------------------------------------

  // The first interval: "dentro de" or "en", an amount (a number, or "media") and a unit, with
  // an optional "y media". Minutes and hours give seconds; days and weeks whole days
  // ("dentro de una semana y media" is 10 days).
  std::optional<Dentro> sacarDentro();
  // The day: "pasado mañana", "mañana", "hoy" wherever they stand, else a weekday, else a day
  // of the month.
  std::optional<Dia> sacarDia();
  // The first weekday, with "el", "este"/"esta" and "próximo" before it and "que viene" after.
  std::optional<Dia> sacarDiaDeLaSemana();
  // A number from 1 to 31 after "el" or "día", or followed by "de" and a month (and then maybe
  // "de" and a year of 2000 or more in digits).
  std::optional<Dia> sacarFecha();

  // --- Times -----------------------------------------------------------------------------------

  // The hour after an opener ("a las", "sobre las", "para la", …), else the first free word
  // written as hours:minutes.
  std::optional<HoraDicha> sacarHora();
  // The part of the day: "de la", "por la", "en la" or "esta" before mañana, tarde, noche or
  // madrugada; "a", "al" or nothing before mediodía. The rule order decides, not the sentence's.
  std::optional<FranjaDicha> sacarFranja();

  struct HoraLeida {
    int hora = 0;
    int minuto = 0;
    std::size_t palabras = 0;  // words taken from the position read on
  };
  // The hour at position i (a number 0 to 24, maybe ending in "h", or hours:minutes), its
  // minutes ("y cuarto", "menos veinte", …) and a closer ("en punto", "horas", "h"). Reads only.
  std::optional<HoraLeida> leerHora(std::ptrdiff_t i) const;

  struct MinutosLeidos {
    int minutos = 0;  // negative after "menos"
    std::size_t palabras = 0;
  };
  // "y" or "menos" at j, then "media", "cuarto" or a number 1 to 59 (at most 30 after
  // "menos"), then maybe "minutos". Reads only.
  std::optional<MinutosLeidos> leerMinutos(std::ptrdiff_t j) const;

  // --- Tables ----------------------------------------------------------------------------------

  // The order phrases, in the order they are tried.
  static const std::vector<Palabras>& ordenes();
  static const std::vector<std::string_view>& enlacesDelante();
  static const std::vector<std::string_view>& enlacesDetras();
  // The month names, January first.
  static const std::vector<std::string_view>& meses();
  static const std::vector<Palabras>& antesDeHora();

  // The seconds of one unit word ("minuto", "horas", "dia", "semanas", …), or nothing.
  static std::optional<double> unidad(std::string_view palabra);
  // A word written as hours, a colon and minutes ("10:30"; empty pieces dropped), the hour 0 to
  // 24 and the minute 0 to 59; nothing otherwise.
  static std::optional<HoraDicha> conDosPuntos(std::string_view palabra);
};

}  // namespace sirel
