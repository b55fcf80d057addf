/*
 * Reads dates and times from recognised lines and reduces them to the earliest and latest moment.
 * desdeHasta drives it: for each line not skipped, diasDe and horasDe read the folded tokens,
 * juntar pairs the results into entries, and extremos picks the two ends once all lines are read.
 * The last day seen is carried from line to line, so lines must come in reading order. Today's
 * date serves to choose a year where none is written.
 */
#include "SirelNucleo/Viaje/Foto/FechasFoto.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <unordered_set>

#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Foto/MesesFoto.h"
#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel::FechasFoto {
namespace {

namespace unicode = plataforma::texto;

bool esCifra(char c) { return c >= '0' && c <= '9'; }

// Every byte of a mark after a digit, or of a digit of another script, is outside ASCII, so a
// run of ASCII digit bytes is a run of ASCII digit characters.
bool soloCifras(std::string_view texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), esCifra);
}

// Needs digits only and does not guard against overflow; callers check the length first, at most
// four digits. An empty text would give 0.
std::int64_t valorDe(std::string_view cifras) {
  std::int64_t valor = 0;
  for (const char c : cifras) valor = valor * 10 + (c - '0');
  return valor;
}

// A year token: four characters that read as an integer.
template <typename Fichas>
std::optional<std::int64_t> anioDe(const Fichas& fichas, std::size_t posicion) {
  if (posicion >= fichas.size()) return std::nullopt;
  const std::string_view ficha = fichas[posicion];
  // An integer is ASCII, so its characters are its bytes.
  if (ficha.size() != 4) return std::nullopt;
  return TextoFoto::entero(ficha);
}

// The bound check lets callers ask for a position past the end and get nothing.
template <typename Fichas>
std::optional<std::int64_t> diaEn(const Fichas& fichas, std::size_t posicion) {
  if (posicion >= fichas.size()) return std::nullopt;
  return dia(fichas[posicion]);
}

// The order of the moments: by day, a day alone before the same day with a time, then by time.
auto clave(const Entrada& e) {
  // The has_value flag stands before the hour, so a day without a time sorts ahead of the same day
  // at 00:00, although both use 0 as the hour.
  return std::make_tuple(e.dia.anio, e.dia.mes, e.dia.dia, e.hora.has_value(), e.hora ? e.hora->h : 0,
                         e.hora ? e.hora->m : 0);
}

}  // namespace

// Sought as substrings of the folded line, so stems work: "caduc" matches "caducidad" and "expir"
// matches "expires".
std::span<const std::string_view> saltar() {
  static constexpr std::array<std::string_view, 15> piezas = {
      "fecha de reserva", "fecha de emision", "emision", "emitid",  "issue",
      "booking date",     "booked on",        "nacimiento", "birth", "caduc",
      "expir",            "valid",            "fecha de compra", "purchase", "ordered",
  };
  return piezas;
}

// A skipped line, such as one with an issue date, adds no entries and does not change the carried
// day either, so later times are not tied to it.
Extremos desdeHasta(std::span<const LineaFoto> lineas, DiaDeFoto hoy) {
  std::vector<Entrada> entradas;
  std::optional<DiaDeFoto> anterior;
  for (const LineaFoto& linea : lineas) {
    const auto piezas = saltar();
    if (std::any_of(piezas.begin(), piezas.end(),
                    [&](std::string_view p) { return linea.doblada.find(p) != std::string::npos; })) {
      continue;
    }
    const auto dias = diasDe(linea.fichasDobladas, hoy);
    const auto horas = horasDe(linea.fichasDobladas);
    juntar(dias, horas, anterior, entradas);
    // Updated after juntar, so a line's times are joined to a day from an earlier line only when
    // the line has none of its own.
    if (!dias.empty()) anterior = dias.back();
  }
  return extremos(entradas);
}

