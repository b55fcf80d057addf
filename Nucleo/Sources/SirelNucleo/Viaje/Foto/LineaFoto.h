// One line of photo text with the pieces that the readers look at, each cut once: a reader
// prepares its lines when it starts and hands them to every step, so that no step folds or
// splits a line again. The pieces are places in the line's own texts, not copies, and a list
// equal to the one before it is kept once, so a long line costs a few times its size. Plain
// values; building them never fails.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SirelNucleo/Viaje/Foto/TextoFoto.h"

namespace sirel {

// Pieces of one text as views into it, in order: a list that costs a few bytes a piece. The
// text is the line's, so a list lives as long as its line.
class PiezasFoto {
 public:
  using Tramos = std::vector<TextoFoto::Tramo>;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    std::string_view operator*() const { return (*piezas_)[i_]; }
    std::string_view operator[](difference_type n) const { return (*piezas_)[desplazado(n)]; }
    const_iterator& operator++() { return *this += 1; }
    const_iterator operator++(int) {
      const_iterator antes = *this;
      ++*this;
      return antes;
    }
    const_iterator& operator--() { return *this -= 1; }
    const_iterator operator--(int) {
      const_iterator antes = *this;
      --*this;
      return antes;
    }
    const_iterator& operator+=(difference_type n) {
      i_ = desplazado(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
    friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

   private:
    friend class PiezasFoto;
    const_iterator(const PiezasFoto* piezas, std::size_t i) : piezas_(piezas), i_(i) {}
    std::size_t desplazado(difference_type n) const {
      return static_cast<std::size_t>(static_cast<difference_type>(i_) + n);
    }
    const PiezasFoto* piezas_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  PiezasFoto() = default;
  // The pieces `tramos` of `texto`, which must outlive the list.
  PiezasFoto(std::shared_ptr<const Tramos> tramos, const std::string* texto)
      : tramos_(std::move(tramos)), texto_(texto) {}

  std::size_t size() const { return tramos_ ? tramos_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](std::size_t i) const {
    const TextoFoto::Tramo& t = (*tramos_)[i];
    return std::string_view(*texto_).substr(t.inicio, t.fin - t.inicio);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  // The places of the pieces, which a list over another text with the same places may share.
  const std::shared_ptr<const Tramos>& tramos() const { return tramos_; }

  friend bool operator==(const PiezasFoto& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

 private:
  std::shared_ptr<const Tramos> tramos_;
  const std::string* texto_ = nullptr;
};

struct LineaFoto {
  std::string texto;            // the line, as TextoFoto::lineas gives it
  std::string doblada;          // TextoFoto::doblar(texto)
  PiezasFoto palabras;          // TextoFoto::palabras(texto), in `doblada`
  PiezasFoto fichas;            // TextoFoto::fichas(texto), in `texto`
  PiezasFoto fichasDobladas;    // TextoFoto::fichas(doblada), in `doblada`

  // The pieces of one line (any text; the readers pass the lines of TextoFoto::lineas).
  explicit LineaFoto(std::string linea);
  // A copy or a moved line has its pieces in its own texts.
  LineaFoto(const LineaFoto& otra);
  LineaFoto(LineaFoto&& otra) noexcept;
  LineaFoto& operator=(const LineaFoto& otra);
  LineaFoto& operator=(LineaFoto&& otra) noexcept;
  ~LineaFoto() = default;

  // The lines of `texto` (TextoFoto::lineas), each with its pieces.
  static std::vector<LineaFoto> de(std::string_view texto);
  // The given lines, each with its pieces.
  static std::vector<LineaFoto> de(std::span<const std::string> lineas);
};

}  // namespace sirel
