#pragma once
// The Ferim plant's entry-note form (one sheet, 100 lines of 160 columns);
// notes of company 3 print in the Dovrel form.

#include "platform/charprint/rdprint.h"

namespace printing {

void ImprimeNotaEntradaFerim(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
