/*
 * Supplies the texts on which data finders are pinned, and the check that compares a finder's
 * output with stored results. Hand-written texts are compared in full, while the long generated
 * ones are compared by size and hash, which keeps the stored results small. Everything generated
 * depends only on fixed seeds or counters, so a change to a piece, a separator or the order of
 * draws invalidates the stored results. Two further generators make text of a requested size, and
 * a fixed instant gives relative dates one meaning.
 */
#include "soporte/TextosConDatos.h"

#include <algorithm>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "Plataforma/tiempo/Calendario.h"

namespace pruebas {

const std::vector<std::string>& textosConDatos() {
  // Position matters: comprobarFijados pairs these with the expected results by index, so a text
  // added or moved here needs the same change in every expected list.
  static const std::vector<std::string> textos{
      "",
      "Nada que ver aquí.",
      "Llama a Ana al 600 123 456 mañana.",
      "Su móvil es +34 612345678 y el fijo 91 123 45 67.",
      "En Londres: +44 20 7946 0958; en París +33 1 42 68 53 00.",
      "600 123 456\n611 222 333\n+34 699 888 777\n",
      "600 123\n456 789 012",
      "Tel. 600123456, Calle Luna 3 el 5/3",
      "Tel.600123456.Llama ya. 699 111 222. Otro",
      "abc600123456 y 600123457def y 600123458",
      "Extensión: 912 345 678 ext. 12, o 912 345 679 x 3, o 912 345 670;ext=4",
      "A las 12:30 llamó el 600 123 456:15 y el 611 222 333 a las 12:45.",
      "Marca 600-123-456 o (91) 555 12 34 o 91.555.12.34 o 600/123/456.",
      "\U0001F600 ñ 600 123 456 \U0001F4DE +34 611 222 333 \U0001F600",
      "Teléfono: \xEF\xBC\x96\xEF\xBC\x90\xEF\xBC\x90 123 456 (cifras anchas)",
      "\xFF\xFE 600 123 456 y el 5 de mayo en Calle Mayor 5",
      "caf\xC3 roto 600 123 456",
      "Cita el 5 de mayo a las 10 y el lunes a las 9:15; pasado mañana a las 5 de la tarde.",
      "Reunión 5/6, 10:30 en la sala; entrega 05-03-2026. Vence el 31/12/27.",
      "mañana a las 10, hoy, a la una y media, A las 8 salimos.",
      "Cuesta 1.234.567 euros, 12,50 € y el otro 600 €. En 2026 y en 1999 pasó.",
      "ISBN 978-84-376-0494-7, ISBN 9788437604947, Ref. 2024-0012-AB",
      "Vivo en la Calle Mayor 5, Madrid y trabajo en calle de Alcalá 42, 28014 Madrid.",
      "C/ Gran Vía 12 tercero; Avda. de la Constitución, 3B y luego Plaza de España 1, Sevilla.",
      "Paseo de Gracia 92 Barcelona\r\nCalle Mayor 5, Juan vendrá\r\n",
      "Vivo en Calle \u00C1lamo 5 y mi t\u00EDa en Calle A\u0301lamo 5.",
      "Calle Mayor 5 y Calle Mayor 5\u0301 y Calle Mayor 5",
      "Escríbeme a ana.garcia@ejemplo.es. Mi correo es (ana@ejemplo.es), Ana.",
      "Reserva en <luis+reservas@viajes.com> o en luis+reservas@viajes.com.",
      "<ana+viajes@correo.es>, repito: ana+viajes@correo.es",
      "Es ana arroba ejemplo punto es, o Luis(ARROBA)correo (punto) com, o pepe @ gmail.com.",
      "DNI 12345678Z, código 1234 5678, pin 1234567, tarjeta 4000 1234 5678 9010.",
      "Soy María José García; maria y MARÍA y Jose\u0301 y Mariano.",
      "Llámame al (91) 555 12 34, repito: (91) 555 12 34, y al 600 123 456 dos veces: 600 123 456.",
      "El 600 123 456 vive en Calle del 600 123 456, que no existe.",
      "Llama al 123",
      "\t600\t123\t456\tcon tabuladores\t",
      "600 123 456. 611 222 333. 622 333 444",
      "uno 600 123 456 dos 611 222 333 tres 622 333 444 cuatro 633 444 555 cinco",
      "Vive en Calle Mayor 5, 28013 Madrid; llama al 600 123 456 el 5 de mayo a las 10 o escribe a ana@x.es.",
  };
  return textos;
}

namespace {

// largo picks by remainder of the array's size, so adding, removing or reordering an entry changes
// the long texts from the first affected draw on.
const char* const kPiezas[] = {
    "600 123 456", "+34 612345678", "91 123 45 67", "(91) 555 12 34", "612-345-678", "600.123.456", "+44 20 7946 0958",
    "912 345 678 ext. 12", "600123456", "12:30", "a las 10", "el 5 de mayo", "5/3", "05-03-2026", "mañana a las 8",
    "el lunes a las 9:15", "Calle Mayor 5", "Avda. de la Constitución 3", "28013 Madrid", "C/ Gran Vía 12",
    "ana@ejemplo.es", "<luis+r@viajes.com>", "pepe arroba correo punto com", "12345678Z", "1234 5678",
    "María José", "García", "reunión", "Cádiz", "Ávila", "\U0001F600", "e\u0301xito", "x", "ext", "y", "al", "el",
    "\xEF\xBC\x96", "1999", "12,50 €", "3", "77", "Ana", "Luis", "tel.",
};
// The space is listed four times among 17 entries to make it the likeliest separator. The empty
// one glues two pieces together.
const char* const kSeparadores[] = {" ", " ", " ", " ", "\n", "\n\n", ", ", ". ", "\t", "", "-", "/", ":", "; ",
                                    "\r\n", " (", ") "};

std::string largo(unsigned semilla, std::size_t piezas) {
  // The standard fixes the output of mt19937 for a given seed, whereas its distributions may
  // differ between libraries; the plain remainder keeps the texts equal everywhere. Piece and
  // separator are drawn in separate statements, so their order is fixed too.
  std::mt19937 azar(semilla);
  std::string t;
  for (std::size_t i = 0; i < piezas; ++i) {
    t += kPiezas[azar() % std::size(kPiezas)];
    t += kSeparadores[azar() % std::size(kSeparadores)];
  }
  return t;
}

}  // namespace

const std::vector<std::string>& textosLargosConDatos() {
  static const std::vector<std::string> textos{largo(1, 400), largo(2, 1500), largo(3, 4000)};
  return textos;
}

std::string textoConDatosDistintos(std::size_t bytes) {
  static const char* const meses[] = {"enero", "marzo", "mayo", "julio", "octubre", "diciembre"};
  std::string t;
  // The size is tested before each sentence, so the result reaches at least `bytes` and may exceed
  // it by part of a sentence; 0 gives an empty text.
  for (unsigned k = 0; t.size() < bytes; ++k) {
    const std::string n = std::to_string(k);
    switch (k % 4) {
      case 0:
        // Pads the counter to eight digits after the 6: k = 4 gives 600000004. The min keeps the
        // unsigned subtraction from wrapping once the counter has more than eight digits.
        t += "Llama a Íñigo al 6" + std::string(8 - std::min<std::size_t>(8, n.size()), '0') + n + ".";
        break;
      case 1:
        // k / 4 counts the addresses written so far, so k = 1 gives number 1 and k = 5 gives
        // number 2; numbers repeat after 9999 addresses.
        t += "Vivo en la Calle Mayor " + std::to_string(1 + k / 4 % 9999) + ", 28013 Madrid.";
        break;
      case 2:
        // The day never passes 28, so it exists in whichever month is chosen: k = 2 gives "3 de
        // mayo".
        t += "Reunión en Cádiz el " + std::to_string(1 + k % 28) + " de " + meses[k % std::size(meses)] + " a las 10 \U0001F4C5.";
        break;
      default:
        t += "Begoña y Álvaro, también.";
    }
    // A line ends after every seventh sentence; as 7 is not a multiple of 4, the kind of sentence
    // that closes a line varies.
    t += k % 7 == 6 ? "\n" : " ";
  }
  return t;
}

std::string telefonosEnUnaLinea(std::size_t bytes) {
  std::string t;
  for (unsigned k = 0; t.size() < bytes; ++k) {
    const std::string n = std::to_string(k);
    const std::string cifras = std::string(8 - std::min<std::size_t>(8, n.size()), '0') + n;
    // Splits the eight digits 2-3-3 behind the 6: k = 1234 becomes "00001234" and then "600 001
    // 234, ". Each entry takes 13 bytes while the counter fits in eight digits, so asking for 20
    // bytes gives 26.
    t += "6" + cifras.substr(0, 2) + " " + cifras.substr(2, 3) + " " + cifras.substr(5) + ", ";
  }
  return t;
}

plataforma::tiempo::Fecha instanteDeLosDatos() {
  // The zone is named rather than taken from the machine, so noon is the same instant wherever the
  // tests run.
  const plataforma::tiempo::Calendario madrid(*plataforma::tiempo::Zona::conId("Europe/Madrid"));
  return *madrid.fecha(plataforma::tiempo::ComponentesDeFecha{2026, 10, 21, 12, 0, 0});
}

void comprobarFijados(const std::function<std::string(const std::string&)>& enLinea,
                      const std::vector<std::string>& esperados,
                      const std::vector<std::pair<std::size_t, std::uint64_t>>& largos) {
  const std::vector<std::string>& textos = textosConDatos();
  // The ASSERT leaves this function when the counts differ, before the loop could index past the
  // end of the shorter list.
  ASSERT_EQ(textos.size(), esperados.size());
  for (std::size_t i = 0; i < textos.size(); ++i) EXPECT_EQ(enLinea(textos[i]), esperados[i]) << textos[i];
  const std::vector<std::string>& textosLargos = textosLargosConDatos();
  ASSERT_EQ(textosLargos.size(), largos.size());
  for (std::size_t i = 0; i < textosLargos.size(); ++i) {
    const std::string visto = enLinea(textosLargos[i]);
    std::string listado = visto;
    // Turns the space after each semicolon into a line break, so "a; b" prints on two lines. The
    // length stays the same, and only this copy changes: size and hash are taken from visto.
    for (std::size_t p = 0; (p = listado.find("; ", p)) != std::string::npos; p += 2) listado[p + 1] = '\n';
    EXPECT_EQ(std::pair(visto.size(), huella(visto)), largos[i]) << "long text " << i << " gave:\n" << listado;
  }
}

std::uint64_t huella(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // The cast matters where char is signed: a byte such as 0xFF would otherwise widen to 64 set
    // bits and give another hash. The product wraps modulo 2^64, which is well defined for
    // unsigned types, and an empty text returns the starting value.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace pruebas
