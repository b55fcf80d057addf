// Texts full of personal data (phones in many forms, dates, street addresses, e-mail
// addresses, long numbers) in varied surroundings: lines and paragraphs, glued to letters,
// accents composed and decomposed, emoji, ill-formed bytes. The tests of the data finders pin
// their exact results on them, so that no faster way of finding changes one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/tiempo/Fecha.h"

namespace pruebas {

// Short texts, each a handful of items.
const std::vector<std::string>& textosConDatos();

// Longer texts (a few KB to some tens of KB) built from the same kinds of pieces, joined by
// every kind of separator, with a fixed seed: the same bytes on every run.
const std::vector<std::string>& textosLargosConDatos();

// About `bytes` bytes of sentences, each with a datum of its own: distinct phone numbers,
// street addresses with distinct house numbers, dates in text with accents and emoji.
std::string textoConDatosDistintos(std::size_t bytes);

// About `bytes` bytes of distinct phone numbers between commas ("600 000 000, 600 000 001, …"):
// one line, no letters.
std::string telefonosEnUnaLinea(std::size_t bytes);

// The instant the pinned results were taken at: Wednesday 21 October 2026, 12:00 in Madrid.
plataforma::tiempo::Fecha instanteDeLosDatos();

// Checks `enLinea` (a result written as one line) of each short text against `esperados`, in
// the same order, and of each long text against `largos`: the size and the huella of its line,
// printing that line one match to a line when it differs, to be set beside a good run's.
void comprobarFijados(const std::function<std::string(const std::string&)>& enLinea,
                      const std::vector<std::string>& esperados,
                      const std::vector<std::pair<std::size_t, std::uint64_t>>& largos);

// FNV-1a, 64 bits: a fingerprint of a long result that does not depend on the platform.
std::uint64_t huella(std::string_view bytes);

}  // namespace pruebas
