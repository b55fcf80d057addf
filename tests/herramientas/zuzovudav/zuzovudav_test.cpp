// The command-line program from the outside: each case runs the binary in a fresh containers
// root and configuration folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Plataforma/cripto/Cripto.h"
#include "soporte/Soporte.h"

// Starts the command-line program as a separate process and judges it by its exit status, its two
// output streams and the files it leaves on disk. The fixture gives each test a temporary folder
// that holds the containers root, the configuration, the working folder and the captured output;
// `correr` launches the binary there and returns a `Salida`. State passes from one run to the next
// only through those folders: `preparar` writes the key pair and the inbox, `compartir` seals
// files into the inbox with the public key, and `abrir` opens them with the private one. Cases
// that skip or spoil one of these steps check how the next one fails.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using plataforma::base::Bytes;

// The texts `compartir` prints on stdout, compared whole: this one comes first whether or not the
// sealing works, and the second line is one of the other two. A change of wording in the program
// has to be made here too.
const std::string kGuardando = "Guardando para pasarlo a texto…";
const std::string kListo = "Listo. Abre Velmoria y se pasará a texto.";
const std::string kNoSePudo = "No se pudo guardar. Abre Velmoria una vez y vuelve a intentarlo.";

struct Salida {
  // Stays at -1 when the process could not be started, a value no finished run gives.
  int estado = -1;
  std::string salida;
  std::string errores;
  // Splits stdout at newlines and drops them, so a last line counts with or without its newline,
  // and empty output gives no lines at all.
  std::vector<std::string> lineas() const {
    std::vector<std::string> l;
    std::istringstream s(salida);
    for (std::string linea; std::getline(s, linea);) l.push_back(linea);
    return l;
  }
};

// Repeatable contents: the same length and seed give the same bytes, so a test can call it again
// to compare. The `i / 13` term keeps the pattern from repeating every 256 bytes. With seed 1,
// byte 0 is 101 and byte 13 is (377 + 101 + 1) & 0xFF = 223; with seed 2, byte 0 is 202.
Bytes muestra(std::size_t largo, unsigned semilla) {
  Bytes b(largo);
  for (std::size_t i = 0; i < largo; ++i) b[i] = static_cast<std::uint8_t>((i * 29 + semilla * 101 + i / 13) & 0xFF);
  return b;
}

class Zuzovudav : public ::testing::Test {
 protected:
  pruebas::CarpetaTemporal t;

  fs::path contenedores() const { return t / "contenedores"; }
  fs::path config() const { return t / "config"; }
  // The group in this path is the program's default one, used when neither the option nor the
  // environment names another.
  fs::path buzon() const { return contenedores() / "group.es.velmoria" / "Recibidos"; }
  fs::path privada() const { return config() / "velmoria" / "llave.privada"; }

