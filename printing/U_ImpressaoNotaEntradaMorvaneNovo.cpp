/*
 * Builds the newer Morvane layout from the one FormaMorvane returns. It turns on ipiNosItens and
 * replaces the item columns with a set that adds the IPI rate and value after the ICMS rate. The
 * print routine builds this layout once and passes it, with the note key, to
 * ImprimeNotaEntradaNumerada.
 */
#include "printing/U_ImpressaoNotaEntradaMorvaneNovo.h"

#include "printing/U_Impressao_Nota_Entrada_Morvane.h"

namespace printing {

namespace {

TLayoutNotaNumerada MorvaneNovo() {
    constexpr const char* kValor = "###,###,##0.00";
    TLayoutNotaNumerada l = FormaMorvane();
    l.ipiNosItens = true;
    // This list replaces the inherited item columns whole, so any item column of the base form
    // that is left out here does not print.
    l.itens = {
        {.coluna = 24, .campo = "CODIGO_MATERIAL", .formato = "######", .largura = 7},
        {.coluna = 33, .campo = "NOME", .primeiros = 34},
        {.coluna = 80, .campo = "CODIGO_SITUACAO_TRIBUTARIA"},
        {.coluna = 88, .campo = "UNIDADE_ENTRADA"},
        {.coluna = 89, .campo = "QUANTIDADE_UND", .formato = "##0.000#", .largura = 10},
        {.coluna = 96, .campo = "VALOR_UNITARIO", .formato = kValor, .largura = 10},
        {.coluna = 111, .campo = "VALOR_TOTAL", .formato = kValor, .largura = 11},
        {.coluna = 123, .campo = "ALIQUOTA_ICMS", .formato = "0%", .largura = 3, .formatoNulo = "###%"},
        {.coluna = 127, .campo = "ALIQUOTA_IPI", .formato = "0%", .largura = 3, .formatoNulo = "###%"},
        {.coluna = 129, .campo = "VALOR_IPI", .formato = "###,##0.00", .largura = 9},
    };
    return l;
}

}  // namespace

void ImprimeNotaEntradaMorvaneNovo(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // The function-local static is built on the first call only, and C++ makes that initialization
    // thread-safe; every later print reuses the same layout.
    static const TLayoutNotaNumerada layout = MorvaneNovo();
    ImprimeNotaEntradaNumerada(layout, owner, printer, nota);
}

}  // namespace printing
