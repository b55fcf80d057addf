/*
 * Checks that a journal entry's country and blog stay absent unless given, both when built through
 * the shorter constructors and when read from stored JSON. The stored text is decoded, compared
 * with entries built by hand, and encoded again, which ties the constructors to the file format.
 */
#include "SirelNucleo/Diario/EntradaDeDiario.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sirel;
using plataforma::base::Uuid;
using plataforma::tiempo::Fecha;
using Tipo = AdjuntoDeDiario::Tipo;

const Uuid kId = *Uuid::desdeTexto("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
const Uuid kAdjunto = *Uuid::desdeTexto("00000000-0000-0000-0000-0000000000AB");
const Uuid kBlog = *Uuid::desdeTexto("00000000-0000-0000-0000-0000000000CD");

TEST(EntradaDeDiario, CountryAndBlogAreAbsentUnlessGiven) {
  const EntradaDeDiario sinNada(kId, Fecha{10.5}, "T", "x", "Oporto", {AdjuntoDeDiario(kAdjunto, Tipo::voz)});
  EXPECT_EQ(sinNada.pais, std::nullopt);
  EXPECT_EQ(sinNada.blog, std::nullopt);
  // The full constructor with both optionals empty must equal the short form.
  EXPECT_EQ(sinNada, EntradaDeDiario(kId, Fecha{10.5}, "T", "x", "Oporto", std::nullopt,
                                     {AdjuntoDeDiario(kAdjunto, Tipo::voz)}, std::nullopt));

  // The sixth argument is the attachment list here but the country in the next case; the argument
  // types choose the constructor.
  const EntradaDeDiario conBlog(kId, Fecha{10.5}, "T", "x", "Oporto", {}, kBlog);
  EXPECT_EQ(conBlog.pais, std::nullopt);
  EXPECT_EQ(conBlog.blog, kBlog);

  const EntradaDeDiario conPais(kId, Fecha{10.5}, "T", "x", "Oporto", "PT", {});
  EXPECT_EQ(conPais.pais, "PT");
  EXPECT_EQ(conPais.blog, std::nullopt);
}

TEST(EntradaDeDiario, StoredEntriesWithoutCountryReadAsAbsentAndWriteBackTheSame) {
  // Entries as the journal's file has always held them: one with neither key, one with both.
  const std::string guardado =
      R"([{"id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","fecha":10.5,"titulo":"T","texto":"x","lugar":"Oporto",)"
      R"("adjuntos":[{"id":"00000000-0000-0000-0000-0000000000AB","tipo":"voz"}]},)"
      R"({"id":"00000000-0000-0000-0000-0000000000CD","fecha":11.0,"titulo":"","texto":"","lugar":"",)"
      R"("pais":"PT","adjuntos":[],"blog":"00000000-0000-0000-0000-0000000000CD"}])";
  const auto entradas = plataforma::json::decodificar<std::vector<EntradaDeDiario>>(guardado);
  ASSERT_EQ(entradas.size(), 2u);
  EXPECT_EQ(entradas[0], EntradaDeDiario(kId, Fecha{10.5}, "T", "x", "Oporto", {AdjuntoDeDiario(kAdjunto, Tipo::voz)}));
  EXPECT_EQ(entradas[1].pais, "PT");
  EXPECT_EQ(entradas[1].blog, kBlog);
  // Compares text, not values: key order, the ".0" in 11.0 and the absence of unset keys must
  // survive, so a null written for a missing country would fail.
  EXPECT_EQ(plataforma::json::codificar(entradas), guardado);
}

}  // namespace