  // Runs the program in `t / "aqui"` with the test's folders in its environment, changed by
  // `cambios` (a value of nothing removes the variable).
  Salida correr(std::vector<std::string> argumentos,
                const std::map<std::string, std::optional<std::string>>& cambios = {}) {
    fs::create_directories(t / "aqui");
    // A map, so that each variable appears once and the test's values replace the inherited ones
    // instead of standing beside them.
    std::map<std::string, std::string> entorno;
    for (char** e = environ; *e; ++e) {
      const std::string par = *e;
      const auto igual = par.find('=');
      if (igual != std::string::npos) entorno[par.substr(0, igual)] = par.substr(igual + 1);
    }
    // A group set in the shell that runs the tests would move the inbox away from where `buzon`
    // looks. It is removed before `cambios` is applied, so a test can still set it.
    entorno.erase("SIREL_GRUPO");
    entorno["HOME"] = (t / "casa").string();
    entorno["XDG_DATA_HOME"] = (t / "datos").string();
    entorno["XDG_CONFIG_HOME"] = config().string();
    entorno["SIREL_CONTENEDORES"] = contenedores().string();
    for (const auto& [nombre, valor] : cambios) {
      if (valor) entorno[nombre] = *valor;
      else entorno.erase(nombre);
    }
    std::vector<std::string> pares;
    for (const auto& [k, v] : entorno) pares.push_back(k + "=" + v);
    // `env` and `argv` hold pointers into the strings of `pares` and `argumentos`. Neither vector
    // may grow or change after this, or the pointers would dangle before the spawn.
    std::vector<char*> env;
    for (auto& p : pares) env.push_back(p.data());
    env.push_back(nullptr);

    argumentos.insert(argumentos.begin(), SIREL_ZUZOVUDAV);
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string fuera = (t / "salida.txt").string(), errores = (t / "errores.txt").string();
    const std::string aqui = (t / "aqui").string();
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The program reads end of file from stdin at once, so it cannot wait for someone to type.
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    // Truncated on each run, so a second `correr` in the same test sees only its own output.
    posix_spawn_file_actions_addopen(&acciones, 1, fuera.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The folder changes before the program is executed, so relative arguments such as "voz.m4a"
    // are looked up in "aqui". A relative path to the binary would be looked up there as well.
    posix_spawn_file_actions_addchdir_np(&acciones, aqui.c_str());
    pid_t hijo = 0;
    Salida s;
    // `posix_spawn` does not search PATH, and it returns the error number instead of setting
    // errno.
    const int error = posix_spawn(&hijo, argv[0], &acciones, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&acciones);
    if (error != 0) {
      ADD_FAILURE() << "posix_spawn: " << error;
      return s;
    }
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // A death by signal is told as shells do, 128 plus the signal: SIGSEGV (11) gives 139. A crash
    // therefore never passes for the 1 or 2 that some cases expect.
    s.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    s.salida = plataforma::base::textoDe(pruebas::leer(fuera));
    s.errores = plataforma::base::textoDe(pruebas::leer(errores));
    return s;
  }

  // Writes a file into the folder the program starts in, so tests can pass its bare name. It
  // creates the folder because it may be called before the first `correr`.
  fs::path compartido(const std::string& nombre, const Bytes& bytes) {
    fs::create_directories(t / "aqui");
    pruebas::escribir(t / "aqui" / nombre, bytes);
    return t / "aqui" / nombre;
  }

  // Sorted, because a directory iterator promises no order. Hidden names are listed too, so a
  // leftover temporary file shows up in the comparisons. A folder that does not exist throws,
  // which fails the test.
  std::vector<std::string> en(const fs::path& carpeta) const {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta)) nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  }
};

// The one line a failure prints: the program's name, then the message.
void esUnaLineaDeError(const Salida& s) {
  EXPECT_NE(s.estado, 0);
  EXPECT_TRUE(s.errores.starts_with("zuzovudav: ")) << s.errores;
  // Exactly one newline: a message without its ending fails here just as one of two lines does.
  EXPECT_EQ(std::count(s.errores.begin(), s.errores.end(), '\n'), 1) << s.errores;
}

