// Every rule of language practice that depends on the learner's age band: the limits, whether
// an outside AI may be used, whether a change of band needs an adult, the safety rules of the
// teacher's instructions, and the test that a teacher's reply may be shown. Pure functions; any
// thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Plataforma/detector/DetectorDeDatos.h"
#include "SirelNucleo/Practicar/PerfilDePractica.h"

namespace sirel::ProteccionDeMenores {

// Messaging and social services, compared with the folded words of a text.
inline constexpr std::array<std::string_view, 15> redes{
    "whatsapp", "telegram", "discord", "instagram", "insta",  "tiktok",  "snapchat", "facebook",
    "twitter",  "kik",      "skype",   "wechat",    "roblox", "youtube", "twitch"};

// Services that count only after "on", "en", "por", "via" or "at" (ICU syntax, for lowercase
// text).
inline constexpr std::string_view redesConContexto =
    R"re(\b(on|en|por|via|at)\s+(signal|line|messenger|snap|whats\s*app)\b)re";

// The limits of the band: turns per session, minutes a day, characters per message; only
// adults keep the talk.
LimitesDePractica limites(FranjaDeEdad franja);

// Whether practice may use the chosen AI provider (`externa`: an outside one): always for one
// that is not outside; for an outside one from 14 on, or under 14 when an adult allowed it.
bool permitida(bool externa, FranjaDeEdad franja, bool adultoLoPermite);

// Whether changing the band from `de` to `a` needs an adult's approval: only a move to an older
// band once a band has been chosen (`elegido`); the first choice is free.
bool requiereAdulto(FranjaDeEdad de, FranjaDeEdad a, bool elegido);

// The safety rules written into the teacher's instructions, joined by single spaces: two for
// adults, a third about topics for minors.
std::string reglas(FranjaDeEdad franja);

// Whether a teacher's reply may be shown (`menor`: the band's esMenor). Refused for everyone: a
// link ("http", "www."), an e-mail address, a phone number that `detector` finds; for minors
// also an invitation to contact elsewhere (invitaAContactarFuera).
bool respuestaApta(std::string_view texto, bool menor, const plataforma::detector::DetectorDeDatos& detector);
// The same with the system's data detector.
bool respuestaApta(std::string_view texto, bool menor);

// What is shown instead of a reply that respuestaApta refuses, translated for the user's locale.
std::string respuestaSegura();

// Whether `texto` (which the caller lowercases) invites contact outside the practice: a handle
// ("@" and two or more letters, digits, "_" or "."), a web address without scheme, a service of
// `redesConContexto`, a spelt-out e-mail address, a word that is one of `redes`, or "whats app".
bool invitaAContactarFuera(std::string_view texto);

}  // namespace sirel::ProteccionDeMenores
