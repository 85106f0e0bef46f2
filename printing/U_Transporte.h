#pragma once
// Carried-forward paging of the forms whose items run over several pages:
// every page but the last ends each item area with a carried-forward line
// ("A TRANSPORTAR") holding the area's running total, shows stars where the
// last page has its totals and carrier, and the next page opens the area
// with a brought-forward line ("DE TRANSPORTE") of the same amount.

#include <functional>
#include <span>
#include <vector>

#include "platform/charprint/rdprint.h"

namespace printing {

using rtl::String;

// Stars printed on a page that is not the last, where the last page has a value.
struct TMascara {
    int linha = 0;
    int coluna = 0;
    String texto = "********";
};

// A carried-forward or brought-forward line: its words, the format of the
// amount after them and the column where the line starts.
struct TLinhaTransporte {
    String rotulo;
    String formato;
    int coluna = 0;
};

// An item area of a form: its two lines, the line where its first print
// stands on a page, and whether an area whose total is not above zero
// carries nothing (no line on either page). With `antesDoItem` the
// brought-forward line waits for the area's next item (a page that only
// ends the note opens with none) and a total of zero brings nothing forward.
struct TAreaTransporte {
    TLinhaTransporte aTransportar, deTransporte;
    int primeiraLinha = 0;
    bool somentePositivo = false;
    bool antesDoItem = false;
};

// An area while a note prints: the line of its next print and its total.
struct TAreaEmCurso {
    const TAreaTransporte& area;
    int& linha;
    double total = 0;
    bool transportou = false;  // set when the new page opened with its brought-forward line
    bool aTrazer = false;      // the brought-forward line waits for the next item
};

// The amount of a carried line: the words followed by the formatted total.
String TextoTransporte(const TLinhaTransporte& linha, double total);

void ImprimeMascaras(charprint::TRDprint& printer, const std::vector<TMascara>& mascaras);

// Ends the page and opens the next: each area's carried-forward line on its
// next line, the masks, the form's own foot of a continued page (may be
// empty), NovaPagina, the page header, then each area starts again on its
// first line with its brought-forward line, its next print one line below
// (with `antesDoItem`, the line waits for TrazTransporte).
void TransportaPagina(charprint::TRDprint& printer, std::span<TAreaEmCurso> areas,
                      const std::vector<TMascara>& mascaras, const std::function<void()>& rodape,
                      const std::function<void()>& cabecalho);

// Before an item of the area: the brought-forward line that waits for it,
// when the total carried is not zero.
void TrazTransporte(charprint::TRDprint& printer, TAreaEmCurso& area);

}  // namespace printing
