#pragma once
// The Ostrane plant's entry-note form for a client's note (one sheet, 72
// lines of 83 columns at 10 characters per inch): the client and the carrier
// from the host's entry-note window, eleven items at the most, preview on.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_ostrane(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
