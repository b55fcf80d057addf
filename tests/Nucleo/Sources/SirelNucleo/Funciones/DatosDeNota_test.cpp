#include "SirelNucleo/Funciones/DatosDeNota.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Plataforma/texto/Unicode.h"
#include "soporte/DetectorFijo.h"

namespace {

namespace DatosDeNota = sirel::DatosDeNota;
using DatosDeNota::Dato;
using DatosDeNota::Tipo;
using plataforma::detector::Coincidencia;
using plataforma::detector::TipoDeDato;
using plataforma::tiempo::Fecha;

using pruebas::DetectorFijo;

// One date match over the whole of `texto`.
Dato fechaDe(const std::string& texto) {
  const DetectorFijo d({{TipoDeDato::fecha, 0, plataforma::texto::largoUtf16(texto), Fecha{1}}});
  const std::vector<Dato> datos = DatosDeNota::buscar(texto, d);
  EXPECT_EQ(datos.size(), 1U);
  return datos.empty() ? Dato{} : datos.front();
}

TEST(DatosDeNota, ADateNamesATimeByItsWords) {
  const std::vector<std::pair<std::string, bool>> casos = {
      {"mañana a las 10", true}, {"A las 8", true},       {"5/6, 10:30", true}, {"a la una", true},
      {"A LA UNA y media", true}, {"el 5 de mayo", false}, {"a las8", false},   {"hoy", false},
  };
  for (const auto& [texto, conHora] : casos) {
    const Dato dato = fechaDe(texto);
    EXPECT_EQ(dato.conHora, conHora) << texto;
    EXPECT_EQ(dato.tipo, Tipo::fecha);
    EXPECT_EQ(dato.trozo, texto);
    EXPECT_EQ(dato.fecha, Fecha{1});
  }
}

TEST(DatosDeNota, TakesTheDetectorsRangesInUtf16Units) {
  const std::string texto = "\U0001F600 600 123 456, Calle Mayor 5";
  const DetectorFijo d({{TipoDeDato::telefono, 3, 11, std::nullopt},
                        {TipoDeDato::direccion, 16, 13, std::nullopt},
                        {TipoDeDato::fecha, 1, 2, std::nullopt},      // inside the emoji's pair: skipped
                        {TipoDeDato::fecha, 20, 40, std::nullopt}});  // beyond the end: skipped
  const std::vector<Dato> datos = DatosDeNota::buscar(texto, d);
  ASSERT_EQ(datos.size(), 2U);
  EXPECT_EQ(datos[0], (Dato{Tipo::telefono, "600 123 456", 3, std::nullopt, false}));
  EXPECT_EQ(datos[1], (Dato{Tipo::direccion, "Calle Mayor 5", 16, std::nullopt, false}));
}

TEST(DatosDeNota, WithTheSystemDetector) {
  const plataforma::tiempo::Zona utc = plataforma::tiempo::Zona::utc();
  EXPECT_TRUE(DatosDeNota::buscar("", Fecha{0}, utc).empty());
  const std::vector<Dato> datos =
      DatosDeNota::buscar("\U0001F600 Llama al 600 123 456 mañana a las 10", Fecha{0}, utc);  // 2001-01-01
  ASSERT_EQ(datos.size(), 2U);
  EXPECT_EQ(datos[0].tipo, Tipo::telefono);
  EXPECT_EQ(datos[0].desde, 12U);  // 10 characters before it, the emoji two units
  EXPECT_EQ(datos[1].trozo, "mañana a las 10");
  EXPECT_TRUE(datos[1].conHora);
  EXPECT_EQ(datos[1].fecha, Fecha{86400 + 36000});
}

TEST(DatosDeNota, Links) {
  const Dato direccion{Tipo::direccion, "Calle Mayor 5, Madrid", 0, std::nullopt, false};
  EXPECT_EQ(DatosDeNota::enlace(direccion)->texto(), "https://maps.apple.com/?q=Calle%20Mayor%205%2C%20Madrid");
  EXPECT_EQ(DatosDeNota::enlace({Tipo::direccion, "Plaza & Co?#", 0, std::nullopt, false})->texto(),
            "https://maps.apple.com/?q=Plaza%20%26%20Co%3F%23");
  EXPECT_EQ(DatosDeNota::enlace({Tipo::telefono, "600 12-34.56", 0, std::nullopt, false})->texto(), "tel:600123456");
  EXPECT_EQ(DatosDeNota::enlace({Tipo::telefono, "12", 0, std::nullopt, false}), std::nullopt);
  EXPECT_EQ(DatosDeNota::enlace({Tipo::fecha, "hoy", 0, Fecha{1}, false}), std::nullopt);
}

TEST(DatosDeNota, AppointmentsFromDatesWithAnInstant) {
  const Dato fecha{Tipo::fecha, "mañana a las 10", 0, Fecha{100}, true};
  EXPECT_EQ(DatosDeNota::cita(fecha, " \n Dentista\t "), (sirel::Aviso{sirel::Aviso::Tipo::cita, "Dentista", Fecha{100}, true}));
  for (const std::optional<std::string>& titulo : {std::optional<std::string>{}, std::optional<std::string>{" \n "}}) {
    EXPECT_EQ(DatosDeNota::cita(fecha, titulo), (sirel::Aviso{sirel::Aviso::Tipo::cita, "Nota", Fecha{100}, true}));
  }
  EXPECT_EQ(DatosDeNota::cita({Tipo::fecha, "el 5 de mayo", 0, std::nullopt, false}, "x"), std::nullopt);
  EXPECT_EQ(DatosDeNota::cita({Tipo::telefono, "600 123 456", 0, std::nullopt, false}, "x"), std::nullopt);
  EXPECT_EQ(DatosDeNota::cita({Tipo::fecha, "el 5 de mayo", 0, Fecha{7}, false}, std::nullopt)->conHora, false);
}

TEST(DatosDeNota, IdentityEqualityHashAndRawValues) {
  const Dato a{Tipo::telefono, "600 123 456", 3, std::nullopt, false};
  Dato b = a;
  b.desde = 4;
  EXPECT_NE(a, b);
  EXPECT_NE(a.id(), b.id());
  EXPECT_NE(std::hash<Dato>{}(a), std::hash<Dato>{}(b));
  EXPECT_EQ(std::hash<Dato>{}(a), std::hash<Dato>{}(Dato(a)));
  Dato c = a;
  c.fecha = Fecha{0};
  EXPECT_NE(a, c);
  EXPECT_EQ(DatosDeNota::tipo("direccion"), Tipo::direccion);
  EXPECT_EQ(DatosDeNota::tipo("Fecha"), std::nullopt);
  EXPECT_EQ(DatosDeNota::valorCrudo(Tipo::telefono), "telefono");
}

}  // namespace
