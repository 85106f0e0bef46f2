#pragma once
// The numbering of an entry note that the plant prints as one of its own
// outgoing documents: the note takes its company's next outgoing-note number,
// and the number goes, in one transaction, into the company's sequence row,
// the note (with its printed mark), the stock movements that the note's
// items made, and the row of the host's entry-note window.

#include "printing/U_JanelaNotaEntrada.h"

namespace printing {

using rtl::String;

struct TNumeracaoNota {
    String programa;          // program-number comment of the read and the first update
    double empresa = 0;       // the note's company
    double nota = 0;          // SEQUENCIAL_NOTA_ENTRADA
    double propriedade = 0;   // rural property stored with the number; 0 for none
};

// Numbers the note and returns its number. The table of sequences is locked
// for the transaction, so numberings over any connection wait for each other;
// under the lock a note that another print has numbered meanwhile keeps its
// number and nothing is written. The number is committed before this
// returns, also inside a transaction of the host's, which is then committed
// with it (so no other connection waits on the lock past the numbering). A
// number whose last six digits are all zeros is passed over (the forms print
// six digits). A company without a sequence row, and a note that another
// station deleted, are refused with a message and the silent abort,
// nothing written. On a failure nothing of the
// numbering stays, in the database or in the window's row, and a transaction
// of the host's goes on as it was.
double NumeraNotaEntrada(TJanelaNotaEntrada& janela, rtl::TComponent* owner, const TNumeracaoNota& numeracao);

// The note number as the forms print it: its shortest decimal text, of which
// only the last six characters when it is longer.
String TextoNumeroNota(double numero);

}  // namespace printing
