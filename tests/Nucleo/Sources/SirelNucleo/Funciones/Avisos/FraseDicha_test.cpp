/*
 * Checks how a Spanish reminder phrase is cut into words and how the sacar methods take an order,
 * an interval, a day, an hour or a part of the day out of it. A FraseDicha keeps parallel lists:
 * the words as written, their folded forms for matching, and a used flag per word. A successful
 * sacar call marks the words it understood, searches skip marked words, and resto builds the title
 * from those still free. The order of calls on one phrase therefore matters, and the tables
 * compare the marks as well as the returned value.
 */
#include "SirelNucleo/Funciones/Avisos/FraseDicha.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SirelNucleo/Funciones/Avisos/Numeros.h"

namespace {

using sirel::Dentro;
using sirel::Dia;
using sirel::FraseDicha;
using sirel::Franja;
using sirel::FranjaDicha;
using sirel::HoraDicha;
namespace Numeros = sirel::Numeros;

// The used positions of a phrase, one character per word: 'x' used, '.' free.
std::string marcas(const FraseDicha& frase) {
  // The result is as long as the phrase has words, so a phrase split in the wrong number of pieces
  // also fails the comparison with the expected pattern.
  std::string s;
  for (bool usada : frase.usadas) s += usada ? 'x' : '.';
  return s;
}

// Marks the positions where `patron` has an 'x'.
void marcarComo(FraseDicha& frase, const std::string& patron) {
  // The pattern may be shorter than the phrase: "...x" on six words marks word 3 and leaves words
  // 4 and 5 free, and "" marks nothing. marcar takes a first and a last position, both included,
  // so passing p twice marks a single word.
  for (std::size_t p = 0; p < patron.size(); ++p) {
    if (patron[p] == 'x') frase.marcar(static_cast<std::ptrdiff_t>(p), static_cast<std::ptrdiff_t>(p));
  }
}

TEST(FraseDicha, WordsAreCutAtWhiteSpaceAndTrimmedOfSigns) {
  // The two lists run in step: normales[i] is palabras[i] in lower case and without accents.
  // Titles need the first form, matching needs the second.
  struct Caso {
    const char* texto;
    std::vector<std::string> palabras;
    std::vector<std::string> normales;
  };
  // Signs go from the ends of a word but stay inside it, so "(10:30)" gives "10:30" and "e-mail"
  // stays whole. A piece made of signs alone, such as the dash, yields no word at all and takes no
  // position. No-break and em spaces separate words just as tabs and line breaks do.
  const std::vector<Caso> casos = {
      {"¡Recuérdame, por favor!", {"Recuérdame", "por", "favor"}, {"recuerdame", "por", "favor"}},
      {"uno  dos\ttres", {"uno", "dos", "tres"}, {"uno", "dos", "tres"}},
      {"línea\nnueva\u00A0y\u2003más", {"línea", "nueva", "y", "más"}, {"linea", "nueva", "y", "mas"}},
      {"a las (10:30) e-mail 2h", {"a", "las", "10:30", "e-mail", "2h"}, {"a", "las", "10:30", "e-mail", "2h"}},
      {"precio: 5€ — ¿PASADO MAÑANA?", {"precio", "5", "PASADO", "MAÑANA"}, {"precio", "5", "pasado", "manana"}},
      {"Ñandú Miércoles", {"Ñandú", "Miércoles"}, {"nandu", "miercoles"}},
      {"Recue\u0301rdame", {"Recue\u0301rdame"}, {"recuerdame"}},  // decomposed accent
      {"", {}, {}},
      {" ¡¿ — ?! \n ", {}, {}},
  };
  for (const Caso& c : casos) {
    const FraseDicha frase(c.texto);
    EXPECT_EQ(frase.palabras, c.palabras) << c.texto;
    EXPECT_EQ(frase.normales, c.normales) << c.texto;
    EXPECT_EQ(marcas(frase), std::string(c.palabras.size(), '.')) << c.texto;
    EXPECT_EQ(frase.resto(), c.palabras.empty() ? "" : frase.resto()) << c.texto;
  }
}

TEST(FraseDicha, TitleFromTheFreeWords) {
  struct Caso {
    const char* texto;
    const char* usadas;
    const char* titulo;
  };
  // Link words are stripped from both ends and kept in the middle: "que a y de para llamar a Juan
  // con" loses five words in front and "con" behind, but keeps the "a" before "Juan". The first
  // letter left is then put in upper case, also when it is "ñ". If nothing is left the title is
  // empty, and the caller has to supply one.
  const std::vector<Caso> casos = {
      {"de comprar pan para la cena", "", "Comprar pan para la cena"},
      {"para el", "", ""},
      {"que a y de para llamar a Juan con", "", "Llamar a Juan"},
      {"el coche de la abuela", "", "El coche de la abuela"},  // "el" goes at the end only
      {"llamar a la gestoría", "", "Llamar a la gestoría"},
      {"recuérdame mañana a las 8 que tengo que llamar", "xxxxxx", "Tengo que llamar"},
      {"sacar la ropa mañana del tendedero", "...x", "Sacar la ropa del tendedero"},  // the gap closes
      {"ñu salvaje", "", "Ñu salvaje"},
      {"¿qué tal?", "", "Tal"},  // "que" is a link word, whatever its accent
      {"todo usado", "xx", ""},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    marcarComo(frase, c.usadas);
    // The marks are taken before and after the call because resto must work on a copy of the free
    // words; stripping link words by marking them would hide them from a later search.
    const std::string antes = marcas(frase);
    EXPECT_EQ(frase.resto(), c.titulo) << c.texto;
    EXPECT_EQ(marcas(frase), antes) << "resto changes nothing: " << c.texto;
  }
}

TEST(FraseDicha, SearchesOnlyAmongFreeWords) {
  // The eight words sit at positions 0 to 7, with "por la mañana" at 2 to 4 and again at 5 to 7.
  FraseDicha frase("nos vemos por la mañana por la mañana");
  EXPECT_EQ(frase.buscar({"por", "la", "manana"}), 2u);
  // buscar finds a position without claiming it. Marking is a separate step, left to the caller.
  EXPECT_EQ(marcas(frase), "........");
  // One used word in the middle is enough to rule out the whole run at 2, so the search moves on
  // to the one at 5.
  frase.marcar(3, 3);
  EXPECT_EQ(frase.buscar({"por", "la", "manana"}), 5u);
  frase.marcar(6, 6);
  EXPECT_EQ(frase.buscar({"por", "la", "manana"}), std::nullopt);
  EXPECT_EQ(frase.buscar({"la", "manana"}), std::nullopt);  // every "la" is used
  EXPECT_EQ(frase.buscar({"mañana"}), std::nullopt);         // lists hold folded words
  EXPECT_EQ(frase.buscar({}), std::nullopt);
  EXPECT_EQ(FraseDicha("").buscar({"hoy"}), std::nullopt);
  // Positions just outside the phrase count as not free instead of being an error, so code that
  // looks at a neighbouring word may ask about -1 or 8 here.
  EXPECT_FALSE(frase.libre(-1));
  EXPECT_FALSE(frase.libre(8));
}

TEST(Numeros, DigitsAndWords) {
  struct Caso {
    const char* palabra;
    std::optional<std::int64_t> valor;
  };
  // The whole word must be a number: "7h", "3.5" and " 7" give nothing, not the part that could be
  // read. One sign is allowed in front, leading zeros are harmless, and the full signed 64-bit
  // range is accepted. One past the maximum gives nullopt; it neither wraps nor stops at the
  // limit. Number words must come already folded, as in normales.
  const std::vector<Caso> casos = {
      {"7", 7},      {"+7", 7},          {"siete", 7},      {"-3", -3},         {"primero", 1},
      {"un", 1},     {"una", 1},         {"treinta", 30},   {"dieciseis", 16},  {"veintidos", 22},
      {"007", 7},    {"cero", std::nullopt}, {"cuarenta", std::nullopt}, {"7h", std::nullopt},
      {"dieciséis", std::nullopt},  // looked up folded only
      {"", std::nullopt},  {"+", std::nullopt},  {"-", std::nullopt},  {"+-3", std::nullopt},
      {"--3", std::nullopt}, {"3.5", std::nullopt}, {"1e3", std::nullopt}, {" 7", std::nullopt},
      {"٣", std::nullopt},  // digits of other scripts are not decimal integers here
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(Numeros::valor(c.palabra), c.valor) << c.palabra;
  // Pins the size of the word table, so adding or dropping a number word needs this count changed
  // too.
  EXPECT_EQ(Numeros::escritos().size(), 33u);
}

TEST(FraseDicha, Orders) {
  struct Caso {
    const char* texto;
    bool orden;
    const char* usadas;
  };
  // The order must open the phrase, and link words right after it go with it: "avísame de que"
  // marks three words, "avísame cuando" one. "Tengo reunión" is the odd case: the result is false,
  // yet "tengo" is marked, which keeps it out of the title ("Reunión" instead of "Tengo reunión").
  // That needs the appointment word directly behind it, so "Tengo una cita" marks nothing.
  const std::vector<Caso> casos = {
      {"Recuérdame mañana llamar", true, "x.."},
      {"recuérdame que llame", true, "xx."},
      {"Avísame de que salga", true, "xxx."},
      {"avísame de la reunión", true, "xx.."},
      {"avísame cuando", true, "x."},
      {"pon un recordatorio para mañana", true, "xxxx."},
      {"pon un recordatorio de pagar", true, "xxxx."},
      {"Pon un recordatorio", true, "xxx"},
      {"crea un recordatorio", true, "xxx"},
      {"recuerda me que", true, "xxx"},
      {"recuerda mi comprar", true, "xx."},
      {"recordarme algo", true, "x."},
      {"apúntame esto", true, "x."},
      {"apunta esto", true, "x."},
      {"Recordatorio", true, "x"},
      {"Por favor, recuérdame llamar", false, "...."},
      {"recuerda comprar", false, ".."},
      {"Tengo reunión el martes", false, "x..."},
      {"Tengo cita", false, "x."},
      {"Tengo una cita", false, "..."},
      {"tengo recordatorio", false, ".."},
      {"tengo", false, "."},
      {"", false, ""},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    EXPECT_EQ(frase.sacarOrden(), c.orden) << c.texto;
    EXPECT_EQ(marcas(frase), c.usadas) << c.texto;
  }
}

TEST(FraseDicha, Intervals) {
  struct Caso {
    const char* texto;
    std::optional<Dentro> dentro;
    const char* usadas;
  };
  // An interval is one of two kinds that are not interchangeable. Minutes and hours become elapsed
  // seconds, while weeks become days on the calendar, which need not last 24 hours when the clocks
  // change.
  const auto segundos = [](double s) { return Dentro{Dentro::Segundos{s}}; };
  const auto dias = [](std::int64_t d) { return Dentro{Dentro::Dias{d}}; };
  // "y media" adds half a unit, so two and a half hours are 2.5 × 3,600 = 9,000 seconds. Days are
  // cut down to whole ones: a week and a half is 10.5 and gives 10, half a week is 3.5 and gives
  // 3. A count too big for the day type stops at its maximum instead of overflowing. The number
  // 99999999999999999 has no double of its own and rounds to 10^17, hence exactly 7 × 10^17 days.
  const std::vector<Caso> casos = {
      {"dentro de 10 minutos", segundos(600), "xxxx"},
      {"en 3 días", dias(3), "xxx"},
      {"en un rato", std::nullopt, "..."},
      {"en la oficina", std::nullopt, "..."},
      {"dentro de media hora", segundos(1800), "xxxx"},
      {"en dos horas y media", segundos(9000), "xxxxx"},
      {"en una semana", dias(7), "xxx"},
      {"dentro de una semana y media", dias(10), "xxxxxx"},
      {"en 1 minuto", segundos(60), "xxx"},
      {"en 0 horas", segundos(0), "xxx"},
      {"en -2 horas", segundos(7200), "xxx"},  // the sign is trimmed with the other signs
      {"en media semana", dias(3), "xxx"},
      {"en 36 horas", segundos(129'600), "xxx"},  // hours stay seconds
      {"salgo en tren en 5 minutos", segundos(300), "...xxx"},
      {"dentro de en 2 horas", segundos(7200), "..xxx"},  // "dentro de" needs its amount right after
      {"en 2 horas y", segundos(7200), "xxx."},
      {"llamar en diez", std::nullopt, "..."},
      {"en 99999999999999999 semanas", dias(700'000'000'000'000'000), "xxx"},  // counted in doubles
      {"en 9223372036854775807 semanas", dias(std::numeric_limits<std::int64_t>::max()), "xxx"},
      {"en -9223372036854775807 semanas", dias(std::numeric_limits<std::int64_t>::max()), "xxx"},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    EXPECT_EQ(frase.sacarDentro(), c.dentro) << c.texto;
    EXPECT_EQ(marcas(frase), c.usadas) << c.texto;
  }
  // Units are looked up as seconds: a week is 7 × 86,400 = 604,800. Seconds themselves are not a
  // unit that can be said.
  EXPECT_EQ(FraseDicha::unidad("semanas"), 604'800);
  EXPECT_EQ(FraseDicha::unidad("segundos"), std::nullopt);
}

TEST(FraseDicha, Days) {
  struct Caso {
    const char* texto;
    const char* yaUsadas;
    std::optional<Dia> dia;
    const char* usadas;
  };
  const auto desdeHoy = [](std::int64_t n) { return Dia{Dia::DesdeHoy{n}}; };
  // Weekdays are numbered from Sunday as 1 to Saturday as 7. The flag records that "este" or
  // "esta" was said, which later decides whether today itself may be meant.
  const auto semana = [](int d, bool este) { return Dia{Dia::Semana{d, este}}; };
  const auto fecha = [](int d, std::optional<int> m = std::nullopt, std::optional<std::int64_t> a = std::nullopt) {
    return Dia{Dia::Fecha{d, m, a}};
  };
  // A number needs "el" or "día" in front, or a month behind, to be a day; that is why "compro 3
  // kilos el 7" skips the 3. A year that is not accepted, such as 99 or 1999, does not spoil the
  // date: day and month are kept and the words "de 99" stay free. A day outside the month range, 0
  // or 32, rejects the date and marks nothing.
  const std::vector<Caso> casos = {
      {"pasado mañana", "", desdeHoy(2), "xx"},
      {"llamar mañana", "", desdeHoy(1), ".x"},
      {"hoy sin falta", "", desdeHoy(0), "x.."},
      {"por la mañana", "xxx", std::nullopt, "xxx"},          // taken by the part of the day
      {"mañana por la mañana", ".xxx", desdeHoy(1), "xxxx"},
      {"hoy o pasado mañana", "", desdeHoy(2), "..xx"},       // the longest day word first
      {"este viernes", "", semana(6, true), "xx"},
      {"esta sábado", "", semana(7, true), "xx"},
      {"el viernes que viene", "", semana(6, false), "xxxx"},
      {"el próximo lunes", "", semana(2, false), "xxx"},
      {"este próximo lunes", "", semana(2, true), "xxx"},
      {"domingo", "", semana(1, false), "x"},
      {"el lunes o el martes", "", semana(2, false), "xx..."},
      {"el MIÉRCOLES", "", semana(4, false), "xx"},
      {"el 5 de mayo de 2026", "", fecha(5, 5, 2026), "xxxxxx"},
      {"el 5 de mayo de 99", "", fecha(5, 5), "xxxx.."},
      {"el 5 de mayo de +2026", "", fecha(5, 5, 2026), "xxxxxx"},
      {"el 5 de mayo de dos", "", fecha(5, 5), "xxxx.."},
      {"el 5 de mayo de 1999", "", fecha(5, 5), "xxxx.."},
      {"el primero de junio", "", fecha(1, 6), "xxxx"},
      {"5 de junio", "", fecha(5, 6), "xxx"},
      {"el día 12", "", fecha(12), "xxx"},
      {"día 12", "", fecha(12), "xx"},
      {"12", "", std::nullopt, "."},
      {"12 de marzo", "", fecha(12, 3), "xxx"},
      {"compro 3 kilos el 7", "", fecha(7), "...xx"},          // a bare number is no date
      {"el treinta y uno de diciembre", "", fecha(30), "xx...."},
      {"el 32 de enero", "", std::nullopt, "...."},
      {"el 0", "", std::nullopt, ".."},
      {"de mayo", "", std::nullopt, ".."},
      {"el 5 de mayonesa", "", fecha(5), "xx.."},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    // Marking beforehand imitates an earlier step that has claimed words. The part of the day has
    // to be taken before the day, because a free "mañana" reads as tomorrow: in "mañana por la
    // mañana" just the first one may count.
    marcarComo(frase, c.yaUsadas);
    EXPECT_EQ(frase.sacarDia(), c.dia) << c.texto;
    EXPECT_EQ(marcas(frase), c.usadas) << c.texto;
  }
}

TEST(FraseDicha, Hours) {
  struct Caso {
    const char* texto;
    std::optional<HoraDicha> hora;
    const char* usadas;
  };
  // Minutes after "menos" are taken off the hour and may cross midnight: ten less a quarter is
  // 9:45, and 0 less a quarter is 23:45. Minutes out of range, "menos 31" or "y 60", are left as
  // free words and the hour stands alone. Spoken minutes replace written ones, so "10:30 y cuarto"
  // is 10:15. A time with a colon needs no "a las", a bare number does. Hour 24 is accepted at
  // this stage, 25 is not.
  const std::vector<Caso> casos = {
      {"a las diez y media", HoraDicha{10, 30}, "xxxxx"},
      {"a las 10:30", HoraDicha{10, 30}, "xxx"},
      {"a las 8 y cinco minutos", HoraDicha{8, 5}, "xxxxxx"},
      {"a las 8 y 5 minuto", HoraDicha{8, 5}, "xxxxx."},
      {"a las 10 en punto", HoraDicha{10, 0}, "xxxxx"},
      {"a las 10 horas", HoraDicha{10, 0}, "xxxx"},
      {"a las 10 h", HoraDicha{10, 0}, "xxxx"},
      {"a las 10h", HoraDicha{10, 0}, "xxx"},
      {"a las 10 horas en punto", HoraDicha{10, 0}, "xxxx.."},  // closers only in their order
      {"a las 10 en punto horas h", HoraDicha{10, 0}, "xxxxxxx"},
      {"las diez menos cuarto", std::nullopt, "...."},
      {"a las diez menos cuarto", HoraDicha{9, 45}, "xxxxx"},
      {"a las doce menos veinte", HoraDicha{11, 40}, "xxxxx"},
      {"a las cero menos cuarto", std::nullopt, "....."},  // "cero" is no number word
      {"a las 0 menos cuarto", HoraDicha{23, 45}, "xxxxx"},
      {"a las nueve menos treinta y cinco", HoraDicha{8, 30}, "xxxxx.."},
      {"a las 9 menos 31", HoraDicha{9, 0}, "xxx.."},
      {"a las 9 y 60", HoraDicha{9, 0}, "xxx.."},
      {"a las 10:30 y cuarto", HoraDicha{10, 15}, "xxxxx"},
      {"a la una", HoraDicha{1, 0}, "xxx"},
      {"sobre las 8", HoraDicha{8, 0}, "xxx"},
      {"hacia las 7", HoraDicha{7, 0}, "xxx"},
      {"para la 1", HoraDicha{1, 0}, "xxx"},
      {"a las 24", HoraDicha{24, 0}, "xxx"},
      {"a las 25", std::nullopt, "..."},
      {"llamar a Juan a las 10", HoraDicha{10, 0}, "...xxx"},
      {"el 10", std::nullopt, ".."},
      {"a las 17:45 o a las 18", HoraDicha{17, 45}, "xxx...."},
      {"quedamos 17:45 en el bar", HoraDicha{17, 45}, ".x..."},
      {"a las 25:00", std::nullopt, "..."},
      {"a las 10:60", std::nullopt, "..."},
      {"a las 10:30:15", std::nullopt, "..."},
      {"a las 10::30", HoraDicha{10, 30}, "xxx"},
      {"a las h", std::nullopt, "..."},
      {"a las ocho", HoraDicha{8, 0}, "xxx"},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    // A rejected hour leaves its words free, so "a las 25" ends up in the title instead of
    // vanishing.
    EXPECT_EQ(frase.sacarHora(), c.hora) << c.texto;
    EXPECT_EQ(marcas(frase), c.usadas) << c.texto;
  }
}

TEST(FraseDicha, PartsOfTheDay) {
  struct Caso {
    const char* texto;
    std::optional<FranjaDicha> franja;
    const char* usadas;
  };
  // The flag is true when "esta" was said, which ties the part of the day to today. "mañana" alone
  // is refused because it is left for the day to read, while "mediodía" has no second meaning and
  // may stand without a preposition. "esta" does not combine with "mediodía": it stays free and
  // the flag stays false.
  const std::vector<Caso> casos = {
      {"esta noche", FranjaDicha{Franja::noche, true}, "xx"},
      {"por la noche", FranjaDicha{Franja::noche, false}, "xxx"},
      {"a mediodía", FranjaDicha{Franja::mediodia, false}, "xx"},
      {"al mediodía", FranjaDicha{Franja::mediodia, false}, "xx"},
      {"mediodía", FranjaDicha{Franja::mediodia, false}, "x"},
      {"en la madrugada", FranjaDicha{Franja::madrugada, false}, "xxx"},
      {"esta mañana", FranjaDicha{Franja::manana, true}, "xx"},
      {"mañana", std::nullopt, "."},
      {"por la mañana o de la tarde", FranjaDicha{Franja::tarde, false}, "....xxx"},  // rule order wins
      {"esta tarde o en la noche", FranjaDicha{Franja::noche, false}, "...xxx"},
      {"esta mediodía", FranjaDicha{Franja::mediodia, false}, ".x"},
      {"la tarde", std::nullopt, ".."},
  };
  for (const Caso& c : casos) {
    FraseDicha frase(c.texto);
    EXPECT_EQ(frase.sacarFranja(), c.franja) << c.texto;
    EXPECT_EQ(marcas(frase), c.usadas) << c.texto;
  }
  EXPECT_EQ(sirel::nombresDeFranjas().at("madrugada"), Franja::madrugada);
}

}  // namespace
