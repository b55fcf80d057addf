// The ICU pieces that the sources of this folder share. Not for callers outside
// Plataforma/texto: nothing here is part of the folder's interface.
#pragma once

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <string>
#include <string_view>

namespace plataforma::texto::interno {

// ICU's data ships with the library: failing to build from it is a broken installation, so
// this reports `que` and ends the program.
[[noreturn]] void roto(const char* que, UErrorCode error);

// How ICU makes a break iterator of one kind (BreakIterator::createCharacterInstance, …).
using CrearIterador = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

// This thread's break iterator of the kind `crear` makes, for the root locale. Break iterators
// keep the position of the text they walk, so each thread has its own.
template <CrearIterador crear>
icu::BreakIterator& iteradorDelHilo() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterador = [] {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> nuevo(crear(icu::Locale::getRoot(), error));
    if (U_FAILURE(error) || !nuevo) roto("break iterator", error);
    return nuevo;
  }();
  return *iterador;
}

// A UText over UTF-8 bytes, whose native positions are byte offsets; closed when it goes.
class TextoUtf8 {
 public:
  explicit TextoUtf8(std::string_view texto);
  ~TextoUtf8();
  TextoUtf8(const TextoUtf8&) = delete;
  TextoUtf8& operator=(const TextoUtf8&) = delete;
  UText* get() { return &texto_; }

 private:
  UText texto_ = UTEXT_INITIALIZER;
};

// `iterador` set on `texto` (positions are byte offsets) for as long as this value lives, then
// back on empty static text, so that it never keeps bytes the caller may free. `texto` must
// outlive the value; texts of 2 GiB or more are the caller's to refuse.
class Recorrido {
 public:
  Recorrido(icu::BreakIterator& iterador, std::string_view texto);
  ~Recorrido();
  Recorrido(const Recorrido&) = delete;
  Recorrido& operator=(const Recorrido&) = delete;

 private:
  icu::BreakIterator& iterador_;
};

// plegar() done by ICU alone, with no table or ASCII shortcut: what the fast paths are held to.
std::string plegarPorICU(std::string_view texto);
// formaDeComparacion() over plegarPorICU().
std::string formaDeComparacionPorICU(std::string_view texto);

}  // namespace plataforma::texto::interno
