/*
 * Pins the user-facing sentences of two kinds of speech failure and the rules for comparing them.
 * A FalloVozNube holds either a case of its own or a wrapped failure from falloVozPropia, and
 * mensaje() must give a wrapped failure the same sentence as a bare one. A status number belongs
 * only to servicioCaido, where it appears in the text and counts in equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SirelNucleo/Voz/ErrorVozNube.h"
#include "SirelNucleo/Voz/ErrorVozPropia.h"

namespace {

using sirel::ErrorVozNube;
using sirel::ErrorVozPropia;
using sirel::FalloVozNube;
using sirel::falloVozPropia;

TEST(ErrorVoz, OneSentencePerCase) {
  struct CasoNube {
    FalloVozNube fallo;
    std::string mensaje;
  };
  // The 503 must reappear inside its sentence. The second entry wraps an own-voice failure, so its
  // text comes from the other enum.
  const std::vector<CasoNube> nube = {
      {FalloVozNube(ErrorVozNube::servicioCaido, 503),
       "La voz natural no responde ahora (error 503). Se usa la voz del aparato."},
      {FalloVozNube(falloVozPropia(ErrorVozPropia::faltaGrabacion)), "Graba antes un trozo leyendo en voz alta."},
      {FalloVozNube(ErrorVozNube::faltaLlave), "Falta la llave de Azure para la voz natural. Ponla en Ajustes."},
      {FalloVozNube(ErrorVozNube::regionNoValida),
       "La región de Azure no es válida. Cópiala tal cual (por ejemplo, westeurope)."},
      {FalloVozNube(ErrorVozNube::llaveNoValida),
       "Azure dice que la llave de la voz no es válida. Revísala en Ajustes."},
      {FalloVozNube(ErrorVozNube::limiteAlcanzado),
       "Has llegado al límite de tu cuenta de Azure. Se usa la voz del aparato."},
      {FalloVozNube(ErrorVozNube::limiteVelmoria),
       "Has leído mucho seguido con la voz natural. Durante unos minutos se usa la voz del aparato."},
  };
  // what() is printed only on a mismatch, to tell which entry failed.
  for (const auto& c : nube) EXPECT_EQ(sirel::mensaje(c.fallo), c.mensaje) << c.fallo.what();

  struct CasoPropia {
    ErrorVozPropia caso;
    std::string mensaje;
  };
  // servicioCaido is not in this table because its sentence depends on a status; it is checked
  // after the loop.
  const std::vector<CasoPropia> propia = {
      {ErrorVozPropia::faltaLlave, "Falta tu llave de ElevenLabs para leer con tu voz. Ponla en Ajustes › Mi voz."},
      {ErrorVozPropia::vozNoValida, "Tu voz guardada no es válida. Vuelve a crearla en Ajustes › Mi voz."},
      {ErrorVozPropia::faltaGrabacion, "Graba antes un trozo leyendo en voz alta."},
      {ErrorVozPropia::llaveNoValida, "ElevenLabs dice que tu llave no es válida. Revísala en Ajustes › Mi voz."},
      {ErrorVozPropia::limiteAlcanzado,
       "Has llegado al límite de tu cuenta de ElevenLabs. Se usa la voz del aparato."},
      {ErrorVozPropia::requiereVerificacion, "ElevenLabs pide verificar esa voz en su web antes de usarla."},
      {ErrorVozPropia::planSinClonar,
       "Tu plan de ElevenLabs no incluye clonar voces. Cámbialo en elevenlabs.io (plan de pago) y vuelve a probar."},
  };
  for (const auto& c : propia) {
    EXPECT_EQ(sirel::mensaje(falloVozPropia(c.caso)), c.mensaje);
    // Wrapped, the own voice's sentence is the one shown.
    EXPECT_EQ(sirel::mensaje(FalloVozNube(falloVozPropia(c.caso))), c.mensaje);
  }
  EXPECT_EQ(sirel::mensaje(falloVozPropia(ErrorVozPropia::servicioCaido, 500)),
            "Tu voz no responde ahora (error 500). Se usa la voz del aparato.");
  // 502 here against 500 above: the status must survive the wrapping and reach the text.
  EXPECT_EQ(sirel::mensaje(FalloVozNube(falloVozPropia(ErrorVozPropia::servicioCaido, 502))),
            "Tu voz no responde ahora (error 502). Se usa la voz del aparato.");
}

TEST(ErrorVoz, EqualByCaseAndPayloadWrappedOrNot) {
  // Builds a wrapped failure; the default status of 0 suits the cases that carry none.
  const auto propia = [](ErrorVozPropia caso, std::int64_t estado = 0) {
    return FalloVozNube(falloVozPropia(caso, estado));
  };
  EXPECT_EQ(FalloVozNube(ErrorVozNube::servicioCaido, 500), FalloVozNube(ErrorVozNube::servicioCaido, 500));
  // Same case, different status: unequal, because servicioCaido keeps its number.
  EXPECT_FALSE(FalloVozNube(ErrorVozNube::servicioCaido, 500) == FalloVozNube(ErrorVozNube::servicioCaido, 502));
  EXPECT_FALSE(FalloVozNube(ErrorVozNube::faltaLlave) == FalloVozNube(ErrorVozNube::llaveNoValida));
  // A status is no payload of the other cases.
  EXPECT_EQ(FalloVozNube(ErrorVozNube::faltaLlave, 7), FalloVozNube(ErrorVozNube::faltaLlave));
  EXPECT_EQ(propia(ErrorVozPropia::faltaLlave), propia(ErrorVozPropia::faltaLlave));
  EXPECT_FALSE(propia(ErrorVozPropia::faltaLlave) == propia(ErrorVozPropia::vozNoValida));
  EXPECT_FALSE(propia(ErrorVozPropia::servicioCaido, 500) == propia(ErrorVozPropia::servicioCaido, 501));
  // Both enums have a faltaLlave, but a wrapped one and a direct one are different failures, with
  // different sentences.
  EXPECT_FALSE(propia(ErrorVozPropia::faltaLlave) == FalloVozNube(ErrorVozNube::faltaLlave));
  // propia() gives back the wrapped failure with its status; for a direct case it is empty, so
  // check it before dereferencing.
  EXPECT_EQ(*propia(ErrorVozPropia::servicioCaido, 500).propia(), falloVozPropia(ErrorVozPropia::servicioCaido, 500));
  EXPECT_FALSE(FalloVozNube(ErrorVozNube::faltaLlave).propia().has_value());
  // The 9 is dropped when the failure is built, so estado() reads 0 for a case without a status.
  EXPECT_EQ(falloVozPropia(ErrorVozPropia::faltaLlave, 9).estado(), 0);
}

}  // namespace
