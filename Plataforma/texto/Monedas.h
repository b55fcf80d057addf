// Currency codes, over ICU's data. Any thread.
#pragma once

#include <string>
#include <vector>

namespace plataforma::texto {

// The ISO 4217 codes of the currencies in common use today (not deprecated), in capitals, in
// ICU's order; empty when ICU cannot list them.
std::vector<std::string> codigosDeMoneda();

}  // namespace plataforma::texto
