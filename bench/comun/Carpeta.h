// A benchmark's working folder, gone with everything in it at the end. In /dev/shm when it can
// be written, so that the disk does not set the figures; else in the system's temporary folder.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

class Carpeta {
 public:
  explicit Carpeta(const std::string& nombre) {
    std::error_code e;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", e) && ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string plantilla = (base / ("sirel-bench-" + nombre + "-XXXXXX")).string();
    if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp failed");
    ruta_ = plantilla;
  }
  ~Carpeta() {
    std::error_code ignorado;
    std::filesystem::remove_all(ruta_, ignorado);
  }
  Carpeta(const Carpeta&) = delete;
  Carpeta& operator=(const Carpeta&) = delete;
  std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }
  const std::filesystem::path& ruta() const { return ruta_; }

 private:
  std::filesystem::path ruta_;
};

}  // namespace bench
