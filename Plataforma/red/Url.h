// URLs as RFC 3986 writes them, kept exactly as their text was written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma::red {

class Url {
 public:
  // The URL (absolute, or a relative reference) that `texto` writes, or nothing when `texto` is
  // not one under RFC 3986: only ASCII, no spaces or control characters, "%" only before two
  // hexadecimal digits, a port of digits only. Nothing is normalised.
  static std::optional<Url> analizar(std::string_view texto);

  const std::string& texto() const { return texto_; }
  // The scheme as written ("HTTPS" stays so); absent in a relative reference.
  std::optional<std::string_view> esquema() const;
  // The host as written, without user information or port; absent when there is no authority
  // ("//…"), empty in "https://".
  std::optional<std::string_view> anfitrion() const;
  // The host as written, without the brackets of an IP literal ("::1" for "[::1]"); still in
  // its percent-encoded form. Absent when there is no authority.
  std::optional<std::string_view> nombreDeAnfitrion() const;
  // The user and the password of the user information before "@", as written (percent-encoded);
  // the user is absent without an "@", the password without a ":" in the user information.
  std::optional<std::string_view> usuario() const;
  std::optional<std::string_view> contrasena() const;
  // The path as written (percent-encoded), between the authority or scheme and any "?" or "#";
  // empty when there is none ("/" in "https://a/").
  std::string_view ruta() const { return std::string_view(texto_).substr(ruta_.inicio, ruta_.largo); }

  friend bool operator==(const Url&, const Url&) = default;

 private:
  struct Tramo {
    std::size_t inicio = 0;
    std::size_t largo = 0;
    friend bool operator==(const Tramo&, const Tramo&) = default;
  };
  std::optional<std::string_view> parte(const std::optional<Tramo>& tramo) const;

  std::string texto_;
  std::optional<Tramo> esquema_;
  std::optional<Tramo> anfitrion_;
  std::optional<Tramo> usuario_;
  std::optional<Tramo> contrasena_;
  Tramo ruta_;
};

}  // namespace plataforma::red