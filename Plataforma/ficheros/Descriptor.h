// One open file descriptor, owned: closed when it goes. Move-only.
#pragma once

#include <utility>

namespace plataforma::ficheros {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& otro) noexcept {
    if (this != &otro) {
      cerrar();
      fd_ = std::exchange(otro.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { cerrar(); }

  int fd() const noexcept { return fd_; }
  bool abierto() const noexcept { return fd_ >= 0; }

  // Closes now, ignoring a failure to close.
  void cerrar() noexcept;
  // Closes now and gives 0, or the errno value of a failed close (an interrupted close counts as
  // done: the descriptor is gone either way). 0 when already closed.
  int cerrarYVer() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace plataforma::ficheros
