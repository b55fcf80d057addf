/*
 * Builds, compares and words the failures of the reading voices. A wrapped failure of the own
 * voice is not stored whole: only its case and status are kept, and the failure is rebuilt from
 * them on request. Comparison and the user's sentence both go through that rebuilt failure, so
 * they rely on each constructor filling in the wrapped case whenever the outer case is propia.
 */
#include "SirelNucleo/Voz/ErrorVozNube.h"

#include "Plataforma/texto/Textos.h"

namespace sirel {
namespace {

// The temporary failure serves only to ask for the case's name.
std::string detalle(ErrorVozNube caso, std::int64_t estado) {
  std::string texto = "ErrorVozNube.";
  texto += plataforma::base::Fallo<ErrorVozNube>(caso).nombreDelCaso();
  if (caso == ErrorVozNube::servicioCaido) texto += "(" + std::to_string(estado) + ")";
  return texto;
}

}  // namespace

// A status given with any other case is dropped to 0, so it cannot make two otherwise equal
// failures differ.
FalloVozNube::FalloVozNube(ErrorVozNube caso, std::int64_t estado)
    : Fallo(caso, detalle(caso, estado),
            caso == ErrorVozNube::servicioCaido || caso == ErrorVozNube::propia ? estado : 0) {
  if (caso == ErrorVozNube::propia) propia_ = ErrorVozPropia::servicioCaido;
}

FalloVozNube::FalloVozNube(const FalloVozPropia& fallo)
    : Fallo(ErrorVozNube::propia, std::string("ErrorVozNube.propia(") + fallo.what() + ")", fallo.estado()),
      propia_(fallo.caso()) {}

// The detail text is composed anew, and falloVozPropia keeps the status only for servicioCaido.
std::optional<FalloVozPropia> FalloVozNube::propia() const {
  if (!propia_) return std::nullopt;
  return falloVozPropia(*propia_, estado());
}

bool operator==(const FalloVozNube& a, const FalloVozNube& b) {
  return a.caso() == b.caso() && a.estado() == b.estado() && a.propia() == b.propia();
}

std::string mensaje(const FalloVozNube& fallo) {
  using plataforma::texto::kDominioNucleo;
  using plataforma::texto::traducir;
  switch (fallo.caso()) {
    case ErrorVozNube::servicioCaido:
      return plataforma::texto::traducirCon(kDominioNucleo,
                                             "La voz natural no responde ahora (error %lld). Se usa la voz del aparato.",
                                             {static_cast<long long>(fallo.estado())});
    case ErrorVozNube::propia:
      // Dereferenced without a test: both constructors set propia_ for this case.
      return mensaje(*fallo.propia());
    case ErrorVozNube::faltaLlave:
      return traducir(kDominioNucleo, "Falta la llave de Azure para la voz natural. Ponla en Ajustes.");
    case ErrorVozNube::regionNoValida:
      return traducir(kDominioNucleo,
                      "La región de Azure no es válida. Cópiala tal cual (por ejemplo, westeurope).");
    case ErrorVozNube::llaveNoValida:
      return traducir(kDominioNucleo, "Azure dice que la llave de la voz no es válida. Revísala en Ajustes.");
    case ErrorVozNube::limiteAlcanzado:
      return traducir(kDominioNucleo, "Has llegado al límite de tu cuenta de Azure. Se usa la voz del aparato.");
    case ErrorVozNube::limiteVelmoria:
      return traducir(kDominioNucleo,
                      "Has leído mucho seguido con la voz natural. Durante unos minutos se usa la voz del aparato.");
  }
  // Reached only by a value outside the enumeration, since each named case returns above.
  return {};
}

}  // namespace sirel
