// What comes back from the watch: dictionaries of property-list values built from the bytes,
// read as a route message, a notes packet and a recording's metadata; and the bytes as the
// name of a recording's file. A recording read back gives metadata that read as the same
// recording, and a file name that holds no "/" nor NUL and, unless its language holds "_",
// reads as it, to the whole second.
#include <cmath>
#include <cstring>

#include "SirelNucleo/Reloj/EstadoDeMontana.h"
#include "SirelNucleo/Reloj/NotasParaElReloj.h"
#include "soporte/Comun.h"

namespace propiedades = plataforma::propiedades;
using fuzz::debe;
using sirel::GrabacionDelReloj;

namespace {

// Builds values from the bytes: a tag byte, then what the kind needs.
class Lector {
 public:
  Lector(const std::uint8_t* datos, std::size_t largo) : datos_(datos), largo_(largo) {}

  propiedades::Valor valor(int hondo) {
    switch (byte() % 7) {
      case 0: return texto();
      case 1: return real();
      case 2: {
        std::int64_t n = 0;
        for (int i = 0; i < 8; ++i) n = static_cast<std::int64_t>(static_cast<std::uint64_t>(n) << 8 | byte());
        return n;
      }
      case 3: return (byte() & 1) != 0;
      case 4: {
        propiedades::Lista l;
        const int n = hondo > 4 ? 0 : byte() % 6;
        for (int i = 0; i < n && quedan(); ++i) l.push_back(valor(hondo + 1));
        return l;
      }
      case 5: return diccionario(hondo + 1);
      default: {  // a key the readers ask for, so that their paths are reached
        static const char* const kClaves[] = {"id", "fecha", "idioma", "notas", "texto", "montana", "nombre",
                                              "metros", "subida", "ficha", "hora", "altura", "bateria"};
        return std::string(kClaves[byte() % 13]);
      }
    }
  }

  propiedades::Diccionario diccionario(int hondo) {
    propiedades::Diccionario d;
    const int n = hondo > 4 ? 0 : byte() % 8;
    for (int i = 0; i < n && quedan(); ++i) {
      const propiedades::Valor clave = valor(5);
      d[clave.texto() ? *clave.texto() : std::string("x")] = valor(hondo + 1);
    }
    return d;
  }

  bool quedan() const { return i_ < largo_; }

 private:
  std::uint8_t byte() { return i_ < largo_ ? datos_[i_++] : 0; }
  std::string texto() {
    const std::size_t n = byte() % 48;
    std::string t;
    for (std::size_t k = 0; k < n && quedan(); ++k) t += static_cast<char>(byte());
    return t;
  }
  double real() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  const std::uint8_t* datos_;
  std::size_t largo_;
  std::size_t i_ = 0;
};

// Dates travel as seconds since 1970 and are kept since 2001: the shift may cost a last bit.
bool mismaFecha(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-9 * std::fmax(1e9, std::fabs(a));
}

// The recording's file name: a safe name that reads back as it, its date in whole seconds.
void nombreSeguro(const GrabacionDelReloj& g) {
  const std::string nombre = g.nombreDeFichero();
  debe(nombre.find('/') == std::string::npos && nombre.find('\0') == std::string::npos, "a file name with / or NUL");
  // A language written with "_" splits into more pieces than the name's grammar takes.
  if (g.idioma().find('_') != std::string::npos) return;
  const auto leida = GrabacionDelReloj::desdeNombreDeFichero(nombre);
  debe(leida.has_value(), "a recording's own file name does not read");
  debe(leida->id() == g.id() && leida->idioma() == g.idioma(), "the file name reads as another recording");
  const double s = std::trunc(g.fecha().unix());
  // The name holds what a 64-bit integer holds, to the last value below 2^63.
  if (!(s >= -9223372036854775808.0 && s < 9223372036854775808.0)) {
    debe(leida->fecha().unix() == 0, "a date no name holds is not written 0");
  } else {
    debe(mismaFecha(leida->fecha().unix(), s), "the file name's date is not the whole seconds");
    if (std::fabs(s) < 4e15) debe(leida->nombreDeFichero() == nombre, "a name read back writes another name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  Lector lector(datos, largo);
  const propiedades::Diccionario d = lector.diccionario(0);

  if (const auto m = sirel::MontanaParaElReloj::desempaquetar(d)) {
    const propiedades::Diccionario& dentro = *propiedades::buscar(d, "montana")->diccionario();
    debe(m->nombre() == *propiedades::buscar(dentro, "nombre")->texto() &&
             m->ficha() == *propiedades::buscar(dentro, "ficha")->texto(),
         "the route message reads other texts");
  }
  const auto notas = sirel::NotasParaElReloj::desempaquetar(d);
  const propiedades::Valor* lista = propiedades::buscar(d, "notas");
  debe(notas.empty() || (lista && lista->lista() && notas.size() <= lista->lista()->size()), "notes out of nothing");

  if (const auto g = GrabacionDelReloj::desdeMetadatos(d)) {
    const auto otra = GrabacionDelReloj::desdeMetadatos(g->metadatos());
    debe(otra.has_value(), "a recording's metadata do not read");
    debe(otra->id() == g->id() && otra->idioma() == g->idioma() && mismaFecha(otra->fecha().unix(), g->fecha().unix()),
         "a recording's metadata read as another");
    nombreSeguro(*g);
  }
  if (const auto g = GrabacionDelReloj::desdeNombreDeFichero(fuzz::comoTexto(datos, largo))) nombreSeguro(*g);
  return 0;
}
