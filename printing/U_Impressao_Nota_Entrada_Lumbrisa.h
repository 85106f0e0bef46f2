#pragma once
// The Lumbrisa plant's entry note printed as one of its own documents (66
// lines of 166 columns at 12 characters per inch): numbered from the
// company's outgoing notes on its first print, the printer set-up on every
// print, the carrier chosen on the host's window when the note has none,
// items on pages of 14 (13 once a total was brought forward) with
// carried-forward totals.

#include "platform/charprint/rdprint.h"

namespace printing {

void imprime_nota_entrada_lumbrisa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota);

}  // namespace printing
