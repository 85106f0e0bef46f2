#pragma once
// The Velmora plant's continuous entry-note form (88 lines of 160 columns,
// 25 item lines a page); notes of companies 4 and 5 go to the forms of
// those plants.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_velmora_continuo(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

struct TFormaContinua;
// The form's table.
const TFormaContinua& FormaVelmoraContinuo();

}  // namespace printing
