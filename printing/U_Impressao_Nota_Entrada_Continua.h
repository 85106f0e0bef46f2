#pragma once
// The continuous forms of 88 lines whose item list runs over as many pages
// as it needs, each page with the note's header and foot number, every page
// but the last closed by the carried-forward line and star masks, the last
// one with the totals and the carrier. The forms of this kind differ only
// in their table (TFormaContinua).

#include <functional>
#include <vector>

#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Transporte.h"

namespace printing {

struct TFormaContinua {
    // Page set-up, header block, note number, item columns, observation
    // column, totals, carrier and volumes; the queries' program number.
    TLayoutNotaEntrada layout;
    int itensPorPagina = 25;  // lines of the item area, the brought-forward line included
    int linhaInicial = 27;    // the line above the first item line
    TPosicao numeroRodape;    // the note number at the foot of every page
    std::vector<TMascara> mascaras;
    // Notes of companies 4 and 5 print in the single-sheet forms of those plants.
    bool despachaEmpresa = true;
    // Fields of the last page beyond the frame's totals, carrier and volumes.
    TLayoutNotaEntrada::THook ultimaPagina;
};

// What the forms of this kind share: their statements (client join, the
// entry time, program number), 88 lines at 8 lines per inch and 20
// characters per inch, through the spooler.
TFormaContinua NovaFormaContinua();

void ImprimeNotaContinua(const TFormaContinua& forma, rtl::TComponent* owner, charprint::TRDprint* printer,
                         double nota);

// Lays out the pages of the note of the current row of p.cabecalho, its
// items from p.itens (opened when it is not open yet), on the open report.
void ImprimePaginasContinuas(const TFormaContinua& forma, TLayoutNotaEntrada::TImpressao& p);

// The statement of the items of a note, with the number of items on every row.
std::vector<String> SqlItensContinua(const TFormaContinua& forma);

}  // namespace printing
