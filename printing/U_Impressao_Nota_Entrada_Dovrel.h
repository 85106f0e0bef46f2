#pragma once
// The Dovrel plant's entry-note form (one sheet, 86 lines of 160 columns),
// with the amount in words and the fiscal class of each item; reached
// through the Tarvesco and Ferim forms for company 3.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_dovrel(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
