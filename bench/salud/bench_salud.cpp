// Times the import of a pill-reminder backup of 100 medicines with 10 MB of box photos at
// 600,000 iterations, against its floor, the key derivation alone (the same PBKDF2 on the same
// password, salt and count): the import should cost at most 1.1 times the floor. Then times one
// import with a wrong password at 10,000,000 iterations, the most a hostile file can cost.
//
//   bench_salud [runs]     default 11; each figure is the median of the runs
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Plataforma/base/Base64.h"
#include "Plataforma/base/BigEndian.h"
#include "Plataforma/cripto/Cripto.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Salud/DesdeNorvilda.h"
#include "comun/Medir.h"

namespace {

using plataforma::base::Bytes;
using plataforma::base::Uuid;
namespace cripto = plataforma::cripto;
namespace json = plataforma::json;
using sirel::DesdeNorvilda;

constexpr std::string_view kContrasena = "contraseña de la copia";
constexpr int kMedicinas = 100;
constexpr std::size_t kFoto = 100'000;  // bytes per medicine: 10 MB in all

std::string minusculas(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

// The backup as the pill-reminder app writes it, its header naming `iteraciones` and `sal`, its
// box sealed under `llave`.
Bytes copia(std::uint32_t iteraciones, const Bytes& sal, const cripto::LlaveAes& llave) {
  json::Json momentos = json::Json::array(), medicamentos = json::Json::array(), fotos = json::Json::object();
  std::vector<std::string> ids;
  for (const char* hora : {"08:00", "14:00", "21:00", "23:30"}) {
    ids.push_back(minusculas(Uuid::nuevo().texto()));
    momentos.push_back({{"id", ids.back()}, {"nombre", std::string("Toma de las ") + hora}, {"hora", hora}});
  }
  Bytes foto(kFoto);
  for (int i = 0; i < kMedicinas; ++i) {
    const std::string caja = minusculas(Uuid::nuevo().texto());
    for (std::size_t k = 0; k < foto.size(); ++k) foto[k] = static_cast<std::uint8_t>(k * 31 + static_cast<std::size_t>(i));
    fotos[caja] = plataforma::base::base64(foto);
    medicamentos.push_back({{"nombre", "Medicina " + std::to_string(i)},
                            {"cantidad", i % 13},
                            {"momentos", {ids[static_cast<std::size_t>(i) % 4], ids[static_cast<std::size_t>(i + 2) % 4]}},
                            {"nota", "Para lo que dijo el médico"},
                            {"fotoCaja", caja}});
  }
  const std::string claro = json::texto(json::Json{{"plan", {{"momentos", momentos}, {"medicamentos", medicamentos}}},
                                                   {"fotos", fotos}});
  const std::string cabecera = json::texto(json::Json{{"formato", "norvilda-copia"},
                                                      {"version", 1},
                                                      {"kdf", "pbkdf2-sha256"},
                                                      {"iteraciones", iteraciones},
                                                      {"sal", plataforma::base::base64(sal)}});
  Bytes c(DesdeNorvilda::magia.begin(), DesdeNorvilda::magia.end());
  c.resize(12);
  plataforma::base::ponerBigEndian(c.data() + 8, static_cast<std::uint32_t>(cabecera.size()));
  c.insert(c.end(), cabecera.begin(), cabecera.end());
  const Bytes caja = cripto::sellarGcm(llave, plataforma::base::bytesDe(claro), c);
  c.insert(c.end(), caja.begin(), caja.end());
  return c;
}

// The derivation's result served at once, to time what the import does beside it.
class LlaveServida final : public DesdeNorvilda::Derivacion {
 public:
  explicit LlaveServida(const cripto::LlaveAes& llave) : llave_(llave) {}
  plataforma::base::BytesSecretos derivar(plataforma::base::VistaDeBytes, plataforma::base::VistaDeBytes,
                                          std::uint32_t) override {
    return plataforma::base::BytesSecretos(llave_.bytes().begin(), llave_.bytes().end());
  }

 private:
  cripto::LlaveAes llave_;
};

}  // namespace

int main(int argc, char** argv) {
  const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const Bytes sal = cripto::azar(16);
  const cripto::LlaveAes llave(
      cripto::pbkdf2Sha256(plataforma::texto::nfcSecreto(kContrasena), sal, 600'000, cripto::kLlaveAes));
  const Bytes archivo = copia(600'000, sal, llave);
  std::printf("backup: %d medicines, %.1f MB of photos, %.1f MB file, 600,000 iterations\n", kMedicinas,
              static_cast<double>(kMedicinas * kFoto) / 1e6, static_cast<double>(archivo.size()) / 1e6);

  // The floor and the import take turns, so that a machine busier at one moment than at
  // another weighs on both alike; each figure is the median of its runs, the ratio the median of
  // the runs' ratios.
  std::size_t traidas = 0;
  std::vector<double> suelos, abiertos, razones;
  for (int i = 0; i < veces; ++i) {
    auto t = bench::Reloj::now();
    const auto derivada = cripto::pbkdf2Sha256(plataforma::texto::nfcSecreto(kContrasena), sal, 600'000, 32);
    suelos.push_back(bench::ms(bench::Reloj::now() - t));
    traidas += derivada.size();
    t = bench::Reloj::now();
    traidas += DesdeNorvilda::abrir(archivo, kContrasena).size();
    abiertos.push_back(bench::ms(bench::Reloj::now() - t));
    razones.push_back(abiertos.back() / suelos.back());
  }
  const auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  LlaveServida servida(llave);
  const double resto =
      bench::mediana(veces * 4, [&] { traidas += DesdeNorvilda::abrir(archivo, kContrasena, servida).size(); }, 1);
  const double caja =
      bench::mediana(veces * 4, [&] { traidas += DesdeNorvilda::descifrar(archivo, kContrasena, servida).size(); }, 1);
  std::printf("key derivation alone (floor)   %8.1f ms\n", mediana(suelos));
  std::printf("abrir                          %8.1f ms   %.3f x the floor (target <= 1.1)\n", mediana(abiertos),
              mediana(razones));
  std::printf("  all but the derivation %.1f ms: opening the box %.1f ms, reading the payload %.1f ms\n", resto, caja,
              resto - caja);

  // Every check passes, the derivation runs its whole count, and the box does not open.
  const Bytes hostil = copia(10'000'000, sal, cripto::LlaveAes::nueva());
  const auto inicio = bench::Reloj::now();
  try {
    DesdeNorvilda::abrir(hostil, "otra contraseña");
    std::printf("the hostile file opened\n");
    return 1;
  } catch (const DesdeNorvilda::FalloDeNorvilda& f) {
    if (f.caso() != DesdeNorvilda::Fallo::contrasena) {
      std::printf("the hostile file failed with another case\n");
      return 1;
    }
  }
  std::printf("wrong password, 10,000,000 iterations (the most a file can cost)  %8.1f ms\n",
              bench::ms(bench::Reloj::now() - inicio));
  return traidas > 0 ? 0 : 1;
}
