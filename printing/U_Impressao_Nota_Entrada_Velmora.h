#pragma once
// The Velmora plant's entry-note form (one sheet, 86 lines of 160 columns),
// with the amount in words; notes of companies 4 and 5 go to the forms of
// those plants.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_velmora(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
