#pragma once
// The BrundelKV plant's entry-note form (one sheet, 66 lines of 160
// columns), numbered by the plant: a note not yet printed takes the
// company's next number, which is stored with the printed mark.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_brundelKV(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
