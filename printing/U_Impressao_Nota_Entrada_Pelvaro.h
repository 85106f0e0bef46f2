#pragma once
// The Pelvaro plant's entry-note form for a client's note (one sheet, 96
// lines of 175 columns): the client and the carrier from the host's
// entry-note window, twenty items at the most, preview on.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_pelvaro(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
