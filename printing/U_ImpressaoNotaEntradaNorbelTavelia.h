#pragma once
// The Norbel Tavelia plant's continuous entry-note form (88 lines of 165
// columns, 32 item lines a page), with the client and the note total at
// the foot of the last page.

#include "platform/charprint/rdprint.h"

namespace printing {

void ImpressaoNotaEntradaNorbelTavelia(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
