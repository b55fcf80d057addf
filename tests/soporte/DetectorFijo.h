// A data detector for tests: it reports the matches it was given, whatever the text.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/detector/DetectorDeDatos.h"

namespace pruebas {

class DetectorFijo : public plataforma::detector::DetectorDeDatos {
 public:
  explicit DetectorFijo(std::vector<plataforma::detector::Coincidencia> c) : c_(std::move(c)) {}
  std::vector<plataforma::detector::Coincidencia> buscar(std::string_view) const override { return c_; }

 private:
  std::vector<plataforma::detector::Coincidencia> c_;
};

}  // namespace pruebas
