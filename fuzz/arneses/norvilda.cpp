// The pill-reminder backup, without its key derivation (half a second a file, and OpenSSL's).
// The input is read twice: as a backup file, whose container and header checks either refuse
// it or give a header that a plain decoding of its bytes agrees with and whose values are
// within the bounds; and as a payload's plaintext, which is either refused as damaged or gives
// one medicine per medicine of the plan, carrying exactly its name, its dose text and its
// photo, as a plain decoding (no photos taken out first) reads them.
#include <algorithm>

#include "Plataforma/base/BigEndian.h"
#include "SirelNucleo/Salud/DesdeNorvilda.h"
#include "soporte/Comun.h"

namespace json = plataforma::json;
using fuzz::debe;
using sirel::DesdeNorvilda;

namespace {

void contenedor(plataforma::base::VistaDeBytes copia) {
  DesdeNorvilda::Contenedor c;
  try {
    c = DesdeNorvilda::comprobar(copia);
  } catch (const DesdeNorvilda::FalloDeNorvilda&) {
    return;
  }
  debe(c.autenticado.data() == copia.data(), "the authenticated part does not start the file");
  debe(c.autenticado.size() + c.caja.size() == copia.size(), "the parts do not cover the file");
  debe(c.caja.data() == copia.data() + c.autenticado.size(), "the box does not follow the header");
  const std::size_t largo = plataforma::base::leerBigEndian<std::uint32_t>(copia.data() + 8);
  debe(largo >= 1 && largo <= DesdeNorvilda::largoMaximoDeCabecera, "a header length out of bounds");
  debe(c.autenticado.size() == 12 + largo, "the authenticated part is not magic, length and header");
  debe(c.caja.size() >= DesdeNorvilda::cajaMinima, "a box too short");
  debe(std::equal(DesdeNorvilda::magia.begin(), DesdeNorvilda::magia.end(), copia.begin(),
                  [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; }),
       "another magic");
  const auto& h = c.cabecera;
  debe(h.formato == "norvilda-copia" && h.version == 1 && h.kdf == "pbkdf2-sha256", "a header of another kind");
  debe(h.iteraciones >= DesdeNorvilda::iteracionesMinimas && h.iteraciones <= DesdeNorvilda::iteracionesMaximas,
       "an iteration count out of bounds");
  debe(h.sal.size() == DesdeNorvilda::largoDeSal, "a salt of another length");
  const auto texto = fuzz::comoTexto(copia.data() + 12, largo);
  debe(json::decodificar<DesdeNorvilda::Cabecera>(texto) == h, "the header reads otherwise plainly");
}

void payload(std::string_view claro) {
  std::optional<std::vector<DesdeNorvilda::Traida>> traidas;
  try {
    traidas = DesdeNorvilda::traer(claro);
  } catch (const DesdeNorvilda::FalloDeNorvilda& f) {
    debe(f.caso() == DesdeNorvilda::Fallo::danada, "a payload refused with another case");
  }
  std::optional<DesdeNorvilda::Copia> plana;
  try {
    plana = json::decodificar<DesdeNorvilda::Copia>(claro);
  } catch (const json::FalloJSON&) {
  }
  debe(traidas.has_value() == plana.has_value(), "the import and a plain decoding disagree on refusing");
  if (!traidas) return;
  const auto& medicamentos = plana->plan.medicamentos;
  debe(traidas->size() == medicamentos.size(), "not one medicine per medicine of the plan");
  for (std::size_t i = 0; i < medicamentos.size(); ++i) {
    const auto& t = (*traidas)[i];
    debe(t.medicina.nombre == medicamentos[i].nombre, "another name");
    debe(t.medicina.dosis == DesdeNorvilda::dosis(medicamentos[i].cantidad), "another dose text");
    debe(t.medicina.paraQue == medicamentos[i].nota.value_or(""), "another purpose");
    std::optional<plataforma::base::Bytes> foto;
    if (medicamentos[i].fotoCaja && plana->fotos) {
      std::string clave = medicamentos[i].fotoCaja->texto();
      std::transform(clave.begin(), clave.end(), clave.begin(),
                     [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
      if (const auto it = plana->fotos->find(clave); it != plana->fotos->end()) foto = it->second;
    }
    debe(t.foto == foto, "another photo");
    debe(t.medicina.tieneFoto == foto.has_value(), "tieneFoto does not say whether there is a photo");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
  contenedor(plataforma::base::VistaDeBytes(datos, largo));
  payload(fuzz::comoTexto(datos, largo));
  return 0;
}
