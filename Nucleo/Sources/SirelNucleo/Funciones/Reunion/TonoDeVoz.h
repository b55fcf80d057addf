// Tells meeting speakers apart by the pitch of their voices: the fundamental frequency of a
// stretch of mono audio by normalised autocorrelation, and the grouping of pitches into numbered
// voices by closeness on a semitone scale. Pure functions; nothing is thrown: whatever cannot be
// measured (silence, too short, no lag range, weak correlation, no acceptable peak, too few
// voiced windows, or a rate or time that is not finite or too large) gives no pitch.
//
// Sums and correlations are single precision in sample order, and the sub-lag offset and the
// frequency double precision, so that results are the same on every build: this file must not be
// compiled with fast-math or reassociation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sirel::TonoDeVoz {

// The pitch in hertz of `muestras` at `frecuencia` samples per second, or nothing.
std::optional<double> medir(std::span<const float> muestras, double frecuencia);

// The median pitch (the upper middle one for an even count) of the stretch from `desde` to
// `hasta` seconds, measured over at most `ventanas` windows of 50 ms spread evenly across it;
// nothing when fewer than one window in four is voiced.
std::optional<double> deTramo(std::span<const float> muestras, double frecuencia, double desde, double hasta,
                              std::int64_t ventanas);

// Per entry, the number (from 1, in order of appearance) of the voice whose mean semitone value
// is nearest and strictly closer than `semitonos`, else of a new voice; nothing for an absent or
// non-positive pitch. Ties go to the earlier voice.
std::vector<std::optional<std::int64_t>> agrupar(const std::vector<std::optional<double>>& tonos, double semitonos);

// Normalised correlation of `x` with itself shifted by `retraso` (0 <= retraso <= x.size());
// 0 when either part has no energy.
float parecido(std::span<const float> x, std::size_t retraso);

// parecido(x, l) for every lag l from `desde` to `hasta` inclusive (hasta <= x.size()), the same
// values bit for bit, computed several lags at a time; empty when hasta < desde.
std::vector<float> parecidos(std::span<const float> x, std::size_t desde, std::size_t hasta);

// Parabolic sub-index offset of the peak of `c` at `k`, within [-0.5, 0.5]; 0 at the ends.
double afinar(std::span<const float> c, std::int64_t k);

}  // namespace sirel::TonoDeVoz
