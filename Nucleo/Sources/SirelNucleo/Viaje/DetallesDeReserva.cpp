#include "SirelNucleo/Viaje/DetallesDeReserva.h"

#include <charconv>
#include <cmath>

#include "Plataforma/texto/Unicode.h"

namespace sirel {

namespace {

bool letra(char c) { return c >= 'a' && c <= 'z'; }
bool digito(char c) { return c >= '0' && c <= '9'; }

// Shortest fixed-notation digits of `segundos`, always with a fraction. Through to_chars: the
// printf family follows the process's locale, whose decimal point may be a comma.
std::string segundosConFraccion(double segundos) {
  char b[400];  // the largest double in fixed notation has 309 digits
  const auto r = std::to_chars(b, b + sizeof b, segundos, std::chars_format::fixed);
  std::string texto(b, r.ptr);
  if (std::isfinite(segundos) && texto.find('.') == std::string::npos) texto += ".0";
  return texto;
}

}  // namespace

std::string Tramo::id() const {
  return vuelo + "-" + origen + "-" + (salida ? segundosConFraccion(salida->unix()) : std::string("0.0"));
}

std::optional<plataforma::red::Url> Tramo::enlaceDelEstado(std::string_view anfitrion) const {
  std::string sinEspacios;
  for (char c : vuelo)
    if (c != ' ') sinEspacios += c;
  const std::string codigo = plataforma::texto::minusculas(sinEspacios);
  if (codigo.size() < 3 || codigo.size() > 6) return std::nullopt;
  const char a = codigo[0], b = codigo[1];
  if (!(letra(a) || digito(a)) || !(letra(b) || digito(b)) || !(letra(a) || letra(b))) return std::nullopt;
  for (std::size_t i = 2; i < codigo.size(); ++i)
    if (!digito(codigo[i])) return std::nullopt;
  return plataforma::red::Url::analizar("https://" + std::string(anfitrion) + "/data/flights/" + codigo);
}

plataforma::tiempo::Zona DetallesDeReserva::zonaDeLectura(const plataforma::tiempo::Zona& delAparato) const {
  if (zona) {
    if (auto conocida = plataforma::tiempo::Zona::conId(*zona)) return *conocida;
  }
  return delAparato;
}

}  // namespace sirel
