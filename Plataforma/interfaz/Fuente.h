// Fonts chosen by text style, as the system prefers them; a font is only described here.
#pragma once

namespace plataforma::interfaz {

enum class EstiloDeTexto {
  cuerpo,   // body text
  titulo3,  // the third title level
};

struct Fuente {
  EstiloDeTexto estilo = EstiloDeTexto::cuerpo;
  double puntos = 13;

  // The system's preferred font for `estilo`, with no options.
  static Fuente preferidaPara(EstiloDeTexto estilo) {
    switch (estilo) {
      case EstiloDeTexto::titulo3:
        return {estilo, 15};
      case EstiloDeTexto::cuerpo:
        break;
    }
    return {EstiloDeTexto::cuerpo, 13};
  }

  friend bool operator==(const Fuente&, const Fuente&) = default;
};

}  // namespace plataforma::interfaz