// Routes exchanged with other programs as GPX 1.1: a route written as one track of one
// segment, and the track and route points of a GPX file read into a new route, replayed
// through Recorrido::meter so that distance, climb and descent are this system's own.
//
// Reading refuses, with FalloGPX(noEsGPX), bytes that are not a well-formed XML document, a
// document with a document type declaration (GPX needs none; nothing outside the bytes is
// ever loaded and no entity is ever expanded), an encoding other than UTF-8, UTF-16,
// ISO-8859-1 and US-ASCII, and a document without an element "gpx"; with
// FalloGPX(sinPuntos) a document without a single usable point. Everything else is tolerated.
//
// No state is shared: any number of exports and imports may run at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Plataforma/base/Bytes.h"
#include "Plataforma/base/Fallo.h"
#include "Plataforma/tiempo/Fecha.h"
#include "Plataforma/xml/Xml.h"
#include "SirelNucleo/Montana/Recorrido.h"

namespace sirel {

enum class ErrorGPX {
  noEsGPX,    // not a GPX document
  sinPuntos,  // a GPX document without a valid track or route point
};
using FalloGPX = plataforma::base::Fallo<ErrorGPX>;

// The user's sentence for the failure, from the core's text table for the current locale.
std::string mensaje(const FalloGPX& fallo);

struct GPX {
  using Fallo = ErrorGPX;

  // The reader of one import, fed by the XML event reader. Element names are compared exactly
  // as written, prefix included; CDATA text is not collected.
  class Lector final : public plataforma::xml::Eventos {
   public:
    // One point as read: a missing or unreadable coordinate is NaN.
    struct Bruto {
      double lat = 0;
      double lon = 0;
      std::optional<double> ele;
      std::optional<plataforma::tiempo::Fecha> hora;
    };

    bool esGPX = false;           // an element "gpx" has started
    std::vector<Bruto> puntos;    // "trkpt" and "rtept" in document order
    std::optional<std::string> nombre;  // the first track or route name, else the file's

    void inicio(std::string_view nombreDeElemento, const plataforma::xml::Atributos& atributos) override;
    void texto(std::string_view trozo, bool enCDATA) override;
    void fin(std::string_view nombreDeElemento) override;

   private:
    std::optional<std::string> nombreDelFichero_;  // the first name before any track or route
    std::optional<Bruto> actual_;                   // the point being read
    std::string texto_;                             // text since the last tag
    bool dentroDePista_ = false;                    // a "trk" or "rte" has started
  };

  // The route as a GPX 1.1 document (UTF-8, lines ending in a line feed). Never fails: an
  // altitude that is not finite and a time outside the years 0001-9999 leave their element
  // out, and characters XML cannot carry are dropped from the name. The name is escaped for
  // "&", "<", ">" and the double quote, and a carriage return is written as a reference so
  // that it reads back as itself.
  static std::string exportar(const Recorrido& recorrido);

  // A new route (a random id, `fin` absent) from the points of the file's tracks and routes, in
  // document order. A height that is not a finite number, or that would make the climb or the
  // descent infinite, is left out of its point, so every route read stores. Throws FalloGPX.
  static Recorrido importar(plataforma::base::VistaDeBytes documento);
  static Recorrido importar(std::string_view documento);
};

}  // namespace sirel
