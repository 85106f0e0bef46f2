#pragma once
// The Morvane plant's entry note printed as one of its own documents (68
// lines of 140 columns at 17 characters per inch): numbered from the
// company's outgoing notes on its first print, the address of the rural
// property chosen on the host's window, items on pages of 19 (18 once a
// total was brought forward) with carried-forward totals.

#include "platform/charprint/rdprint.h"
#include "printing/U_NotaEntradaNumerada.h"

namespace printing {

void imprime_nota_entrada_morvane(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

// The form as both Morvane layouts print it, with the item line of this one.
TLayoutNotaNumerada FormaMorvane();

}  // namespace printing
