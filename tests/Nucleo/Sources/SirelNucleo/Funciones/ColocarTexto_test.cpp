/*
 * Checks two helpers for text found in a photo: the geometry that carries a recognised box onto
 * the view and sizes its letters, and the choice of a supported language from a recogniser's
 * hypotheses and an optional hint. The language rules are tested first with a recogniser whose
 * answer is fixed, so that the thresholds can be hit exactly, and then with CLD2 on real
 * sentences.
 */
#include "SirelNucleo/Funciones/ColocarTexto.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using plataforma::idioma::Reconocimiento;
using plataforma::interfaz::Rectangulo;
using plataforma::interfaz::Tamano;
using sirel::Idioma;
using sirel::Idiomas;
namespace ColocarTexto = sirel::ColocarTexto;
namespace DetectarIdioma = sirel::DetectarIdioma;

// A tolerance is needed because decimal fractions are not exact in binary: 1 - 0.2 - 0.1 does not
// give exactly 0.7.
void esperarCerca(const Rectangulo& a, const Rectangulo& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.ancho, b.ancho, 1e-9);
  EXPECT_NEAR(a.alto, b.alto, 1e-9);
}

TEST(ColocarTexto, CarriesABoxFromTheRecogniserToTheView) {
  // The recogniser measures y from the bottom and the view from the top, so y becomes 1 - 0.2 -
  // 0.1 = 0.7.
  const Rectangulo caja = ColocarTexto::desdeVision({0.1, 0.2, 0.3, 0.1});
  esperarCerca(caja, {0.1, 0.7, 0.3, 0.1});
  // The smaller scale wins, 400 / 4000 = 0.1, giving 400 by 300; the 100 left over in height is
  // split into 50 above and 50 below.
  const Rectangulo foto = ColocarTexto::ajustado({4000, 3000}, {400, 400});
  EXPECT_EQ(foto, (Rectangulo{0, 50, 400, 300}));
  EXPECT_EQ(ColocarTexto::ajustado({3000, 4000}, {400, 400}), (Rectangulo{50, 0, 300, 400}));
  // The box holds fractions of the fitted photo, so its offset is added: x = 0.1 * 400 = 40 and y
  // = 50 + 0.7 * 300 = 260.
  const Rectangulo enVista = ColocarTexto::enVista(caja, foto);
  esperarCerca(enVista, {40, 260, 120, 30});
  EXPECT_DOUBLE_EQ(ColocarTexto::letra(enVista.alto), 22.5);
}

TEST(ColocarTexto, PhotoSizesThatAreNotPositiveGiveTheZeroRectangle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN makes any ordering comparison false, so a check for zero or less would let it through.
  for (const Tamano& t : std::vector<Tamano>{{0, 100}, {100, 0}, {-4, 3}, {nan, 3}, {3, nan}}) {
    EXPECT_EQ(ColocarTexto::ajustado(t, {400, 400}), Rectangulo{}) << t.ancho << "x" << t.alto;
  }
}

TEST(ColocarTexto, FontSizeBetween9And40) {
  // The size is 0.75 of the height, held between 9 and 40: 12 and 160/3 land exactly on the two
  // bounds, 4 would give 3 and 200 would give 150.
  for (const auto& [alto, tamano] : std::vector<std::pair<double, double>>{
           {4, 9}, {12, 9}, {30, 22.5}, {160.0 / 3, 40}, {200, 40}, {0, 9}}) {
    EXPECT_DOUBLE_EQ(ColocarTexto::letra(alto), tamano) << alto;
  }
}

// Gives a fixed answer and counts the times it was asked.
class ReconocedorFijo : public plataforma::idioma::ReconocedorDeIdioma {
 public:
  explicit ReconocedorFijo(Reconocimiento r) : r_(std::move(r)) {}
  Reconocimiento reconocer(std::string_view) const override {
    ++veces;
    return r_;
  }
  // Mutable because reconocer is const in the interface.
  mutable int veces = 0;

 private:
  Reconocimiento r_;
};

