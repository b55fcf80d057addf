// The user's own words (names, brands, technical terms) with the forms in which the recogniser
// tends to write them. Every dictated text can pass through it: heard forms are replaced by the
// written form, ignoring case and accents and tolerating a term split into up to four words
// ("ca diz" for "Cádiz"). Also the hint text with the user's words for the speech model.
// A plain value: the caller owns it and keeps it in its own sealed file (almacen).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/ficheros/Ficheros.h"
#include "Plataforma/json/Json.h"
#include "SirelNucleo/Datos/Cifrado.h"
#include "SirelNucleo/Funciones/FicheroCifrado.h"
#include "SirelNucleo/Funciones/Palabras.h"

namespace sirel {

// One user word: what to put in the text and how the recogniser writes it (each heard form one
// or more words).
struct Termino {
  plataforma::base::Uuid id;
  std::string escrito;
  std::vector<std::string> comoSeOye;

  friend bool operator==(const Termino&, const Termino&) = default;

  // {"id", "escrito", "comoSeOye"}, all required; the heard forms read strictly.
  static constexpr auto describir() {
    using plataforma::json::campo;
    return plataforma::json::registro("termino", campo("id", &Termino::id), campo("escrito", &Termino::escrito),
                                      campo("comoSeOye", &Termino::comoSeOye));
  }
};

struct Vocabulario {
  // The terms in the order they were added.
  std::vector<Termino> terminos;

  // From the key of a form (the folded words of the form joined without separator: "Ca Diz",
  // "ca-diz" and "Cádiz" all give "cadiz") to the written form that replaces it.
  using Claves = std::unordered_map<std::string, std::string>;

  // One replacement in a text: the stretch of it and what goes there.
  struct Reemplazo {
    RangoDeTexto rango;
    std::string escrito;
    friend bool operator==(const Reemplazo&, const Reemplazo&) = default;
  };

  // Appends a term with a fresh id: the written form trimmed of white space and line breaks
  // (a blank one adds nothing), with the heard forms trimmed alike and the blank ones dropped.
  // The same written form may be added more than once.
  void poner(std::string_view escrito, const std::vector<std::string>& comoSeOye);
  // Removes every term with this id.
  void quitar(const plataforma::base::Uuid& id);

  // The map of heard forms: for each term in order, its written form (trimmed of spaces and
  // tabs; a blank one skips the term) and then each heard form give a key; a later term
  // replaces an earlier one with the same key. Forms without letters or digits give no key.
  Claves diccionario() const;

  // The replacements in `texto`, in text order and never overlapping: walking its words from
  // the left, the longest window of up to four words, with only spaces (U+0020) between them,
  // whose joined folded forms are a key.
  static std::vector<Reemplazo> cambios(std::string_view texto, const Claves& claves);
  // The window that matches at word `desde` of `palabras` (the words of `texto`): its number of
  // words and written form, or nothing.
  static std::optional<std::pair<std::size_t, std::string>> casa(const std::vector<PalabraEnTexto>& palabras,
                                                                  std::size_t desde, std::string_view texto,
                                                                  const Claves& claves);
  // `texto` with every replacement of `claves` made; the text around each stays as it was.
  static std::string reemplazar(std::string_view texto, const Claves& claves);

  // `texto` with every heard form replaced by its written form, exactly as stored.
  std::string corregir(std::string_view texto) const;

  // The distinct written forms, trimmed, in the order of the terms: of forms that fold alike
  // for case and accents only the first.
  std::vector<std::string> pistas() const;
  // The hint text for a Whisper speech model: the hints joined with ", " and ended with ".";
  // empty without hints. Never shortened.
  std::string pistaParaWhisper() const;

  // The sealed file "vocabulario.sirel" in `carpeta`, under the caller's `cifrado`.
  static FicheroCifrado<Vocabulario> almacen(const plataforma::ficheros::Ruta& carpeta, Cifrado cifrado);

  friend bool operator==(const Vocabulario&, const Vocabulario&) = default;

  // {"terminos"}, required; a term that does not decode makes the whole document fail.
  static constexpr auto describir() {
    return plataforma::json::registro("vocabulario", plataforma::json::campo("terminos", &Vocabulario::terminos));
  }
};

}  // namespace sirel

template <>
struct std::hash<sirel::Termino> : plataforma::json::HashPorCampos<sirel::Termino> {};