namespace {

template <typename Fichas>
std::optional<DiaDeFoto> conMesEn(const Fichas& fichas, std::size_t posicion, int mes, DiaDeFoto hoy);

// "3:30pm" is split into "3:30" and "pm" and becomes 15:30; "3:30" followed by "p.m." does the
// same, its dots dropped. "10h30" ends in a digit, so nothing is split off and hora reads it
// whole.
template <typename Fichas>
std::vector<Hora> horasEn(const Fichas& fichas) {
  std::vector<Hora> horas;
  for (std::size_t k = 0; k < fichas.size(); ++k) {
    const std::string_view ficha = fichas[k];
    if (std::none_of(ficha.begin(), ficha.end(), esCifra)) continue;  // no time without digits
    std::size_t corte = ficha.size();
    // Walks back over whole characters, not bytes, so a letter of several bytes is not cut in
    // half.
    while (corte > 0) {
      const unicode::Rango ultimo = unicode::caracterAntesDe(ficha, corte);
      if (!unicode::esAlfabetico(unicode::primerPunto(ultimo.en(ficha)))) break;
      corte = ultimo.inicio;
    }
    auto leida = hora(ficha.substr(0, corte));
    if (!leida) continue;
    std::string sufijo(ficha.substr(corte));
    // The next token is looked at just when nothing was attached; whatever it holds, only exactly
    // "am" or "pm" changes the hour.
    if (sufijo.empty() && k + 1 < fichas.size()) {
      for (const char c : fichas[k + 1])
        if (c != '.') sufijo += c;
    }
    // 12:15 am becomes 0:15, while 12:15 pm stays as it is. An hour already above 12 is left
    // alone, so "15:00 pm" remains 15:00.
    if (sufijo == "am" && leida->h == 12) leida->h = 0;
    if (sufijo == "pm" && leida->h < 12) leida->h += 12;
    horas.push_back(*leida);
  }
  return horas;
}

// A numeric date fills one token; a month name needs its neighbours, so its position is passed on.
// A month without a day nearby adds nothing.
template <typename Fichas>
std::vector<DiaDeFoto> diasEn(const Fichas& fichas, DiaDeFoto hoy) {
  std::vector<DiaDeFoto> dias;
  for (std::size_t i = 0; i < fichas.size(); ++i) {
    if (auto leido = numerica(fichas[i])) {
      dias.push_back(*leido);
    } else if (const auto mes = MesesFoto::mes(fichas[i])) {
      if (auto conNombre = conMesEn(fichas, i, *mes, hoy)) dias.push_back(*conNombre);
    }
  }
  return dias;
}

// In "12 de marzo de 2025" the month is at position 2: the token before is "de", so the day is
// taken from position 0, and the year is found past the second "de". In "march 12 2025" nothing
// precedes the month, so the day comes from the token after it.
template <typename Fichas>
std::optional<DiaDeFoto> conMesEn(const Fichas& fichas, std::size_t posicion, int mes, DiaDeFoto hoy) {
  std::optional<std::int64_t> numero;
  bool antes = false;
  // Positions are unsigned, so each step back is guarded; without that, posicion - 1 would wrap
  // around at the first token.
  if (posicion >= 1) {
    numero = diaEn(fichas, posicion - 1);
    if (!numero && posicion >= 2 && fichas[posicion - 1] == "de") numero = diaEn(fichas, posicion - 2);
    antes = numero.has_value();
  }
  if (!numero) numero = diaEn(fichas, posicion + 1);
  if (!numero) return std::nullopt;
  // j is the last token used so far, the month or the day after it, so the year is sought right
  // behind it.
  const std::size_t j = antes ? posicion : posicion + 1;
  auto anio = anioDe(fichas, j + 1);
  if (!anio && j + 1 < fichas.size() && fichas[j + 1] == "de") anio = anioDe(fichas, j + 2);
  // A written year is final: if it gives no real day, the current year is not tried instead.
  if (anio) return DiaDeFoto::real(*anio, mes, *numero);
  const auto candidato = DiaDeFoto::real(hoy.anio, mes, *numero);
  if (!candidato) return std::nullopt;
  // A day up to 30 days past stays in this year; an older one moves to the next. With today 15
  // June 2025, "20 may" (26 days ago) is 2025 and "10 may" (36 days ago) is 2026.
  if (candidato->ordinal() >= hoy.ordinal() - 30) return candidato;
  return DiaDeFoto::real(hoy.anio + 1, mes, *numero);
}

}  // namespace

