/*
 * Labels the kinds of personal document, judges their expiry and stores them with their photos
 * through a sealed store. Saving and deleting both obtain the updated list from the store and hand
 * it to barrer, which clears out photos without a record. Their write order differs on purpose: a
 * save writes the photo before the record, a deletion drops the record before the photo.
 */
#include "SirelNucleo/Viaje/Documentos.h"

#include "Plataforma/tiempo/Calendario.h"
#include "Plataforma/texto/Textos.h"
#include "SirelNucleo/Funciones/Madrid.h"
#include "SirelNucleo/Viaje/Paises.h"

namespace sirel {

std::string nombre(TipoDeDocumento tipo) {
  const auto traducido = [](const char* espanol) {
    return plataforma::texto::traducir(plataforma::texto::kDominioNucleo, espanol);
  };
  switch (tipo) {
    case TipoDeDocumento::dni: return "DNI";
    case TipoDeDocumento::pasaporte: return "Pasaporte";
    case TipoDeDocumento::tarjetaSanitaria: return traducido("Tarjeta sanitaria");
    case TipoDeDocumento::seguro: return traducido("Seguro de viaje");
    case TipoDeDocumento::carneDeConducir: return traducido("Carné de conducir");
    case TipoDeDocumento::visado: return traducido("Visado o autorización");
    case TipoDeDocumento::certificadoDeVacunacion: return traducido("Certificado de vacunación");
    case TipoDeDocumento::otro: return "Otro";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "Otro";
}

EstadoDeCaducidad DocumentoPersonal::estado(plataforma::tiempo::Fecha ahora, int avisoDias) const {
  if (!caduca) return EstadoDeCaducidad::sinCaducidad;
  // With avisoDias at 30, d = -1 is caducado, 0 to 30 caducaPronto and 31 vigente. A count that
  // cannot be made becomes 0 and so reads as expiring today, not as expired.
  const std::int64_t d = plataforma::tiempo::Calendario(zonaMadrid()).diasEntre(ahora, *caduca).value_or(0);
  if (d < 0) return EstadoDeCaducidad::caducado;
  if (d <= avisoDias) return EstadoDeCaducidad::caducaPronto;
  return EstadoDeCaducidad::vigente;
}

DocumentoPersonal DocumentoPersonal::paraEntrar(const EntradaDePais& entrada, TipoDeDocumento tipo) {
  const Pais* pais = Paises::pais(entrada.codigo);
  // The free function needs its sirel:: prefix because the member called nombre hides it in this
  // scope.
  return DocumentoPersonal{plataforma::base::Uuid::nuevo(), tipo,
                           sirel::nombre(tipo) + " \u00B7 " + (pais ? pais->nombre : entrada.codigo), std::nullopt,
                           entrada.codigo};
}

AlmacenDeDocumentos::AlmacenDeDocumentos(const plataforma::ficheros::Ruta& carpeta, AlmacenDeLlaves& llaves)
    : almacen_(carpeta, llaves, {"documentos", nombreDeLlave, "lista.sirel", ".foto"}) {}

std::vector<DocumentoPersonal> AlmacenDeDocumentos::lista() const { return almacen_.leerLista<DocumentoPersonal>(); }

DocumentoPersonal AlmacenDeDocumentos::guardar(const DocumentoPersonal& documento, VistaDeBytes foto) const {
  (void)almacen_.cifrado();
  almacen_.crearCarpeta();
  // Written before the record, so a failure between the two steps leaves a photo without a listing
  // and not a newly listed document without its photo.
  almacen_.escribirBlob(documento.id, foto);
  barrer(almacen_.guardarRegistro(documento));
  return documento;
}

std::optional<Bytes> AlmacenDeDocumentos::foto(const plataforma::base::Uuid& id) const { return almacen_.leerBlob(id); }

void AlmacenDeDocumentos::borrar(const plataforma::base::Uuid& id) const {
  // The list goes first here: if removing the photo fails, the document is already unlisted and
  // the next sweep can collect the file.
  const auto quedan = almacen_.quitarRegistro<DocumentoPersonal>(id);
  almacen_.quitarBlob(id);
  barrer(quedan);
}

void AlmacenDeDocumentos::barrer(const std::vector<DocumentoPersonal>& lista) const {
  almacen_.barrer(lista, [](const DocumentoPersonal&) { return true; });  // every document has its photo
}

}  // namespace sirel
