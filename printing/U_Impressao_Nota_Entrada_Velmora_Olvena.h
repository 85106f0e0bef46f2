#pragma once
// The Olvena plant's entry-note form (one sheet, 96 lines of 150 columns):
// five payable slots and a stub with the note number and its items.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_velmora_olvena(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
