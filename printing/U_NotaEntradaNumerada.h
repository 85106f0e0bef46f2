#pragma once
// The forms that print an entry note as one of the plant's own documents,
// numbered from the company's outgoing-note numbering: the client (and the
// carrier, where the note has none) from the host's entry-note window, the
// number taken and stored before anything prints when the note has none yet,
// the items on pages with carried-forward totals. The forms of this kind
// differ in their table (TLayoutNotaNumerada).

#include <vector>

#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Transporte.h"

namespace printing {

// A field of the form: the column `campo` of the header (or of the item,
// in the item line, where `linha` is the current one) formatted with
// `formato` (a number mask; none: the column's text; `formatoNulo`, when
// given, for a null value), cut to its first `primeiros` characters and
// right-aligned in `largura`, each when above zero; or the literal `texto`.
struct TCampoNota {
    int linha = 0, coluna = 0;
    const char* campo = nullptr;
    const char* formato = nullptr;
    int largura = 0;
    int primeiros = 0;
    const char* formatoNulo = nullptr;
    const char* texto = nullptr;
};

struct TLayoutNotaNumerada {
    // The statements' program number and the page set-up (spooler: none,
    // as the host left it), as the frame takes them.
    TLayoutNotaEntrada pagina;
    bool setupAposAbrir = false;  // the set-up dialog right after Abrir, on every print
    bool propriedadeRural = false;  // the address of the window's rural property stands for the client's
    bool transportadoraDaJanela = false;
    bool ipiNosItens = false;  // the items' IPI rate and value

    // Page header, on every page. The mark's text; the client as its code,
    // "- " and its name when `codigoCliente`; the entry date (`entrada`) cut
    // to the date and its time at `hora`; on continued pages the postal
    // code as five digits, a dash and three when `cepContinuado`.
    TPosicao numero, marca, natureza, codigoNatureza, cliente, documento, emissao, endereco, bairro, cep, entrada,
        cidade, fone, uf, ie, hora;
    String textoMarca = "XX";
    bool codigoCliente = false, cepContinuado = false;

    // Items: one a line from `primeiraLinha`; a page of `porPagina` items
    // (one less once a page brought its total forward) ends with the
    // carried-forward line when the note needs more than one page by the
    // estimate of `porEstimativa` items a page.
    std::vector<TCampoNota> itens;
    int primeiraLinha = 0, porPagina = 0, porEstimativa = 0;
    TAreaTransporte transporte;
    std::vector<TMascara> mascaras;
    TPosicao numeroRodape;  // the note's number at the foot of every page

    // Observations: three pieces of 80 characters on fixed lines from
    // `linhaObservacoes`, or (0) the stored lines right after the last item,
    // above the totals; at `colunaObservacoes`.
    int linhaObservacoes = 0, colunaObservacoes = 0;

    // The last page's totals, carrier, volumes and closing fields; the first
    // line of the totals bounds the observations.
    std::vector<TCampoNota> ultimaPagina;
};

// Prints the note: numbers it first when it has no number yet (the number
// is committed before anything prints), else prints its stored number.
// Refusals (a company without numbering, the set-up dialog not confirmed)
// end in the silent abort; a failure after the report opened abandons it.
// A note without a header row (no client, or no carrier where one is
// needed) prints nothing and takes no number.
void ImprimeNotaEntradaNumerada(const TLayoutNotaNumerada& layout, rtl::TComponent* owner,
                                charprint::TRDprint* printer, double nota);

}  // namespace printing
