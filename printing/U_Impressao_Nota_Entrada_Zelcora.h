#pragma once
// The Zelcora plant's continuous entry-note form (88 lines of 166 columns)
// with two item areas, goods from line 26 and services from line 42, each
// carrying its own total from page to page, and the service total and
// service tax beside the services.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_zelcora(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
