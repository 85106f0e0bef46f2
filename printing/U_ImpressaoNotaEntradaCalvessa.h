#pragma once
// The Calvessa plant's entry-note form (one sheet, 66 lines of 160
// columns): the payables flow along the lines, 13 lines of items.

#include "platform/charprint/rdprint.h"

namespace printing {

void ImpressaoNotaEntradaCalvessa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
