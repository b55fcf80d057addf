#include "Plataforma/detector/DetectorDeDatos.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"

namespace {

using plataforma::detector::Coincidencia;
using plataforma::detector::DetectorDelSistema;
using plataforma::detector::TipoDeDato;
using plataforma::tiempo::Calendario;
using plataforma::tiempo::ComponentesDeFecha;
using plataforma::tiempo::Fecha;
using plataforma::tiempo::Zona;

const Zona& madrid() {
  static const Zona zona = *Zona::conId("Europe/Madrid");
  return zona;
}

Fecha en(int anio, int mes, int dia, int hora = 9, int minuto = 0) {
  return *Calendario(madrid()).fecha(ComponentesDeFecha{anio, mes, dia, hora, minuto, 0});
}

// Wednesday 21 October 2026, 12:00 in Madrid.
const DetectorDelSistema& detector() {
  static const DetectorDelSistema d(en(2026, 10, 21, 12), madrid());
  return d;
}

struct Visto {
  Visto(TipoDeDato t, std::string z, std::optional<Fecha> f = std::nullopt) : tipo(t), trozo(std::move(z)), fecha(f) {}
  TipoDeDato tipo;
  std::string trozo;
  std::optional<Fecha> fecha;
  friend bool operator==(const Visto&, const Visto&) = default;
};

std::vector<Visto> vistos(const std::string& texto) {
  std::vector<Visto> lista;
  for (const Coincidencia& c : detector().buscar(texto)) {
    const std::size_t desde = *plataforma::texto::byteDeUtf16(texto, c.desde);
    const std::size_t hasta = *plataforma::texto::byteDeUtf16(texto, c.desde + c.largo);
    lista.push_back({c.tipo, texto.substr(desde, hasta - desde), c.fecha});
  }
  return lista;
}

std::string describir(const std::vector<Visto>& v) {
  std::string s;
  for (const Visto& x : v) {
    s += "[" + std::to_string(static_cast<int>(x.tipo)) + " '" + x.trozo + "' " +
         (x.fecha ? std::to_string(x.fecha->unix()) : "-") + "] ";
  }
  return s;
}

constexpr TipoDeDato kTel = TipoDeDato::telefono;
constexpr TipoDeDato kDir = TipoDeDato::direccion;
constexpr TipoDeDato kFecha = TipoDeDato::fecha;

TEST(DetectorDeDatos, FindsPhonesDatesAndAddressesInTextOrder) {
  struct Caso {
    std::string texto;
    std::vector<Visto> esperado;
  };
  const std::vector<Caso> casos = {
      {"Llama a Ana al 600 123 456 mañana.", {{kTel, "600 123 456"}, {kFecha, "mañana", en(2026, 10, 22)}}},
      {"Su móvil es +34 612345678", {{kTel, "+34 612345678"}}},
      {"Fijo: 91 123 45 67", {{kTel, "91 123 45 67"}}},
      {"En Londres: +44 20 7946 0958", {{kTel, "+44 20 7946 0958"}}},
      {"Cita el 5 de mayo a las 10", {{kFecha, "el 5 de mayo a las 10", en(2026, 5, 5, 10)}}},
      {"el 5 de mayo de 2027", {{kFecha, "el 5 de mayo de 2027", en(2027, 5, 5)}}},
      {"Reunión 5/6, 10:30 en la sala", {{kFecha, "5/6, 10:30", en(2026, 6, 5, 10, 30)}}},
      {"Entrega 05-03-2026.", {{kFecha, "05-03-2026", en(2026, 3, 5)}}},
      {"vence el 31/12/27", {{kFecha, "el 31/12/27", en(2027, 12, 31)}}},
      {"mañana a las 10", {{kFecha, "mañana a las 10", en(2026, 10, 22, 10)}}},
      {"pasado mañana a las 5 de la tarde", {{kFecha, "pasado mañana a las 5 de la tarde", en(2026, 10, 23, 17)}}},
      {"A las 8 salimos", {{kFecha, "A las 8", en(2026, 10, 21, 8)}}},
      {"quedamos a la una y media", {{kFecha, "a la una y media", en(2026, 10, 21, 1, 30)}}},
      {"el lunes a las 9:15", {{kFecha, "el lunes a las 9:15", en(2026, 10, 26, 9, 15)}}},
      {"hoy", {{kFecha, "hoy", en(2026, 10, 21)}}},
      {"Vivo en la Calle Mayor 5, Madrid", {{kDir, "Calle Mayor 5, Madrid"}}},
      {"en calle de Alcalá 42, 28014 Madrid.", {{kDir, "calle de Alcalá 42, 28014 Madrid"}}},
      {"C/ Gran Vía 12 tercero", {{kDir, "C/ Gran Vía 12"}}},
      {"Avda. de la Constitución, 3B y luego", {{kDir, "Avda. de la Constitución, 3B"}}},
      {"Plaza de España 1, Sevilla", {{kDir, "Plaza de España 1, Sevilla"}}},
      {"Paseo de Gracia 92 Barcelona", {{kDir, "Paseo de Gracia 92 Barcelona"}}},
      {"Calle Mayor 5, Juan vendrá", {{kDir, "Calle Mayor 5"}}},
      {"Tel. 600123456, Calle Luna 3 el 5/3",
       {{kTel, "600123456"}, {kDir, "Calle Luna 3"}, {kFecha, "el 5/3", en(2026, 3, 5)}}},
  };
  for (const Caso& c : casos) {
    const std::vector<Visto> v = vistos(c.texto);
    EXPECT_EQ(v, c.esperado) << c.texto << "\n  got: " << describir(v);
  }
}

TEST(DetectorDeDatos, GivesNothingWhereNothingIsCertain) {
  for (const std::string& texto : std::vector<std::string>{
           "",
           "Cuesta 1.234.567 euros",
           "Cuesta 12,50 € y el otro 600 €",
           "En 2026 y en 1999 pasó",
           "Ref. 2024-0012-AB",
           "ISBN 978-84-376-0494-7",
           "ISBN 9788437604947",
           "A las10 no",
           "Son las 10:30",
           "Marcador 3:2 al final",
           "por la mañana y esta mañana",
           "los lunes voy al gimnasio",
           "la calle mayor está cortada",
           "Calle Mayor sin número",
           "el 31/2 no existe, ni el 32 de enero",
           "versión 1.2.3 y 10/20",
           "Código postal 28013",
           "Llama al 123",
       }) {
    const std::vector<Visto> v = vistos(texto);
    EXPECT_TRUE(v.empty()) << texto << "\n  got: " << describir(v);
  }
}

TEST(DetectorDeDatos, CountsRangesInUtf16Units) {
  // The emoji takes two UTF-16 units and four bytes.
  const std::vector<Coincidencia> c = detector().buscar("\U0001F600 ñ 600 123 456");
  ASSERT_EQ(c.size(), 1U);
  EXPECT_EQ(c[0].desde, 5U);
  EXPECT_EQ(c[0].largo, 11U);
  EXPECT_TRUE(detector().buscar("\xFF\xFE 600 123 456").empty());  // ill-formed: no phones
}

}  // namespace
