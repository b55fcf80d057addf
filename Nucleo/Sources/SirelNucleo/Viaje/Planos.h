// Map plans kept for a trip: pictures of maps with a name, the instant they were saved and
// optionally the destination they belong to. `AlmacenDePlanos` keeps them in the trip's
// device-only folder, "planos": the sealed index "planos.sirel" and one sealed ".plano" image
// per plan, under a key of its own ("planos") in the key store. `EncuadreDelPlano` is the map
// area that frames a set of positions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "Plataforma/tiempo/Fecha.h"
#include "SirelNucleo/Viaje/AlmacenSellado.h"
#include "SirelNucleo/Viaje/Sitio.h"

namespace sirel {

// One entry of the plans index.
struct PlanoGuardado {
  plataforma::base::Uuid id;
  std::string nombre;
  plataforma::tiempo::Fecha fecha;
  std::optional<plataforma::base::Uuid> destino;  // a destination's id, never checked

  friend bool operator==(const PlanoGuardado&, const PlanoGuardado&) = default;

  // {"id", "nombre", "fecha"} required, "destino" left out when absent.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("plano", campo("id", &PlanoGuardado::id), campo("nombre", &PlanoGuardado::nombre),
                                      campo("fecha", &PlanoGuardado::fecha),
                                      campo("destino", &PlanoGuardado::destino));
  }
};

// A map area: a centre and the spans of latitude and longitude shown, in degrees.
struct EncuadreDelPlano {
  static constexpr double minimo = 0.01;  // the smallest span

  Coordenadas centro;
  double alto = minimo;
  double ancho = minimo;

  friend bool operator==(const EncuadreDelPlano&, const EncuadreDelPlano&) = default;

  // The area around the valid positions (Coordenadas::validas): the middle of their extremes,
  // each span 1.3 times theirs and at least `minimo`. Longitudes are plain numbers, with no
  // wrap-around at ±180 (179 and -179 span 358 degrees). Nothing when no position is valid.
  static std::optional<EncuadreDelPlano> de(const std::vector<Coordenadas>& posiciones);
};

class AlmacenDePlanos {
 public:
  static constexpr const char* nombreDeLlave = "planos";

  // The store in `carpeta`/"planos"; `llaves` must outlive it. Touches nothing.
  AlmacenDePlanos(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves);

  const plataforma::ficheros::Ruta& carpeta() const { return almacen_.carpeta(); }
  // The store's sealer; the first call makes and stores the key.
  Cifrado cifrado() const { return almacen_.cifrado(); }

  // Every plan, newest first (equal instants in stored order). The key is made first, so this
  // creates it even in an empty store. An index that does not open or decode throws; it is
  // never read as empty.
  std::vector<PlanoGuardado> lista() const;
  // Seals `imagen` as it is into a new plan's ".plano" file, then appends the plan, dated
  // `ahora`, to the index. The name is kept exactly (an empty one too). When the index step
  // fails, the image file stays without an entry, until a later save or deletion: after
  // writing the index, each removes the images no plan names (and killed saves' temporaries).
  PlanoGuardado guardar(const std::string& nombre, const std::optional<plataforma::base::Uuid>& destino,
                        VistaDeBytes imagen, plataforma::tiempo::Fecha ahora) const;
  // The opened image, or nothing when the plan's file is gone (the key store is not asked
  // then). A file that is there and does not open throws.
  std::optional<Bytes> imagen(const PlanoGuardado& plano) const;
  // Removes the image file (when there is one), then rewrites the index without the id, also
  // when no entry had it. A failing removal throws before the index is touched; a failing
  // index step leaves the entry without its image (imagen() then gives nothing).
  void borrar(const plataforma::base::Uuid& id) const;

 private:
  void barrer(const std::vector<PlanoGuardado>& planos) const;

  AlmacenSellado almacen_;
};

}  // namespace sirel

template <>
struct std::hash<sirel::PlanoGuardado> : plataforma::json::HashPorCampos<sirel::PlanoGuardado> {};
template <>
struct std::hash<sirel::EncuadreDelPlano> {
  std::size_t operator()(const sirel::EncuadreDelPlano& e) const noexcept {
    std::size_t h = std::hash<double>{}(e.centro.latitud);
    for (double v : {e.centro.longitud, e.alto, e.ancho}) h = h * 1'000'003u ^ std::hash<double>{}(v);
    return h;
  }
};
