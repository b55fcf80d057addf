/*
 * Serves the entry requirements of each country from one table decoded out of an embedded
 * resource. Every accessor goes through fichero(), whose first call does the decoding and whose
 * result the rest share. Links are judged apart: the address is parsed, its host normalised and
 * then compared with a list of domains, by default the table's own, and tramitesOficiales()
 * filters a row's procedures through that test.
 */
#include "SirelNucleo/Viaje/ParaEntrar.h"

#include <optional>

#include "Plataforma/red/Url.h"
#include "Plataforma/texto/Unicode.h"
#include "SirelNucleo/Viaje/Recursos.h"

namespace sirel {

namespace {

bool caracterDeAnfitrion(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

ParaEntrar::Fichero ParaEntrar::Fichero::decodificar(std::string_view bytes) {
  return plataforma::json::decodificar<Fichero>(bytes);
}

ParaEntrar::Fichero ParaEntrar::leerODetener(std::string_view bytes) noexcept {
  return recursos::decodificarODetener(bytes, Fichero::decodificar, kMensajeDeFallo);
}

const ParaEntrar::Fichero& ParaEntrar::fichero() {
  static const Fichero f = [] {
    const std::optional<std::string_view> bytes = recursos::incrustado("entrada");
    // detener() does not return, so the dereference below is reached only with a value.
    if (!bytes) recursos::detener(kMensajeDeFallo);
    return leerODetener(*bytes);
  }();
  return f;
}

const std::vector<EntradaDePais>& ParaEntrar::todos() { return fichero().paises; }
const std::string& ParaEntrar::comprobado() { return fichero().comprobado; }
const std::string& ParaEntrar::aviso() { return fichero().aviso; }
const std::vector<std::string>& ParaEntrar::dominiosOficiales() { return fichero().dominiosOficiales; }
const CitaDeVacunacion& ParaEntrar::cita() { return fichero().cita; }
const std::string& ParaEntrar::centros() { return fichero().centros; }
const std::vector<VacunaConocida>& ParaEntrar::vacunas() { return fichero().vacunas; }

const EntradaDePais* ParaEntrar::pais(std::string_view codigo) {
  // Only the argument is upper-cased; the rows are compared as stored, so a row with a lower-case
  // code would not be found.
  const std::string buscado = plataforma::texto::mayusculas(codigo);
  for (const EntradaDePais& fila : todos())
    if (fila.codigo == buscado) return &fila;
  return nullptr;
}

std::string ParaEntrar::nombreDeVacuna(std::string_view clave) {
  for (const VacunaConocida& v : vacunas())
    if (v.clave == clave) return v.nombre;
  return std::string(clave);
}

bool ParaEntrar::esOficial(std::string_view url) { return esOficial(url, dominiosOficiales()); }

bool ParaEntrar::esOficial(std::string_view texto, const std::vector<std::string>& dominios) {
  const std::optional<plataforma::red::Url> url = plataforma::red::Url::analizar(texto);
  if (!url || url->esquema() != "https") return false;
  // Any "@" in the authority gives a user, perhaps empty: a link that hides its host behind one
  // is not taken.
  if (url->usuario() || url->contrasena()) return false;
  const std::optional<std::string_view> nombre = url->nombreDeAnfitrion();
  if (!nombre || nombre->empty()) return false;
  std::string anfitrion(*nombre);
  for (char& c : anfitrion) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!caracterDeAnfitrion(c)) return false;
  }
  // A bracketed literal keeps its brackets out of nombreDeAnfitrion, so look at the host too.
  if (url->anfitrion() && url->anfitrion()->starts_with('[')) return false;
  const std::string_view host(anfitrion);
  for (const std::string& dominio : dominios) {
    if (host == dominio) return true;
    if (host.size() > dominio.size() && host.ends_with(dominio) && host[host.size() - dominio.size() - 1] == '.')
      return true;
  }
  return false;
}

std::vector<Tramite> EntradaDePais::tramitesOficiales() const {
  std::vector<Tramite> oficiales;
  for (const Tramite& t : tramites)
    if (ParaEntrar::esOficial(t.url)) oficiales.push_back(t);
  return oficiales;
}

}  // namespace sirel
