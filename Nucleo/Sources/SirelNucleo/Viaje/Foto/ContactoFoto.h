// The contact fields of a booking or a place in the text recognised in a photo: a postal
// address, a phone number, an e-mail address and a web address. Pure functions; any thread.
#pragma once

#include <string_view>

namespace sirel::ContactoFoto {

// Whether the whole text has the shape of an e-mail address: only ASCII letters, digits and
// ".", "_", "%", "+", "-", "@"; something before the first "@"; after it, no second "@" and a
// "." that neither begins nor ends the domain.
bool esCorreo(std::string_view texto);

}  // namespace sirel::ContactoFoto
