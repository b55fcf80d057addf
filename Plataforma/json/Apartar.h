// Reading a document that holds large Base64 strings, fast: the JSON library reads long strings
// slowly and copies each one twice, so they are taken out of the text and decoded first, and the
// library reads the rest.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Plataforma/base/Bytes.h"

namespace plataforma::json {

struct BinariosApartados {
  std::string texto;                            // the document, each string taken out now null
  std::map<std::string, base::Bytes> binarios;  // the decoded bytes, by member name
};

// For a document that is an object, every string member of its member `miembro` (itself an
// object) that is Base64 as a JSON string holds it (standard alphabet, padding required, "\/"
// read as "/") is replaced by null in the text and decoded. Anything else is left in the text
// for the library to read or refuse. Nothing when the text is not shaped as an object of
// members. For repeated members the last one counts, as in the library's tree. Validation is
// the library's: it reads everything this does not take out.
std::optional<BinariosApartados> apartarBinarios(std::string_view texto, std::string_view miembro);

}  // namespace plataforma::json
