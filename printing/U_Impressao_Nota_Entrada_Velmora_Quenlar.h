#pragma once
// The Quenlar plant's continuous entry-note form (88 lines of 165 columns,
// 25 item lines a page, printed without the spooler), with the note number
// under the volumes; notes of companies 4 and 5 go to the forms of those
// plants.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_velmora_quenlar(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
