// One JSON object of about 131,000 short keys (1 MiB) inside what each reader of outside bytes
// accepts: the second rates source's reply (its rates object), a destination share file, an AI
// fill-in reply for photo fields and a pill-reminder backup's payload (unknown members beside
// the ones read). Each read against the JSON library's plain parse of the same bytes
// (nlohmann::json::parse, whose objects are ordered trees): within 3 times. Then the same read
// of 16 times fewer keys: 16 times the keys should cost at most 24 times the time.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Salud/DesdeNorvilda.h"
#include "SirelNucleo/Viaje/Foto/IAFoto.h"
#include "SirelNucleo/Viaje/OtrasMonedas.h"
#include "SirelNucleo/Viaje/ZuzovudavDestino.h"
#include "comun/Medir.h"
#include "piezas/Piezas.h"

namespace {

using plataforma::base::Bytes;
using namespace sirel;

constexpr int kClaves = 131'040;  // "abc":1, is 8 bytes: the largest document stays within 1 MiB
constexpr int kVeces = 7;

// `antes`, then `n` members "xyz":1, of distinct three-letter keys, each with its comma, then
// `despues`.
std::string conMiembros(std::string_view antes, int n, std::string_view despues) {
  static constexpr std::string_view kLetras = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  std::string t(antes);
  t.reserve(t.size() + static_cast<std::size_t>(n) * 8 + despues.size());
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const char clave[] = {'"', kLetras[k % 64], kLetras[k / 64 % 64], kLetras[k / 4096 % 64], '"', ':', '1', ','};
    t.append(clave, sizeof clave);
  }
  return t.append(despues);
}

struct Lector {
  const char* nombre;
  std::string (*documento)(int claves);  // the whole input the reader is given
  std::size_t json;                      // where its JSON starts
  std::function<std::size_t(const std::string&)> leer;
};

std::string destinoCon(int claves) {
  const Bytes abierto = ZuzovudavDestino::exportar(Destino(plataforma::base::Uuid::nuevo(), "Cádiz", {}), std::nullopt,
                                                   std::string("Ana"), std::nullopt, plataforma::tiempo::Fecha{760'000'000}, 0);
  const std::string_view t(reinterpret_cast<const char*>(abierto.data()), abierto.size());
  const std::size_t llave = ZuzovudavDestino::abierto.size() + 1;  // just past the object's "{"
  return conMiembros(t.substr(0, llave), claves, t.substr(llave));
}

const Lector kLectores[] = {
    {"second rates source", [](int n) { return conMiembros(R"({"date":"2024-01-05","eur":{)", n, R"("usd":1.0921}})"); }, 0,
     [](const std::string& d) {
       return OtrasMonedas::leer(plataforma::base::VistaDeBytes(reinterpret_cast<const std::uint8_t*>(d.data()), d.size()))
           .porEuro.size();
     }},
    {"destination share file", destinoCon, ZuzovudavDestino::abierto.size(),
     [](const std::string& d) {
       return ZuzovudavDestino::abrir(plataforma::base::VistaDeBytes(reinterpret_cast<const std::uint8_t*>(d.data()), d.size()))
           .destino.nombre.size();
     }},
    {"AI fill-in reply", [](int n) { return conMiembros("{", n, R"("nombre":"Hotel Sol"})"); }, 0,
     [](const std::string& d) {
       return IAFoto::completar(DatosDeFoto{}, d, "Reserva en el Hotel Sol").nombre.value_or("").size();
     }},
    {"pill-reminder backup payload",
     [](int n) { return conMiembros("{", n, R"("plan":{"momentos":[],"medicamentos":[]}})"); }, 0,
     [](const std::string& d) { return DesdeNorvilda::traer(d).size() + 1; }},
};

void medir() {
  std::size_t hecho = 0;
  std::printf("claves: one object of %d three-letter keys in each reader's input; 16 times fewer for the growth\n",
              kClaves);
  std::printf("  %-30s %9s %12s %12s %8s %14s %8s %10s\n", "reader", "bytes", "library ms", "reader ms", "ratio",
              "1/16 keys ms", "growth", "library's");
  bool todos = true;
  for (const Lector& lector : kLectores) {
    const std::string grande = lector.documento(kClaves), pequeno = lector.documento(kClaves / 16);
    const std::string_view json = std::string_view(grande).substr(lector.json);
    const double libreria =
        bench::mediana(kVeces, [&] { hecho += nlohmann::json::parse(json.begin(), json.end()).size(); }, 1);
    const double leido = bench::mediana(kVeces, [&] { hecho += lector.leer(grande); }, 1);
    const double menos = bench::mediana(4 * kVeces, [&] { hecho += lector.leer(pequeno); }, 2);
    const std::string_view jsonMenor = std::string_view(pequeno).substr(lector.json);
    const double libreriaMenos = bench::mediana(
        4 * kVeces, [&] { hecho += nlohmann::json::parse(jsonMenor.begin(), jsonMenor.end()).size(); }, 2);
    const double razon = leido / libreria, crecimiento = leido / menos;
    const bool bien = razon <= 3 && crecimiento <= 24;
    todos = todos && bien;
    std::printf("  %-30s %9zu %12.2f %12.2f %8.2f %14.3f %8.2f %10.2f   %s\n", lector.nombre, grande.size(), libreria,
                leido, razon, menos, crecimiento, libreria / libreriaMenos, bien ? "met" : "MISSED");
  }
  std::printf("  targets: reader within 3 times the library's parse; 16 times the keys at most 24 times the time: %s\n",
              todos ? "met" : "MISSED");
  if (hecho == 0) std::abort();
}

const bench::piezas::Registro registro("claves", medir);

}  // namespace
