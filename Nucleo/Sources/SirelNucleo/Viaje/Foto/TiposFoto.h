// The kind of booking and the kind of place a photo shows, chosen by keyword scores over the
// folded words of its lines (TextoFoto::palabras): every occurrence of a word of a kind's sets
// scores one, the highest positive score wins and ties go to the kind listed first. Pure
// functions; any thread (the word sets are built once, on first use).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "SirelNucleo/Viaje/Foto/LineaFoto.h"

namespace sirel::TiposFoto {

using Conjunto = std::unordered_set<std::string_view>;

// The word sets, of folded words.
const Conjunto& vuelo();
const Conjunto& hotel();
const Conjunto& apartamento();
const Conjunto& alquiler();
const Conjunto& actividad();
const Conjunto& transporte();
const Conjunto& restaurante();
const Conjunto& museo();
const Conjunto& playa();
const Conjunto& turistica();

// A kind's raw name and its score.
using Puntuado = std::pair<std::string_view, std::int64_t>;

// The booking kind: "vuelo" (words of vuelo, plus 3 when `hayVuelo`), "hotel", "alquiler" or
// "actividad" (the words of the set of that name), or nothing when none scores.
std::optional<std::string> deReserva(std::span<const LineaFoto> lineas, bool hayVuelo);

// The place kind: "hotel" (hotel or apartamento), "transporte" (vuelo or transporte, plus 3
// when `hayVuelo`), "restaurante", "museo", "playa" or "zonaTuristica" (turistica), or nothing.
std::optional<std::string> deSitio(std::span<const LineaFoto> lineas, bool hayVuelo);

// How many of `palabras` are in at least one of `conjuntos`, each occurrence counted once.
std::int64_t contar(std::span<const std::string> palabras, std::initializer_list<const Conjunto*> conjuntos);

// The first kind with the highest positive score; nothing when no score is positive.
std::optional<std::string_view> ganador(std::span<const Puntuado> pares);

}  // namespace sirel::TiposFoto
