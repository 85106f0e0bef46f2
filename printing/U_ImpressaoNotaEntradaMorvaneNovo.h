#pragma once
// The newer Morvane form: the Morvane form with the items' IPI rate and value.

#include "platform/charprint/rdprint.h"

namespace printing {

void ImprimeNotaEntradaMorvaneNovo(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
