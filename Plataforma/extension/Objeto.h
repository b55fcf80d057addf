// The root of the platform's polymorphic objects: what an extension context hands over as its
// input items is a list of these, of whatever kinds the sharing application chose.
#pragma once

namespace plataforma::extension {

class Objeto {
 public:
  Objeto() = default;
  Objeto(const Objeto&) = delete;
  Objeto& operator=(const Objeto&) = delete;
  virtual ~Objeto() = default;
};

}  // namespace plataforma::extension