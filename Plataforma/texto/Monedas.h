// The currencies of ISO 4217, as the platform's locale data (ICU) knows them.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace plataforma::texto {

// The ISO 4217 codes the locale data lists as in common use and not withdrawn (upper case,
// "EUR", "USD", …; no funds, metals or test codes such as "XAU" or "XTS"). Built once, on the
// first call from any thread; an empty set only when the installation has no currency data.
const std::set<std::string, std::less<>>& monedasEnUso();

}  // namespace plataforma::texto
