/*
 * Checks the small and large limits for AI models and that the model's name decides between them.
 */
#include "SirelNucleo/IA/AlcanceDeIA.h"

#include <gtest/gtest.h>

namespace {

using sirel::AlcanceDeIA;

TEST(AlcanceDeIA, TheTwoBudgets) {
  EXPECT_EQ(AlcanceDeIA::aparato(), (AlcanceDeIA{12, 1500, 4000, 20000, ""}));
  EXPECT_EQ(AlcanceDeIA::grande(),
            (AlcanceDeIA{80, 6000, 60000, 300000,
                         "Tienes un modelo grande: piensa a fondo antes de responder, ten en cuenta toda la charla y "
                         "la nota, aporta matices, ejemplos concretos y datos que se puedan comprobar, y si no estás "
                         "seguro de un dato, dilo."}));
}

TEST(AlcanceDeIA, OnlyTheOnDeviceModelGetsTheSmallOne) {
  // Addresses are compared, so para must return the shared object, not an equal copy.
  EXPECT_EQ(&AlcanceDeIA::para("apple"), &AlcanceDeIA::aparato());
  // The name must match exactly; another case, a trailing space or an empty name gets the large
  // limits.
  for (const char* otro : {"Apple", "apple ", "ollama", "claude", ""}) {
    EXPECT_EQ(&AlcanceDeIA::para(otro), &AlcanceDeIA::grande()) << otro;
  }
}

}  // namespace
