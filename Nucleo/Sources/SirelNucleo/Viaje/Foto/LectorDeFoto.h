// The keyword reader of photo text: what the text recognised in a ticket, boarding pass,
// booking confirmation or the sign of a place says, as photo fields. A pure function of the
// text and today's day; it never fails (a step that finds nothing leaves its field absent) and
// its time grows with the text's length. Any thread.
#pragma once

#include <string_view>

#include "SirelNucleo/Viaje/Foto/DatosDeFoto.h"
#include "SirelNucleo/Viaje/Foto/DiaDeFoto.h"

namespace sirel::LectorDeFoto {

// The fields of `texto`, read line by line (TextoFoto::lineas): the flight number, the booking
// kind, the first and last moment (dates without a year placed by `hoy`), the name, the place
// kind, the booking reference and the contact fields.
DatosDeFoto leer(std::string_view texto, DiaDeFoto hoy);

}  // namespace sirel::LectorDeFoto