std::vector<Hora> horasDe(std::span<const std::string> fichas) { return horasEn(fichas); }
std::vector<Hora> horasDe(const PiezasFoto& fichas) { return horasEn(fichas); }
std::vector<DiaDeFoto> diasDe(std::span<const std::string> fichas, DiaDeFoto hoy) { return diasEn(fichas, hoy); }
std::vector<DiaDeFoto> diasDe(const PiezasFoto& fichas, DiaDeFoto hoy) { return diasEn(fichas, hoy); }

// The first of "/", "." and "-" found anywhere in the token is the separator for all of it; a mix
// such as "10/03-2025" then fails the digit test.
std::optional<DiaDeFoto> numerica(std::string_view ficha) {
  char separador = 0;
  for (const char s : {'/', '.', '-'}) {
    if (ficha.find(s) != std::string_view::npos) {
      separador = s;
      break;
    }
  }
  if (separador == 0) return std::nullopt;
  std::array<std::string_view, 3> piezas;
  std::size_t cuantas = 0;
  for (std::size_t inicio = 0;;) {
    const auto corte = ficha.find(separador, inicio);
    // Tested before storing, so a fourth piece ends the reading instead of writing past the array.
    if (cuantas == piezas.size()) return std::nullopt;
    piezas[cuantas++] = ficha.substr(inicio, corte == std::string_view::npos ? ficha.npos : corte - inicio);
    if (corte == std::string_view::npos) break;
    inicio = corte + 1;
  }
  if (cuantas != 3) return std::nullopt;
  for (const std::string_view pieza : piezas)
    if (pieza.size() > 4 || !soloCifras(pieza)) return std::nullopt;
  const std::int64_t a = valorDe(piezas[0]);
  const std::int64_t b = valorDe(piezas[1]);
  const std::int64_t c = valorDe(piezas[2]);
  if (piezas[0].size() == 4) {
    if (piezas[1].size() > 2 || piezas[2].size() > 2) return std::nullopt;
    return DiaDeFoto::real(a, b, c);
  }
  if (piezas[0].size() > 2 || piezas[1].size() > 2 || (piezas[2].size() != 2 && piezas[2].size() != 4))
    return std::nullopt;
  const std::int64_t anio = piezas[2].size() == 2 ? c + 2000 : c;
  // Day first is the rule: "03/04/2025" is 3 April. Only when the second number cannot be a month
  // and the first can is the order swapped, so "03/25/2025" is 25 March.
  if (b > 12 && a < 13) return DiaDeFoto::real(anio, a, b);
  return DiaDeFoto::real(anio, b, a);
}

std::optional<DiaDeFoto> conMes(std::span<const std::string> fichas, std::size_t posicion, int mes, DiaDeFoto hoy) {
  return conMesEn(fichas, posicion, mes, hoy);
}

// Accepts "5", "1st" or "3rd", but not "2025" (too many digits) or "10:30" (":30" is no listed
// suffix). The month's length is not known here; DiaDeFoto::real checks it later.
std::optional<std::int64_t> dia(std::string_view ficha) {
  std::size_t cifras = 0;
  while (cifras < ficha.size() && esCifra(ficha[cifras])) ++cifras;
  if (cifras < 1 || cifras > 2) return std::nullopt;
  static constexpr std::array<std::string_view, 9> sufijos = {"", "st", "nd", "rd", "th", "er", "o", "\u00BA", "a"};
  const std::string_view resto = ficha.substr(cifras);
  if (std::find(sufijos.begin(), sufijos.end(), resto) == sufijos.end()) return std::nullopt;
  const std::int64_t valor = valorDe(ficha.substr(0, cifras));
  if (valor < 1 || valor > 31) return std::nullopt;
  return valor;
}

