#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

namespace sirel {
namespace {

namespace json = plataforma::json;

DatosDeFoto lleno() {
  DatosDeFoto d;
  d.tipo = "hotel";
  d.tipoSitio = "hotel";
  d.nombre = "Hotel Sol";
  d.desde = "2024-03-15T14:00";
  d.hasta = "2024-03-18";
  d.vuelo = "IB3456";
  d.localizador = "ABC123";
  d.direccion = "Calle Mayor 5";
  d.telefono = "+34 912 345 678";
  d.correo = "ana@ejemplo.es";
  d.web = "https://sol.es";
  return d;
}

TEST(DatosDeFoto, EmptyAndPresentFields) {
  EXPECT_TRUE(DatosDeFoto{}.vacio());
  EXPECT_TRUE(DatosDeFoto{}.campos().empty());
  DatosDeFoto conNombreVacio;
  conNombreVacio.nombre = "";
  EXPECT_FALSE(conNombreVacio.vacio());
  EXPECT_EQ(conNombreVacio.campos(), (std::map<std::string, std::string>{{"nombre", ""}}));
}

TEST(DatosDeFoto, FieldsByNameBothWays) {
  const auto d = DatosDeFoto::desdeCampos({{"vuelo", "IB3456"}, {"precio", "12"}});
  DatosDeFoto esperado;
  esperado.vuelo = "IB3456";
  EXPECT_EQ(d, esperado);
  EXPECT_EQ(d.campos(), (std::map<std::string, std::string>{{"vuelo", "IB3456"}}));

  const DatosDeFoto todo = lleno();
  const auto campos = todo.campos();
  EXPECT_EQ(campos.size(), 11u);
  EXPECT_EQ(campos.at("tipoSitio"), "hotel");
  EXPECT_EQ(campos.at("localizador"), "ABC123");
  EXPECT_EQ(DatosDeFoto::desdeCampos(campos), todo);
}

TEST(DatosDeFoto, JsonUnderTheFieldNames) {
  const DatosDeFoto todo = lleno();
  const auto texto = json::codificar(todo);
  EXPECT_EQ(texto,
            R"({"tipo":"hotel","tipoSitio":"hotel","nombre":"Hotel Sol","desde":"2024-03-15T14:00",)"
            R"("hasta":"2024-03-18","vuelo":"IB3456","localizador":"ABC123","direccion":"Calle Mayor 5",)"
            R"("telefono":"+34 912 345 678","correo":"ana@ejemplo.es","web":"https://sol.es"})");
  EXPECT_EQ(json::decodificar<DatosDeFoto>(texto), todo);
  EXPECT_EQ(json::codificar(DatosDeFoto{}), "{}");
  DatosDeFoto soloVuelo;
  soloVuelo.vuelo = "IB3456";
  EXPECT_EQ(json::decodificar<DatosDeFoto>(R"({"vuelo":"IB3456","nombre":null,"otra":1})"), soloVuelo);
  EXPECT_FALLO(json::decodificar<DatosDeFoto>(R"({"vuelo":3456})"), json::ErrorJSON::tipoEquivocado);
}

}  // namespace
}  // namespace sirel