TEST_F(Zuzovudav, PreparesSharesAndOpens) {
  const Salida preparado = correr({"preparar"});
  ASSERT_EQ(preparado.estado, 0) << preparado.errores;
  EXPECT_EQ(preparado.lineas(), std::vector<std::string>{buzon().string()});
  // The mask leaves only the nine permission bits: the key must be 0600 and its folder 0700,
  // whatever the umask.
  EXPECT_EQ(fs::status(privada()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(privada().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto llave = plataforma::cripto::LlavePrivadaX25519::desdeBytes(pruebas::leer(privada()));
  const auto publica = llave.publica();
  EXPECT_EQ(pruebas::leer(buzon() / "llave.publica"), Bytes(publica.bytes().begin(), publica.bytes().end()));
  for (const auto& e : fs::recursive_directory_iterator(contenedores()))
    EXPECT_NE(e.path().filename(), "llave.privada") << "the private key never goes into the shared container";

  // The seeds differ, so swapped contents would be noticed. Neither length is a multiple of 128,
  // so the last block is a partial one for any larger power-of-two block size.
  const Bytes audio = muestra(300'000, 1), video = muestra(2'200'000, 2);
  // The capitals matter: the sealed name is expected to end in ".m4a.sellado", in lower case. The
  // spaces check that the name travels as one argument.
  compartido("Nota de voz.M4A", audio);
  compartido("paseo.mov", video);
  compartido("factura.pdf", muestra(100, 3));
  const Salida compartida = correr({"compartir", "Nota de voz.M4A", "paseo.mov", "factura.pdf"});
  EXPECT_EQ(compartida.estado, 0) << compartida.errores;
  EXPECT_EQ(compartida.lineas(), (std::vector<std::string>{kGuardando, kListo}));
  std::size_t sellados = 0;
  for (const auto& nombre : en(buzon())) {
    EXPECT_FALSE(nombre.ends_with(".parcial")) << nombre;
    // Adds 1 for each match; the public key, which is in the inbox too, matches neither ending.
    sellados += nombre.ends_with(".m4a.sellado") || nombre.ends_with(".mov.sellado");
  }
  EXPECT_EQ(sellados, 2u);

  // Preparing again keeps the key: what was sealed still opens.
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  EXPECT_EQ(plataforma::cripto::LlavePrivadaX25519::desdeBytes(pruebas::leer(privada())).publica(), publica);

  const Salida abierta = correr({"abrir", "abiertos"});
  EXPECT_EQ(abierta.estado, 0) << abierta.errores;
  const auto abiertos = en(t / "aqui" / "abiertos");
  ASSERT_EQ(abiertos.size(), 2u);
  for (const auto& nombre : abiertos) {
    ASSERT_TRUE(nombre.ends_with(".m4a") || nombre.ends_with(".mov")) << nombre;
    EXPECT_EQ(nombre.size(), 36u + 4u) << nombre;  // "<UUID>.m4a"
    EXPECT_EQ(pruebas::leer(t / "aqui" / "abiertos" / nombre), nombre.ends_with(".m4a") ? audio : video) << nombre;
    // Opening copies the contents out and leaves the envelope in the inbox.
    EXPECT_TRUE(fs::exists(buzon() / (nombre + ".sellado")));
  }
}

TEST_F(Zuzovudav, OnlyAPdfSealsNothingAndFails) {
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  compartido("factura.pdf", muestra(100, 3));
  const Salida s = correr({"compartir", "factura.pdf"});
  EXPECT_EQ(s.estado, 1);
  EXPECT_EQ(s.lineas(), (std::vector<std::string>{kGuardando, kNoSePudo}));
  // Only the key remains: the run leaves no envelope and no partial file.
  EXPECT_EQ(en(buzon()), std::vector<std::string>{"llave.publica"});
}

TEST_F(Zuzovudav, ADamagedEnvelopeIsReportedAndSkipped) {
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  compartido("a.wav", muestra(5000, 4));
  compartido("b.mp3", muestra(6000, 5));
  ASSERT_EQ(correr({"compartir", "a.wav", "b.mp3"}).estado, 0);
  std::string roto;
  for (const auto& nombre : en(buzon()))
    if (nombre.ends_with(".mp3.sellado")) roto = nombre;
  ASSERT_FALSE(roto.empty());
  Bytes sobre = pruebas::leer(buzon() / roto);
  sobre.resize(sobre.size() - 1);  // its last record is cut short
  pruebas::escribir(buzon() / roto, sobre);
  // Never was an envelope, unlike the other one, which is whole but for its last byte. Both must
  // be named on stderr while a.wav still opens.
  pruebas::escribir(buzon() / "BASURA.m4a.sellado", "no es un sobre");

  const Salida s = correr({"abrir", "abiertos"});
  EXPECT_NE(s.estado, 0);
  EXPECT_NE(s.errores.find(roto), std::string::npos) << s.errores;
  EXPECT_NE(s.errores.find("BASURA.m4a.sellado"), std::string::npos) << s.errores;
  const auto abiertos = en(t / "aqui" / "abiertos");
  ASSERT_EQ(abiertos.size(), 1u) << "nothing of the damaged ones is left, not even in part";
  EXPECT_TRUE(abiertos[0].ends_with(".wav"));
  EXPECT_EQ(pruebas::leer(t / "aqui" / "abiertos" / abiertos[0]), muestra(5000, 4));
}

TEST_F(Zuzovudav, FailuresAreOneClearLine) {
  compartido("voz.m4a", muestra(10, 6));
  esUnaLineaDeError(correr({"compartir", "voz.m4a"}));  // no inbox yet
  esUnaLineaDeError(correr({"abrir", "abiertos"}));
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  // "voz.m4a" exists and comes first, yet it must not be sealed when another argument is missing;
  // the empty inbox at the end of the test proves it.
  esUnaLineaDeError(correr({"compartir", "voz.m4a", "no-esta.m4a"}));
  esUnaLineaDeError(correr({"compartir"}));
  esUnaLineaDeError(correr({"preparar", "--grupo", ".."}));
  esUnaLineaDeError(correr({"preparar", "--grupo", "a/b"}));
  esUnaLineaDeError(correr({"desconocida"}));
  esUnaLineaDeError(correr({"abrir", "--rara", "x"}));
  // From here the inbox folder exists without its public key, which is a different failure from
  // having no inbox.
  fs::remove(buzon() / "llave.publica");
  esUnaLineaDeError(correr({"compartir", "voz.m4a"}));
  fs::remove(privada());
  esUnaLineaDeError(correr({"abrir", "abiertos"}));
  // None of the failed runs sealed anything, and `compartir` did not write a new public key in
  // place of the deleted one.
  EXPECT_EQ(en(buzon()), std::vector<std::string>{});
}

// The label only says that saving failed; the command says why on stderr, one line per file.
TEST_F(Zuzovudav, SharingSaysWhyEachFileWasNotSealed) {
  struct Caso {
    const char* que;
    Bytes llave;
    // The end of the message, which both media files share because the fault lies in the key and
    // not in them.
    std::string motivo;
  };
  const std::vector<Caso> casos{
      {"an empty key", Bytes(), "no tiene 32 bytes"},
      {"a key of 31 bytes", Bytes(31, 7), "no tiene 32 bytes"},
      {"a key of 33 bytes", Bytes(33, 7), "no tiene 32 bytes"},
      {"a key of zeros", Bytes(32, 0), "no vale"},
  };
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  compartido("voz.m4a", muestra(100, 8));
  compartido("factura.pdf", muestra(100, 9));  // skipped, not failed: no line
  compartido("clip.mov", muestra(100, 10));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    pruebas::escribir(buzon() / "llave.publica", caso.llave);
    const Salida s = correr({"compartir", "voz.m4a", "factura.pdf", "clip.mov"});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.lineas(), (std::vector<std::string>{kGuardando, kNoSePudo}));
    // Compared whole, so the order of the arguments is checked too, and any extra line, such as
    // one for the PDF, would fail.
    EXPECT_EQ(s.errores, "zuzovudav: voz.m4a: no se selló: la llave pública del buzón " + caso.motivo +
                             "\nzuzovudav: clip.mov: no se selló: la llave pública del buzón " + caso.motivo + "\n");
    EXPECT_EQ(en(buzon()), std::vector<std::string>{"llave.publica"});
  }
}

// Each opening goes through a hidden name of its own: no envelope's partial file can be another
// one's result, and every file reported as opened is there.
TEST_F(Zuzovudav, NoOpeningTakesTheNameOfAnother) {
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  compartido("voz.m4a", muestra(3000, 11));
  ASSERT_EQ(correr({"compartir", "voz.m4a"}).estado, 0);
  const auto sellados = en(buzon());
  ASSERT_EQ(sellados.size(), 2u);  // the envelope and the key
  // The envelope sorts first: its name begins with a UUID, whose hexadecimal digits come before
  // the "l" of "llave.publica".
  const Bytes sobre = pruebas::leer(buzon() / sellados[0]);
  fs::remove(buzon() / sellados[0]);
  // Opening drops ".sellado", so the second name yields "C.m4a.parcial", just what a temporary
  // name made by adding ".parcial" to "C.m4a" would be. The third does the same to the second.
  for (const char* nombre : {"C.m4a.sellado", "C.m4a.parcial.sellado", "C.m4a.parcial.parcial.sellado"})
    pruebas::escribir(buzon() / nombre, sobre);

  const Salida s = correr({"abrir", "abiertos"});
  EXPECT_EQ(s.estado, 0) << s.errores;
  const std::vector<std::string> esperados{"C.m4a", "C.m4a.parcial", "C.m4a.parcial.parcial"};
  EXPECT_EQ(en(t / "aqui" / "abiertos"), esperados);
  for (const auto& nombre : esperados) EXPECT_EQ(pruebas::leer(t / "aqui" / "abiertos" / nombre), muestra(3000, 11));
  EXPECT_EQ(std::count(s.salida.begin(), s.salida.end(), '\n'), 4) << s.salida;  // three opened, then the count
}

// Only regular files of the inbox are opened: links (whatever they point to), folders and FIFOs
// are told and skipped; an envelope still being written is told and left for later.
TEST_F(Zuzovudav, OpeningSkipsWhatIsNotARegularFileAndLeavesPartialOnes) {
  ASSERT_EQ(correr({"preparar"}).estado, 0);
  compartido("voz.m4a", muestra(2000, 12));
  compartido("fuera.wav", muestra(2000, 13));
  ASSERT_EQ(correr({"compartir", "voz.m4a"}).estado, 0);
  const auto buenos = en(buzon());
  ASSERT_EQ(buenos.size(), 2u);
  // An envelope outside the inbox, reached only through a link.
  ASSERT_EQ(correr({"compartir", "fuera.wav"}).estado, 0);
  std::string deFuera;
  for (const auto& nombre : en(buzon()))
    if (nombre.ends_with(".wav.sellado")) deFuera = nombre;
  ASSERT_FALSE(deFuera.empty());
  // Moved out, so that the link is the only way to it. The envelope itself is good, so only the
  // check for links can keep it from being opened.
  fs::rename(buzon() / deFuera, t / "fuera.wav.sellado");
  fs::create_symlink(t / "fuera.wav.sellado", buzon() / "ENLACE.wav.sellado");
  fs::create_directory(buzon() / "CARPETA.m4a.sellado");
  // Opening a FIFO for reading blocks until a writer comes, so the program has to look at the type
  // first or this run would never end.
  ASSERT_EQ(::mkfifo((buzon() / "TUBO.m4a.sellado").c_str(), 0600), 0);
  pruebas::escribir(buzon() / "MEDIO.m4a.sellado.parcial", "a medias");

  const Salida s = correr({"abrir", "abiertos"});
  // The good envelope was opened, but anything skipped or left behind still makes the status 1.
  EXPECT_EQ(s.estado, 1);
  const auto abiertos = en(t / "aqui" / "abiertos");
  ASSERT_EQ(abiertos.size(), 1u);
  EXPECT_TRUE(abiertos[0].ends_with(".m4a"));
  for (const char* nombre : {"ENLACE.wav.sellado", "CARPETA.m4a.sellado", "TUBO.m4a.sellado"})
    EXPECT_NE(s.errores.find(std::string("zuzovudav: ") + nombre + ": no es un fichero normal; se salta\n"),
              std::string::npos)
        << s.errores;
  EXPECT_NE(s.errores.find("zuzovudav: MEDIO.m4a.sellado.parcial: a medio escribir; se deja\n"), std::string::npos)
      << s.errores;
  // Three skipped entries and one partial make four lines; the public key in the same folder gets
  // none.
  EXPECT_EQ(std::count(s.errores.begin(), s.errores.end(), '\n'), 4) << s.errores;
  EXPECT_TRUE(fs::exists(buzon() / "MEDIO.m4a.sellado.parcial"));
}

// Something in the way of the inbox is named: «preparar» would fail on it too.
TEST_F(Zuzovudav, AFileInTheWayOfTheInboxIsNamed) {
  // The file stands first where the inbox should be, then where its group folder should be. In the
  // second round the message must name the group folder, not the inbox below it.
  for (const fs::path& estorbo : {buzon(), buzon().parent_path()}) {
    SCOPED_TRACE(estorbo.string());
    // Clears what the round before left, since a file at the inbox path would keep its parent as a
    // folder.
    fs::remove_all(contenedores());
    fs::create_directories(estorbo.parent_path());
    pruebas::escribir(estorbo, "no es una carpeta");
    compartido("voz.m4a", muestra(10, 14));
    for (const auto& argumentos : std::vector<std::vector<std::string>>{{"compartir", "voz.m4a"}, {"abrir", "abiertos"}}) {
      const Salida s = correr(argumentos);
      esUnaLineaDeError(s);
      EXPECT_NE(s.errores.find("«" + estorbo.string() + "» no es una carpeta"), std::string::npos) << s.errores;
    }
    EXPECT_NE(correr({"preparar"}).estado, 0);
  }
}

// A relative containers root would depend on the folder each program starts in.
TEST_F(Zuzovudav, ARelativeContainersRootIsRefused) {
  // Neither "x.m4a" nor "d" exists: the message about the root must come before any complaint
  // about them.
  for (const auto& orden : std::vector<std::vector<std::string>>{{"preparar"}, {"compartir", "x.m4a"}, {"abrir", "d"}}) {
    const Salida s = correr(orden, {{"SIREL_CONTENEDORES", "contenedores"}});
    esUnaLineaDeError(s);
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.errores.find("SIREL_CONTENEDORES ha de ser una ruta absoluta"), std::string::npos) << s.errores;
  }
  // The program starts in "aqui", so a relative root that had been accepted would have appeared
  // here.
  EXPECT_FALSE(fs::exists(t / "aqui" / "contenedores"));
}

TEST_F(Zuzovudav, EveryCommandHasHelp) {
  // Nothing has been prepared, so help has to work without keys or an inbox, and it goes to stdout
  // with status 0.
  const std::vector<std::vector<std::string>> casos{{"--help"}, {"preparar", "--help"}, {"compartir", "--help"}, {"abrir", "-h"}};
  for (const auto& argumentos : casos) {
    const Salida s = correr(argumentos);
    EXPECT_EQ(s.estado, 0) << argumentos.front();
    EXPECT_TRUE(s.salida.starts_with("uso: zuzovudav")) << s.salida;
  }
  EXPECT_FALSE(fs::exists(contenedores())) << "help touches nothing";
}

TEST_F(Zuzovudav, TheGroupComesFromTheOption) {
  const Salida s = correr({"preparar", "--grupo", "group.es.otro"});
  ASSERT_EQ(s.estado, 0) << s.errores;
  EXPECT_TRUE(fs::exists(contenedores() / "group.es.otro" / "Recibidos" / "llave.publica"));
  compartido("voz.m4a", muestra(10, 7));
  EXPECT_NE(correr({"compartir", "voz.m4a"}).estado, 0);  // the default group has no inbox
  // The option is accepted both as two words, as in `preparar` above, and joined with "=". The
  // same file that just failed is now sealed, so the group alone made the difference.
  EXPECT_EQ(correr({"compartir", "--grupo=group.es.otro", "voz.m4a"}).estado, 0);
}

}  // namespace