// "9:05" and "9h05" both give 9 and 5. "10:30:00" fails, since all that follows the first
// separator must be two digits.
std::optional<Hora> hora(std::string_view ficha) {
  const auto corte = ficha.find_first_of(":h");
  if (corte == std::string_view::npos) return std::nullopt;
  const std::string_view horas = ficha.substr(0, corte);
  const std::string_view minutos = ficha.substr(corte + 1);
  if (horas.empty() || horas.size() > 2 || minutos.size() != 2 || !soloCifras(horas) || !soloCifras(minutos))
    return std::nullopt;
  const Hora leida{valorDe(horas), valorDe(minutos)};
  if (leida.h >= 24 || leida.m >= 60) return std::nullopt;
  return leida;
}

// Times on a line without days go to the carried day, or are dropped when there is none. One day
// takes all the times of its line. With several days, the first time goes to the first day and so
// on; days left over stay without a time and times left over are dropped.
void juntar(std::span<const DiaDeFoto> dias, std::span<const Hora> horas, std::optional<DiaDeFoto> anterior,
            std::vector<Entrada>& entradas) {
  if (dias.empty()) {
    if (anterior)
      for (const Hora& h : horas) entradas.push_back({*anterior, h});
    return;
  }
  if (dias.size() == 1 && !horas.empty()) {
    for (const Hora& h : horas) entradas.push_back({dias.front(), h});
    return;
  }
  for (std::size_t n = 0; n < dias.size(); ++n)
    entradas.push_back({dias[n], n < horas.size() ? std::optional<Hora>(horas[n]) : std::nullopt});
}

Extremos extremos(std::span<const Entrada> entradas) {
  // Gathered in a first pass because a day's time may appear after its bare mention. Given 10 May,
  // 10 May 08:00 and 12 May, the bare 10 May is ignored and the ends are 10 May 08:00 and 12 May.
  std::unordered_set<DiaDeFoto> conHora;
  for (const Entrada& e : entradas)
    if (e.hora) conHora.insert(e.dia);
  const Entrada* primera = nullptr;
  const Entrada* ultima = nullptr;
  for (const Entrada& e : entradas) {
    if (!e.hora && conHora.count(e.dia)) continue;
    if (!primera || clave(e) < clave(*primera)) primera = &e;
    if (!ultima || clave(e) > clave(*ultima)) ultima = &e;
  }
  // The first entry kept sets both pointers, so testing one is enough. They point into the
  // caller's entries, which must outlive this call.
  if (!primera) return {};
  std::string desde = formato(*primera);
  std::string hasta = formato(*ultima);
  // A single moment gives a start and no end, not the same text twice.
  if (hasta == desde) return {std::move(desde), std::nullopt};
  return {std::move(desde), std::move(hasta)};
}

// Zero padding gives fixed widths, such as "2025-03-09T08:05", the form DatosDeFoto::instante
// reads.
std::string formato(const Entrada& entrada) {
  char dia[32];
  std::snprintf(dia, sizeof dia, "%04lld-%02lld-%02lld", static_cast<long long>(entrada.dia.anio),
                static_cast<long long>(entrada.dia.mes), static_cast<long long>(entrada.dia.dia));
  std::string salida = dia;
  if (entrada.hora) salida += "T" + dos(entrada.hora->h) + ":" + dos(entrada.hora->m);
  return salida;
}

// Meant for numbers from 0 up; a negative one would get its zero before the sign.
std::string dos(std::int64_t numero) {
  if (numero > 9) return std::to_string(numero);
  return "0" + std::to_string(numero);
}

}  // namespace sirel::FechasFoto