TEST(DetectarIdioma, TheHintWinsWhenTheTextBearsItOut) {
  const Idioma brasil = *Idiomas::con("pt-BR");
  const Idioma espanol = Idiomas::espanol();
  struct Caso {
    Reconocimiento r;
    std::optional<Idioma> pista;
    std::optional<std::string> esperado;
  };
  // The hint is chosen when its language is among the first three hypotheses with at least 0.2;
  // otherwise the dominant language decides. Its region then comes from the table of languages,
  // and a language outside that table gives nothing, whatever the hint.
  const std::vector<Caso> casos = {
      {{"pt", {{"pt", 0.9}}}, brasil, "pt-BR"},
      {{"pt", {{"pt", 0.9}}}, std::nullopt, "pt-PT"},  // the table's order decides
      {{"en", {{"en", 0.8}, {"es", 0.2}}}, espanol, "es-ES"},   // 0.2 is enough
      {{"en", {{"en", 0.81}, {"es", 0.19}}}, espanol, "en-US"},  // below 0.2
      {{"en", {{"en", 0.5}, {"fr", 0.2}, {"de", 0.2}, {"es", 0.1}}}, espanol, "en-US"},  // not in the top 3
      {{"zh-Hant", {{"zh-Hant", 1}}}, std::nullopt, "zh-CN"},
      {{"el", {{"el", 1}}}, espanol, std::nullopt},  // not supported
      {{std::nullopt, {}}, espanol, std::nullopt},
  };
  for (const Caso& c : casos) {
    const ReconocedorFijo reconocedor(c.r);
    const std::optional<Idioma> i = DetectarIdioma::idioma("texto", c.pista, reconocedor);
    EXPECT_EQ(i ? std::optional<std::string>(i->codigo) : std::nullopt, c.esperado)
        << (c.r.dominante ? *c.r.dominante : "-");
  }
}

TEST(DetectarIdioma, ATextWithoutLettersIsNotRecognised) {
  const ReconocedorFijo reconocedor({"es", {{"es", 1}}});
  for (const std::optional<Idioma>& pista : {std::optional<Idioma>{}, std::optional<Idioma>{Idiomas::espanol()}}) {
    EXPECT_EQ(DetectarIdioma::idioma("123 !?", pista, reconocedor), std::nullopt);
    EXPECT_EQ(DetectarIdioma::idioma("", pista, reconocedor), std::nullopt);
  }
  // Texts without letters are settled before the recogniser is asked, so its confident answer has
  // no effect.
  EXPECT_EQ(reconocedor.veces, 0);
}

TEST(DetectarIdioma, WithCld2) {
  const std::string portugues =
      "O rapaz foi ao mercado comprar pão e leite para a família, e depois voltou para casa a pé "
      "porque não havia autocarros naquela manhã de domingo.";
  const std::string ingles =
      "The quick brown fox jumps over the lazy dog while the children are playing in the garden "
      "and their parents are cooking dinner in the kitchen.";
  const std::string griego = "Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο στον κήπο του σπιτιού μας.";
  // Turns an absent language into a dash, so that a failed comparison prints something readable.
  const auto codigo = [](const std::optional<Idioma>& i) { return i ? i->codigo : std::string("-"); };
  EXPECT_EQ(codigo(DetectarIdioma::idioma(portugues, Idiomas::con("pt-BR"))), "pt-BR");
  EXPECT_EQ(codigo(DetectarIdioma::idioma(portugues, std::nullopt)), "pt-PT");
  EXPECT_EQ(codigo(DetectarIdioma::idioma(ingles, Idiomas::espanol())), "en-US");
  EXPECT_EQ(codigo(DetectarIdioma::idioma(griego, Idiomas::espanol())), "-");
  EXPECT_EQ(codigo(DetectarIdioma::idioma("123 !?", std::nullopt)), "-");

  const Reconocimiento r = plataforma::idioma::ReconocedorCLD2().reconocer(ingles);
  EXPECT_EQ(r.dominante, "en");
  ASSERT_FALSE(r.hipotesis.empty());
  // No more than three hypotheses come back, with the dominant language first.
  EXPECT_LE(r.hipotesis.size(), 3U);
  EXPECT_EQ(r.hipotesis[0].idioma, "en");
  EXPECT_GT(r.hipotesis[0].probabilidad, 0.5);
  EXPECT_LE(r.hipotesis[0].probabilidad, 1.0);
}

}  // namespace
