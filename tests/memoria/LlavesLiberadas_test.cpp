// Keys never stay behind in freed memory. This executable replaces the global operator new and
// delete: every block freed while a test watches is scanned for the test's key before it goes
// back to the allocator. Storage that wipes itself (BytesSecretos, LlaveAes) is clean by then.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "Plataforma/base/BytesSecretos.h"
#include "Plataforma/secretos/SecretService.h"
#include "SirelNucleo/Datos/AlmacenDeArchivos.h"
#include "SirelNucleo/Datos/AlmacenDeLlavesEnMemoria.h"
#include "SirelNucleo/Datos/LlaveroDelSistema.h"
#include "soporte/Soporte.h"

namespace {

// No run of the key's bytes is likely anywhere else in the process.
constexpr std::array<std::uint8_t, 32> kLlave = [] {
  std::array<std::uint8_t, 32> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(0x91 + 7 * i);
  return a;
}();

std::atomic<bool> vigilando{false};
std::atomic<int> conLlave{0};

void mirar(void* p) noexcept {
  if (!p || !vigilando.load(std::memory_order_relaxed)) return;
  const std::size_t largo = malloc_usable_size(p);
  if (largo >= kLlave.size() && ::memmem(p, largo, kLlave.data(), kLlave.size()) != nullptr) ++conLlave;
}

// Counts the freed blocks that held the key while `hacer` ran.
template <typename F>
int liberadasConLlave(F&& hacer) {
  conLlave = 0;
  vigilando = true;
  hacer();
  vigilando = false;
  return conLlave.load();
}

plataforma::base::BytesSecretos llave() { return {kLlave.begin(), kLlave.end()}; }

// A Secret Service in memory that keeps its secrets in wiping storage.
class SecretosEnMemoria final : public plataforma::secretos::Secretos {
 public:
  std::int32_t buscar(const plataforma::secretos::Atributos& a, plataforma::base::BytesSecretos& secreto) override {
    const auto it = guardados_.find(a);
    if (it == guardados_.end()) return plataforma::secretos::kNoEncontrado;
    secreto = it->second;
    return plataforma::secretos::kBien;
  }
  std::int32_t anadir(const plataforma::secretos::Atributos& a, const std::string&,
                      plataforma::base::VistaDeBytes secreto) override {
    guardados_[a] = plataforma::base::BytesSecretos(secreto.begin(), secreto.end());
    return plataforma::secretos::kBien;
  }
  std::int32_t borrar(const plataforma::secretos::Atributos& a) override {
    return guardados_.erase(a) ? plataforma::secretos::kBien : plataforma::secretos::kNoEncontrado;
  }

 private:
  std::map<plataforma::secretos::Atributos, plataforma::base::BytesSecretos> guardados_;
};

TEST(LlavesLiberadas, TheScanFindsAKeyLeftInAFreedBlock) {
  // Through a function of the library, so that the compiler cannot leave the copy out.
  EXPECT_EQ(liberadasConLlave([] { (void)sirel::Cifrado::desdeBytes(plataforma::base::Bytes(kLlave.begin(), kLlave.end())); }), 1);
  EXPECT_EQ(liberadasConLlave([] { (void)sirel::Cifrado::desdeBytes(llave()); }), 0);
}

TEST(LlavesLiberadas, ReadingPhotosOfASealedStoreLeavesNoKeyBehind) {
  pruebas::CarpetaTemporal t;
  sirel::AlmacenDeLlavesEnMemoria enMemoria;
  sirel::LlaveroDelSistema llavero("es.velmoria.pruebas", std::nullopt, false, std::make_shared<SecretosEnMemoria>(),
                                   std::nullopt);
  for (sirel::AlmacenDeLlaves* llaves : {static_cast<sirel::AlmacenDeLlaves*>(&enMemoria),
                                         static_cast<sirel::AlmacenDeLlaves*>(&llavero)}) {
    llaves->guardar(llave(), sirel::AlmacenDeArchivos::nombreDeLlave);
    const sirel::AlmacenDeArchivos archivos(t / (llaves == &enMemoria ? "en-memoria" : "llavero"), *llaves);
    std::vector<plataforma::base::Uuid> fotos;
    for (const char* nombre : {"una.jpg", "otra.jpg", "tercera.jpg"})
      fotos.push_back(
          archivos.anadir(nombre, sirel::TipoDeArchivo::foto, plataforma::base::bytesDe(nombre), {}).id);

    EXPECT_EQ(liberadasConLlave([&] {
                for (const auto& id : fotos) EXPECT_TRUE(archivos.datos(id));
                EXPECT_EQ(sirel::Cifrado::desdeBytes(llaves->llaveCreadaSiFalta("archivos")).abrir(
                              sirel::Cifrado::desdeBytes(llave()).cerrar(plataforma::base::bytesDe("x"))),
                          plataforma::base::bytesDe("x"));
                EXPECT_EQ(llaves->leer(sirel::AlmacenDeArchivos::nombreDeLlave), llave());
              }),
              0);
  }
}

}  // namespace

// Every block comes from malloc and goes back through `mirar` and free, in both builds (under
// AddressSanitizer too, which then sees one allocator on both sides).
void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) {
  void* p = nullptr;
  const std::size_t alineado = std::max(static_cast<std::size_t>(a), sizeof(void*));
  if (::posix_memalign(&p, alineado, n ? n : 1) != 0) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
void operator delete(void* p) noexcept {
  mirar(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
