#pragma once
// The host's entry-note window as the layouts see it. The owner that a print
// export receives is that window: it holds the host's entry-note dataset,
// positioned on the note being printed, with the client and the carrier
// chosen on the window and the row that shows a note's new number, and the
// rural property chosen on it. The window implements this interface beside
// being a form; the layouts reach it only through it.

#include "platform/db/dataset.h"

namespace printing {

class TJanelaNotaEntrada {
public:
    virtual ~TJanelaNotaEntrada() = default;
    // The window's entry-note dataset, positioned on the note, running on
    // the host's database (Database()) and its transaction.
    virtual db::TDataSet& NotaEntrada() = 0;
    // The key of the rural property chosen on the window; 0 for none.
    virtual double PropriedadeRural() = 0;
};

// The owner as the host's entry-note window. An owner that is none cannot
// give the note's client: refused with an exception that says so.
TJanelaNotaEntrada& JanelaNotaEntrada(rtl::TComponent* owner);

// A number of the window's current entry-note row (0 when it is null).
double CampoJanela(TJanelaNotaEntrada& janela, const char* campo);

}  // namespace printing
