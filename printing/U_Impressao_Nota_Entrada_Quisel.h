#pragma once
// The Quisel plant's entry-note form (one sheet, 72 lines of 170 columns):
// the entry mark as the company's parameters say, the payables on one line,
// the printer set-up on every print.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_quisel(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
