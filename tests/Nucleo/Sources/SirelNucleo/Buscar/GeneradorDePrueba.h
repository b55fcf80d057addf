// Random trips and queries for the property tests of the search sources: texts drawn from a
// small vocabulary (accents, case, punctuation and a script without case included) so that
// queries often match, sometimes in fields that are not searched; and the check of a source's
// hits against the texts each record is meant to be scored by.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Nucleo/Sources/SirelNucleo/Viaje/LecturaEstricta.h"
#include "SirelNucleo/Buscar/ModeloDeBusqueda.h"

namespace pruebas::buscar {

class Generador {
 public:
  explicit Generador(std::uint32_t semilla) : azar_(semilla) {}

  int entre(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }
  bool moneda() { return entre(0, 1) == 1; }

  // One to three words of the vocabulary, or (rarely) the empty text.
  std::string texto() {
    if (entre(0, 12) == 0) return "";
    std::string t;
    const int n = entre(1, 3);
    for (int i = 0; i < n; ++i) {
      if (i > 0) t += entre(0, 4) == 0 ? " · " : " ";
      t += palabra();
    }
    return t;
  }
  std::optional<std::string> opcional() {
    if (entre(0, 2) == 0) return std::nullopt;
    return texto();
  }
  // A query: one or two words, whole or cut to a prefix, sometimes with a word from nowhere.
  std::string consulta() {
    std::string q;
    const int n = entre(1, 2);
    for (int i = 0; i < n; ++i) {
      std::string p = palabra();
      if (entre(0, 2) == 0 && p.size() > 2) p.resize(static_cast<std::size_t>(entre(1, 3)));
      if (entre(0, 10) == 0) p = "zzq";
      if (i > 0) q += " ";
      q += p;
    }
    // A byte cut may break the last character; the query's folding takes that.
    return q;
  }
  plataforma::base::Uuid uuid() { return pruebas::viaje::uuid(entre(1, 40)); }  // repeats on purpose
  double numero() { return std::uniform_real_distribution<double>(-200, 200)(azar_); }

 private:
  std::string palabra() {
    static const char* const kPalabras[] = {
        "Roma", "roma", "Hotel", "hotel", "Museo", "museos", "Playa", "Cena", "cena", "Tokio", "tokyo", "Asia/Tokyo",
        "Granada", "Albaicín", "ALBAICIN", "Reserva", "ABC123", "abc", "wifi", "Pasaporte", "pasa", "Otro",
        "documento", "de", "eur", "EUR", "euro", "yen", "Cartel", "logo", "Hola", "Hello", "Zonas", "turísticas",
        "Sitio", "Vuelo", "Alquiler", "Reloj", "Hecho", "sanitaria", "日本", "東京", "Ñandú", "ñu", "a", "x",
        "12,5", "42", "3", "Calle", "Real",
    };
    return kPalabras[entre(0, static_cast<int>(std::size(kPalabras)) - 1)];
  }

  std::mt19937 azar_;
};

// What is expected of one record: its hit's id, and its title with the other texts scored.
struct Esperado {
  std::string id;
  std::string titulo;
  std::vector<std::optional<std::string>> otros;
};

// Every expected hit of the records, in order, against what the source gave.
inline void comprobar(const std::vector<Esperado>& registros, const std::vector<sirel::AciertoDeBusqueda>& dados,
                      const sirel::ConsultaDeBusqueda& consulta) {
  std::vector<std::pair<std::string, int>> esperados;
  for (const auto& r : registros)
    if (const auto p = consulta.puntos(r.titulo, r.otros)) esperados.emplace_back(r.id, *p);
  std::vector<std::pair<std::string, int>> vistos;
  for (const auto& [s, r] : dados) vistos.emplace_back(r.id, r.puntos);
  EXPECT_EQ(vistos, esperados) << consulta.texto();
}

inline std::vector<std::pair<std::string, int>> nivel(const std::vector<sirel::AciertoDeBusqueda>& a) {
  std::vector<std::pair<std::string, int>> v;
  for (const auto& [s, r] : a) v.emplace_back(r.id, r.puntos);
  return v;
}

}  // namespace pruebas::buscar
