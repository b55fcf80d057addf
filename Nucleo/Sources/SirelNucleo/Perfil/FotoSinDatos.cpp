/*
 * Leaves all the image work to miniaturaJPEG and fixes only the quality, at `calidad`.
 */
#include "SirelNucleo/Perfil/FotoSinDatos.h"

#include "Plataforma/imagen/Miniatura.h"

namespace sirel {

std::optional<plataforma::base::Bytes> FotoSinDatos::limpiar(plataforma::base::VistaDeBytes foto, int lado) {
  return plataforma::imagen::miniaturaJPEG(foto, lado, calidad);
}

}  // namespace sirel
