#pragma once
// The Umbrosa plant's entry-note form (one sheet, 96 lines of 150 columns):
// four payable slots and a stub with the note number.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_velmora_umbrosa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
