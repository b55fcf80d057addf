/*
 * Checks the shelf of blogs and folders that groups journal entries, first as plain data (sorting
 * folders, listing a folder's blogs) and then through the store that keeps it in an encrypted file
 * beside the entries. The store tests share a fixture with a temporary directory and an in-memory
 * key store, and often compare raw file bytes to show that an operation wrote nothing. Asking the
 * store for the shelf can itself change the files, because entries without a known blog are then
 * gathered into a new one; tests that need such entries left alone don't ask for it.
 */
#include "SirelNucleo/Diario/EstanteriaDeDiario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Diario/AlmacenDeDiario.h"
#include "soporte/Soporte.h"

namespace {

using namespace sirel;
using plataforma::base::Bytes;
using plataforma::base::Uuid;
using plataforma::json::ErrorJSON;
using plataforma::json::Json;
using plataforma::tiempo::Fecha;

EntradaDeDiario entrada(double fecha, std::string titulo, std::optional<Uuid> blog = std::nullopt,
                        std::vector<AdjuntoDeDiario> adjuntos = {}) {
  return EntradaDeDiario(Uuid::nuevo(), Fecha{fecha}, std::move(titulo), "", "", std::nullopt, std::move(adjuntos),
                         blog);
}

std::vector<std::string> titulos(const std::vector<EntradaDeDiario>& entradas) {
  std::vector<std::string> t;
  for (const auto& e : entradas) t.push_back(e.titulo);
  return t;
}

std::vector<std::string> nombres(const std::vector<BlogDeDiario>& blogs) {
  std::vector<std::string> n;
  for (const auto& b : blogs) n.push_back(b.nombre);
  return n;
}

TEST(CarpetasOrdenadas, FileBrowserOrderStableForEqualNames) {
  // Tertiary strength makes accents and case count once the letters are equal, and the flag
  // compares runs of digits as numbers, so 2 comes before 10.
  const plataforma::texto::Comparador es("es_ES", {plataforma::texto::Fuerza::terciaria, true});
  struct Caso {
    const char* que;
    std::vector<std::string> guardadas, ordenadas;
  };
  // Plain byte order would fail here: "B" sorts before "a", and "Á" after every ASCII letter. The
  // part from "#" on is only a label for the reader and is cut off before the names are stored.
  const Caso casos[] = {
      {"digit runs by value", {"Viaje 10", "Viaje 2"}, {"Viaje 2", "Viaje 10"}},
      {"letters before case", {"Berlín", "agosto"}, {"agosto", "Berlín"}},
      {"accent after the base letter", {"Ávila", "avión", "Avila"}, {"Avila", "Ávila", "avión"}},
      {"case only: small letters first", {"Roma", "roma"}, {"roma", "Roma"}},
      {"equal names keep stored order", {"Roma#1", "Roma#2"}, {"Roma#1", "Roma#2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EstanteriaDeDiario e;
    for (const auto& n : c.guardadas) e.carpetas.push_back({Uuid::nuevo(), n.substr(0, n.find('#'))});
    std::vector<std::string> esperado;
    for (const auto& n : c.ordenadas) esperado.push_back(n.substr(0, n.find('#')));
    std::vector<std::string> vistos;
    const auto ordenadas = e.carpetasOrdenadas(es);
    for (const auto& x : ordenadas) vistos.push_back(x.nombre);
    EXPECT_EQ(vistos, esperado);
    // Both names are "Roma" by now, so only the ids can show that the stored order was kept.
    if (std::string(c.que) == "equal names keep stored order") {
      EXPECT_EQ(ordenadas[0].id, e.carpetas[0].id);
      EXPECT_EQ(ordenadas[1].id, e.carpetas[1].id);
    }
  }
  // The default order is the process's locale's, numeric.
  EstanteriaDeDiario e;
  e.carpetas = {{Uuid::nuevo(), "Viaje 10"}, {Uuid::nuevo(), "Viaje 2"}};
  EXPECT_EQ(e.carpetasOrdenadas()[0].nombre, "Viaje 2");
}

TEST(BlogsEn, LatestFirstPerFolderAndStable) {
  const Uuid carpeta = Uuid::nuevo(), perdida = Uuid::nuevo();
  EstanteriaDeDiario e;
  e.carpetas = {{carpeta, "C"}};
  // "a" and "b" share date 5 and must keep their stored order ahead of "viejo", date 1. The last
  // blog names a folder that isn't on the shelf; it must not turn up among the blogs without one,
  // although its date is the latest.
  e.blogs = {{Uuid::nuevo(), "viejo", std::nullopt, Fecha{1}},  {Uuid::nuevo(), "a", std::nullopt, Fecha{5}},
             {Uuid::nuevo(), "b", std::nullopt, Fecha{5}},      {Uuid::nuevo(), "dentro", carpeta, Fecha{2}},
             {Uuid::nuevo(), "huérfano", perdida, Fecha{9}}};
  EXPECT_EQ(nombres(e.blogsEn(std::nullopt)), (std::vector<std::string>{"a", "b", "viejo"}));
  EXPECT_EQ(nombres(e.blogsEn(carpeta)), std::vector<std::string>{"dentro"});
  // A blog without a folder is written without the key, not with a null.
  EXPECT_EQ(plataforma::json::codificar(e.blogs[0]).find("carpeta"), std::string::npos);
}

struct EstanteriaTest : ::testing::Test {
  // Declaration order matters: the store is built from the directory and the keys, so both must
  // come first. They are also destroyed after it.
  pruebas::CarpetaTemporal t;
  AlmacenDeLlavesEnMemoria llaves;
  AlmacenDeDiario almacen{t.ruta(), llaves};

  std::filesystem::path diario() const { return t / "diario"; }
  std::filesystem::path estanteria() const { return diario() / "blogs.sirel"; }
  std::filesystem::path entradas() const { return diario() / "entradas.sirel"; }
  // Decrypts a file with the store's own cipher, so tests can look at the JSON as it is stored.
  std::string claro(const std::filesystem::path& f) { return plataforma::base::textoDe(almacen.cifrado().abrir(pruebas::leer(f))); }
};

TEST_F(EstanteriaTest, UnfiledEntriesAreGatheredOnceIntoANewBlog) {
  // Saved out of date order on purpose, with the date as title: the blog takes the earliest, 10,
  // as its creation date, the list shows 30, 20, 10, and the file keeps 20, 10, 30.
  for (double f : {20.0, 10.0, 30.0}) almacen.guardar(entrada(f, std::to_string(int(f))));
  const EstanteriaDeDiario e = almacen.estanteria(" De antes ");
  ASSERT_EQ(e.blogs.size(), 1u);
  const BlogDeDiario& blog = e.blogs[0];
  EXPECT_EQ(blog.nombre, " De antes ");  // exactly as given
  EXPECT_EQ(blog.carpeta, std::nullopt);
  EXPECT_EQ(blog.creado, Fecha{10});
  EXPECT_EQ(titulos(almacen.lista(blog.id)), (std::vector<std::string>{"30", "20", "10"}));
  const Bytes estanteriaAntes = pruebas::leer(estanteria()), entradasAntes = pruebas::leer(entradas());
  // With nothing left to gather, the name passed in is ignored and the existing shelf comes back.
  EXPECT_EQ(almacen.estanteria("Otro"), e);
  EXPECT_EQ(pruebas::leer(estanteria()), estanteriaAntes);  // nothing written again
  EXPECT_EQ(pruebas::leer(entradas()), entradasAntes);
  // Stored order of the entries stays as it was.
  const Json j = Json::parse(claro(entradas()));
  EXPECT_EQ(j[0]["titulo"], "20");
  EXPECT_EQ(j[2]["titulo"], "30");

  // An entry filed under an earlier date and one naming an unknown blog: a further blog, dated
  // by the earliest of all entries.
  almacen.guardar(entrada(5, "en blog", blog.id));
  almacen.guardar(entrada(40, "perdida", Uuid::nuevo()));
  almacen.guardar(entrada(50, "suelta"));
  const EstanteriaDeDiario otra = almacen.estanteria("");
  ASSERT_EQ(otra.blogs.size(), 2u);
  // The first blog keeps its date of 10 even though it now holds an entry dated 5.
  EXPECT_EQ(otra.blogs[0], blog);
  EXPECT_EQ(otra.blogs[1].nombre, "");
  // The date 5 comes from an entry that isn't in this blog: the earliest is taken over all
  // entries, not just the gathered ones.
  EXPECT_EQ(otra.blogs[1].creado, Fecha{5});
  EXPECT_EQ(titulos(almacen.lista(otra.blogs[1].id)), (std::vector<std::string>{"suelta", "perdida"}));
  EXPECT_EQ(titulos(almacen.lista(blog.id)), (std::vector<std::string>{"30", "20", "10", "en blog"}));
}

TEST_F(EstanteriaTest, SavingBlogsAndFolders) {
  const Uuid carpeta = Uuid::nuevo();
  // Names are trimmed on this path, unlike the one passed to estanteria(), and a name that is
  // blank after trimming saves nothing.
  almacen.guardarCarpeta({carpeta, " \tViajes\n"});
  almacen.guardarCarpeta({Uuid::nuevo(), "   "});  // nothing
  const BlogDeDiario a{Uuid::nuevo(), " Lisboa \n", carpeta, Fecha{3}};
  const BlogDeDiario b{Uuid::nuevo(), "Oporto", Uuid::nuevo(), Fecha{3}};  // unknown folder
  almacen.guardarBlog(a);
  almacen.guardarBlog(b);
  EstanteriaDeDiario e = almacen.estanteria("x");
  ASSERT_EQ(e.carpetas.size(), 1u);
  EXPECT_EQ(e.carpetas[0].nombre, "Viajes");
  EXPECT_EQ(nombres(e.blogs), (std::vector<std::string>{"Lisboa", "Oporto"}));
  EXPECT_EQ(e.blogs[0].carpeta, carpeta);
  // An unknown folder doesn't stop the blog from being saved; it is stored in none.
  EXPECT_EQ(e.blogs[1].carpeta, std::nullopt);

  // Re-saving moves a blog behind others of the same date.
  almacen.guardarBlog(e.blogs[0]);
  e = almacen.estanteria("x");
  EXPECT_EQ(nombres(e.blogs), (std::vector<std::string>{"Oporto", "Lisboa"}));

  // Moving: unknown folder or blog change nothing; no folder takes it out.
  const Bytes antes = pruebas::leer(estanteria());
  almacen.mover(a.id, Uuid::nuevo());
  almacen.mover(Uuid::nuevo(), carpeta);
  EXPECT_EQ(pruebas::leer(estanteria()), antes);
  almacen.mover(a.id, std::nullopt);
  // Moving, unlike saving, leaves the blog at its place: Lisboa is still behind Oporto.
  EXPECT_EQ(nombres(almacen.estanteria("x").blogsEn(std::nullopt)), (std::vector<std::string>{"Oporto", "Lisboa"}));
  almacen.mover(a.id, carpeta);
  EXPECT_EQ(nombres(almacen.estanteria("x").blogsEn(carpeta)), std::vector<std::string>{"Lisboa"});

  // Deleting the folder leaves its blogs in none.
  almacen.guardar(entrada(1, "e", a.id));
  almacen.borrarCarpeta(carpeta);
  e = almacen.estanteria("x");
  EXPECT_TRUE(e.carpetas.empty());
  EXPECT_EQ(e.blogs.size(), 2u);
  EXPECT_EQ(nombres(e.blogsEn(std::nullopt)), (std::vector<std::string>{"Oporto", "Lisboa"}));
  EXPECT_EQ(titulos(almacen.lista(a.id)), std::vector<std::string>{"e"});
}

TEST_F(EstanteriaTest, EmptyNamesTouchNothingNotEvenTheKey) {
  almacen.guardarBlog({Uuid::nuevo(), " \n", std::nullopt, Fecha{1}});
  almacen.guardarCarpeta({Uuid::nuevo(), ""});
  // The name must be checked before the shelf is opened or the cipher asked for, or a key or the
  // directory would already exist.
  EXPECT_EQ(llaves.cuantas(), 0u);
  EXPECT_FALSE(std::filesystem::exists(diario()));
  almacen.mover(Uuid::nuevo(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(estanteria()));
}

TEST_F(EstanteriaTest, BorrarBlogDeletesItsEntriesAndTheirFilesOnly) {
  const BlogDeDiario blog{Uuid::nuevo(), "B", std::nullopt, Fecha{0}};
  almacen.guardarBlog(blog);
  const AdjuntoDeDiario foto = almacen.guardarAdjunto(plataforma::base::bytesDe("jpeg"), AdjuntoDeDiario::Tipo::foto);
  const AdjuntoDeDiario otra = almacen.guardarAdjunto(plataforma::base::bytesDe("png"), AdjuntoDeDiario::Tipo::foto);
  // One entry in the blog and one outside, each with its own photo, so that deleting too much
  // shows up as well as deleting too little.
  almacen.guardar(entrada(1, "dentro", blog.id, {foto}));
  almacen.guardar(entrada(2, "fuera", std::nullopt, {otra}));
  almacen.borrarBlog(blog.id);
  EXPECT_EQ(titulos(almacen.lista()), std::vector<std::string>{"fuera"});
  EXPECT_EQ(almacen.datos(foto), std::nullopt);
  EXPECT_EQ(almacen.datos(otra), plataforma::base::bytesDe("png"));
  EXPECT_TRUE(Json::parse(claro(estanteria()))["blogs"].empty());

  // An id no blog has: its entries go, the shelf is rewritten unchanged.
  const Uuid fantasma = Uuid::nuevo();
  // Deleting goes by the blog id in the entry, not by the shelf. Calling estanteria() in between
  // would move this entry to a newly gathered blog, and it would no longer be found under this id.
  almacen.guardar(entrada(3, "apunta", fantasma));
  almacen.borrarBlog(fantasma);
  EXPECT_EQ(titulos(almacen.lista()), std::vector<std::string>{"fuera"});
}

TEST_F(EstanteriaTest, DamagedShelvesFailEveryShelfOperation) {
  almacen.guardarBlog({Uuid::nuevo(), "B", std::nullopt, Fecha{0}});
  almacen.guardarCarpeta({Uuid::nuevo(), "C"});
  const Json bueno = Json::parse(claro(estanteria()));
  const std::pair<const char*, void (*)(Json&)> estropeos[] = {
      {"no blogs", [](Json& j) { j.erase("blogs"); }},
      {"no carpetas", [](Json& j) { j.erase("carpetas"); }},
      {"blog without creado", [](Json& j) { j["blogs"][0].erase("creado"); }},
      {"folder without nombre", [](Json& j) { j["carpetas"][0].erase("nombre"); }},
  };
  for (const auto& [que, estropear] : estropeos) {
    SCOPED_TRACE(que);
    // Starts from the intact copy, so each round has just one key missing.
    Json j = bueno;
    estropear(j);
    // Sealed again with the right key, so decryption succeeds and the failure comes from reading
    // the JSON.
    pruebas::escribir(estanteria(), almacen.cifrado().cerrar(plataforma::base::bytesDe(j.dump())));
    const Bytes antes = pruebas::leer(estanteria());
    EXPECT_FALLO(almacen.estanteria("x"), ErrorJSON::faltaClave);
    EXPECT_FALLO(almacen.guardarBlog({Uuid::nuevo(), "N", std::nullopt, Fecha{0}}), ErrorJSON::faltaClave);
    EXPECT_FALLO(almacen.guardarCarpeta({Uuid::nuevo(), "N"}), ErrorJSON::faltaClave);
    // The ids used from here on are unknown, and the calls must still fail: the whole shelf is
    // decoded before anything is looked up.
    EXPECT_FALLO(almacen.mover(Uuid::nuevo(), std::nullopt), ErrorJSON::faltaClave);
    EXPECT_FALLO(almacen.borrarCarpeta(Uuid::nuevo()), ErrorJSON::faltaClave);
    EXPECT_FALLO(almacen.borrarBlog(Uuid::nuevo()), ErrorJSON::faltaClave);
    // A failed operation must not replace the damaged file with a new, emptier shelf.
    EXPECT_EQ(pruebas::leer(estanteria()), antes);
  }
  AlmacenDeLlavesEnMemoria otras;
  // The file still has the last round's missing key, but with other keys the failure comes
  // earlier, at decryption, hence the different error.
  EXPECT_FALLO(AlmacenDeDiario(t.ruta(), otras).estanteria("x"), ErrorCifrado::noSeAbre);
}

}  // namespace
