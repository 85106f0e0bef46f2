#pragma once
// The Tarvesco plant's entry-note form (one sheet, 86 lines of 160
// columns); notes of company 3 print in the Dovrel form.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_tarvesco(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
