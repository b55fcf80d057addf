// The pre-departure tasks that follow from the trip's country for a traveller from Spain: the
// identity document that is enough, the medical cover, a plug adapter, chargers for a lower
// mains voltage, driving on the left, and the day's exchange rates while there is a
// connection. The rules are fixed here; nothing is read from files or the network. Pure
// functions; the fixed sets are built once, safely under concurrent first use, and any thread
// may call them. Nothing throws but std::bad_alloc.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Viaje/CuadernoDeViaje.h"
#include "SirelNucleo/Viaje/Pais.h"

namespace sirel::AntesDeSalirSolo {

// The Spanish social-security administration's page on the European health insurance card,
// where the health-card rule comes from.
inline constexpr std::string_view fuenteTarjeta =
    "https://www.seg-social.es/wps/portal/wss/internet/Trabajadores/PrestacionesPensionesTrabajadores/10938/30473";

// Country codes (upper case, compared exactly) where the European health insurance card covers
// medical care: the 27 of the European Union but Spain, and Iceland, Liechtenstein, Norway and
// Switzerland (30).
const std::set<std::string, std::less<>>& tarjetaSanitaria();
// Where the Spanish identity card is enough to enter: those 30 and Andorra (31).
const std::set<std::string, std::less<>>& basteElDNI();
// The plug types of Spain's sockets: "C", "E", "F".
const std::set<std::string, std::less<>>& enchufesDeEspana();

// The proposals for `pais`, each once at most and in this order, as localised texts in the
// form CuadernoDeViaje::anadirTarea takes:
//   1. "DNI o pasaporte en vigor" (basteElDNI) or "Pasaporte en vigor";
//   2. "Tarjeta Sanitaria Europea" (tarjetaSanitaria) or "Seguro de viaje con asistencia médica";
//   3. "Adaptador de enchufe (allí usan tipo A, B)" when there are plugs and none of Spain's
//      type, the letters in the card's order;
//   4. "Cargadores que acepten 120 V (en la etiqueta: 100-240 V)" for a voltage under 200;
//   5. "Recordar que allí se conduce por la izquierda" when traffic keeps left;
//   6. "Bajar el cambio del día en Monedas (luego sirve sin internet)" when the currency is
//      neither empty nor exactly "EUR" and `hayCambio` (rates of the day at hand) is false.
// A proposal is left out when a task of `yaApuntadas`, done or not, is the same once both
// texts are in plataforma::texto::formaDeComparacion (case, accents, punctuation and spacing
// do not count; every word does).
std::vector<std::string> propuestas(const Pais& pais, bool hayCambio, const std::vector<TareaAntesDeSalir>& yaApuntadas);

}  // namespace sirel::AntesDeSalirSolo
