// One amount as a receipt prints it: the decimal mark a comma or a point, with or without
// thousands separators, with currency symbols or a "-" at either end ("1.234,56", "1,234.56",
// "€12,50", "12,50€", "-3.99"). Pure functions, never failing; any thread (the symbol table is
// built once, on first use).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "Plataforma/decimal/Decimal.h"

namespace sirel::ImporteDeTique {

using plataforma::decimal::Decimal;

// Currency symbol and its ISO 4217 code, in the order they are tried: € £ $ ¥ ₹ ฿ ₩ ₺ ₱ ₫ ₪.
std::span<const std::pair<std::string_view, std::string_view>> simbolos();

// The amount `texto` prints, never negative: the symbols and "-" around its digits dropped
// (any other character there gives nothing); then only ASCII digits, "." and ",". Without a
// separator, at most 6 digits. With one, the last separator is a decimal mark when one or two
// digits follow it (the integer part, earlier separators dropped, of 1 to 9 digits), and a
// thousands separator when three do (then the value is all the digits); any other count gives
// nothing. "1.234,56" is 1234.56, "1.234" is 1234, "12,5000" and "1234567" are nothing.
std::optional<Decimal> valor(std::string_view texto);

// Whether the ASCII digits, "." and "," of `texto` end in a separator and exactly two digits.
bool conCentimos(std::string_view texto);

}  // namespace sirel::ImporteDeTique
