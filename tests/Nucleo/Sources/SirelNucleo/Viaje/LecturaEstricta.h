// What the tests of the travel records share: fixed ids, and one table runner for the strict
// reading of a document: each row changes a sound JSON form and says the failure it must give,
// or what must hold of the value it reads as.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>

#include "Plataforma/base/Uuid.h"
#include "Plataforma/json/Json.h"
#include "soporte/Soporte.h"

namespace pruebas::viaje {

// "00000000-0000-4000-8000-" and `n` in 12 upper-case hexadecimal digits.
inline plataforma::base::Uuid uuid(int n) {
  char t[40];
  std::snprintf(t, sizeof t, "00000000-0000-4000-8000-%012X", static_cast<unsigned>(n));
  return *plataforma::base::Uuid::desdeTexto(t);
}

template <typename T>
struct CasoDeLectura {
  const char* que;
  void (*cambiar)(plataforma::json::Json&);
  std::optional<plataforma::json::ErrorJSON> error;  // nothing: it reads, and `comprobar` holds
  bool (*comprobar)(const T&) = nullptr;
};

template <typename T>
void comprobarLecturas(const plataforma::json::Json& base, std::span<const CasoDeLectura<T>> casos) {
  for (const CasoDeLectura<T>& c : casos) {
    SCOPED_TRACE(c.que);
    plataforma::json::Json j = base;
    c.cambiar(j);
    const std::string texto = plataforma::json::texto(j);
    if (c.error) {
      plataforma::json::ErrorJSON error = *c.error;
      EXPECT_FALLO(plataforma::json::decodificar<T>(texto), error);
    } else {
      EXPECT_TRUE(c.comprobar(plataforma::json::decodificar<T>(texto)));
    }
  }
}

template <typename T, std::size_t N>
void comprobarLecturas(const plataforma::json::Json& base, const CasoDeLectura<T> (&casos)[N]) {
  comprobarLecturas<T>(base, std::span<const CasoDeLectura<T>>(casos, N));
}

}  // namespace pruebas::viaje
